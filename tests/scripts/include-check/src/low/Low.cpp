/*
 * Defines low() as the constant that high() and beside() build on.
 */
#include "low/Low.h"
#include "high/High.h"

int low() { return 1; }
