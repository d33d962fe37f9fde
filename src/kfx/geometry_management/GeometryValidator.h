#pragma once

#include <QString>

namespace kfx {

class Facet;
class GeometryManager;
class Object;

/// Checks the model's geometry, as the geometry manager collects it, for the defects that make
/// an analysis meaningless or fragile, in a fixed order, and gives the code of the first one.
/// Holds no state; the model is never changed.
class GeometryValidator {
public:
    /// The defect codes, in the order they are looked for (the small-area warning last).
    enum Code {
        CoincidentPoints = 1018,
        ZeroLengthBoundary = 1019,
        CoincidentBoundaries = 1020,
        MissingVertex = 1021,
        IllegalSolid = 1022,
        ZeroAreaSolid = 1023,
        TotalAreaTooSmall = 1024,
        OverlappingSolids = 1025,
        TotalAreaSmall = 1026
    };
    /// Below this total area (in the square of the model's length unit) the model is refused.
    static constexpr double tooSmallArea = 2.5e-4;
    /// Below this total area the model is accepted with a warning.
    static constexpr double smallArea = 0.25;

    virtual ~GeometryValidator() = default;

    /// The code of the first defect, or -1 for sound geometry.
    virtual int validate(GeometryManager& manager);
    /// The text of a code; sets warning for 1026 and leaves it alone otherwise.
    virtual QString message(int code, bool& warning);
    virtual bool checkSolids(GeometryManager& manager);
    virtual bool checkCoincidentPoints(GeometryManager& manager);
    virtual bool checkZeroLengthBoundaries(GeometryManager& manager);
    virtual bool checkCoincidentBoundaries(GeometryManager& manager);
    virtual bool checkMissingVertices(GeometryManager& manager);
    virtual bool checkZeroAreaSolids(GeometryManager& manager);
    /// Passes an exempt or valid facet; otherwise logs which solid is turned inside out.
    virtual bool checkInsideOut(Facet* facet);
    /// 0 passes, 1 small, 2 too small.
    virtual int checkTotalArea(GeometryManager& manager);
    virtual bool checkOverlaps(GeometryManager& manager);

    /// The object's name with the kind word shown before a link to the rest of the name; the
    /// name unchanged when it does not hold the word.
    static QString objectLink(const Object& object, const QString& kind);
};

} // namespace kfx
