{"name": "Kitcar/Smoke"}
