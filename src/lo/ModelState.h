#pragma once

#include "geometry/Point.h"
#include "kfx/object/List.h"

#include <array>
#include <vector>

namespace kfx {
class Facet;
class Line;
class Object;
class Part;
class Point;
class Shape;
} // namespace kfx

namespace lo {

class Project;
class Zone;

/// The geometry of a project taken at one moment, to put back should an edit of several steps
/// fail half-way: the positions of the points, the ends of the lines, the points and lines of the
/// solids, and of every zone its active state, support type and adjacent bodies, with the order of
/// the project's parts. Putting it back also takes away the zones and shapes made since.
///
/// The edit must not delete what existed when the state was taken (the geometry manager's retired
/// objects are kept until the edit is known to succeed); whatever was deleted all the same is
/// passed over.
class ModelState {
public:
    explicit ModelState(Project& project);
    ModelState(const ModelState&) = delete;
    ModelState& operator=(const ModelState&) = delete;

    /// Puts the state back and deletes the zones and shapes made since it was taken.
    void restore();

private:
    struct Held {
        kfx::Object* object = nullptr;
        kfx::ObjectRef ref;
        int key = 0;
        bool active = true;
    };
    struct PointState {
        Held held;
        geometry::Point at;
    };
    struct LineState {
        Held held;
        kfx::Point* first = nullptr;
        kfx::Point* last = nullptr;
    };
    struct FacetState {
        Held held;
        std::vector<kfx::Point*> points;
        std::vector<kfx::Line*> lines;
    };
    struct ZoneState {
        Held held;
        int supportType = 0;
        std::vector<kfx::Part*> adjacent;
    };

    static Held hold(kfx::Object* object);
    static bool alive(const Held& held);
    void take(Zone& zone);
    bool known(const kfx::Object* object) const;
    /// Removes every shape of the zones made since the state was taken and the shapes made since
    /// in the zones that stay.
    void removeNewShapes(const std::vector<Held>& made);

    Project& project_;
    std::vector<Held> parts_;
    std::vector<ZoneState> zones_;
    std::vector<PointState> points_;
    std::vector<LineState> lines_;
    std::vector<FacetState> facets_;
    std::vector<const kfx::Object*> objects_; ///< sorted, for known()
    /// Objects registered later, in the project's key list or among the objects in no project,
    /// were made since.
    int lastKey_ = 0;
    int lastUnplacedKey_ = 0;
    /// The numbers the next vertex, boundary and solid would have taken.
    std::array<unsigned int, 3> counters_{};
};

} // namespace lo
