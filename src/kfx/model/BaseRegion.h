#pragma once

#include "geometry/Point.h"
#include "geometry/Vector.h"
#include "kfx/model/ClassLevel.h"
#include "kfx/object/Object.h"

#include <map>
#include <vector>

namespace kfx {

class ConcaveHandler;
class Line;
class Part;
class Shape;

/// The part of the plane over which a zone places its nodes: its shapes, each with a flag that
/// says whether its inside belongs to the region, whether nodes were generated, and the nodal
/// resolution (node spacing along x, y, z in m). Node generation divides the resolution by the
/// region's multiplier, which the zone takes from its project's node density.
class BaseRegion : public Object {
    KFX_OBJECT(BaseRegion, Object)
public:
    /// A shape of the region; the region does not own it.
    struct ShapeEntry {
        Shape* shape = nullptr;
        bool included = true;
    };

    /// A region of the zone (not owned) with resolution (1, 1, 1).
    explicit BaseRegion(Part* owner);
    /// The prototype constructor.
    explicit BaseRegion(int prototype);
    /// Asks each listed shape, in order, to remove itself (a shape still in use stays).
    ~BaseRegion() override;

    KFX_LEVEL_XML_OPERATIONS

    Part* owner() const { return owner_; }
    /// The project of its own parents, else its owner's.
    ProjectContext* owningProject() const override;

    /// Appends an entry; no duplicate check.
    void addShape(Shape* shape, bool included);
    /// Empties the list; the shapes are not touched.
    void clearShapes() { shapes_.clear(); }
    /// Drops every entry of the shape (one that goes away); the shape is not touched.
    void removeShape(const Shape* shape);
    const std::vector<ShapeEntry>& shapeEntries() const { return shapes_; }
    /// The shapes of the entries, in order.
    std::vector<Shape*> shapes() const override;
    /// The shape of an entry; an index at or past the end throws std::out_of_range.
    virtual Shape* shape(unsigned int index) const;
    virtual unsigned int numberOfShapes() const { return static_cast<unsigned int>(shapes_.size()); }

    virtual unsigned int numberOfPoints() const = 0;
    virtual bool fillPoints(bool flag) = 0;
    virtual void clearPoints() = 0;
    virtual ConcaveHandler* concaveHandler() = 0;
    /// Not filled, resolution (1, 1, 1).
    virtual void reset();

    /// With a shape, true. Otherwise true when no shape that is not included reports the
    /// segment crossing or touching it. Prints a diagnostic: the test is not finished.
    virtual bool check(const Line& line, Shape* shape);
    virtual bool check(const geometry::Point& start, const geometry::Point& end, Shape* shape);
    /// With a shape, whether the point is inside it. Otherwise: refused by any shape that is not
    /// included and holds the point; accepted when the included shapes hold it and none has it
    /// outside.
    virtual bool contains(double x, double y, double z, Shape* shape);
    virtual bool contains(const geometry::Point& point, Shape* shape) {
        return contains(point.x(), point.y(), point.z(), shape);
    }

    geometry::Vector resolution() const { return resolution_; }
    /// Stores the whole vector, negative components included.
    void setResolution(const geometry::Vector& resolution) { resolution_ = resolution; }
    double resX() const { return resolution_.x(); }
    double resY() const { return resolution_.y(); }
    double resZ() const { return resolution_.z(); }
    /// Stores a component of 0 or more; a negative value or NaN is ignored.
    void setResX(const double& v);
    void setResY(const double& v);
    void setResZ(const double& v);
    bool isFilled() const { return filled_; }
    /// Gives the flag back the value it had before a fill: a solve's reset leaves the region as
    /// the solve found it.
    void restoreFilled(bool filled) { filled_ = filled; }

    /// Divides the resolution of the region during node generation; 1.0 at start, not saved.
    double resolutionMultiplier() const { return multiplier_; }
    void setResolutionMultiplier(double multiplier) { multiplier_ = multiplier; }

    void showView() override;
    void hideView() override;
    int instanceNumber() const override;
    std::vector<XmlIO*>* containers() override { return &levelContainers_; }

protected:
    /// The resolution divided by the multiplier; throws kfx::Exception "Divide By Zero" for a
    /// multiplier of 0.
    geometry::Vector spacing() const;
    /// An included entry with a shape whose bounding box is valid.
    static bool isUsable(const ShapeEntry& entry);
    void setFilled(bool filled) { filled_ = filled; }

private:
    kfx::XmlValues levelValues_;
    std::vector<XmlIO*> levelContainers_;
    Part* owner_ = nullptr;
    std::vector<ShapeEntry> shapes_;
    bool filled_ = false;
    geometry::Vector resolution_{1.0, 1.0, 1.0};
    double multiplier_ = 1.0;
};

} // namespace kfx
