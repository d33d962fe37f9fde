#pragma once

#include "kfx/shapes/Shape.h"

#include <map>
#include <vector>

namespace kfx {

class Point;

/// A three-dimensional shape of the model (kept in a part's "solids"): a sphere, a cylinder or a
/// hexahedron. A solid is built on points it refers to and does not own, except those it made or
/// read itself and that no part holds; it stands once in the observer list of each of them, so a
/// shared point survives the removal of one of its users.
class Solid : public kfx::Shape {
    KFX_OBJECT(Solid, kfx::Shape)
public:
    ~Solid() override;

    /// The enclosed volume (m^3).
    virtual double volume() const = 0;
    /// Asked by nothing; every solid here answers false.
    virtual bool reservedQuery() const = 0;
    /// The number of edges.
    virtual int numLines() const = 0;
    /// The centre of the solid; undefined (1e30) while a point it needs is missing.
    virtual geometry::Point centroid() const = 0;
    geometry::Point centre() const override { return centroid(); }

    bool is3D() const override { return true; }
    void print(QTextStream& stream) const override;
    KFX_SHAPE_XML_OPERATIONS
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;

    /// Refused while held or observed. Otherwise the solid leaves its parent and its points'
    /// observer lists, asks each point to go (a shared one stays) and is deleted.
    void remove() override;
    /// Registers the solid once with each of its points.
    void addObserver() override;
    /// Takes the solid out of each of its points' observer lists.
    virtual void removeObserver();
    void eraseObserver() override { removeObserver(); }
    void forgetShape(kfx::Shape* gone) override;
    int numPoints() const override { return static_cast<int>(points_.size()); }
    std::vector<Point*> definingPoints() const override;

protected:
    /// A solid built on count points, all empty.
    explicit Solid(std::size_t count);
    /// The prototype constructor.
    Solid(int prototype, std::size_t count);

    Point* pointAt(std::size_t i) const { return i < points_.size() ? points_[i] : nullptr; }
    /// Stores the point in place i and observes it; the point it replaces is let go of (and
    /// deleted when the solid made or read it and nothing else uses it).
    void setPointAt(std::size_t i, Point* point) { relink(points_, i, point); }
    /// The element of a solid class level: its attributes, the "kfx_Solid" element as its first
    /// child, then the points that nothing holds (they are written with the solid, and writing
    /// changes nothing in the model) and the objects the solid owns.
    QDomElement solidLevelElement(QDomDocument& document, QDomNode& given, const QString& tag,
                                  const QString& className, const XmlAttributes& own);
    /// Reads a solid class level from its element (the given one or the first below it with the
    /// tag): its attributes, the "kfx_Solid" element, then the further children, which the solid
    /// owns. The points the solid made stay until the file's points replace them.
    bool readSolidLevel(const QDomElement& given, bool reportUnknown, const QString& tag,
                        const QString& className, const XmlAttributes& own,
                        kfx::XmlValues& values);

    /// The tree-pass steps of a solid class level (a sphere's, a cylinder's, a hexahedron's). Its
    /// values are applied before the levels below, which then take theirs, and the points and
    /// objects the solid holds after them; an override runs through this level, then the levels
    /// below and what they hold, then what the solid holds. The solid observes its points once
    /// they stand.
    void enterSolidLevel(TreePass pass, ReadContext& read, const QString& className,
                         const kfx::XmlValues& values);
    void forEachInSolidLevel(TreePass pass, const TreeVisit& visit);
    void leaveSolidLevel(TreePass pass, ReadContext& read);

    std::vector<Point*> points_;

private:
    kfx::XmlValues solidValues_;
};

} // namespace kfx
