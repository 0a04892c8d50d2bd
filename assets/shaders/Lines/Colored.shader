{"name": "Lines/Colored"}
