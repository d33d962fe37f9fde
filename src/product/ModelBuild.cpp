/*
 * Gives a model build its rollback and its construction steps. The constructor notes which parts,
 * material entries and water table the project holds; unless the build was committed, the
 * destructor compares the project with those notes and takes out what is new, so leaving the scope
 * through an exception undoes the build. The zone steps fit into this by looking up each solid or
 * boundary and throwing when it is not found.
 */
#include "product/ModelBuild.h"

#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Point.h"
#include "geometry/Polygon.h"
#include "in2d/Material.h"
#include "in2d/WaterPressureTable.h"
#include "kfxcore/Exception.h"
#include "kfx/object/ApplicationServices.h"
#include "lo/Zone.h"
#include "product/FootingBuilder.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <algorithm>

namespace vireo {

namespace {

bool holds(const std::vector<kfx::Part*>& parts, const kfx::Part* part) {
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}
} // namespace

ModelBuild::ModelBuild(Project& project, std::initializer_list<WizardMaterial*> records)
    : project_(project), geometry_(project), parts_(project.parts.elements()),
      definitions_(project.defaultPhysicalDefinitions().elements()), waterTable_(project.waterTable()) {
    // The raw entry pointer and the name are noted now because the entry may leave the record
    // during the build; restore() later recognises it by this pointer. Null records are skipped.
    for (WizardMaterial* record : records)
        if (record)
            records_.push_back({record, record->entry.get(), record->name()});
}

ModelBuild::~ModelBuild() {
    if (committed_)
        return;
    try {
        restore();
    } catch (...) {
        // The build's own failure is the one the caller hears of.
    }
}

void ModelBuild::restore() {
    // Parts that are no zones (a part of its own, a water table) go after the geometry is back.
    std::vector<kfx::Part*> madeParts;
    // Collected while the list still shows everything the build added. Zones are passed over here
    // and left to geometry_.restore().
    for (kfx::Part* part : project_.parts.elements())
        if (!holds(parts_, part) && !dynamic_cast<lo::Zone*>(part))
            madeParts.push_back(part);
    // Put back before the new parts are deleted, so that the project does not keep pointing at a
    // table deleted below.
    if (project_.waterTable() != waterTable_)
        project_.setWaterTable(waterTable_);
    geometry_.restore();
    for (kfx::Part* part : madeParts) {
        if (project_.parts.contains(part))
            project_.parts.remove(part);
        delete part;
    }

    // The entries made since, and the spacers a boundary's element brought with it; a record's
    // own entry returns to the record under the name it had.
    auto& list = project_.defaultPhysicalDefinitions();
    // Walks a copy, because remove() changes the list during the loop. The entries are dealt with
    // after the geometry, so that they are not deleted ahead of the zones built with them.
    for (eng::PhysicalDefinition* definition : std::vector<eng::PhysicalDefinition*>(list.elements())) {
        if (std::find(definitions_.begin(), definitions_.end(), definition) != definitions_.end())
            continue;
        list.remove(definition);
        const auto owner = std::find_if(records_.begin(), records_.end(), [definition](const Record& r) {
            return r.entry && r.entry == definition;
        });
        if (owner == records_.end()) {
            delete definition;
            continue;
        }
        // This entry is not deleted like the others: detached from the list, it gets its old name
        // back and is handed over in a unique_ptr, which makes the record its owner again.
        definition->clearParent();
        if (in2d::Material* material = owner->entry->material())
            material->setName(owner->name);
        owner->record->restore(std::unique_ptr<PhysicalDefinition>(owner->entry));
    }
}

ModelZones::ModelZones(Project& project) : builder_(std::make_unique<eng::ZoneBuilder>(&project)) {}

ModelZones::~ModelZones() = default;

eng::Zone* ModelZones::solid(const std::vector<geometry::Point>& corners, PhysicalDefinition* entry) {
    const geometry::Polygon polygon(corners);
    builder_->createSolidZones(polygon);
    // The new zone is found again through the same polygon object that was passed to the builder,
    // so the polygon has to outlive both calls.
    eng::Zone* zone = builder_->zoneContaining(&polygon);
    if (!zone)
        throw kfx::Exception("A solid of the model could not be built", FootingBuilder::ModelNotBuilt);
    if (entry)
        zone->physicalDefinitions()->add(entry);
    return zone;
}

eng::Zone* ModelZones::boundary(const geometry::Point& a, const geometry::Point& b) const {
    eng::Zone* zone = builder_->zoneContainingLine(a, b);
    if (!zone)
        throw kfx::Exception("A boundary of the model could not be found", FootingBuilder::ModelNotBuilt);
    return zone;
}

void ModelZones::addMaterial(const geometry::Point& a, const geometry::Point& b,
                             eng::PhysicalDefinition* entry) const {
    // Looked up even when the entry is null, so that a missing boundary still throws.
    eng::Zone* zone = boundary(a, b);
    if (entry)
        zone->physicalDefinitions()->add(entry);
}

void ModelZones::fix(const geometry::Point& a, const geometry::Point& b) const {
    boundary(a, b)->setSupportTypeCode(fixedSupport);
}

void ModelZones::surcharge(const geometry::Point& a, const geometry::Point& b, double shear,
                           double normal) const {
    eng::Zone* surface = boundary(a, b);
    surface->setLoadComponent(true, variableLoad, shearStress, shear);
    surface->setLoadComponent(true, variableLoad, normalStress, normal);
    surface->setLoadingDirection(unfavourable);
}

void ModelZones::symmetry(const geometry::Point& a, const geometry::Point& b) const {
    boundary(a, b)->setSupportTypeCode(symmetrySupport);
}

void ModelZones::finish() { builder_->updateViews(); }

geometry::Point at(double x, double y) { return geometry::Point(x, y, 0.0); }

void refuseDimension(const char* text) { throw kfx::Exception(text, FootingBuilder::InvalidDimension); }

void warn(const Project& project, const char* text) {
    // Without services the warning is dropped and the build goes on.
    if (kfx::ApplicationServices* services = project.services())
        services->showWarning(QString::fromUtf8(text));
}

} // namespace vireo
