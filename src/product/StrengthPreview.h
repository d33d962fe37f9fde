#pragma once

#include "kfxcore/Color.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace eng {
class Zone;
}
namespace in2d {
class MaterialMohrCoulomb;
}
namespace kfx {
class Polygon;
class SpatialFunctionBase;
} // namespace kfx

namespace vireo {

class Project;

/// What a preview shows; the numbers are those the form keeps.
enum class PreviewMode : int { None = 0, LongTermStrength = 1, ShortTermStrength = 2, WaterPressure = 3 };

/// One coloured field of a preview, over a solid: what the grid draws and what the hover text and
/// the legend read.
struct PreviewEntry {
    eng::Zone* zone = nullptr;
    /// The solid's outline (owned by the model).
    kfx::Polygon* shape = nullptr;
    /// The field drawn, value × factor in kPa; owned here when made for the preview.
    const kfx::SpatialFunctionBase* field = nullptr;
    std::shared_ptr<kfx::SpatialFunctionBase> ownedField;
    kfx::Color colour;
    /// " cu" or " c'" for the strength of a covered solid, else empty.
    QString label;
    /// The range shown in the legend over this entry (kPa); 1e30 for unlimited strength.
    double minimum = 0.0;
    double maximum = 0.0;
    /// The fixed range the grid is coloured over.
    double gridMinimum = 0.0;
    double gridMaximum = 0.0;
    /// The drawing height as a share of the grids' height: where fields overlap, the hover reads
    /// the highest (the water table's strips lie under the solids that have a water regime).
    double height = 1.0;
    bool valid = true;
};

/// The strengths of the soils of every solid for a long-term or a short-term analysis: one entry
/// per solid with a Mohr-Coulomb or rigid material. Solids whose grid of strengths does not cover
/// them, or that hold two soils of varying strength, are entries of their own kind (invalid,
/// drawn purple) and are named in the warnings.
class StrengthPreview {
public:
    /// Purple: a solid whose strength cannot be shown.
    static kfx::Color invalidColour() { return kfx::Color(128, 0, 255, 255); }

    /// Water blue: the pore pressures.
    static kfx::Color waterColour() { return kfx::Color(0, 128, 255, 255); }

    static StrengthPreview build(vireo::Project& project, bool longTerm);
    /// The pore-water pressure of every solid over one range: the field of the solid's water
    /// regime, or of the project's water table, or zero. Solids whose grid of pressures does not
    /// cover them are marked and named in a warning. With water on and a water table drawn, the
    /// water table's pressures are also shown in strips below each of its lines, down to its
    /// lower level (so also where water stands above the ground).
    static StrengthPreview buildWater(vireo::Project& project);

    /// The strength (kPa) of a Mohr-Coulomb soil as the analysis takes it: its grid scaled by the
    /// strength when the grid is in use, else one value, or, for an undrained strength with a
    /// cohesion gradient, cu plus the gradient times the depth below the datum (never below 0);
    /// label says which strength (" cu" or " c'") and uniform whether the field is one value.
    static std::shared_ptr<kfx::SpatialFunctionBase> strengthField(const in2d::MaterialMohrCoulomb& material,
                                                                   bool longTerm, const kfx::Polygon* outline,
                                                                   double& base, QString& label,
                                                                   bool& uniform);

    /// The water table's strips as entries (valid, water blue), their values folded into the
    /// overall range; nothing unless water is on and a water table is drawn.
    static void addWaterTableStrips(vireo::Project& project, StrengthPreview& preview, double& low,
                                    double& high);

    /// The hover text at (x, y): the coordinates and the value of the entry under the point, empty
    /// when the point is on none; "Infinity" for unlimited strength, "-" where it cannot be shown.
    QString pointText(double x, double y) const;
    /// The entry under (x, y), or null.
    const PreviewEntry* entryAt(double x, double y) const;

    PreviewMode mode = PreviewMode::None;
    std::vector<PreviewEntry> entries;
    /// The outlines made for the preview (the water table's strips); the entries point at them.
    std::vector<std::shared_ptr<kfx::Polygon>> ownedShapes;
    /// The texts of the warnings the preview gives (grids that do not cover, ambiguous solids).
    QStringList warnings;
};

} // namespace vireo
