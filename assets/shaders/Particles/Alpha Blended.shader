{"name": "Particles/Alpha Blended"}
