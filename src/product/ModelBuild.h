#pragma once

#include "lo/ModelState.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

namespace eng {
class PhysicalDefinition;
class Zone;
class ZoneBuilder;
} // namespace eng
namespace geometry {
class Point;
}
namespace kfx {
class Part;
}
namespace in2d {
class WaterPressureTable;
}

namespace vireo {

class PhysicalDefinition;
class Project;
struct WizardMaterial;

/// The codes a model's zones take: support types, the categories and components of an attached
/// load and its loading type.
inline constexpr int symmetrySupport = 1;
inline constexpr int fixedSupport = 4;
inline constexpr int permanentLoad = 0;
inline constexpr int variableLoad = 1;
inline constexpr int shearStress = 0;
inline constexpr int normalStress = 1;
inline constexpr int favourable = 0;
inline constexpr int unfavourable = 1;

/// A model build that is all or nothing. Made before the build touches the project, it takes
/// back, unless committed, everything the build added: zones, shapes and parts, material entries
/// (a record's entry goes back to its record under its own name), and the water table's
/// pointer. A build must replace the project's water table as its very last step.
class ModelBuild {
public:
    ModelBuild(Project& project, std::initializer_list<WizardMaterial*> records);
    ModelBuild(const ModelBuild&) = delete;
    ModelBuild& operator=(const ModelBuild&) = delete;
    ~ModelBuild();

    /// The build succeeded: what it added stays.
    void commit() { committed_ = true; }

private:
    struct Record {
        WizardMaterial* record = nullptr;
        PhysicalDefinition* entry = nullptr;
        QString name;
    };
    void restore();

    Project& project_;
    lo::ModelState geometry_;
    std::vector<kfx::Part*> parts_;
    std::vector<eng::PhysicalDefinition*> definitions_;
    in2d::WaterPressureTable* waterTable_ = nullptr;
    std::vector<Record> records_;
    bool committed_ = false;
};

/// The zone builder of one model with the steps every builder takes: a solid from its corners
/// with its material, and the boundary between two corners with an interface, a support or a
/// load. A solid or boundary that is not there throws (code ModelNotBuilt), so that the build is
/// taken back rather than left without it.
class ModelZones {
public:
    explicit ModelZones(Project& project);
    ~ModelZones();

    eng::ZoneBuilder& builder() { return *builder_; }
    /// The solid of the outline (corners in boundary order) with the entry appended to its
    /// materials when not null.
    eng::Zone* solid(const std::vector<geometry::Point>& corners, PhysicalDefinition* entry = nullptr);
    /// The boundary between two corners of solids built here.
    eng::Zone* boundary(const geometry::Point& a, const geometry::Point& b) const;
    /// Appends the entry to the boundary's materials when not null.
    void addMaterial(const geometry::Point& a, const geometry::Point& b,
                     eng::PhysicalDefinition* entry) const;
    /// Support type Fixed, or Symmetry, on the boundary.
    void fix(const geometry::Point& a, const geometry::Point& b) const;
    void symmetry(const geometry::Point& a, const geometry::Point& b) const;
    /// A surcharge on the boundary: an unfavourable variable load of the given shear and normal
    /// stress, scaled by the adequacy factor.
    void surcharge(const geometry::Point& a, const geometry::Point& b, double shear, double normal) const;
    /// Shows the colours, supports and loads of every zone made.
    void finish();

private:
    std::unique_ptr<eng::ZoneBuilder> builder_;
};

/// A point of the plane model.
geometry::Point at(double x, double y);

/// Refuses the parameters of a model that cannot be built (code FootingBuilder::InvalidDimension).
[[noreturn]] void refuseDimension(const char* text);

/// Shows a warning to the user through the services of the project built (a dialog in the
/// window, a line of the log on the command line).
void warn(const Project& project, const char* text);

} // namespace vireo
