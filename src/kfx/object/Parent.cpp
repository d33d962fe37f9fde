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
    if (!resolved || resolved == this) {
        auto* self = dynamic_cast<Object*>(this);
        XmlAttrib::reportFailure(
            QString("Attribute \"P\" of %1: parent key %2 %3, the object was left without parent")
                .arg(self ? self->className().toQString() : QString("an object"))
                .arg(parentKey_)
                .arg(resolved ? "names the object itself" : "names no object"));
        // A file that names the object as its own parent would make every walk up the tree endless.
        resolved = nullptr;
    }
    parent(resolved);
    parentKey_ = 0;
    return true;
}

} // namespace kfx
