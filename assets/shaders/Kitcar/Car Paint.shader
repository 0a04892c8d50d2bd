{"name": "Kitcar/Car Paint"}
