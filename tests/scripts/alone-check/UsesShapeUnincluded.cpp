// Uses Shape without including Shape.h: it compiles only after a file of its batch that includes it.
int cornersOfATriangle() { return Shape{}.corners - 1; }
