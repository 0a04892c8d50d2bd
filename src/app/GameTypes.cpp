// Game component types register themselves where they are defined; this file only
// anchors the game object library.
