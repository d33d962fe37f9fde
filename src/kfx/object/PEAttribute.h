#pragma once

#include "kfxcore/Diagnostic.h"
#include "kfx/object/AttributeAccess.h"
#include "kfx/object/AttributeLists.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/TypedAttrib.h"
#include "kfx/units/Units.h"

#include <memory>
#include <vector>

namespace kfx {

/// Property-editor descriptor of owner class C and value type T: visibility filter, read-only
/// function and object function.
template <class C, class T> class PEAttribBase : public TypedAttrib<C, T, PEAttrib> {
public:
    PEAttribBase(const String& displayName, const String& group = String(),
                 const String& description = String(), int quantityId = -1)
        : TypedAttrib<C, T, PEAttrib>(displayName, group, description, quantityId) {
        this->setType(valueTypeCode<T>());
    }

    /// The row is shown only for objects the function accepts. Dynamic descriptors only.
    template <class F> void filterFunction(F function) {
        if (!this->isDynamic()) {
            diagnostic("filterFunction is used with dynamic attributes only!",
                       QString("kfx::PEAttribBase<%1,%2>::filterFunction")
                           .arg(this->ownerTypeName(), this->valueTypeName())
                           .toUtf8()
                           .constData(),
                       __LINE__, __FILE__);
            return;
        }
        filter_ = [function](const C& c) { return static_cast<bool>((c.*function)()); };
    }
    /// The row is read-only for objects the function accepts.
    template <class F> void readOnlyFunction(F function) {
        readOnly_ = [function](const C& c) { return static_cast<bool>((c.*function)()); };
    }

    bool isAvailable(const Base* object) const override {
        const C* c = dynamic_cast<const C*>(object);
        if (!c)
            return false;
        return !filter_ || filter_(*c);
    }
    bool isReadOnlyFor(const Base* object) const override {
        const C* c = dynamic_cast<const C*>(object);
        return c && readOnly_ ? readOnly_(*c) : false;
    }

protected:
    QString what(const Base* object) const {
        QString text = QString("Property \"%1\"").arg(this->displayName().toQString());
        if (object)
            text += QString(" of %1 (key %2)").arg(object->className().toQString()).arg(object->key());
        return text;
    }

    std::function<bool(const C&)> filter_;
    std::function<bool(const C&)> readOnly_;
};

/// A value shown but not edited.
template <class C, class T> class PEAttributeReadOnly : public PEAttribBase<C, T> {
public:
    template <class G>
    PEAttributeReadOnly(G getter, const String& displayName, const String& group = String(),
                        const String& description = String(), int quantityId = -1)
        : PEAttribBase<C, T>(displayName, group, description, quantityId) {
        access_.get = AttributeAccess<C, T>::getter(getter);
    }

    PEAttributeReadOnly* clone() const override { return new PEAttributeReadOnly(*this); }
    bool setValue(Base*, const Variant&, bool) override { return false; }
    bool isReadOnly() const override { return true; }
    /// The getter's value; numbers of a quantity as text in the current units.
    Variant value(const Base* object) const override {
        bool ok = false;
        const Variant v = access_.read(object, this->what(object), &ok);
        if (ok && this->quantityId() != -1 && v.isNumber())
            return Variant(Units::formatQuantity(v.toDouble(), this->quantityId(), this->factor(), 'g', 6));
        return v;
    }
    Variant modelValue(const Base* object) const override {
        bool ok = false;
        return access_.read(object, this->what(object), &ok);
    }

protected:
    AttributeAccess<C, T> access_;
};

/// An edited value: a setter, and a second setter for silent changes.
template <class C, class T> class PEAttribute : public PEAttributeReadOnly<C, T> {
public:
    template <class G, class S, class Q = std::nullptr_t>
    PEAttribute(G getter, S setter, const String& displayName, const String& group = String(),
                const String& description = String(), int quantityId = -1, Q silentSetter = nullptr)
        : PEAttributeReadOnly<C, T>(getter, displayName, group, description, quantityId) {
        this->access_.set = AttributeAccess<C, T>::setter(setter);
        this->access_.setSilently = AttributeAccess<C, T>::setter(silentSetter);
    }

    PEAttribute* clone() const override { return new PEAttribute(*this); }
    bool isReadOnly() const override { return false; }
    /// Sets the value, marks the project modified and, with notify, updates the object. A setter
    /// that fails is reported and changes nothing else.
    bool setValue(Base* object, const Variant& value, bool notify) override {
        return applyEdit(*this, this->access_, object, value, this->what(object), notify);
    }
    void setValueSilently(Base* object, const Variant& value) override {
        this->access_.write(object, value, this->what(object), true);
    }
};

/// Enumeration shown read-only: choices, stored values and the choices to hide for an object.
template <class C, class T> class PEAttributeEnumReadOnly : public PEAttributeReadOnly<C, T> {
public:
    template <class G>
    PEAttributeEnumReadOnly(G getter, const QStringList& choices, std::vector<Variant> values,
                            const String& displayName, const String& group = String(),
                            const String& description = String())
        : PEAttributeReadOnly<C, T>(getter, displayName, group, description),
          choices_(choices, std::move(values)) {}

    PEAttributeEnumReadOnly* clone() const override { return new PEAttributeEnumReadOnly(*this); }
    int groupType() const override { return PEAttrib::Enumeration; }
    template <class F> void exclusionFunction(F function) { choices_.exclude(function); }
    QStringList enumItems(const Base* object) const override { return choices_.shownFor(object); }
    std::vector<Variant> enumValues() const override { return choices_.values(); }
    QStringList items() const override { return choices_.all(); }

private:
    EnumChoices<C> choices_;
};

/// An edited enumeration.
template <class C, class T> class PEAttributeEnum : public PEAttributeEnumReadOnly<C, T> {
public:
    template <class G, class S>
    PEAttributeEnum(G getter, S setter, const QStringList& choices, std::vector<Variant> values,
                    const String& displayName, const String& group = String(),
                    const String& description = String())
        : PEAttributeEnumReadOnly<C, T>(getter, choices, std::move(values), displayName, group, description) {
        this->access_.set = AttributeAccess<C, T>::setter(setter);
    }
    PEAttributeEnum* clone() const override { return new PEAttributeEnum(*this); }
    bool isReadOnly() const override { return false; }
    bool setValue(Base* object, const Variant& value, bool notify) override {
        return applyEdit(*this, this->access_, object, value, this->what(object), notify);
    }
};

/// A reference to another object; its sub-attributes are that object's editor descriptors.
template <class C, class T> class PEAttributePointerReadOnly : public PEAttribBase<C, T> {
public:
    using Getter = std::function<T*(const C&)>;

    PEAttributePointerReadOnly(Getter getter, const String& displayName, const String& group = String(),
                               const String& description = String())
        : PEAttribBase<C, T>(displayName, group, description), getter_(std::move(getter)) {}
    template <class G>
    static PEAttributePointerReadOnly* make(G getter, const String& displayName,
                                            const String& group = String(),
                                            const String& description = String()) {
        return new PEAttributePointerReadOnly([getter](const C& c) -> T* { return (c.*getter)(); },
                                              displayName, group, description);
    }

    PEAttributePointerReadOnly* clone() const override { return new PEAttributePointerReadOnly(*this); }
    bool setValue(Base*, const Variant&, bool) override { return false; }
    bool isReadOnly() const override { return true; }
    int groupType() const override { return PEAttrib::ObjectPointer; }
    bool isLink() const override { return link_; }
    void setLink(bool link) { link_ = link; }
    /// A pointer value to the referenced object; the number 0 without one.
    Variant value(const Base* object) const override {
        const C* c = dynamic_cast<const C*>(object);
        if (!c || !getter_)
            return Variant(0);
        try {
            T* referenced = getter_(*c);
            return referenced ? Variant(static_cast<const void*>(static_cast<const Base*>(referenced)))
                              : Variant(0);
        } catch (...) {
            XmlAttrib::reportFailure(this->what(object) + ": the reference could not be read", object);
            return Variant(0);
        }
    }
    /// The editor descriptors of the object.
    void updateSubAttributes(PEAttributes& out, Object* object) override {
        if (object)
            object->peAttributesFor(out);
    }

private:
    Getter getter_;
    bool link_ = false;
};

/// Shared part of the rows that list elements: one pointer row per element, made afresh on each
/// call and kept by the descriptor until the next call.
template <class C, class T> class PEElementRows : public PEAttribBase<C, T> {
public:
    using PEAttribBase<C, T>::PEAttribBase;
    /// A copy makes its element rows anew when asked for them.
    PEElementRows(const PEElementRows& other) : PEAttribBase<C, T>(other) {}
    PEElementRows& operator=(const PEElementRows&) = delete;
    bool setValue(Base*, const Variant&, bool) override { return false; }
    bool isReadOnly() const override { return true; }

protected:
    void addRows(PEAttributes& out, const std::vector<T*>& elements, bool describe) {
        rows_.clear();
        for (T* element : elements) {
            if (!element)
                continue;
            const String group = describe ? element->text() : String();
            const String description = describe ? element->secondText() : String();
            auto row = std::make_unique<PEAttributePointerReadOnly<C, T>>(
                [element](const C&) { return element; }, String(element->name()), group, description);
            row->setExpandable(true);
            row->setLink(true);
            row->setPointerKey(element);
            out.push_back(row.get());
            rows_.push_back(std::move(row));
        }
    }

private:
    std::vector<std::unique_ptr<PEAttrib>> rows_;
};

/// A list of objects: count, element at an index, and an optional summary text as the row value.
template <class C, class T> class PEAttribList : public PEElementRows<C, T> {
public:
    template <class N, class E>
    PEAttribList(N count, E element, const String& displayName, const String& group = String(),
                 const String& description = String())
        : PEElementRows<C, T>(displayName, group, description),
          count_([count](const C& c) { return static_cast<int>((c.*count)()); }),
          element_([element](const C& c, int i) -> T* { return (c.*element)(i); }) {}

    PEAttribList* clone() const override { return new PEAttribList(*this); }
    int groupType() const override { return PEAttrib::ObjectList; }
    template <class F> void summaryFunction(F function) {
        summary_ = [function](const C& c) { return QString((c.*function)()); };
    }
    Variant value(const Base* object) const override {
        const C* c = dynamic_cast<const C*>(object);
        return Variant(c && summary_ ? summary_(*c) : QString(""));
    }
    T* elementAt(const C& owner, int index) const { return element_(owner, index); }
    void updateSubAttributes(PEAttributes& out, Object* object) override {
        const C* owner = dynamic_cast<const C*>(static_cast<Base*>(object));
        if (!owner)
            return;
        std::vector<T*> elements;
        const int n = count_(*owner);
        for (int i = 0; i < n; ++i)
            elements.push_back(element_(*owner, i));
        this->addRows(out, elements, true);
    }

private:
    std::function<int(const C&)> count_;
    std::function<T*(const C&, int)> element_;
    std::function<QString(const C&)> summary_;
};

/// A container of T objects given by a function answering its elements.
template <class C, class T> class PEAttribContainerReadOnly : public PEElementRows<C, T> {
public:
    using Elements = std::function<std::vector<T*>(const C&)>;
    PEAttribContainerReadOnly(Elements elements, const String& displayName, const String& group = String(),
                              const String& description = String())
        : PEElementRows<C, T>(displayName, group, description), elements_(std::move(elements)) {}
    PEAttribContainerReadOnly* clone() const override { return new PEAttribContainerReadOnly(*this); }

    int groupType() const override {
        const QString type = Id::demangle(typeid(T));
        if (type == QLatin1String("kfx::Part"))
            return PEAttrib::PartContainer;
        if (type == QLatin1String("kfx::Shape"))
            return PEAttrib::ShapeContainer;
        return PEAttrib::OtherContainer;
    }
    void updateSubAttributes(PEAttributes& out, Object* object) override {
        const C* owner = dynamic_cast<const C*>(static_cast<Base*>(object));
        if (owner && elements_)
            this->addRows(out, elements_(*owner), false);
    }

private:
    Elements elements_;
};

/// A group row: an optional getter for its text, and sub-attributes.
template <class C> class PEAttribGroup : public PEAttribBase<C, String> {
public:
    template <class G = std::nullptr_t>
    PEAttribGroup(const String& displayName, const String& group = String(),
                  const String& description = String(), G getter = nullptr)
        : PEAttribBase<C, String>(displayName, group, description) {
        access_.get = AttributeAccess<C, String>::getter(getter);
    }
    PEAttribGroup* clone() const override { return new PEAttribGroup(*this); }
    bool setValue(Base*, const Variant&, bool) override { return false; }
    bool isReadOnly() const override { return true; }
    int groupType() const override { return PEAttrib::Group; }
    Variant value(const Base* object) const override {
        if (!access_.get)
            return Variant(QString(""));
        return access_.read(object, this->what(object));
    }

private:
    AttributeAccess<C, String> access_;
};

/// A colour given as text.
template <class C> class PEColorAttribute : public PEAttribute<C, String> {
public:
    using PEAttribute<C, String>::PEAttribute;
    PEColorAttribute* clone() const override { return new PEColorAttribute(*this); }
    int groupType() const override { return PEAttrib::Colour; }
};

} // namespace kfx
