/*
 * Multiplies a vector's size by the default corners: 3 * 4 = 12.
 */
#include <vector>

#include "Shape.h"

int cornersOfThreeSquares() { return static_cast<int>(std::vector<Shape>(3).size()) * Shape{}.corners; }
