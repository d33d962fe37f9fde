/*
 * Pairs the name of each concrete shape class with a function that makes its prototype, and hands
 * the table to the class registry in one go.
 */
#include "kfx/shapes/ShapeClasses.h"

#include "kfx/object/Registration.h"
#include "kfx/shapes/Circle.h"
#include "kfx/shapes/Column.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/Cylinder.h"
#include "kfx/shapes/Hexahedron.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/Sphere.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/shapes/Triangle.h"

namespace kfx {

// May be called repeatedly: the table is submitted on the first call alone, while the Column flag
// is cleared again on every call, after the registration step.
void registerShapeClasses() {
    // Static storage keeps the rows valid for the rest of the run, whoever holds a pointer to
    // them. A row needs the full class definition, hence one header per class above.
    static const ClassRegistration rows[] = {
        {"kfx::Point", &makePrototype<Point>},
        {"kfx::StraightLine", &makePrototype<StraightLine>},
        {"kfx::ConstructionLine", &makePrototype<ConstructionLine>},
        {"kfx::SingleArc", &makePrototype<SingleArc>},
        {"kfx::MultiArc", &makePrototype<MultiArc>},
        {"kfx::PolyLine", &makePrototype<PolyLine>},
        {"kfx::CurveLine", &makePrototype<CurveLine>},
        {"kfx::Polygon", &makePrototype<Polygon>},
        {"kfx::PolygonWaterTable", &makePrototype<PolygonWaterTable>},
        {"kfx::Quadrilateral", &makePrototype<Quadrilateral>},
        {"kfx::Column", &makePrototype<Column>},
        {"kfx::Circle", &makePrototype<Circle>},
        {"kfx::Triangle", &makePrototype<Triangle>},
        {"kfx::Sphere", &makePrototype<Sphere>},
        {"kfx::Cylinder", &makePrototype<Cylinder>},
        {"kfx::Hexahedron", &makePrototype<Hexahedron>},
    };
    // The initialiser of a local static runs once, even with concurrent first callers, so a second
    // call skips registerClasses.
    static const bool done = registerClasses(rows) > 0;
    (void)done;
    // A column is only ever made by code: the registry hands none out and none is written.
    Column::classFlag() = false;
}

} // namespace kfx
