/*
 * Supplies the parts shared by attribute descriptors: names and translated labels, a link to an
 * object held by key, and for the property editor a tree of sub-attributes. Labels and
 * descriptions are stored untranslated and translated on each read. Sub-attributes are held as
 * plain pointers, in a list that copies of a descriptor share.
 */
#include "kfx/object/InterfaceAttrib.h"

#include "kfx/object/AttributeLists.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/units/Units.h"

#include <QCoreApplication>

namespace kfx {

InterfaceAttrib::InterfaceAttrib(const String& displayName, const String& group, int quantityId)
    : displayName_(Units::replaceTags(displayName.toQString())), quantityId_(quantityId) {
    label_ = displayName_;
    // The fallback is the display name with its unit tags already replaced; a given group is kept
    // as written.
    group_ = group.isEmpty() ? displayName_ : group;
}

String InterfaceAttrib::label() const {
    const QByteArray text = label_.toQString().toUtf8();
    return String(QCoreApplication::translate("QObject", text.constData()));
}

void InterfaceAttrib::setObjectFunction(BaseObjectFunction* function) {
    function_ = function;
    if (function)
        type_ = FunctionValue;
}

int InterfaceAttrib::setPointerKey(const Object* object) {
    pointer_ = ObjectRef(object);
    return pointer_.key();
}

Object* InterfaceAttrib::pointer() const { return pointer_.get(); }

PEAttrib::PEAttrib(const String& displayName, const String& group, const String& description, int quantityId)
    : InterfaceAttrib(displayName, group, quantityId), description_(description),
      subAttributes_(std::make_shared<PEAttributes>()) {}

PEAttrib::PEAttrib(const PEAttrib& other) : InterfaceAttrib(other) { copy(other); }

PEAttrib& PEAttrib::operator=(const PEAttrib& other) {
    InterfaceAttrib::operator=(other);
    copy(other);
    return *this;
}

PEAttrib::~PEAttrib() = default;

void PEAttrib::copy(const PEAttrib& other) {
    InterfaceAttrib::operator=(other);
    description_ = other.description_;
    parentGroup_ = other.parentGroup_;
    // The list is shared, not cloned: a row added to either descriptor later appears in both,
    // though add sets expandable_ only on the one it was called on.
    subAttributes_ = other.subAttributes_;
    dynamic_ = other.dynamic_;
    expandable_ = other.expandable_;
    expanded_ = other.expanded_;
    noValue_ = other.noValue_;
    for (int i = 0; i < 3; ++i)
        editorFlags_[i] = other.editorFlags_[i];
}

String PEAttrib::description() const {
    const QByteArray text = description_.toQString().toUtf8();
    // Tags are replaced after translation, so the untouched source text is what the translator
    // looks up.
    return String(Units::replaceTags(QCoreApplication::translate("QObject", text.constData())));
}

void PEAttrib::updateSubAttributes(PEAttributes& out, Object* object) {
    if (!object)
        return;
    // Hands out pointers to the shared sub-attributes themselves, not copies.
    for (PEAttrib* sub : *subAttributes_)
        if (sub->isAvailable(object))
            out.push_back(sub);
}

int PEAttrib::groupType() const { return subAttributes_->empty() ? Plain : Group; }

void PEAttrib::add(PEAttrib* subAttribute) {
    subAttributes_->push_back(subAttribute);
    expandable_ = true;
}

} // namespace kfx
