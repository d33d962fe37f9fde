/*
 * Adds one to low(), so high() returns 1 + 1 = 2.
 */
#include "high/High.h"
#include "low/Low.h"
#include <vector>
#include "generated_by_moc.h"

int high() { return low() + 1; }
