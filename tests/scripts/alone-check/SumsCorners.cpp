/*
 * Multiplies a vector's size by the default corners: 4 * 4 = 16.
 */
#include <vector>

#include "Shape.h"

int cornersOfFourSquares() { return static_cast<int>(std::vector<Shape>(4).size()) * Shape{}.corners; }
