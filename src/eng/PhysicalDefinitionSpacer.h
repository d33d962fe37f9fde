#pragma once

#include "eng/PhysicalDefinition.h"

namespace eng {

/// A definition without properties that separates groups of entries in a zone's list of
/// definitions; never a material or a water regime.
class PhysicalDefinitionSpacer : public PhysicalDefinition {
    KFX_OBJECT(PhysicalDefinitionSpacer, PhysicalDefinition)
public:
    PhysicalDefinitionSpacer() = default;
    /// The prototype constructor.
    explicit PhysicalDefinitionSpacer(int prototype) : PhysicalDefinition(prototype) {}
    PhysicalDefinitionSpacer* create() const override { return new PhysicalDefinitionSpacer(); }

    /// "eng_PhysicalDefinitionSpacer" holding the definition's element.
    ENG_XML_LEVEL

    bool isSpacer() const override { return true; }

private:
    kfx::XmlValues levelValues_;
};

} // namespace eng
