{"name": "Particles/Additive"}
