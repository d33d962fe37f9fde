/*
 * Searches lists of attribute descriptors, changes descriptors by display name, and composes
 * larger lists from a class's own and an object's dynamic ones. The lists hold plain pointers, so
 * composing copies no descriptor, and a label or hidden flag set through one list shows in every
 * list with the same pointer. appendVisible tests the hidden flag while it copies, so a later hide
 * leaves the entry in the output list.
 */
#include "kfx/object/AttributeLists.h"

#include "kfx/object/Base.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"

namespace kfx {

XmlAttrib* XmlAttributes::find(const String& name, const String& ownerTag) const {
    // Entries are matched by name alone, so a lookup with an owner tag finds nothing, even where
    // the name exists.
    if (!ownerTag.isEmpty())
        return nullptr;
    for (XmlAttrib* attribute : *this)
        if (attribute->name() == name)
            return attribute;
    return nullptr;
}

PEAttrib* PEAttributes::find(const String& displayName) const {
    for (PEAttrib* attribute : *this)
        if (attribute->displayName() == displayName)
            return attribute;
    return nullptr;
}

void PEAttributes::hide(const String& displayName) {
    // Does not stop at the first match: two groups may each hold this display name, and both
    // entries get hidden.
    for (PEAttrib* attribute : *this)
        if (attribute->displayName() == displayName)
            attribute->setHidden(true);
}

void PEAttributes::hideValue(const String& displayName) {
    if (PEAttrib* attribute = find(displayName))
        attribute->setNoValue(true);
}

void PEAttributes::setLabel(const String& displayName, const String& text) {
    // Unit tags are replaced when the label is set; the descriptor stores the finished text.
    if (PEAttrib* attribute = find(displayName))
        attribute->setLabel(String(Units::replaceTags(text.toQString())));
}

void PEAttributes::setDescription(const String& displayName, const String& text) {
    if (PEAttrib* attribute = find(displayName))
        attribute->setDescription(text);
}

void PEAttributes::setGroup(const String& displayName, const String& text) {
    if (PEAttrib* attribute = find(displayName))
        attribute->setGroup(text);
}

ExplorerAttrib* ExplorerAttributes::find(const String& displayName) const {
    for (ExplorerAttrib* attribute : *this)
        if (attribute->displayName() == displayName)
            return attribute;
    return nullptr;
}

namespace attributes {

namespace {
template <class L> void appendAllOf(L& out, const L& own) {
    for (auto* attribute : own)
        out.push_back(attribute);
}
template <class L> void appendVisibleOf(L& out, const L& own) {
    for (auto* attribute : own)
        if (!attribute->isHidden())
            out.push_back(attribute);
}
/// Whether out holds an entry that stands for the attribute: one of the same name (in the same
/// group, for the editor: two groups may each hold an entry of one name).
bool holds(const PEAttributes& out, const PEAttrib* attribute) {
    // With A present in group G, A in group H still counts as new, while a second A in G does not.
    for (const PEAttrib* present : out)
        if (present->displayName() == attribute->displayName() &&
            present->parentGroup() == attribute->parentGroup())
            return true;
    return false;
}
bool holds(const ExplorerAttributes& out, const ExplorerAttrib* attribute) {
    return out.find(attribute->displayName()) != nullptr;
}
// Since out grows during the loop, dedupe also drops repeats within dynamic: with A in out and A,
// B, B of one group in dynamic, one B is added.
template <class L> void appendAvailableOf(L& out, const L& dynamic, const Base& object, bool dedupe) {
    for (auto* attribute : dynamic) {
        if (!attribute->isAvailable(&object))
            continue;
        if (dedupe && holds(out, attribute))
            continue;
        out.push_back(attribute);
    }
}
} // namespace

void appendAll(XmlAttributes& out, const XmlAttributes& own) { appendAllOf(out, own); }
void appendAll(ReportAttributes& out, const ReportAttributes& own) { appendAllOf(out, own); }
void appendAll(InternalAttributes& out, const InternalAttributes& own) { appendAllOf(out, own); }
void appendVisible(PEAttributes& out, const PEAttributes& own) { appendVisibleOf(out, own); }
void appendVisible(ExplorerAttributes& out, const ExplorerAttributes& own) { appendVisibleOf(out, own); }

void appendAvailable(PEAttributes& out, const Base& object, bool dedupe) {
    // Holds pointers only, so its end deletes no descriptor. Unlike appendVisible, this path does
    // not test the hidden flag.
    PEAttributes dynamic;
    object.dynamicPEAttributes(dynamic);
    appendAvailableOf(out, dynamic, object, dedupe);
}

void appendAvailable(ExplorerAttributes& out, const Base& object, bool dedupe) {
    ExplorerAttributes dynamic;
    object.dynamicExplorerAttributes(dynamic);
    appendAvailableOf(out, dynamic, object, dedupe);
}

} // namespace attributes
} // namespace kfx
