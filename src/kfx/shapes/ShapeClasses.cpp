#include "kfx/shapes/ShapeClasses.h"

#include "kfx/object/Registration.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/StraightLine.h"

namespace kfx {

void registerShapeClasses() {
    static const ClassRegistration rows[] = {
        {"kfx::Point", &makePrototype<Point>},
        {"kfx::StraightLine", &makePrototype<StraightLine>},
        {"kfx::ConstructionLine", &makePrototype<ConstructionLine>},
        {"kfx::SingleArc", &makePrototype<SingleArc>},
        {"kfx::MultiArc", &makePrototype<MultiArc>},
        {"kfx::PolyLine", &makePrototype<PolyLine>},
        {"kfx::CurveLine", &makePrototype<CurveLine>},
        {"kfx::Polygon", &makePrototype<Polygon>},
    };
    static const bool done = registerClasses(rows) > 0;
    (void)done;
}

} // namespace kfx
