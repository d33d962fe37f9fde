/*
 * Returns Shape's default of 4, including Shape.h for itself.
 */
#include "Shape.h"

int cornersOfASquare() { return Shape{}.corners; }
