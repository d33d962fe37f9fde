/*
 * Multiplies a vector's size by the default corners: 5 * 4 = 20.
 */
#include <vector>

#include "Shape.h"

int cornersOfFiveSquares() { return static_cast<int>(std::vector<Shape>(5).size()) * Shape{}.corners; }
