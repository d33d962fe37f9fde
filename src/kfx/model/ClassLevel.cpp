/*
 * Writes, reads and applies one class level of an object's XML, where each level's element wraps
 * the element of the level below. Reading only collects attribute texts into a map; apply() later
 * sets them on the object, so the two steps must run in that order.
 */
#include "kfx/model/ClassLevel.h"

#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/part/Container.h"

namespace kfx::level {

QDomElement write(Object& object, QDomDocument& document, const QString& tag, const QString& className,
                  const XmlAttributes& own, const QDomElement& below, const std::vector<XmlIO*>& containers) {
    if (below.isNull() || below.tagName().isEmpty())
        return below;
    QDomElement element = document.createElement(tag);
    // The level below has to be the first child, because read() hands the first child element to
    // lower and looks for containers only among those after it.
    element.appendChild(below);
    Object::writeAttributes(element, object, className, own);
    for (XmlIO* c : containers) {
        // Only empty containers are left out; an entry that is not a container is always written.
        if (!c || (c->isContainer() && c->isEmpty()))
            continue;
        // A container appends its element to the node it is given.
        QDomNode into = element;
        c->xmlElement(document, into, false);
    }
    return element;
}

bool read(Object& object, const QDomElement& given, bool reportUnknown, const QString& tag,
          const QString& className, const XmlAttributes& own, kfx::XmlValues& values,
          const std::function<bool(const QDomElement&)>& lower, const std::vector<XmlIO*>& containers) {
    const QDomElement element = readOwn(object, given, reportUnknown, tag, className, own, values);
    if (element.isNull())
        return false;
    const QDomElement first = element.firstChildElement();
    // This result alone becomes the return value. The remaining children are read even when it is
    // false, and what a container's readXml() returns is not used. Without child elements, lower
    // gets a null element and the loop does not run.
    const bool ok = lower(first);
    for (QDomElement child = first.nextSiblingElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // The first container of the child's tag.
        const String childTag(child.tagName());
        XmlIO* container = nullptr;
        // If two containers share a tag, the earlier one receives every child with that tag.
        for (XmlIO* c : containers)
            if (c && c->tagName() == childTag) {
                container = c;
                break;
            }
        if (container) {
            container->readXml(child, true);
            continue;
        }
        detail::reportSkippedElement(tag, child.tagName(), QStringLiteral("unknown element, skipped"),
                                     "kfx::level::read");
    }
    return ok;
}

QDomElement readOwn(Object& object, const QDomElement& given, bool reportUnknown, const QString& tag,
                    const QString& className, const XmlAttributes& own, kfx::XmlValues& values) {
    const QDomElement element = given.tagName() == tag ? given : XmlIO::findElement(tag, given);
    if (!element.isNull())
        Object::readAttributes(element, object, className, className, own, values, reportUnknown, tag);
    return element;
}

void noteLevel(const ReadContext& read, Object& object, const XmlAttributes& own) {
    // The class name is derived from the first attribute's tag, kfx_BaseSupport becoming
    // kfx::BaseSupport, so a level without attributes is not reported.
    if (read.watchesLevels() && !own.empty() && own.front())
        read.levelApplied(object, own.front()->ownerTag().toQString().replace('_', QStringLiteral("::")),
                          false);
}

void apply(ReadContext& read, Object& object, const XmlAttributes& own,
           const kfx::XmlValues& values, Missing missing) {
    noteLevel(read, object, own);
    // List order matters, as a setter may change what an earlier one stored. With Missing::Keep,
    // or without a default, an absent attribute leaves the object's value alone.
    for (XmlAttrib* attribute : own) {
        if (!attribute)
            continue;
        const auto it = values.find(attribute->name().toQString());
        if (it != values.end())
            attribute->setXmlValue(&object, Variant(it->second), false);
        else if (missing == Missing::Default && attribute->hasDefault())
            attribute->setToDefault(&object, false);
    }
}

} // namespace kfx::level
