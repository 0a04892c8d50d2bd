{"name": "Text/3D"}
