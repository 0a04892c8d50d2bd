{"name": "Kitcar/Stars"}
