#pragma once

#include "kfx/object/AttributeAccess.h"
#include "kfx/object/InterfaceAttrib.h"

namespace kfx {

/// Internal descriptor of owner class C and value type T: neither written nor shown.
template <class C, class T> class InternalAttribBase : public InternalAttrib {
public:
    explicit InternalAttribBase(const String& name) : InternalAttrib(name) { setType(valueTypeCode<T>()); }
    bool setValue(Base*, const Variant&, bool) override { return false; }
    bool isReadOnly() const override { return true; }
    QString valueTypeName() const override { return Id::demangle(typeid(T)); }
    QString ownerTypeName() const override { return Id::demangle(typeid(C)); }
};

template <class C, class T> class InternalAttributeReadOnly : public InternalAttribBase<C, T> {
public:
    template <class G>
    InternalAttributeReadOnly(G getter, const String& name) : InternalAttribBase<C, T>(name) {
        access_.get = AttributeAccess<C, T>::getter(getter);
    }
    InternalAttributeReadOnly* clone() const override { return new InternalAttributeReadOnly(*this); }
    Variant value(const Base* object) const override {
        return access_.read(object, "Internal attribute \"" + this->displayName().toQString() + "\"");
    }

protected:
    AttributeAccess<C, T> access_;
};

template <class C, class T> class InternalAttribute : public InternalAttributeReadOnly<C, T> {
public:
    template <class G, class S>
    InternalAttribute(G getter, S setter, const String& name)
        : InternalAttributeReadOnly<C, T>(getter, name) {
        this->access_.set = AttributeAccess<C, T>::setter(setter);
    }
    InternalAttribute* clone() const override { return new InternalAttribute(*this); }
    bool isReadOnly() const override { return false; }
    bool setValue(Base* object, const Variant& value, bool notify) override {
        if (!this->access_.write(object, value,
                                 "Internal attribute \"" + this->displayName().toQString() + "\"", false))
            return false;
        if (notify && object)
            object->update();
        return true;
    }
};

} // namespace kfx
