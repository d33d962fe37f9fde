#pragma once

// The shapes reach the geometry manager through this header.
#include "kfx/geometry_management/GeometryManager.h"
