#pragma once

// The shape classes that parts sort into their containers.
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/Solid.h"
