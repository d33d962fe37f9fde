/*
 * Passes on the result of low(), which is 1.
 */
#include "low/Low.h"

int beside() { return low(); }
