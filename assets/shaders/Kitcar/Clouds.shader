{"name": "Kitcar/Clouds"}
