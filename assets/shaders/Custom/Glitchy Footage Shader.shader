{"name": "Custom/Glitchy Footage Shader"}
