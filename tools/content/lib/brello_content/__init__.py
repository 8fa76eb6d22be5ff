"""Content tools of the game: generators for quiz data, pictures, sprites, sounds and texts,
plus the checker and the packager. Every generator writes under assets/ and is reproducible."""
