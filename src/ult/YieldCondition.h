#pragma once

namespace kfx {
class Object;
}

namespace ult {

class ConstraintList;
class YieldPoint;

/// What a yield point needs of a material that acts at it: the material's yield condition at the
/// point as LP rows (a constraint list), its yield ratio there, and the rebuilding of its list.
/// Materials implement it; a material without it adds nothing to a yield point.
class YieldCondition {
public:
    virtual ~YieldCondition() = default;
    /// The rows of the yield condition at the point (element: the object the point sits in, or
    /// null); null when the material has none. The caller takes the list.
    virtual ConstraintList* constraintList(YieldPoint& point, kfx::Object* element) = 0;
    /// The ratio of the point's stress to the material's strength; 1.0 when not assessed.
    virtual double yieldRatio(YieldPoint& point) {
        (void)point;
        return 1.0;
    }
    /// Asks the material to attach its list to the point again (after a file was opened).
    virtual void rebuildConstraintList(YieldPoint& point);

    /// Attaches the material's list to the point: nothing while a file is read or when the
    /// material gives no list; otherwise the list joins the point's lists and, when the point
    /// became its parent, names the material as its creator.
    static void attach(kfx::Object& material, YieldCondition& condition, YieldPoint& point);
    /// Whether a row of a list that this material created at the point has a dual above 1e-8 in
    /// absolute value in the current problem. Lists without a creator are reported and skipped.
    static bool yieldEnvelopeReached(const kfx::Object& material, YieldPoint& point);
};

} // namespace ult
