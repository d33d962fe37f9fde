#include "kfx/object/Parent.h"

#include "kfx/object/ProvisionalParent.h"

#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"

#include <QDomElement>
#include <QTextStream>
#include <atomic>
#include <mutex>
#include <unordered_set>

namespace kfx {

namespace {
/// The objects whose parent is provisional. Most objects never have one, so the registry is only
/// looked at while it holds any.
struct ProvisionalLinks {
    std::mutex mutex;
    std::unordered_set<const Parent*> objects;
    std::atomic<std::size_t> count{0};

    bool contains(const Parent* object) {
        if (count.load(std::memory_order_acquire) == 0)
            return false;
        std::lock_guard<std::mutex> lock(mutex);
        return objects.count(object) != 0;
    }
    /// Takes the object out; true when it was in.
    bool take(const Parent* object) {
        if (count.load(std::memory_order_acquire) == 0)
            return false;
        std::lock_guard<std::mutex> lock(mutex);
        const bool was = objects.erase(object) != 0;
        count.store(objects.size(), std::memory_order_release);
        return was;
    }
    void put(const Parent* object) {
        std::lock_guard<std::mutex> lock(mutex);
        objects.insert(object);
        count.store(objects.size(), std::memory_order_release);
    }
};

ProvisionalLinks& provisionalLinks() {
    static ProvisionalLinks links;
    return links;
}
} // namespace

bool Parent::parent(Parent* newParent) {
    // A provisional link gives way to the first owner; any other link is set once. A link that
    // was cleared leaves nothing provisional behind.
    const bool provisional = provisionalLinks().take(this);
    if (parent_ && !provisional)
        return false;
    // The owner that confirms a provisional parent was told already.
    const bool confirmed = provisional && parent_ == newParent;
    parent_ = newParent;
    if (!confirmed)
        parentChanged(newParent);
    return true;
}

void setProvisionalParent(Object& object, Parent* parent) {
    if (!parent || object.parent())
        return;
    object.parent(parent);
    provisionalLinks().put(&object);
}

bool hasProvisionalParent(const Object& object) {
    return object.parent() && provisionalLinks().contains(&object);
}

void forgetProvisionalParent(const Object& object) { provisionalLinks().take(&object); }

void Parent::print(QTextStream& stream) const { stream << "kfx::Parent" << '\n'; }

QDomElement Parent::xmlElement(QDomDocument&, QDomNode&, bool) { return QDomElement(); }

bool Parent::readXml(const QDomElement& element, bool) {
    bool ok = false;
    const int key = element.attribute(QStringLiteral("P")).toInt(&ok, 10);
    parentKey_ = ok ? key : 0;
    return true;
}

namespace {
QString describe(const Parent* p) {
    auto* object = dynamic_cast<const Object*>(p);
    if (!object)
        return QStringLiteral("an object");
    return QStringLiteral("%1 (key %2)").arg(object->className().toQString()).arg(object->key());
}
} // namespace

void Parent::settleParentAfterRead(const ReadContext& read) {
    const int fileKey = parentKey_;
    parentKey_ = 0;
    if (fileKey <= 0)
        return;
    Object* named = read.searchKey().object(fileKey);
    Parent* resolved = named ? static_cast<Parent*>(named) : nullptr;
    if (parent_) {
        // The container the object was read into decided its owner; "P" only checks it.
        if (resolved != parent_)
            XmlAttrib::reportFailure(
                QString("Attribute \"P\" of %1: parent key %2 %3, but the object was "
                        "read inside %4, which stays its owner")
                    .arg(describe(this))
                    .arg(fileKey)
                    .arg(resolved ? QString("names %1").arg(describe(resolved)) : QString("names no object"))
                    .arg(describe(parent_)));
        return;
    }
    // A file that makes the object its own ancestor would make every walk up the tree endless.
    bool cycle = false;
    std::size_t steps = parentChainBound(named);
    for (const Parent* p = resolved; p && !cycle && steps > 0; p = p->parent(), --steps)
        cycle = p == this;
    QString refusal;
    if (!resolved)
        refusal = QStringLiteral("names no object");
    else if (resolved == this)
        refusal = QStringLiteral("names the object itself");
    else if (cycle)
        refusal = QStringLiteral("names one of its own descendants");
    else if (!acceptsParent(resolved))
        refusal = QStringLiteral("names %1, which cannot hold it").arg(describe(resolved));
    if (!refusal.isEmpty()) {
        XmlAttrib::reportFailure(
            QString("Attribute \"P\" of %1: parent key %2 %3, the object was left without parent")
                .arg(describe(this))
                .arg(fileKey)
                .arg(refusal));
        return;
    }
    parent(resolved);
}

} // namespace kfx
