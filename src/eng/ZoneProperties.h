#pragma once

#include "geometry/Vector.h"
#include "kfx/object/Object.h"

#include <map>
#include <vector>

namespace eng {

class PhysicalDefinition;

/// The settings a new zone of one dimension takes from the zone builder: a physical definition
/// (not owned), a support type code and a nodal resolution (m). Shown in the property editor;
/// nothing of it is written to a project file.
class ZoneProperties : public kfx::Object {
    KFX_OBJECT(ZoneProperties, kfx::Object)
public:
    /// Resolution (1, 1, 1), no definition, support 0.
    ZoneProperties();
    /// The prototype constructor: resolution (0, 0, 0).
    explicit ZoneProperties(int prototype);
    ZoneProperties* create() const override { return new ZoneProperties(); }

    PhysicalDefinition* physicalDefinition() const { return physicalDefinition_; }
    void setPhysicalDefinition(PhysicalDefinition* definition) { physicalDefinition_ = definition; }
    int supportType() const { return supportType_; }
    void setSupportType(const int& code) { supportType_ = code; }
    geometry::Vector resolution() const { return resolution_; }
    /// Copies the components, each rounded to 10 decimal digits.
    void setResolution(const geometry::Vector& resolution);
    double resX() const { return resolution_.x(); }
    double resY() const { return resolution_.y(); }
    double resZ() const { return resolution_.z(); }
    void setResX(const double& v) { resolution_.setX(v); }
    void setResY(const double& v) { resolution_.setY(v); }
    void setResZ(const double& v) { resolution_.setZ(v); }

    int instanceNumber() const override;

private:
    geometry::Vector resolution_{1.0, 1.0, 1.0};
    PhysicalDefinition* physicalDefinition_ = nullptr;
    int supportType_ = 0;
};

} // namespace eng
