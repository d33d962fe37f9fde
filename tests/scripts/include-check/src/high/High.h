/*
 * Declares high() and brings low() along to whoever includes it.
 */
#pragma once

#include "low/Low.h"

int high();
