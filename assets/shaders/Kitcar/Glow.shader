{"name": "Kitcar/Glow"}
