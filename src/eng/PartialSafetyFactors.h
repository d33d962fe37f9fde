#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"

namespace eng {

/// A named set of partial safety factors. This holds what the engineering project needs of a
/// set, its read-only flag (built-in sets are read-only and never removed by the project); the
/// load layer completes it with the factors.
class PartialSafetyFactors : public kfx::Object {
    KFX_OBJECT(PartialSafetyFactors, kfx::Object)
public:
    PartialSafetyFactors() = default;
    /// The prototype constructor.
    explicit PartialSafetyFactors(int prototype) : kfx::Object(prototype) {}
    PartialSafetyFactors* create() const override { return new PartialSafetyFactors(); }

    ENG_XML_LEVEL

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(const bool& readOnly) { readOnly_ = readOnly; }

private:
    std::map<QString, QString> levelValues_;
    bool readOnly_ = false;
};

} // namespace eng
