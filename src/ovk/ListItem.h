#pragma once

#include "kfx/object/Variant.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

namespace kfx {
class Object;
class PEAttrib;
class PEAttributes;
} // namespace kfx

namespace ovk {

class ListModel;

/// One row of the property list: one property descriptor over one or more objects. It reads the
/// value of every object ("Varies" where they differ), makes its child rows when first expanded
/// and writes a new value to all of its objects as one undoable step, once a solved project was
/// unlocked.
class ListItem : public QObject {
public:
    /// The root of a model's rows.
    explicit ListItem(ListModel* model);
    /// A row appended to parent's children; with clone it keeps a clone of attribute, otherwise it
    /// takes the descriptor over.
    ListItem(ListItem* parent, kfx::PEAttrib* attribute, bool clone);
    ~ListItem() override;
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    virtual ListItem* parentRow() const { return parent_; }
    virtual ListItem* child(int i) const;
    virtual int childCount() const { return static_cast<int>(children_.size()); }
    /// An expandable row not yet expanded counts one row, so that the view draws its expander.
    virtual int rowCount() const;
    /// The position among the parent's children; 0 without parent.
    virtual int row() const;
    virtual int depth() const;
    virtual void deleteChildren();
    /// The name the row shows: its descriptor's label (translated; the display name unless a form
    /// named the row otherwise).
    virtual QString displayName() const;
    /// The value for editing: the common value, or a summary of the differing ones.
    virtual kfx::Variant value();
    /// The value column's text: the first object's value, or "Varies" ("false/true" for
    /// booleans) when another object differs.
    virtual kfx::Variant displayValue();

    /// Replaces the objects; the row is locked from then on when any of them is locked (unless its
    /// descriptor stays editable on locked objects).
    void setObjects(const std::vector<kfx::Object*>& objects);
    const std::vector<kfx::Object*>& objects() const { return objects_; }
    kfx::PEAttrib* attribute() const { return attribute_; }
    void inheritLock(bool locked);
    bool isLocked() const { return locked_; }
    bool isMixed() const { return mixed_; }
    bool isReadOnly() const;
    int valueType() const;
    QString details() const;
    bool hasChildren() const;
    bool isPopulated() const { return populated_; }
    /// Makes the child rows (once, until discarded).
    void populate();
    /// Drops the child rows when no child is expanded, so that the next expansion reads anew.
    void discardChildren();
    void addChild(kfx::PEAttrib* attribute, const std::vector<kfx::Object*>& objects,
                  const kfx::PEAttributes& siblings);

    /// What storing a typed value came to.
    struct Stored {
        /// Something was written.
        bool wrote = false;
        /// Every object written holds the value (an object may refuse a value it was given).
        bool held = true;
        /// The value's text in the first object written, after the write.
        QString shown;
    };
    /// Writes the value to every object that does not hold it, as one undo step; nothing when every
    /// object holds it or the project stays locked. On a solved project the unlock question comes
    /// first and the value goes to the model as drawn; the rows are made anew then, so this row
    /// may be gone when it returns: the caller reads only the answer.
    Stored store(const kfx::Variant& value);
    /// store(), answering whether something was written.
    bool setValue(const kfx::Variant& value);
    /// Writes one object and records the change for undo.
    void setValue(kfx::Object* object, const kfx::Variant& oldValue, const kfx::Variant& newValue);
    /// Whether every object holds the value (an object may refuse a value it was given).
    bool holds(const kfx::Variant& value) const;
    /// The first object's value as the model keeps it (a number in model units); 0 without.
    kfx::Variant modelValue() const;

    ListModel* model() const { return model_; }

    /// The value column's text; an enumeration shows the text of its choice.
    QString displayText();
    /// The text of an enumeration's choice for a stored value; the value's own text when no
    /// choice has it.
    static QString choiceText(const kfx::PEAttrib* attribute, const kfx::Variant& value);

    /// The referenced objects of a pointer descriptor over the objects, repeats kept.
    static std::vector<kfx::Object*> targets(const kfx::PEAttrib* attribute,
                                             const std::vector<kfx::Object*>& objects);

private:
    static void writeOne(kfx::PEAttrib& attribute, const QString& name, kfx::Object* object,
                         const kfx::Variant& oldValue, const kfx::Variant& newValue);

    ListModel* model_ = nullptr;
    ListItem* parent_ = nullptr;
    std::vector<ListItem*> children_;
    std::vector<kfx::Object*> objects_;
    kfx::PEAttrib* attribute_ = nullptr;
    bool mixed_ = false;
    bool populated_ = false;
    bool locked_ = false;
    QVariant refusedValue_;
};

} // namespace ovk
