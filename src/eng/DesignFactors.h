#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"

namespace eng {

/// A named set of partial factors that a load case applies. This holds what the load cases and
/// the project need of a set, its name and place in the project's list; the load layer completes
/// it with the six factors.
class DesignFactors : public kfx::Object {
    KFX_OBJECT(DesignFactors, kfx::Object)
public:
    DesignFactors() = default;
    /// The prototype constructor.
    explicit DesignFactors(int prototype) : kfx::Object(prototype) {}
    DesignFactors* create() const override { return new DesignFactors(); }

    ENG_XML_LEVEL

private:
    std::map<QString, QString> levelValues_;
};

} // namespace eng
