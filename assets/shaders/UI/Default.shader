{"name": "UI/Default"}
