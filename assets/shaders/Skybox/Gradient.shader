{"name": "Skybox/Gradient"}
