/*
 * Rebuilds a project document under the current root tag. convertDocument drives the work: nodes
 * are first regrouped inside the old document, then copyElements and copyOne call each other to
 * build the new tree, and further steps work on the copied root before the result goes to a file
 * or back through the caller's document. The remaining methods are tools for such steps: they
 * move, wrap or share elements and shift attributes between levels. They edit the tree in place,
 * and a tool that stops with false leaves the edits it has already made.
 */
#include "kfx/app/XmlIOConverter.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/object/DomAttributes.h"
#include "kfx/object/XmlIO.h"

#include <QCoreApplication>
#include <QDomNamedNodeMap>
#include <utility>
#include <vector>

namespace kfx {

namespace {

/// The elements with the tag below the element, in document order (a snapshot).
std::vector<QDomElement> elementsBelow(const QDomElement& element, const QString& tag) {
    std::vector<QDomElement> found;
    // Qt's node list is live and follows changes to the tree, so it is copied out before callers
    // start moving elements in their loops.
    const QDomNodeList list = element.elementsByTagName(tag);
    for (int i = 0; i < list.count(); ++i)
        found.push_back(list.at(i).toElement());
    return found;
}

/// Every element below the element, parents before their children (a snapshot).
std::vector<QDomElement> allBelow(const QDomElement& element) {
    std::vector<QDomElement> found;
    std::vector<QDomElement> pending;
    // Children are pushed last to first so that the first is popped next: for a (holding b and c)
    // followed by d, the result is a, b, c, d.
    for (QDomElement c = element.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
        pending.push_back(c);
    while (!pending.empty()) {
        const QDomElement e = pending.back();
        pending.pop_back();
        found.push_back(e);
        for (QDomElement c = e.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
            pending.push_back(c);
    }
    return found;
}

// The climb starts at the node itself, so a node counts as containing itself.
bool contains(const QDomNode& ancestor, const QDomNode& node) {
    for (QDomNode n = node; !n.isNull(); n = n.parentNode())
        if (n == ancestor)
            return true;
    return false;
}

/// Puts the node into the target after its last child element, or first when it has none.
void placeIn(QDomElement& target, const QDomElement& node) {
    // Going after the last child element keeps successive nodes in the order they are placed. A
    // node that already has a parent is taken out of it by the insertion.
    const QDomElement last = target.lastChildElement();
    if (last.isNull())
        target.insertBefore(node, target.firstChild());
    else
        target.insertAfter(node, last);
}

const char* const converterSource = ".\\XmlIOConverter";

} // namespace

XmlIOConverter::XmlIOConverter(const int& writeToFile) : writeToFile_(writeToFile) {}

QDomElement XmlIOConverter::createElement(QDomDocument& document, const QDomElement& old,
                                          const QDomElement&) {
    return document.createElement(old.tagName());
}

void XmlIOConverter::copyAttributes(QDomDocument&, const QDomElement& old, const QDomElement&,
                                    QDomElement& element) {
    for (const QDomAttr& a : domAttributes(old))
        element.setAttribute(a.name(), a.value());
}

// With these defaults a conversion is a plain copy of the tree. Of the steps convertDocument runs,
// only checkConversion can stop it; the answers of the others are not looked at.
bool XmlIOConverter::checkConversion(QDomElement&) { return true; }
bool XmlIOConverter::convert(QDomElement&) { return true; }
bool XmlIOConverter::finishConversion(QDomElement&) { return true; }
void XmlIOConverter::moveNodes(QDomDocument&, QDomElement&) {}
bool XmlIOConverter::renameNodes(QDomElement&) { return true; }

bool XmlIOConverter::convertDocument(QDomDocument& document, const QString& fileName,
                                     ApplicationServices* messages) {
    // Restores the previous message target on every return path, so messages_ does not outlive the
    // call that supplied it.
    struct Told {
        ApplicationServices*& held;
        ApplicationServices* previous;
        ~Told() { held = previous; }
    } told{messages_, std::exchange(messages_, messages)};
    const QDomElement oldRoot = document.documentElement();
    QDomDocument converted(Project::documentName());
    QDomElement newRoot = converted.createElement(Project::currentFileTag());
    converted.appendChild(newRoot);

    // Moves in the old document: each element with content is offered to the hook before the walk
    // descends into it; the walk then goes on with whatever follows the element.
    std::vector<QDomElement> open;
    // The walk starts at the root's children, so the root itself is not offered to moveNodes, and
    // neither are elements without child nodes.
    QDomNode node = oldRoot.firstChild();
    while (true) {
        while (!node.isNull()) {
            if (node.isElement() && node.hasChildNodes()) {
                QDomElement element = node.toElement();
                moveNodes(document, element);
                open.push_back(element);
                // Read only after moveNodes has run, so the walk sees the children as the hook
                // left them.
                node = element.firstChild();
                continue;
            }
            node = node.nextSibling();
        }
        if (open.empty())
            break;
        // The sibling is looked up after the subtree is done, not before, so nodes moved behind
        // this element meanwhile are still visited.
        node = open.back().nextSibling();
        open.pop_back();
    }

    // Only what lies below the old root is carried over; the root's own attributes are not copied.
    copyElements(converted, oldRoot, newRoot);
    convert(newRoot);
    if (!checkConversion(newRoot)) {
        if (messages)
            messages->messageBox(QCoreApplication::translate("kfx::XmlIOConverter", "Conversion failed."), 1,
                                 1024);
        return false;
    }
    renameNodes(newRoot);
    finishConversion(newRoot);
    // When writing to a file, the caller's document is not replaced: it stays the old one, with
    // the changes moveNodes made. Otherwise it becomes a deep copy of the converted tree.
    if (writeToFile_ != 0)
        return Project::writeDocument(converted, fileName, true);
    document.clear();
    document = converted.cloneNode(true).toDocument();
    return true;
}

QDomElement XmlIOConverter::copyOne(QDomDocument& document, const QDomElement& child,
                                    const QDomElement& oldParent) {
    QDomElement element = createElement(document, child, oldParent);
    copyAttributes(document, child, oldParent, element);
    copyElements(document, child, element);
    return element;
}

void XmlIOConverter::copyElements(QDomDocument& document, const QDomElement& old, QDomElement& newParent) {
    // A "support" element is itself copied with its attributes by copyOne, but nothing below it
    // is.
    if (old.tagName() == QLatin1String("support"))
        return;
    // Only child elements are visited, so text and XML comments do not reach the new tree through
    // this loop.
    for (QDomElement child = old.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (unwrapTags.contains(tag)) {
            // The wrapper disappears and its first item takes its place, with the later items as
            // children of that item: a wrapper holding A, B and C becomes A with B and C appended
            // after A's own children. An empty wrapper leaves nothing. The items are handed on
            // with the wrapper's parent as their old parent, and their own tags are not tested
            // against skipTags or unwrapTags.
            QDomElement first;
            for (QDomElement item = child.firstChildElement(); !item.isNull();
                 item = item.nextSiblingElement()) {
                QDomElement copy = copyOne(document, item, old);
                if (first.isNull()) {
                    first = copy;
                    newParent.appendChild(copy);
                } else {
                    first.appendChild(copy);
                }
            }
            continue;
        }
        if (skipTags.contains(tag))
            continue;
        newParent.appendChild(copyOne(document, child, old));
    }
}

bool XmlIOConverter::moveNode(QDomElement& element, const QString& tag, const QString& targetTag) {
    for (const QDomElement& moving : elementsBelow(element, tag)) {
        // Looked up again for each element, because the previous move may have changed the tree.
        // With nothing to move, the targets are not examined and the answer is true.
        const std::vector<QDomElement> targets = elementsBelow(element, targetTag);
        if (targets.size() != 1) {
            diagnostic(targetTag + " found twice", "kfx::XmlIOConverter::moveNode", 271, converterSource);
            return false;
        }
        QDomElement target = targets.front();
        // Moving an element into its own subtree would make a cycle, so it stays where it is.
        if (contains(moving, target))
            continue;
        placeIn(target, moving);
    }
    return true;
}

bool XmlIOConverter::moveNodeOneLevelDown(QDomElement& element, const QString& tag,
                                          const QString& newParentTag) {
    for (const QDomElement& moving : elementsBelow(element, tag)) {
        QDomElement parent = moving.parentNode().toElement();
        // An element already below the wanted parent stays, so running this twice does not nest it
        // deeper.
        if (parent.isNull() || parent.tagName() == newParentTag)
            continue;
        // The new parent must be a child of the element's present parent, that is, a sibling of
        // the element; the first such sibling is taken.
        QDomElement target = parent.firstChildElement(newParentTag);
        if (target.isNull()) {
            diagnostic("Could not find new parent for this node to move down",
                       "kfx::XmlIOConverter::moveNodeOneLevelDown", 362, converterSource);
            return false;
        }
        placeIn(target, moving);
    }
    return true;
}

bool XmlIOConverter::moveNodesOneLevelDown(QDomElement& element, const QStringList& tags,
                                           const QString& newParentTag) {
    for (const QString& tag : tags)
        if (!moveNodeOneLevelDown(element, tag, newParentTag))
            return false;
    return true;
}

void XmlIOConverter::insertNode(QDomDocument& document, QDomElement& element, const QString& tag,
                                const QString& childTag, const QString& newTag) {
    if (element.tagName() != tag)
        return;
    if (childTag.isEmpty()) {
        element.appendChild(document.createElement(newTag));
        return;
    }
    // Each matching child gets a wrapper of its own at its old position: A, B, A with childTag A
    // becomes wrapper(A), B, wrapper(A).
    for (QDomElement child = element.firstChildElement(childTag); !child.isNull();) {
        QDomElement wrapper = document.createElement(newTag);
        element.insertBefore(wrapper, child);
        wrapper.appendChild(child);
        // The child now sits inside the wrapper, so the search for the next one has to go on from
        // the wrapper.
        child = wrapper.nextSiblingElement(childTag);
    }
}

bool XmlIOConverter::moveAttributeUp(QDomElement& element, const QString& tag, const QString& ancestorTag,
                                     const QString& attribute) {
    for (QDomElement& e : allBelow(element)) {
        if (e.tagName() != tag || !e.hasAttribute(attribute))
            continue;
        // Only the nearest ancestor with the tag counts, and a value it already has wins. With
        // values 5 and 7 on two elements below one bare ancestor, the ancestor gets 5 and the 7 is
        // not kept. The climb may pass above the element given.
        for (QDomNode up = e.parentNode(); !up.isNull(); up = up.parentNode()) {
            if (up.nodeName() != ancestorTag)
                continue;
            QDomElement ancestor = up.toElement();
            if (!ancestor.hasAttribute(attribute))
                ancestor.setAttribute(attribute, e.attribute(attribute));
            break;
        }
        // Removed even when no ancestor took the value.
        e.removeAttribute(attribute);
    }
    return true;
}

bool XmlIOConverter::moveAttributeDown(QDomElement& element, const QString& tag, const QString& descendantTag,
                                       const QString& attribute) {
    for (QDomElement& e : allBelow(element)) {
        // An element without child nodes has nowhere to pass the value and keeps its attribute.
        if (!e.hasChildNodes() || e.tagName() != tag || !e.hasAttribute(attribute))
            continue;
        const QDomElement first = e.firstChildElement();
        QDomElement target = XmlIO::findElement(descendantTag, first);
        if (target.isNull())
            target = XmlIO::findNestedElement(descendantTag, first);
        // A value already on the target is not overwritten; the source loses its attribute in
        // either case.
        if (!target.isNull() && target.tagName() == descendantTag && !target.hasAttribute(attribute))
            target.setAttribute(attribute, e.attribute(attribute));
        e.removeAttribute(attribute);
    }
    return true;
}

bool XmlIOConverter::shareNodes(QDomElement& root, const QString& projectTag, const QString& ownerTag,
                                const QString& containerTag, const QString& itemTag,
                                const QString& keyAttribute, const QString& listAttribute,
                                const QString& identityTag, const QString& sharedContainerTag) {
    // Moves items from each owner into one shared container and leaves the owner a list of keys.
    // If the shared container starts empty and two owners hold items 3, 4 and 4, 5, it ends with
    // 3, 4, 5 and the lists read "3,4" and "4,5"; the second item 4 remains in its owner.
    for (QDomElement& owner : elementsBelow(root, ownerTag)) {
        QStringList keys;
        const QDomElement container = owner.firstChildElement(containerTag);
        QDomElement item = container.firstChildElement(itemTag);
        while (!item.isNull()) {
            // Fetched before the item may move, since afterwards its siblings are those in the
            // shared container.
            QDomElement next = item.nextSiblingElement();
            if (!next.isNull() && next.tagName() != itemTag)
                next = next.nextSiblingElement(itemTag);
            const QString key = XmlIO::findElement(identityTag, item).attribute(keyAttribute);
            QDomElement shared =
                XmlIO::findNestedElement(sharedContainerTag, root.firstChildElement(projectTag));
            if (!shared.isNull() && !contains(item, shared) &&
                !containsNodeWithKey(shared, itemTag, identityTag, keyAttribute, key))
                shared.appendChild(item);
            // Recorded whether or not the item moved, so the list names every item in the owner's
            // order. An owner without items gets an empty list.
            keys << key;
            item = next;
        }
        owner.setAttribute(listAttribute, keys.join(QLatin1Char(',')));
    }
    return true;
}

bool XmlIOConverter::containsNodeWithKey(const QDomNode& node, const QString& itemTag,
                                         const QString& identityTag, const QString& keyAttribute,
                                         const QString& key) {
    if (node.isNull() || !node.isElement())
        return false;
    // Searches at every depth below the node; an item without an identity element does not match,
    // even for an empty key.
    for (const QDomElement& item : elementsBelow(node.toElement(), itemTag)) {
        const QDomElement identity = XmlIO::findElement(identityTag, item);
        if (!identity.isNull() && identity.attribute(keyAttribute) == key)
            return true;
    }
    return false;
}

} // namespace kfx
