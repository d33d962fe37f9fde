/*
 * Multiplies a vector's size by the default corners: 2 * 4 = 8.
 */
#include <vector>

#include "Shape.h"

int cornersOfTwoSquares() { return static_cast<int>(std::vector<Shape>(2).size()) * Shape{}.corners; }
