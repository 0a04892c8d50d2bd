{"name": "Kitcar/Road"}
