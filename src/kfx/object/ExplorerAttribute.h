/*
 * Descriptors that let an explorer read and edit one value of type T on objects of class C, passed
 * as Variant. Each layer adds to the one above: the base fixes the type code and refuses edits,
 * the next reads through access_, and the editable one fills in the two setters and a visibility
 * filter. Enumeration and filter-state columns build on these. A descriptor holds no object of its
 * own; the object comes with each call, so one descriptor serves many.
 */
#pragma once

#include "kfx/object/AttributeAccess.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/TypedAttrib.h"

namespace kfx {

/// Explorer column of owner class C and value type T: object function and type names. Not
/// available by itself.
template <class C, class T> class ExplorerAttributeBase : public TypedAttrib<C, T, ExplorerAttrib> {
public:
    explicit ExplorerAttributeBase(const String& displayName, const String& group = String())
        : TypedAttrib<C, T, ExplorerAttrib>(displayName, group) {
        this->setType(valueTypeCode<T>());
    }
    bool setValue(Base*, const Variant&, bool) override { return false; }
    bool isReadOnly() const override { return true; }

protected:
    // Builds the text handed to access_ and applyEdit to say which column and object a call
    // concerns. Column Radius on a kfx::Point with key 7 gives: Column "Radius" of kfx::Point (key
    // 7). A null object leaves only the first part.
    QString what(const Base* object) const {
        QString text = QString("Column \"%1\"").arg(this->displayName().toQString());
        if (object)
            text += QString(" of %1 (key %2)").arg(object->className().toQString()).arg(object->key());
        return text;
    }
};

/// A column shown but not edited.
template <class C, class T> class ExplorerAttributeReadOnly : public ExplorerAttributeBase<C, T> {
public:
    template <class G>
    ExplorerAttributeReadOnly(G getter, const String& displayName, const String& group = String())
        : ExplorerAttributeBase<C, T>(displayName, group) {
        access_.get = AttributeAccess<C, T>::getter(getter);
    }
    ExplorerAttributeReadOnly* clone() const override { return new ExplorerAttributeReadOnly(*this); }
    Variant value(const Base* object) const override { return access_.read(object, this->what(object)); }

protected:
    AttributeAccess<C, T> access_;
};

/// An edited column with a visibility filter and a second, silent setter.
template <class C, class T> class ExplorerAttribute : public ExplorerAttributeReadOnly<C, T> {
public:
    // Without a silentSetter, Q is std::nullptr_t and a null setter is passed on, so a column can
    // be declared with just a getter and a setter.
    template <class G, class S, class Q = std::nullptr_t>
    ExplorerAttribute(G getter, S setter, const String& displayName, const String& group = String(),
                      Q silentSetter = nullptr)
        : ExplorerAttributeReadOnly<C, T>(getter, displayName, group) {
        this->access_.set = AttributeAccess<C, T>::setter(setter);
        this->access_.setSilently = AttributeAccess<C, T>::setter(silentSetter);
    }
    ExplorerAttribute* clone() const override { return new ExplorerAttribute(*this); }
    bool isReadOnly() const override { return false; }
    template <class F> void filterFunction(F function) {
        // The function must be a const member of C without arguments, as it is called on a const
        // C&; its result is converted to bool.
        filter_ = [function](const C& c) { return static_cast<bool>((c.*function)()); };
    }
    bool isAvailable(const Base* object) const override {
        const C* c = dynamic_cast<const C*>(object);
        // A null object or one that is not a C fails the cast and hides the column before filter_
        // can run; without a filter every C shows it.
        return c && (!filter_ || filter_(*c));
    }
    bool setValue(Base* object, const Variant& value, bool notify) override {
        return applyEdit(*this, this->access_, object, value, this->what(object), notify);
    }
    void setValueSilently(Base* object, const Variant& value) override {
        this->access_.write(object, value, this->what(object), true);
    }

private:
    std::function<bool(const C&)> filter_;
};

/// An edited enumeration column.
template <class C, class T> class ExplorerAttributeEnum : public ExplorerAttribute<C, T> {
public:
    template <class G, class S>
    ExplorerAttributeEnum(G getter, S setter, const QStringList& choices, std::vector<Variant> values,
                          const String& displayName, const String& group = String())
        : ExplorerAttribute<C, T>(getter, setter, displayName, group), choices_(choices, std::move(values)) {}
    ExplorerAttributeEnum* clone() const override { return new ExplorerAttributeEnum(*this); }
    // 2 is ExplorerAttrib::EnumerationColumn.
    int columnKind() const override { return 2; }
    template <class F> void exclusionFunction(F function) { choices_.exclude(function); }
    QStringList enumItems(const Base* object) const override { return choices_.shownFor(object); }
    std::vector<Variant> enumValues() const override { return choices_.values(); }

private:
    EnumChoices<C> choices_;
};

/// A read-only bool column with an integer filter state that the explorer sets and reads.
template <class C> class ExplorerAttributeFilter : public ExplorerAttributeReadOnly<C, bool> {
public:
    using ExplorerAttributeReadOnly<C, bool>::ExplorerAttributeReadOnly;
    ExplorerAttributeFilter* clone() const override { return new ExplorerAttributeFilter(*this); }
    // The state belongs to the descriptor, not to an object, so it is the same for every row;
    // value and isAvailable do not read it.
    void setFilterState(int state) { state_ = state; }
    int filterState() const { return state_; }

private:
    int state_ = 0;
};

} // namespace kfx
