{"name": "Unlit/Color"}
