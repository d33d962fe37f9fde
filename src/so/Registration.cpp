/*
 * Connects model classes with the views that draw them: registerViews() gives the view factory one
 * creator function per model type, and the factory can then make a view from a model object alone.
 * It also hands over the object through which load magnitudes reach the arrows' shared range.
 * resetViews() puts that range and other process-wide view state back to their start values and
 * leaves the registrations in place.
 */
#include "so/Registration.h"

#include "eng/FreeLoad.h"
#include "eng/Load.h"
#include "eng/PressureLoad.h"
#include "kfx/app/Project.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/GridValues.h"
#include "kfx/model/LoadCase.h"
#include "kfx/object/ObjectView.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Circle.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/Cylinder.h"
#include "kfx/shapes/Hexahedron.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/Sphere.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/shapes/Triangle.h"
#include "so/Annotation.h"
#include "so/Arcs.h"
#include "so/ColouredGrid.h"
#include "so/ConstructionLine.h"
#include "so/Line.h"
#include "so/LoadArrows.h"
#include "so/Point.h"
#include "so/Polygon.h"
#include "so/Project.h"
#include "so/Solids.h"
#include "so/ViewSettings.h"

#include <Inventor/SoDB.h>

#include <memory>
#include <typeindex>

namespace so {

namespace {
/// The arrows' range of load magnitudes.
class ArrowRange : public kfx::LoadRange {
public:
    // Passes the components on to Arrow's static range, so code that knows only kfx::LoadRange can
    // feed it.
    void registerLoad(double fx, double fy, double fz) override { Arrow::registerLoad(fx, fy, fz); }
};

// The key is the type named as Model, so a derived model class needs a registration of its own.
// View must be constructible from a kfx::Object pointer.
template <class Model, class View> void registerView() {
    kfx::ViewFactory::registerView(std::type_index(typeid(Model)),
                                   [](kfx::Object& object) -> kfx::ObjectView* { return new View(&object); });
}
} // namespace

void registerViews() {
    // Coin has to be initialised before the first node is created, and the views create nodes in
    // their constructors.
    if (!SoDB::isInitialized())
        SoDB::init();
    // Project and Part take their own model type in the constructor, so they need a cast the
    // template does not make. The static_cast relies on the factory calling this creator only for
    // objects of the registered type.
    kfx::ViewFactory::registerView(std::type_index(typeid(kfx::Project)),
                                   [](kfx::Object& object) -> kfx::ObjectView* {
                                       return new Project(static_cast<kfx::Project*>(&object));
                                   });
    kfx::ViewFactory::registerView(
        std::type_index(typeid(kfx::Part)),
        [](kfx::Object& object) -> kfx::ObjectView* { return new Part(static_cast<kfx::Part*>(&object)); });
    registerView<kfx::LoadCase, LoadCase>();
    registerView<kfx::Point, Point>();
    registerView<kfx::StraightLine, Line>();
    registerView<kfx::ConstructionLine, ConstructionLine>();
    registerView<kfx::Polygon, Polygon>();
    registerView<kfx::Quadrilateral, Quadrilateral>();
    registerView<kfx::Triangle, Triangle>();
    registerView<kfx::Circle, Circle>();
    registerView<kfx::Sphere, Sphere>();
    registerView<kfx::Cylinder, Cylinder>();
    registerView<kfx::Hexahedron, Hexahedron>();
    registerView<kfx::SingleArc, SingleArc>();
    registerView<kfx::MultiArc, MultiArc>();
    registerView<kfx::CurveLine, CurveLine>();
    registerView<kfx::GridValues, ColouredGrid>();
    registerView<kfx::BaseSupport, Support>();
    // Line and pressure loads share one view class.
    registerView<eng::LineLoad, ArrowFacet>();
    registerView<eng::PressureLoad, ArrowFacet>();
    registerView<eng::PointLoad, ArrowPoint>();
    registerView<eng::AttachedLoad, Arrow>();
    kfx::ViewFactory::setLoadRange(std::make_unique<ArrowRange>());
}

void resetViews() {
    // An empty range: the largest starts at 0 and the smallest at 1e30, so an ordinary magnitude
    // such as 5 lies above the one and below the other.
    Arrow::largestMagnitude() = 0.0;
    Arrow::smallestMagnitude() = 1e30;
    lastArrowLength() = 0.0;
    ColouredGrid::whiteAtZero() = false;
    ViewSettings::resetRun();
}

} // namespace so
