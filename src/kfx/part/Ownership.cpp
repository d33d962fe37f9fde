/*
 * Walks an object tree depth first from its roots, recording who holds each object and collecting
 * the shapes met on the way. Once all roots are visited, the points those shapes are built on are
 * looked up in that record. Faults are gathered as text and the walk goes on after each.
 */
#include "kfx/part/Ownership.h"

#include "kfx/object/Object.h"
#include "kfx/object/XmlIO.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/SingleArc.h"

#include <map>
#include <set>

namespace kfx {

namespace {

QString ownershipDescribe(const Parent* p) {
    if (!p)
        return QStringLiteral("nothing");
    auto* object = dynamic_cast<const Object*>(p);
    if (!object)
        return QStringLiteral("a container");
    return QStringLiteral("%1 (key %2)").arg(object->className().toQString()).arg(object->key());
}

// Serves one check: visit fills the record for each root, then checkUsedPoints reads it.
class Walk {
public:
    QStringList faults;

    void visit(Object* object, const Parent* holder) {
        if (!object) {
            faults << QStringLiteral("%1 holds a null entry").arg(ownershipDescribe(holder));
            return;
        }
        // emplace leaves an existing entry alone, so the first holder is kept and named in the
        // fault. Returning on a second meeting also ends cycles.
        auto [seen, first] = holders_.emplace(object, holder);
        if (!first) {
            faults << QStringLiteral("%1 is held by %2 and by %3")
                          .arg(ownershipDescribe(object), ownershipDescribe(seen->second),
                               ownershipDescribe(holder));
            return;
        }
        // For a root given without a holder, this expects a null parent.
        if (object->parent() != holder)
            faults << QStringLiteral("%1 is held by %2 but its parent is %3")
                          .arg(ownershipDescribe(object), ownershipDescribe(holder),
                               ownershipDescribe(object->parent()));
        if (auto* shape = dynamic_cast<Shape*>(object))
            shapes_.push_back(shape);
        std::vector<Object*> held;
        if (std::vector<XmlIO*>* containers = object->containers())
            for (XmlIO* c : *containers)
                if (c)
                    c->heldObjects(held);
        // A child that is no Object turns into null in the cast and is reported as a null entry by
        // the visit below.
        if (std::vector<XmlIO*>* children = object->childObjects())
            for (XmlIO* c : *children)
                held.push_back(dynamic_cast<Object*>(c));
        for (Object* o : held)
            visit(o, object);
    }

    // Must wait for the last root, since a point may be held by a root visited after the shape
    // using it.
    void checkUsedPoints() {
        for (Shape* shape : shapes_) {
            std::vector<Point*> used = shape->definingPoints();
            if (auto* line = dynamic_cast<Line*>(shape)) {
                used.push_back(line->firstPoint());
                used.push_back(line->lastPoint());
            }
            if (auto* arc = dynamic_cast<SingleArc*>(shape))
                used.push_back(arc->storedMiddle());
            // A point used twice by one shape, say as defining point and as first point, gives one
            // fault, not two.
            std::set<const Point*> seen;
            for (Point* p : used)
                if (p && seen.insert(p).second && !holders_.count(p))
                    faults << QStringLiteral("%1 is built on %2, which nothing holds")
                                  .arg(ownershipDescribe(shape), ownershipDescribe(p));
        }
    }

private:
    std::map<const Object*, const Parent*> holders_;
    std::vector<Shape*> shapes_;
};

} // namespace

QStringList ownershipFaults(const std::vector<Object*>& roots, const Parent* holder) {
    Walk walk;
    for (Object* root : roots)
        walk.visit(root, holder);
    walk.checkUsedPoints();
    return walk.faults;
}

bool ownershipCheckedAfterRead() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

} // namespace kfx
