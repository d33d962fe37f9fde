#pragma once

#include "kfx/object/XmlAttrib.h"

namespace in2d {

/// A value attribute written on every save whose absence from a file leaves the value the object
/// was made with (an attribute without a declared default would otherwise be reset to zero).
template <class C, class T> class KeptXmlAttribute : public kfx::XmlAttribute<C, T> {
public:
    using kfx::XmlAttribute<C, T>::XmlAttribute;

    template <class G, class S>
    static KeptXmlAttribute* make(G getter, S setter, const kfx::String& name, const kfx::String& ownerTag) {
        return new KeptXmlAttribute(kfx::AttributeAccess<C, T>::getter(getter),
                                    kfx::AttributeAccess<C, T>::setter(setter), name, ownerTag);
    }

    bool setToDefault(kfx::Base*, bool) override { return true; }
};

} // namespace in2d
