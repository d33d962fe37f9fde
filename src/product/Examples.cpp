#include "product/Examples.h"

#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Point.h"
#include "geometry/Polygon.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfx/core/Color.h"
#include "kfx/core/Exception.h"
#include "product/FootingBuilder.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <initializer_list>

namespace vireo {

namespace {
// Codes of the zone layer used by the examples.
constexpr int symmetrySupport = 1;
constexpr int fixedSupport = 4;
constexpr int permanentLoad = 0;
constexpr int normalStress = 1;
constexpr int favourable = 0;
constexpr int unfavourable = 1;

std::unique_ptr<PhysicalDefinition> soilEntry(const QString& name, double c, double phi, double weight,
                                              int red, int green, int blue) {
    auto material = std::make_unique<in2d::MaterialMohrCoulomb>(c, phi);
    material->setName(name);
    material->setDryUnitWeight(weight);
    material->setSaturatedUnitWeight(weight);
    auto entry = std::make_unique<PhysicalDefinition>(std::move(material));
    entry->setColor(std::make_unique<kfx::Color>(red, green, blue, 255));
    return entry;
}

std::unique_ptr<PhysicalDefinition> interfaceEntry(const PhysicalDefinition& source) {
    auto entry = std::make_unique<PhysicalDefinition>(source);
    if (auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material())) {
        soil->setCohesionMultiplier(1.0);
        soil->setTanPhiMultiplier(1.0);
        soil->setName(QStringLiteral("Interface"));
    }
    entry->setColor(std::make_unique<kfx::Color>(100, 200, 200, 255));
    return entry;
}

void fill(geometry::Polygon& polygon, std::initializer_list<geometry::Point> points) {
    for (const geometry::Point& p : points)
        polygon.addPoint(p);
}

eng::Zone* boundary(const eng::ZoneBuilder& builder, const geometry::Point& a, const geometry::Point& b) {
    eng::Zone* zone = builder.zoneContainingLine(a, b);
    if (!zone)
        throw kfx::Exception("An example boundary was not built");
    return zone;
}
} // namespace

void buildSimpleGravityWallExample(Project& project, double H, double W, double B, double S) {
    PhysicalDefinition* soil = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Weightless cohesive soil"), 1.0, 0.0, 0.0, 69, 255, 119));
    PhysicalDefinition* wall = FootingBuilder::addEntry(
        project, soilEntry(QStringLiteral("Concrete"), 10000.0, 0.0, 24.0, 200, 200, 200));
    PhysicalDefinition* interface = FootingBuilder::addEntry(project, interfaceEntry(*soil));
    eng::Zone* surface = nullptr;
    buildSimpleGravityWallGeometry(project, H, W, B, S, 0.0, soil, wall, interface, surface);
}

void buildSimpleGravityWallGeometry(Project& project, double H, double W, double B, double S, double q,
                                    PhysicalDefinition* soil, PhysicalDefinition* wall,
                                    PhysicalDefinition* interface, eng::Zone*& surface) {
    eng::ZoneBuilder builder(&project);
    const geometry::Point a(0, H, 0), b(W, H, 0), c(W + B, H + B * S, 0), d(0, 0, 0), e(W, 0, 0),
        f(W + B, 0, 0);
    geometry::Polygon backfill;
    fill(backfill, {b, c, f, e});
    geometry::Polygon wallOutline;
    fill(wallOutline, {a, b, e, d});
    builder.createSolidZones(backfill);
    builder.createSolidZones(wallOutline);

    eng::Zone* backfillZone = builder.zoneContaining(&backfill);
    eng::Zone* wallZone = builder.zoneContaining(&wallOutline);
    if (!backfillZone || !wallZone)
        throw kfx::Exception("An example solid was not built");
    backfillZone->physicalDefinitions()->add(soil);
    wallZone->physicalDefinitions()->add(wall);
    boundary(builder, b, e)->physicalDefinitions()->add(interface);

    eng::Zone* front = boundary(builder, a, d);
    front->setLoadComponent(true, permanentLoad, normalStress, 1.0);
    front->setLoadingDirection(unfavourable);
    surface = boundary(builder, b, c);
    surface->setLoadComponent(false, permanentLoad, normalStress, q);
    surface->setLoadingDirection(favourable);

    boundary(builder, d, e)->setSupportTypeCode(symmetrySupport);
    boundary(builder, c, f)->setSupportTypeCode(fixedSupport);
    boundary(builder, e, f)->setSupportTypeCode(fixedSupport);
    builder.updateViews();
}

} // namespace vireo
