{"name": "Unlit/Transparent"}
