{"name": "Kitcar/Car Glass"}
