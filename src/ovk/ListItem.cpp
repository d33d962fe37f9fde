/*
 * Builds the rows of a property tree and carries values between them and the objects they stand
 * for. A row joins one descriptor, which it owns, with a list of objects it only points to.
 * Expanding a row runs populate(), which reads sub-attributes, list elements or pointer targets
 * and passes objects and lock down to the new rows. Reading compares the objects and leaves the
 * outcome in mixed_, which the text functions then rely on. Writing goes through store(), which
 * may first ask to unlock the project and lose the row itself, and then through writeOne() for
 * each object that differs.
 */
#include "ovk/ListItem.h"

#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/object/AttributeLists.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/Object.h"
#include "kfx/object/VariantsList.h"
#include "kfx/units/Units.h"
#include "kfxcore/Diagnostic.h"
#include "ovk/Form.h"
#include "ovk/ListModel.h"
#include "ovk/PropertyEditor.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace ovk {

namespace {

QString listItemTr(const char* text) { return QCoreApplication::translate("ovk::ListItem", text); }

// Null without an application, or when its current form is of another class; callers test the
// result before use.
Form* listItemForm() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<Form*>(application->currentForm()) : nullptr;
}

/// The property editor the rows serve: the model's, else the current form's.
PropertyEditor* rowEditor(const ListModel* model) {
    if (model && model->editor)
        return model->editor;
    Form* form = listItemForm();
    return form ? qobject_cast<PropertyEditor*>(form->propertyEditor()) : nullptr;
}

// Copies the pointers, not the descriptors, so that sorting leaves the source list in its own
// order.
std::vector<kfx::PEAttrib*> toVector(const kfx::PEAttributes& list) { return {list.begin(), list.end()}; }

/// The attributes of a pointer's targets, sorted by group key, also appended to list.
std::vector<kfx::PEAttrib*> targetAttributes(const std::vector<kfx::Object*>& found,
                                             kfx::PEAttributes& list) {
    // The first target alone supplies the descriptors, however many were found; the rows built
    // from them still receive the whole found list as their objects.
    std::vector<kfx::PEAttrib*> common =
        ListModel::commonAttributes({found.empty() ? nullptr : found.front()});
    ListModel::sortByGroupKey(common);
    list.insert(list.end(), common.begin(), common.end());
    return common;
}

// Compares display names as text, not descriptor identity: two different descriptors with the same
// name count as one. addChild() uses this to drop a target's attribute whose name the surrounding
// rows already have.
bool hasLabel(const kfx::PEAttributes& list, const kfx::PEAttrib* attribute) {
    const QString label = attribute->displayName().toQString();
    return std::any_of(list.begin(), list.end(), [&label](const kfx::PEAttrib* a) {
        return a && a->displayName().toQString() == label;
    });
}

} // namespace

ListItem::ListItem(ListModel* model) : model_(model) {}

// The row enters the parent's list before its descriptor is known. When the clone fails,
// attribute_ is null and the caller deletes the row, whose destructor takes it out of that list
// again.
ListItem::ListItem(ListItem* parent, kfx::PEAttrib* attribute, bool clone) : parent_(parent) {
    if (parent) {
        model_ = parent->model_;
        parent->children_.push_back(this);
    }
    if (attribute && clone)
        attribute_ = dynamic_cast<kfx::PEAttrib*>(attribute->clone());
    else
        attribute_ = attribute;
}

// The row deletes its descriptor whether it was cloned or taken over, so a descriptor passed
// without clone must have no other owner. The objects are left alone.
ListItem::~ListItem() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    deleteChildren();
    delete attribute_;
}

ListItem* ListItem::child(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

int ListItem::rowCount() const { return hasChildren() ? std::max(1, childCount()) : childCount(); }

// Gives -1 when the parent no longer lists this row. The search is linear, so the cost grows with
// the number of siblings.
int ListItem::row() const {
    if (!parent_)
        return 0;
    const auto at = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return at == parent_->children_.end() ? -1 : static_cast<int>(at - parent_->children_.begin());
}

// Counts from 1: the root is 1, its children 2, their children 3.
int ListItem::depth() const { return parent_ ? parent_->depth() + 1 : 1; }

void ListItem::deleteChildren() {
    // Each child leaves the list as it is deleted.
    while (!children_.empty()) {
        // Taking the child out and clearing its parent_ before the delete keeps its destructor
        // from searching and changing this same vector again.
        ListItem* last = children_.back();
        children_.pop_back();
        last->parent_ = nullptr;
        delete last;
    }
}

QString ListItem::displayName() const { return attribute_ ? attribute_->label().toQString() : QString(); }

QString ListItem::details() const { return attribute_ ? attribute_->description().toQString() : QString(); }

void ListItem::setObjects(const std::vector<kfx::Object*>& objects) {
    objects_ = objects;
    inheritLock(std::any_of(objects_.begin(), objects_.end(),
                            [](const kfx::Object* o) { return o && o->isLocked(); }));
}

// The lock only accumulates: passing false does not release a row locked earlier, by its objects
// or by its parent. The editor flag is tested last on every call, so such a row ends unlocked in
// whatever order setObjects() and inheritLock() run.
void ListItem::inheritLock(bool locked) {
    locked_ = locked_ || locked;
    // The first editor flag marks a descriptor that stays editable on locked objects.
    if (attribute_ && attribute_->editorFlag(0))
        locked_ = false;
}

// One object that refuses editing makes the whole row read-only, since a write goes to all of
// them. The lock is separate and not considered here; ask isLocked() for it.
bool ListItem::isReadOnly() const {
    if (!attribute_)
        return true;
    if (attribute_->isReadOnly())
        return true;
    return std::any_of(objects_.begin(), objects_.end(),
                       [this](const kfx::Object* o) { return o && attribute_->isReadOnlyFor(o); });
}

// An enumeration answers 3 whatever type its descriptor reports; 0 stands for a row without
// descriptor.
int ListItem::valueType() const {
    if (!attribute_)
        return 0;
    if (attribute_->groupType() == kfx::PEAttrib::Enumeration)
        return 3;
    return attribute_->type();
}

// Computed anew on each call, and not for free: a pointer row reads its targets and other rows may
// have their sub-attributes built just to see whether there are some.
bool ListItem::hasChildren() const {
    if (!attribute_ || !attribute_->isExpandable())
        return false;
    const bool ownSubAttributes = !attribute_->subAttributes().empty();
    // Sub-attributes built on demand come from the first object alone, so with several objects
    // they are not offered. Pointers and fixed sub-attributes can serve many objects and still
    // expand.
    if (objects_.size() > 1 && attribute_->groupType() != kfx::PEAttrib::ObjectPointer && !ownSubAttributes)
        return false;
    if (ownSubAttributes)
        return true;
    if (attribute_->groupType() == kfx::PEAttrib::ObjectPointer)
        return !targets(attribute_, objects_).empty();
    kfx::PEAttributes subs;
    attribute_->updateSubAttributes(subs, objects_.empty() ? nullptr : objects_.front());
    return !subs.empty();
}

std::vector<kfx::Object*> ListItem::targets(const kfx::PEAttrib* attribute,
                                            const std::vector<kfx::Object*>& objects) {
    std::vector<kfx::Object*> found;
    if (!attribute)
        return found;
    for (kfx::Object* object : objects) {
        if (!object)
            continue;
        // A null pointer, or one to something that is not an Object, is dropped by the
        // dynamic_cast; the result can therefore be shorter than the list of objects, and
        // positions in the two need not match.
        const kfx::Variant value = attribute->value(object);
        auto* base = static_cast<kfx::Base*>(value.toPointer());
        if (auto* target = dynamic_cast<kfx::Object*>(base))
            found.push_back(target);
    }
    // A link row of a list stands for its element (the rows hold the element, not the list's
    // owner): it opens on the element's own values, as a boundary's load opens on its pressure.
    if (found.empty() && attribute->isLink())
        if (kfx::Object* element = attribute->pointer())
            found.push_back(element);
    return found;
}

void ListItem::populate() {
    if (!hasChildren() || populated_)
        return;
    populated_ = true;
    if (attribute_->groupType() == kfx::PEAttrib::ObjectPointer) {
        const std::vector<kfx::Object*> found = targets(attribute_, objects_);
        kfx::PEAttributes siblings;
        for (kfx::PEAttrib* a : targetAttributes(found, siblings))
            addChild(a, found, siblings);
        return;
    }
    kfx::PEAttributes subs;
    attribute_->updateSubAttributes(subs, objects_.empty() ? nullptr : objects_.front());
    std::vector<kfx::PEAttrib*> sorted = toVector(subs);
    ListModel::sortByGroupKey(sorted);
    const int kind = attribute_->groupType();
    // The test relies on the order of the enumerators: a group type placed between PartContainer
    // and ObjectList is treated as a list here and in value().
    if (kind >= kfx::PEAttrib::PartContainer && kind <= kfx::PEAttrib::ObjectList) {
        for (kfx::PEAttrib* sub : sorted) {
            // The element rows belong to the list's descriptor: each row keeps a copy of its own.
            auto* row = new ListItem(this, sub, true);
            if (!row->attribute_) {
                delete row;
                continue;
            }
            // Each element row stands for its one element, not for the objects of this row, so the
            // parent's lock has to be handed down separately.
            kfx::Object* element = sub->pointer();
            row->setObjects({element});
            row->inheritLock(locked_);
        }
    }
    // Not an alternative to the branch above: a list with fixed sub-attributes shows its elements
    // first and these rows after them.
    if (!attribute_->subAttributes().empty()) {
        std::vector<kfx::PEAttrib*> own = toVector(attribute_->subAttributes());
        ListModel::sortByGroupKey(own);
        kfx::PEAttributes siblings;
        siblings.insert(siblings.end(), own.begin(), own.end());
        for (kfx::PEAttrib* sub : own)
            addChild(sub, objects_, siblings);
    }
}

// Only direct children need checking, since a deeper row exists only under a populated child. One
// populated child keeps all of them, so open branches survive.
void ListItem::discardChildren() {
    if (!hasChildren())
        return;
    if (std::any_of(children_.begin(), children_.end(), [](const ListItem* c) { return c->populated_; }))
        return;
    populated_ = false;
    deleteChildren();
}

void ListItem::addChild(kfx::PEAttrib* attribute, const std::vector<kfx::Object*>& objects,
                        const kfx::PEAttributes& siblings) {
    if (!attribute)
        return;
    // A plain pointer gets no row of its own here: the attributes of its targets are put in its
    // place, recursively. With siblings "Name" and "Material", a target offering "Name" and
    // "Density" adds just "Density". Attributes that belong to a parent group are left out too.
    if (attribute->groupType() != kfx::PEAttrib::ObjectPointer || attribute->isLink()) {
        auto* row = new ListItem(this, attribute, true);
        if (!row->attribute_) { // a descriptor that cannot be copied is not shown
            delete row;
            return;
        }
        if (attribute->isExpanded())
            if (PropertyEditor* editor = rowEditor(model_))
                editor->expandedNames << row->displayName();
        row->setObjects(objects);
        row->inheritLock(locked_);
        return;
    }
    const std::vector<kfx::Object*> found = targets(attribute, objects);
    kfx::PEAttributes sorted;
    for (kfx::PEAttrib* a : targetAttributes(found, sorted))
        if (!hasLabel(siblings, a) && !a->parentGroup())
            addChild(a, found, sorted);
}

// Also sets mixed_. Objects holding 5 and 5 give 5, while 5 and 7 give the list's summary text. A
// pointer contributes its target's name, and an object without target adds nothing.
kfx::Variant ListItem::value() {
    if (!attribute_)
        return kfx::Variant(QStringLiteral("Error"));
    kfx::VariantsList values;
    for (kfx::Object* object : objects_) {
        if (!object)
            continue;
        if (attribute_->groupType() == kfx::PEAttrib::ObjectPointer) {
            const std::vector<kfx::Object*> target = targets(attribute_, {object});
            if (!target.empty())
                values.add(kfx::Variant(target.front()->name()));
        } else if (attribute_->hasNoValue()) {
            values.add(kfx::Variant(QString()));
        } else {
            values.add(attribute_->value(object));
        }
    }
    const int kind = attribute_->groupType();
    // Lists are not compared by content: more than one object is enough to call them mixed.
    mixed_ = kind >= kfx::PEAttrib::PartContainer && kind <= kfx::PEAttrib::ObjectList ? objects_.size() > 1
                                                                                       : values.varies();
    if (values.size() == 1 || (!mixed_ && values.size() > 0))
        return values.at(0);
    return kfx::Variant(values.toString());
}

// Sets mixed_ as value() does, but by its own rule, so isMixed() reflects whichever of the two ran
// last. The search stops at the first object that differs from the front one.
kfx::Variant ListItem::displayValue() {
    if (!attribute_)
        return kfx::Variant(QStringLiteral("Error"));
    mixed_ = false;
    if (attribute_->hasNoValue() || attribute_->groupType() == kfx::PEAttrib::ObjectPointer)
        return kfx::Variant(QString());
    const kfx::Object* first = objects_.empty() ? nullptr : objects_.front();
    const kfx::Variant reference = first ? attribute_->value(first) : kfx::Variant(QString());
    for (std::size_t i = 1; i < objects_.size(); ++i) {
        if (!objects_[i] || attribute_->value(objects_[i]) == reference)
            continue;
        mixed_ = true;
        return kfx::Variant(attribute_->type() == kfx::InterfaceAttrib::BoolValue ? listItemTr("false/true")
                                                                                  : listItemTr("Varies"));
    }
    return reference;
}

// The two lists are paired by position up to the shorter one. With values 0, 1, 2 and texts "Off",
// "On", the value 1 gives "On" and 2 falls back to its own text.
QString ListItem::choiceText(const kfx::PEAttrib* attribute, const kfx::Variant& value) {
    const std::vector<kfx::Variant> values = attribute->enumValues();
    const QStringList texts = attribute->items();
    for (std::size_t i = 0; i < values.size() && i < static_cast<std::size_t>(texts.size()); ++i)
        if (values[i] == value)
            return texts[static_cast<int>(i)];
    return value.toDisplayString().toQString();
}

QString ListItem::displayText() {
    // Must come before the test of mixed_, which this call sets; a "Varies" text must not be
    // looked up among the choices.
    const kfx::Variant shown = displayValue();
    if (!mixed_ && attribute_ && attribute_->groupType() == kfx::PEAttrib::Enumeration)
        return choiceText(attribute_, shown);
    return shown.toDisplayString(objects_.empty() ? nullptr : objects_.front()).toQString();
}

bool ListItem::setValue(const kfx::Variant& value) { return store(value).wrote; }

namespace {

/// Whether every object holds the value under the descriptor. A quantity reads as its text in the
/// units shown: the value (in the model's units) is compared as the descriptor writes it.
bool objectsHold(const kfx::PEAttrib& attribute, const std::vector<kfx::Object*>& objects,
                 const kfx::Variant& value) {
    if (attribute.quantityId() != -1 && value.isNumber()) {
        const QString shown = kfx::Units::formatQuantity(value.toDouble(), attribute.quantityId(),
                                                         attribute.factor(), 'g', 6);
        return std::all_of(objects.begin(), objects.end(), [&attribute, &shown](const kfx::Object* o) {
            return !o || attribute.value(o).toDisplayString().toQString() == shown;
        });
    }
    // Values without a quantity are compared exactly, as the model keeps them. Null objects count
    // as holding the value, so an empty list holds any value.
    const QVariant wanted = value.toQVariant();
    return std::all_of(objects.begin(), objects.end(), [&attribute, &wanted](const kfx::Object* o) {
        return !o || attribute.modelValue(o).toQVariant() == wanted;
    });
}

} // namespace

ListItem::Stored ListItem::store(const kfx::Variant& value) {
    Stored out;
    if (!attribute_)
        return out;
    // The unlock question of a solved project makes the rows anew, this one with them: what the
    // write needs is kept here, and the row is not read again once it is gone.
    const std::unique_ptr<kfx::PEAttrib> kept(dynamic_cast<kfx::PEAttrib*>(attribute_->clone()));
    // Turns null when the row is destroyed; members may be touched after the unlock question only
    // once this has been tested.
    const QPointer<ListItem> self(this);
    kfx::PEAttrib* attribute = kept ? kept.get() : attribute_;
    const QString name = displayName();
    ListModel* const model = model_;
    const QVariant wanted = value.toQVariant();
    // Compared as the model keeps them: a number shown in the current unit and the user's
    // locale is typed in them, and reaches the model in model units.
    const auto differs = [attribute, &wanted](const kfx::Object* o) {
        // Captures the local descriptor and value, not the row, so it stays usable after the row
        // is gone. A null object never differs and is thus skipped.
        return o && attribute->modelValue(o).toQVariant() != wanted;
    };
    if (std::none_of(objects_.begin(), objects_.end(), differs))
        return out;
    kfx::Application* application = kfx::Application::instance();
    kfx::Project* project = application ? application->project() : nullptr;
    Form* form = listItemForm();
    bool unlockedNow = false;
    std::vector<kfx::Object*> targets = objects_;
    if (project && project->isLocked()) {
        // A value whose unlock was declined is remembered, so committing it again does not repeat
        // the question; a different value asks anew.
        if (refusedValue_.isValid() && refusedValue_ == wanted)
            return out;
        if (form)
            form->disconnectSelection();
        bool unlocked = false;
        project->askToUnlock(unlocked);
        // Reconnected before the answer is looked at, so that declining does not leave the
        // selection disconnected.
        if (form)
            form->connectSelection();
        if (!unlocked) {
            if (self)
                refusedValue_ = wanted;
            return out;
        }
        // Without a copy of its descriptor the value cannot be written once the row is gone.
        if (!self && !kept)
            return out;
        unlockedNow = true;
        // The rows showed the solved copy, which the unlock set aside: the value goes to the
        // model as drawn.
        for (kfx::Object*& object : targets)
            object = application->drawnObjectOf(object);
    }
    std::vector<kfx::Object*> written;
    // The steps recorded by writeOne() fall into this group and are undone together. Any exit
    // added before closeGroup() would leave the group open.
    kfx::shownHistory().openGroup(kfx::String(listItemTr("Group of actions")));
    for (kfx::Object* object : targets) {
        // Tested again because the unlock may have replaced the objects by their drawn ones, which
        // can hold other values.
        if (!differs(object))
            continue;
        if (self && refusedValue_.isValid() && refusedValue_ == wanted)
            break;
        // The old value is read as an argument, before the write changes it.
        writeOne(*attribute, name, object, attribute->modelValue(object), value);
        written.push_back(object);
    }
    kfx::shownHistory().closeGroup();
    out.wrote = !written.empty();
    // Only the objects written are checked; with none written the answer stays true.
    out.held = objectsHold(*attribute, written, value);
    if (out.wrote)
        out.shown = attribute->value(written.front()).toDisplayString(written.front()).toQString();
    if (unlockedNow)
        if (PropertyEditor* editor = rowEditor(model))
            editor->update();
    return out;
}

bool ListItem::holds(const kfx::Variant& value) const {
    return attribute_ && objectsHold(*attribute_, objects_, value);
}

kfx::Variant ListItem::modelValue() const {
    for (const kfx::Object* object : objects_)
        if (object && attribute_)
            return attribute_->modelValue(object);
    return kfx::Variant(0.0);
}

// Writes directly, with neither unlock question nor undo group; the caller supplies the old value
// that undo goes back to.
void ListItem::setValue(kfx::Object* object, const kfx::Variant& oldValue, const kfx::Variant& newValue) {
    if (attribute_)
        writeOne(*attribute_, displayName(), object, oldValue, newValue);
}

// Static, so that store() can use it with its own copy of the descriptor after the row is gone.
void ListItem::writeOne(kfx::PEAttrib& attribute, const QString& name, kfx::Object* object,
                        const kfx::Variant& oldValue, const kfx::Variant& newValue) {
    attribute.setValue(object, newValue, true);
    // The undo step keeps the values the model holds, not the texts shown for them.
    const kfx::Variant stored = attribute.modelValue(object);
    kfx::PEAttributes own;
    object->peAttributesFor(own);
    // The step gets the object's own descriptor, found by display name, since the one passed in
    // may be a copy that store() deletes on return.
    kfx::PEAttrib* found = own.find(attribute.displayName());
    if (found) {
        if (oldValue != stored)
            new kfx::AttribAction(object, found, oldValue, stored);
    } else {
        kfx::diagnostic(QStringLiteral("No attrib was found with the name %1").arg(name).toUtf8().constData(),
                        "ovk::ListItem::setValue", __LINE__, __FILE__);
    }
    if (Form* form = listItemForm())
        form->refresh();
}

} // namespace ovk
