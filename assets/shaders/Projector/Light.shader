{"name": "Projector/Light"}
