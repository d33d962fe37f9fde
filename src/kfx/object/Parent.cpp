#include "kfx/object/Parent.h"

#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/XmlAttrib.h"

#include <QDomElement>
#include <QTextStream>

namespace kfx {

bool Parent::parent(Parent* newParent) {
    if (parent_)
        return false;
    parent_ = newParent;
    parentChanged(newParent);
    return true;
}

void Parent::print(QTextStream& stream) const { stream << "kfx::Parent" << '\n'; }

QDomElement Parent::xmlElement(QDomDocument&, QDomNode&, bool) { return QDomElement(); }

bool Parent::readXml(const QDomElement& element, bool) {
    bool ok = false;
    const int key = element.attribute("P").toInt(&ok, 10);
    parentKey_ = ok ? key : 0;
    return true;
}

bool Parent::applyXml() {
    if (parentKey_ <= 0)
        return true;
    const int current = SearchKey::instance().newKey(parentKey_);
    Object* owner = List::instance().object(current);
    Parent* resolved = owner ? static_cast<Parent*>(owner) : nullptr;
    // A file that makes the object its own ancestor would make every walk up the tree endless.
    bool cycle = false;
    std::size_t steps = 2 * static_cast<std::size_t>(List::instance().size()) + 16;
    for (const Parent* p = resolved; p && !cycle && steps > 0; p = p->parent(), --steps)
        cycle = p == this;
    if (!resolved || cycle) {
        auto* self = dynamic_cast<Object*>(this);
        XmlAttrib::reportFailure(
            QString("Attribute \"P\" of %1: parent key %2 %3, the object was left without parent")
                .arg(self ? self->className().toQString() : QString("an object"))
                .arg(parentKey_)
                .arg(!resolved          ? "names no object"
                     : resolved == this ? "names the object itself"
                                        : "names one of its own descendants"));
        resolved = nullptr;
    }
    parent(resolved);
    parentKey_ = 0;
    return true;
}

} // namespace kfx
