#pragma once

#include "eng/XmlLevel.h"
#include "in2d/Zone.h"

#include <map>

namespace vireo {

/// The zone of the product: every vertex, boundary and solid zone of a product project. It adds
/// nothing to the plane model's zone; it fixes the class that files and the registry name.
class Zone : public in2d::Zone {
    KFX_OBJECT(Zone, in2d::Zone)
public:
    /// No physical definition: the zone starts without material.
    Zone();
    /// The prototype constructor.
    explicit Zone(int prototype);
    ~Zone() override;
    Zone* create() const override { return new Zone(); }

    /// "vireo_Zone" without attributes, holding the plane model's zone element first.
    ENG_XML_LEVEL

private:
    kfx::XmlValues levelValues_;
};

} // namespace vireo
