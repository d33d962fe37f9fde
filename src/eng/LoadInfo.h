#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"

namespace eng {

/// A load case of the engineering project. The load layer completes it; the project only keeps
/// the list and releases its elements.
class LoadInfo : public kfx::Object {
    KFX_OBJECT(LoadInfo, kfx::Object)
public:
    LoadInfo() = default;
    /// The prototype constructor.
    explicit LoadInfo(int prototype) : kfx::Object(prototype) {}
    LoadInfo* create() const override { return new LoadInfo(); }

    ENG_XML_LEVEL

private:
    std::map<QString, QString> levelValues_;
};

} // namespace eng
