/*
 * Turns a project into a list of coloured shapes with a value field behind each, for strength
 * (build) or water pressure (buildWater), and answers what lies at a point (entryAt, pointText).
 * Both builders first ask the project which solids their grids leave uncovered; such a solid still
 * gets an entry, but one marked invalid with a constant field. An entry's own minimum and maximum
 * cover its shape, while its grid minimum and maximum hold a scale shared with other entries.
 * Entries refer to zones and outlines by plain pointer, so a preview has to be rebuilt once those
 * zones or shapes are gone.
 */
#include "product/StrengthPreview.h"

#include "eng/Zone.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/PoreWaterPressure.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/Zone.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/model/GridValues.h"
#include "kfx/model/SpatialValues.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "kfx/units/Units.h"
#include "product/Project.h"
#include "product/Zone.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>

namespace vireo {

namespace {

// The context has to match the one the texts are catalogued under; in another context the lookup
// finds nothing and returns the source text.
QString previewTr(const char* text) { return QCoreApplication::translate("vireo::Form", text); }

// Stands for unlimited strength. previewNumber prints a value of this size or more as "Infinity".
constexpr double previewUnlimited = 1e30;
/// How far (m) the water table's strips keep inside the ends of its lines.
constexpr double waterStripInset = 1e-6;
constexpr int previewLengthQuantity = 0;
// Strengths and water pressures share this quantity, as both are shown in the pressure unit.
constexpr int previewPressureQuantity = 8;

/// The materials coverage mode of the project's grid check.
constexpr int materialGridCoverage = 1;
/// The water regimes coverage mode of the project's grid check.
constexpr int waterGridCoverage = 0;

/// Whether the soil has one strength everywhere in the analysis: a grid in use varies it; the
/// cohesion gradient varies only the undrained strength.
bool isUniform(const in2d::MaterialMohrCoulomb& soil, bool longTerm) {
    // An enabled grid settles the matter before the gradient is looked at, even if its values
    // happen to be equal.
    const kfx::SpatialValues* grid = soil.spatialValues();
    if (grid && grid->isEnabled())
        return false;
    // A grid that is present but switched off also makes the soil uniform, whatever its gradient.
    // Without a grid, a gradient of 2 counts as varying if the analysis uses the undrained
    // strength and as uniform if it uses the drained one.
    return grid || soil.cohesionGradient() == 0.0 || !soil.usesUndrainedStrength(longTerm);
}

/// The undrained strength (kPa) as the solve takes it: cu at the datum, growing by the gradient
/// per metre below it and never below 0.
class UndrainedStrengthWithDepth : public kfx::SpatialFunctionBase {
public:
    UndrainedStrengthWithDepth(double cu, double gradient, double datum)
        : cu_(cu), gradient_(gradient), datum_(datum) {}
    double value(const geometry::Point& point) const override {
        // With cu 20, gradient 2 and datum 10, the strength is 30 at y = 5, 20 at y = 10, and 0 at
        // y = 25, where the formula alone would give -10.
        return std::max(cu_ + gradient_ * (datum_ - point.y()), 0.0);
    }

private:
    double cu_, gradient_, datum_;
};

QString zoneLinks(const std::vector<eng::Zone*>& zones) {
    QStringList links;
    for (const eng::Zone* zone : zones)
        links << zone->linkWithName();
    return links.join(QStringLiteral(", "));
}

QString previewNumber(double value, int quantity) {
    if (value >= previewUnlimited)
        return previewTr("Infinity");
    return kfx::Units::formatQuantity(value, quantity, 1.0, 'g', 5);
}

} // namespace

// Picks one of three fields: grid, constant or growth with depth. The first two hold a multiplier
// and get the base strength as their factor; the third returns the strength itself and gets no
// factor, since multiplying by cu would count it twice. The caller also receives the base, the
// label and whether the strength is uniform, and reads real strengths through scaledValue or
// valueRange.
std::shared_ptr<kfx::SpatialFunctionBase>
StrengthPreview::strengthField(const in2d::MaterialMohrCoulomb& material, bool longTerm,
                               const kfx::Polygon* outline, double& base, QString& label, bool& uniform) {
    std::shared_ptr<kfx::SpatialFunctionBase> field;
    const kfx::SpatialValues* values = material.spatialValues();
    uniform = isUniform(material, longTerm);
    const bool undrained = material.usesUndrainedStrength(longTerm);
    base = undrained ? material.cu() : material.cPrime();
    label = undrained ? QStringLiteral(" cu") : QStringLiteral(" c'");
    if (values && values->isEnabled()) {
        // The grid multiplies the strength of the analysis.
        field = std::shared_ptr<kfx::SpatialFunctionBase>(values->createSpatialFunction());
        // A fifth of the smaller grid spacing: dx 2 and dy 1 give a resolution of 0.2.
        if (auto* grid = dynamic_cast<const kfx::GridValues*>(values))
            field->setResolution(std::fabs(std::min(grid->dx(), grid->dy())) / 5.0);
        field->setFactor(base);
    } else if (uniform) {
        field = std::make_shared<kfx::SpatialFunctionConstant>(1.0);
        field->setFactor(base);
    } else {
        // The strength itself, also where cu is 0 at the datum and grows below it.
        field = std::make_shared<UndrainedStrengthWithDepth>(material.cu(), material.cohesionGradient(),
                                                             material.datumDepthForCohesion());
        if (outline) {
            const auto box = outline->boundingBox();
            // Half the longer side of the outline's box: 12 by 8 gives 6. Without an outline the
            // field keeps the resolution it was created with.
            field->setResolution(std::max(box.width(), box.height()) / 2.0);
        }
    }
    return field;
}

// Goes over the solids twice. The first pass finds the range of each soil, which has to be
// complete before the second pass can copy it into the entries as their shared scale.
StrengthPreview StrengthPreview::build(vireo::Project& project, bool longTerm) {
    StrengthPreview preview;
    preview.mode = longTerm ? PreviewMode::LongTermStrength : PreviewMode::ShortTermStrength;
    std::vector<eng::Zone*> solids;
    // Both passes cast the first shape to a polygon and use it unchecked, which relies on this
    // filter.
    for (eng::Zone* zone : project.zones())
        if (dynamic_cast<vireo::Zone*>(zone) && zone->is2D() &&
            dynamic_cast<kfx::Polygon*>(zone->firstShape()))
            solids.push_back(zone);
    const auto materialsOf = [](const eng::Zone& zone) {
        std::vector<in2d::Material*> materials;
        if (zone.physicalDefinitions())
            for (eng::PhysicalDefinition* d : zone.physicalDefinitions()->elements())
                if (auto* entry = dynamic_cast<in2d::PhysicalDefinition*>(d); entry && entry->material())
                    materials.push_back(entry->material());
        return materials;
    };

    const std::vector<eng::Zone*> uncovered = project.solidsNotCoveredByGrid(materialGridCoverage);
    if (!uncovered.empty())
        preview.warnings << previewTr("One or more Materials with Interpolated Grids do not fully cover the "
                                      "following solids that they are assigned to: ") +
                                zoneLinks(uncovered) +
                                previewTr(
                                    ". This will generally result in unpredictable results. The relevant "
                                    "solids will be highlighted in purple. To learn more about using "
                                    "Materials, click <a href=\"sec:typesOfRegimeGrid\">here</a>.");

    // The range of each soil over all the solids it is in, so that one soil has one scale.
    std::map<const in2d::Material*, std::pair<double, double>> ranges;
    for (eng::Zone* zone : solids) {
        auto* outline = dynamic_cast<kfx::Polygon*>(zone->firstShape());
        for (in2d::Material* material : materialsOf(*zone)) {
            auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(material);
            if (!soil)
                continue;
            double base = 0.0, low = 1e99, high = -1e99;
            QString label;
            bool uniform = true;
            const auto field = strengthField(*soil, longTerm, outline, base, label, uniform);
            field->valueRange(low, high, outline, nullptr);
            // A solid where the soil has no strength at all is left out, so it does not stretch
            // the scale: 0 to 0 in one solid and 10 to 30 in another leave 10 to 30.
            if (low == 0.0 && high == 0.0)
                continue;
            // The first solid sets the range and later ones widen it: 10 to 30 followed by 5 to 20
            // gives 5 to 30. The key is the material, so definitions that share one also share its
            // scale.
            auto [it, fresh] = ranges.try_emplace(soil, low, high);
            if (!fresh) {
                it->second.first = std::min(it->second.first, low);
                it->second.second = std::max(it->second.second, high);
            }
        }
    }

    std::vector<eng::Zone*> ambiguous;
    for (eng::Zone* zone : solids) {
        auto* outline = dynamic_cast<kfx::Polygon*>(zone->firstShape());
        PreviewEntry entry;
        entry.zone = zone;
        entry.shape = outline;
        entry.valid = std::find(uncovered.begin(), uncovered.end(), zone) == uncovered.end();
        in2d::Material* candidate = nullptr;
        in2d::Material* fallback = nullptr;
        const eng::PhysicalDefinition* chosenEntry = nullptr;
        const eng::PhysicalDefinition* fallbackEntry = nullptr;
        if (zone->physicalDefinitions())
            for (eng::PhysicalDefinition* d : zone->physicalDefinitions()->elements()) {
                auto* planeEntry = dynamic_cast<in2d::PhysicalDefinition*>(d);
                in2d::Material* material = planeEntry ? planeEntry->material() : nullptr;
                if (!material)
                    continue;
                auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(material);
                // A soil whose strength varies takes precedence over the others in the solid. A
                // second one makes the solid invalid, since one shape can show just one field; the
                // loop goes on, and the last one found supplies the label and the material.
                if (soil && !isUniform(*soil, longTerm)) {
                    if (candidate) {
                        entry.valid = false;
                        ambiguous.push_back(zone);
                    }
                    candidate = material;
                    chosenEntry = d;
                } else if (soil || typeid(*material) == typeid(in2d::Material)) {
                    // Taken from the last uniform soil or plain material. The typeid test matches
                    // in2d::Material itself, so a material of another derived class is passed
                    // over.
                    fallback = material;
                    fallbackEntry = d;
                }
            }
        // A solid with neither gets no entry, and entryAt finds nothing there.
        in2d::Material* chosen = candidate ? candidate : fallback;
        if (!chosen)
            continue;
        // The definition has to follow the chosen material, because the colour is read from it
        // below.
        if (!candidate)
            chosenEntry = fallbackEntry;
        auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(chosen);
        if (entry.valid && soil) {
            double base = 0.0;
            bool uniform = true;
            // The field is made anew for this entry, as its resolution can depend on the outline.
            // The fields of the first pass served just to find the ranges.
            entry.ownedField = strengthField(*soil, longTerm, outline, base, entry.label, uniform);
            const auto range = ranges.find(soil);
            // A soil is missing from the map when its range was 0 to 0 in all its solids, so 0 is
            // its true scale.
            entry.gridMinimum = range == ranges.end() ? 0.0 : range->second.first;
            entry.gridMaximum = range == ranges.end() ? 0.0 : range->second.second;
            if (uniform) {
                entry.minimum = entry.maximum = base;
            } else {
                entry.minimum = 1e99;
                entry.maximum = -1e99;
                entry.ownedField->valueRange(entry.minimum, entry.maximum, outline, nullptr);
            }
        } else if (entry.valid) {
            // A rigid material: unlimited strength.
            entry.ownedField = std::make_shared<kfx::SpatialFunctionConstant>(previewUnlimited);
            entry.minimum = entry.maximum = previewUnlimited;
        } else {
            // The 1 is a filler that gives drawing code a field to work with; pointText prints a
            // dash for an invalid entry instead of reading it.
            entry.ownedField = std::make_shared<kfx::SpatialFunctionConstant>(1.0);
            entry.gridMinimum = entry.gridMaximum = 1.0;
            entry.minimum = entry.maximum = 1.0;
        }
        // Set after the branches, once ownedField is final. Moving the entry into the list does
        // not move the field, so the plain pointer stays good for as long as ownedField holds it.
        entry.field = entry.ownedField.get();
        // A valid solid whose definition has no colour is drawn in the invalid colour too.
        if (entry.valid && chosenEntry && chosenEntry->color())
            entry.colour = *chosenEntry->color();
        else
            entry.colour = invalidColour();
        preview.entries.push_back(std::move(entry));
    }

    if (!ambiguous.empty()) {
        // A solid with three varying soils was added twice. unique removes neighbours only, hence
        // the sort, which leaves the links in pointer order and not in project order.
        std::sort(ambiguous.begin(), ambiguous.end());
        ambiguous.erase(std::unique(ambiguous.begin(), ambiguous.end()), ambiguous.end());
        preview.warnings << previewTr(
                                "There is more than one material with non-uniform strength in solid(s) ") +
                                zoneLinks(ambiguous) +
                                previewTr(". The relevant solid(s) will be highlighted in purple.");
    }
    return preview;
}

StrengthPreview StrengthPreview::buildWater(vireo::Project& project) {
    StrengthPreview preview;
    preview.mode = PreviewMode::WaterPressure;
    const std::vector<eng::Zone*> uncovered = project.solidsNotCoveredByGrid(waterGridCoverage);
    if (!uncovered.empty())
        preview.warnings << previewTr(
                                "One or more Water Regimes with Interpolated Grids do not fully cover the "
                                "following solids that they are assigned to: ") +
                                zoneLinks(uncovered) +
                                previewTr(
                                    ". This will generally result in unpredictable results. The relevant "
                                    "solids will be highlighted in purple. To learn more about using Water "
                                    "Regimes, click <a href=\"sec:typesOfRegimeGrid\">here</a>.");
    // Starting high at 0 keeps zero on the scale when there is nothing but suction: values from -5
    // to -2 give -5 to 0.
    double low = 1e99, high = 0.0;
    addWaterTableStrips(project, preview, low, high);
    for (eng::Zone* zone : project.zones()) {
        auto* outline = dynamic_cast<kfx::Polygon*>(zone->firstShape());
        if (!zone->is2D() || !outline)
            continue;
        PreviewEntry entry;
        entry.zone = zone;
        entry.shape = outline;
        entry.valid = std::find(uncovered.begin(), uncovered.end(), zone) == uncovered.end();
        if (entry.valid) {
            // A solid without a regime of its own lies under the water table's strips.
            const auto* plane = dynamic_cast<const in2d::Zone*>(zone);
            // Lower than the 0.5 of the strips, so where both cover a point entryAt answers from
            // the strip.
            if (!plane || !plane->firstWaterPhysicalDefinition())
                entry.height = 1.0 / 3.0;
            std::shared_ptr<kfx::SpatialFunctionBase> field(project.poreWaterPressureFieldOf(*zone));
            // An aquiclude holds no water.
            entry.ownedField = field ? field : std::make_shared<kfx::SpatialFunctionConstant>(0.0);
            const auto box = outline->boundingBox();
            // A field that already has a resolution keeps it; the others get half the longer side
            // of the outline's box.
            if (entry.ownedField->resolution() <= 0.0)
                entry.ownedField->setResolution(std::max(box.width(), box.height()) / 2.0);
            entry.minimum = 1e99;
            entry.maximum = -1e99;
            entry.ownedField->valueRange(entry.minimum, entry.maximum, outline, nullptr);
            if (!(entry.minimum == 0.0 && entry.maximum == 0.0)) {
                low = std::min(low, entry.minimum);
                high = std::max(high, entry.maximum);
            } else {
                // Unlike in the strength preview, a solid without pressure counts: with 10 to 50
                // elsewhere the scale becomes 0 to 50. high needs no change, as it never falls
                // below 0.
                low = std::min(low, 0.0);
            }
            entry.colour = waterColour();
        } else {
            entry.ownedField = std::make_shared<kfx::SpatialFunctionConstant>(1.0);
            entry.minimum = entry.maximum = entry.gridMinimum = entry.gridMaximum = 1.0;
            entry.colour = invalidColour();
        }
        entry.field = entry.ownedField.get();
        preview.entries.push_back(std::move(entry));
    }
    // Happens when neither a strip nor a valid solid gave a value and low is still 1e99; the scale
    // is then 0 to 0.
    if (low > high)
        low = 0.0;
    // The common scale is known only after the last solid, so it is filled in afterwards. Invalid
    // entries keep their 1 to 1.
    for (PreviewEntry& entry : preview.entries)
        if (entry.valid) {
            entry.gridMinimum = low;
            entry.gridMaximum = high;
        }
    return preview;
}

void StrengthPreview::addWaterTableStrips(vireo::Project& project, StrengthPreview& preview, double& low,
                                          double& high) {
    const in2d::WaterPressureTable* table = project.waterTable();
    // With no active, defined table nothing is added, and low and high stay as the caller set
    // them.
    if (!project.isWaterTableActive() || !table || !table->isDefined())
        return;
    std::shared_ptr<kfx::SpatialFunctionBase> field(project.waterTablePoreWaterPressure());
    if (!field)
        return;
    const kfx::BoundingBox box = table->polygon()->boundingBox();
    field->setResolution(std::max(box.width(), box.height()) / 2.0);
    // The values at the water table's corners, just left and right of each.
    for (const kfx::Point* corner : table->polygon()->points())
        for (double dx : {0.0, -waterStripInset, waterStripInset}) {
            // Where the water line steps vertically the pressure differs on the two sides of the
            // same x, so reading the corner alone could miss the larger or the smaller value.
            const double value = field->scaledValue(geometry::Point(corner->x() + dx, corner->y(), 0.0));
            low = std::min(low, value);
            high = std::max(high, value);
        }
    const std::vector<geometry::Point> line = table->profile();
    // Written as i + 1 < size because size - 1 would wrap round to a huge number for an empty
    // line.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const geometry::Point& a = line[i];
        const geometry::Point& b = line[i + 1];
        // A vertical piece of the water line has no strip.
        if (std::fabs(b.x() - a.x()) <= 0.001)
            continue;
        // The inset follows the direction of the line: from x = 0 to 10 the strip runs from
        // 0.000001 to 9.999999, and a line drawn the other way is shortened in the same manner.
        // Pieces of 0.001 or less were skipped, so the two insets cannot cross.
        const double towards = b.x() > a.x() ? waterStripInset : -waterStripInset;
        const double left = a.x() + towards;
        const double right = b.x() - towards;
        // The deleter lets the polygon go through its remove() instead of a plain delete.
        std::shared_ptr<kfx::Polygon> strip(new kfx::Polygon(), [](kfx::Polygon* p) { p->remove(); });
        for (const geometry::Point& corner :
             {geometry::Point(left, a.y(), 0.0), geometry::Point(right, b.y(), 0.0),
              geometry::Point(right, table->bottomLevel(), 0.0),
              geometry::Point(left, table->bottomLevel(), 0.0)})
            strip->addPoint(new kfx::Point(corner));
        strip->close();
        PreviewEntry entry;
        entry.shape = strip.get();
        entry.ownedField = field;
        entry.field = field.get();
        entry.colour = waterColour();
        entry.height = 0.5;
        entry.minimum = 1e99;
        entry.maximum = -1e99;
        // This range belongs to the strip's entry alone; the table's share of the common scale
        // came from the corners above.
        field->valueRange(entry.minimum, entry.maximum, strip.get(), nullptr);
        // The entry holds a plain pointer to the polygon, so ownedShapes has to live as long as
        // the entries. Moving the shared pointer leaves the polygon where it is.
        preview.ownedShapes.push_back(std::move(strip));
        preview.entries.push_back(std::move(entry));
    }
}

const PreviewEntry* StrengthPreview::entryAt(double x, double y) const {
    const geometry::Point point(x, y, 0.0);
    const PreviewEntry* hit = nullptr;
    // The greatest height wins, and of equal heights the earlier entry. The contains test stands
    // last, so it runs only for a shape that could still win. The result points into entries and
    // is lost when that list changes.
    for (const PreviewEntry& entry : entries)
        if (entry.shape && (!hit || entry.height > hit->height) && entry.shape->contains(point))
            hit = &entry;
    return hit;
}

QString StrengthPreview::pointText(double x, double y) const {
    const PreviewEntry* hit = entryAt(x, y);
    if (!hit || !hit->field)
        return QString();
    const geometry::Point point(x, y, 0.0);
    // scaledValue includes the field's factor; the bare value of a constant or grid field would be
    // a multiplier and not a strength.
    const QString value = hit->valid ? previewNumber(hit->field->scaledValue(point), previewPressureQuantity)
                                     : QStringLiteral("-");
    QString text = kfx::Units::replaceTags(
        previewTr("Coordinate: (%1, %2) (#L)\n")
            .arg(previewNumber(x, previewLengthQuantity), previewNumber(y, previewLengthQuantity)));
    // strengthField is what sets the label, so a rigid or invalid solid has none and gets the
    // shorter text.
    if (mode == PreviewMode::WaterPressure)
        text += kfx::Units::replaceTags(previewTr("Water Pressure: %1 (#P)").arg(value));
    else if (hit->label.isEmpty())
        text += kfx::Units::replaceTags(previewTr("Strength: %1 (#P)").arg(value));
    else
        text += kfx::Units::replaceTags(previewTr("Strength, %1: %2 (#P)").arg(hit->label, value));
    return text;
}

} // namespace vireo
