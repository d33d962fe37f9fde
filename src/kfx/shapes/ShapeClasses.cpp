#include "kfx/shapes/ShapeClasses.h"

#include "kfx/object/Registration.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"

namespace kfx {

void registerShapeClasses() {
    static const ClassRegistration rows[] = {
        {"kfx::Point", &makePrototype<Point>},
        {"kfx::StraightLine", &makePrototype<StraightLine>},
    };
    static const bool done = registerClasses(rows) > 0;
    (void)done;
}

} // namespace kfx
