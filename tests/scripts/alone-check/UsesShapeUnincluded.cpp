// Uses Shape without including Shape.h: it compiles only after a file of its batch that includes it.
#include <vector>

int cornersOfATriangle() { return std::vector<Shape>(1).front().corners - 1; }
