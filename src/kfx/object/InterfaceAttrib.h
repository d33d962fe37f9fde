#pragma once

#include "kfx/object/List.h"
#include "kfxcore/String.h"
#include "kfx/object/Variant.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace kfx {

class Base;
class BaseObjectFunction;
class Object;
class PEAttributes;

/// Common base of the property-editor, explorer and internal attribute descriptors. Descriptors
/// are shared by every object of their class and exchange values as Variant.
class InterfaceAttrib {
public:
    /// Value type codes.
    enum ValueType { Other = 0, BoolValue = 1, NumberValue = 2, TextValue = 4, FunctionValue = 6 };

    /// displayName may hold unit tags, which are replaced; group defaults to the display name.
    explicit InterfaceAttrib(const String& displayName = String(), const String& group = String(),
                             int quantityId = -1);
    InterfaceAttrib(const InterfaceAttrib&) = default;
    InterfaceAttrib& operator=(const InterfaceAttrib&) = default;
    virtual ~InterfaceAttrib() = default;

    /// A new descriptor of the same kind and settings; null in the bases.
    virtual InterfaceAttrib* clone() const { return nullptr; }
    /// Sets the object's value; notify asks the object to update afterwards.
    virtual bool setValue(Base* object, const Variant& value, bool notify) = 0;
    /// Sets the value without marking the project modified and without notification.
    virtual void setValueSilently(Base* object, const Variant& value) {
        (void)object;
        (void)value;
    }
    virtual QString name() const { return name_; }
    virtual void setName(const QString& name) { name_ = name; }
    virtual QStringList items() const { return {}; }
    /// The choices of an enumeration for an object.
    virtual QStringList enumItems(const Base* object) const {
        (void)object;
        return {};
    }
    virtual std::vector<Variant> enumValues() const { return {}; }
    /// The object's value; the number 0 without object or getter.
    virtual Variant value(const Base* object) const {
        (void)object;
        return Variant(0);
    }
    /// The object's value as the model keeps it: where value gives a number of a quantity as
    /// text in the current unit and the user's locale, this gives the number in model units.
    virtual Variant modelValue(const Base* object) const { return value(object); }
    /// Whether the descriptor applies to the object (visibility filter).
    virtual bool isAvailable(const Base* object) const {
        (void)object;
        return false;
    }
    virtual String displayName() const { return displayName_; }
    virtual void setLabel(const String& label) { label_ = label; }
    /// The translated label.
    virtual String label() const;
    virtual void setGroup(const String& group) { group_ = group; }
    virtual String group() const { return group_; }
    virtual void setDescription(const String& description) { (void)description; }
    virtual String description() const { return String(); }
    virtual int type() const { return type_; }
    virtual bool isReadOnlyFor(const Base* object) const {
        (void)object;
        return false;
    }
    virtual bool isReadOnly() const = 0;
    bool isFunction() const { return type_ == FunctionValue; }
    virtual void setObjectFunction(BaseObjectFunction* function);
    virtual BaseObjectFunction* objectFunction() const { return function_; }
    virtual QString valueTypeName() const = 0;
    virtual QString ownerTypeName() const = 0;
    /// Records the object by its key in its key list; answers the key.
    virtual int setPointerKey(const Object* object);
    /// The object registered under the recorded key in that list, null when none.
    Object* pointer() const;

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    int quantityId() const { return quantityId_; }
    double factor() const { return factor_; }
    void setFactor(double factor) { factor_ = factor; }
    int pointerKey() const { return pointer_.key(); }

protected:
    void setType(int type) { type_ = type; }

private:
    int type_ = Other;
    QString name_;
    bool hidden_ = false;
    String displayName_;
    String label_;
    String group_;
    int quantityId_ = -1;
    double factor_ = 1.0;
    ObjectRef pointer_;
    BaseObjectFunction* function_ = nullptr;
};

/// Property-editor descriptor: adds the description, sub-attributes and editor flags.
class PEAttrib : public InterfaceAttrib {
public:
    /// Editor kind codes.
    enum GroupType {
        Plain = 0,
        ObjectPointer = 2,
        PartContainer = 4,
        ShapeContainer = 5,
        OtherContainer = 6,
        ObjectList = 7,
        Enumeration = 8,
        Group = 9,
        Colour = 10
    };

    explicit PEAttrib(const String& displayName = String(), const String& group = String(),
                      const String& description = String(), int quantityId = -1);
    PEAttrib(const PEAttrib& other);
    PEAttrib& operator=(const PEAttrib& other);
    ~PEAttrib() override;

    void setDescription(const String& description) override { description_ = description; }
    /// The translated description with unit tags replaced.
    String description() const override;

    /// Appends the sub-attributes available for the object; nothing for null.
    virtual void updateSubAttributes(PEAttributes& out, Object* object);
    virtual int groupType() const;
    virtual bool isLink() const { return true; }
    /// Appends a sub-attribute and makes this row expandable.
    virtual void add(PEAttrib* subAttribute);
    /// Copies every field, sharing the sub-attribute list.
    void copy(const PEAttrib& other);

    PEAttrib* parentGroup() const { return parentGroup_; }
    void setParentGroup(PEAttrib* group) { parentGroup_ = group; }
    PEAttributes& subAttributes() const { return *subAttributes_; }
    bool isDynamic() const { return dynamic_; }
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }
    bool isExpandable() const { return expandable_; }
    void setExpandable(bool expandable) { expandable_ = expandable; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded; }
    bool hasNoValue() const { return noValue_; }
    void setNoValue(bool noValue) { noValue_ = noValue; }
    /// Further editor flags, read by the property editor.
    bool editorFlag(int index) const { return index >= 0 && index < 3 && editorFlags_[index]; }
    void setEditorFlag(int index, bool on) {
        if (index >= 0 && index < 3)
            editorFlags_[index] = on;
    }

private:
    String description_;
    PEAttrib* parentGroup_ = nullptr;
    std::shared_ptr<PEAttributes> subAttributes_;
    bool dynamic_ = false;
    bool expandable_ = false;
    bool expanded_ = false;
    bool noValue_ = false;
    bool editorFlags_[3] = {false, false, false};
};

/// Explorer descriptor.
class ExplorerAttrib : public InterfaceAttrib {
public:
    /// Column kinds.
    enum ColumnKind { PlainColumn = 0, ConfirmedColumn = 1, EnumerationColumn = 2, ReferenceColumn = 3 };

    using InterfaceAttrib::InterfaceAttrib;
    /// A ColumnKind: a plain value, a value whose change the user confirms first, an enumeration,
    /// or a reference to another object shown by that object's name.
    virtual int columnKind() const { return PlainColumn; }
    /// Whether a confirmed column's value may change on the object without asking the user.
    virtual bool isChangeUnguarded(const Base* object) const {
        (void)object;
        return false;
    }
    /// The object a reference column's value names for the object; null when none.
    virtual Object* referencedObject(const Base* object) const {
        (void)object;
        return nullptr;
    }
    /// Whether explorers show the column; the user's choice holds for every explorer of the class.
    bool isShownInExplorer() const { return shownInExplorer_; }
    void setShownInExplorer(bool shown) { shownInExplorer_ = shown; }
    /// For a column that only describes (its setter takes nothing): what it shows and where its
    /// value is set instead, told to a user who types into it. Empty for a column that takes values.
    const QString& listingNote() const { return listingNote_; }
    void setListingNote(const QString& note) { listingNote_ = note; }

private:
    bool shownInExplorer_ = true;
    QString listingNote_;
};

/// Internal descriptor.
class InternalAttrib : public InterfaceAttrib {
public:
    using InterfaceAttrib::InterfaceAttrib;
};

/// Report descriptor: no kind exists, report lists stay empty.
class ReportAttrib {
public:
    virtual ~ReportAttrib() = default;
};

} // namespace kfx
