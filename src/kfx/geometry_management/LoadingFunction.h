#pragma once

#include "geometry/Point.h"
#include "geometry/PolyLine.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace kfx {

/// Six values of every loading-function evaluation. At a point x: the line's value, its left and
/// right limits, then the running integrals of y, x·y and y²/2 from the line's left end. For a
/// chord: three zeros, then the area between the line and the chord and that area's first
/// moments about the vertical through the chord's mid-point and the horizontal through its
/// mid-height.
using LoadMoments = std::array<double, 6>;

/// The chord integrals of a line between A and B, from the line's evaluations eA and eB at xA and
/// xB: the area between the line and the chord A–B and its moments (the horizontal one only when
/// selfMoment is set).
void segmentLoadMoments(LoadMoments& out, double xA, double yA, double xB, double yB, const LoadMoments& eA,
                        const LoadMoments& eB, bool selfMoment);
void pointsSegmentLoadMoments(LoadMoments& out, const geometry::Point& a, const geometry::Point& b,
                              const LoadMoments& eA, const LoadMoments& eB, bool selfMoment);

/// A piecewise-linear line read as y(x) and integrated from its left end. The base integrates
/// nothing (every evaluation is zero); LoadingAreaFunction does the work.
class LoadingFunction {
public:
    /// One breakpoint of the line, keyed by its x. A vertical segment makes no breakpoint of its
    /// own: it turns the breakpoint at its x into a jump from the left to the right value.
    struct Breakpoint {
        double area = 0.0;
        double xMoment = 0.0;
        double yMoment = 0.0;
        /// The y in which the segment ending here arrives.
        double left = 0.0;
        /// 1 when made, 0 once a jump is recorded here.
        double factor = 1.0;
        double jumpSign = 0.0;
        double jumpHeight = 0.0;
        /// The y from which the next segment starts.
        double right = 0.0;
        double cosine = 0.0;
        double sine = 0.0;
        double length = 0.0;
        /// dy/dx of the segment starting here (0 for the last one and for vertical segments).
        double slope = 0.0;
    };
    using Breakpoints = std::map<double, Breakpoint>;

    LoadingFunction() = default;
    LoadingFunction(const LoadingFunction&) = delete;
    LoadingFunction& operator=(const LoadingFunction&) = delete;
    virtual ~LoadingFunction() = default;

    /// A new empty function of the same kind (not a copy).
    virtual std::unique_ptr<LoadingFunction> create() const;
    virtual void setFactor(double factor);
    /// Chord integrals between A and B from the evaluations at xA and xB.
    virtual void segmentValue(LoadMoments& out, double xA, double yA, double xB, double yB,
                              const LoadMoments& eA, const LoadMoments& eB, bool selfMoment) const;
    /// As segmentValue, evaluating the function at xA and xB itself.
    virtual void segmentValueAt(LoadMoments& out, double xA, double yA, double xB, double yB,
                                bool selfMoment) const;
    /// How far the line lies above y at x; 0 inside a jump.
    virtual double clearance(double x, double y) const;
    /// The evaluation at x into all three outputs. Strict evaluation outside the line throws
    /// kfx::Exception 1014 (left) or 1013 (right).
    virtual void value(LoadMoments& result, double x, LoadMoments& out1, LoadMoments& out2,
                       bool strict) const;
    virtual void copyLine(const std::vector<geometry::Point>& line);
    /// Fills the running integrals of every breakpoint.
    virtual void accumulate();
    /// Builds the breakpoints from the held line; throws kfx::Exception for an empty line or one
    /// with fewer points than minimumPoints.
    virtual bool buildBreakpoints(std::size_t minimumPoints);
    virtual bool isValid() const { return true; }

    /// Holds a copy of the line's points.
    void assignLine(const geometry::PolyLine& line, bool singlePointAllowed);
    void assignLine(const std::vector<geometry::Point>& line, bool singlePointAllowed);
    /// Clears the breakpoints and builds them again from the given line, then the integrals.
    bool rebuild(const std::vector<geometry::Point>& line);
    bool rebuild(const geometry::PolyLine& line);
    LoadMoments valueAt(double x, bool strict) const;
    /// Shifts every running integral so that the integrals at x become v's (values 3 to 5).
    void setValueAt(double x, const LoadMoments& v);
    /// Whether the integrals at every breakpoint agree (to a thousandth of the tolerance) with
    /// the other's. Throws kfx::Exception when the two have different numbers of breakpoints.
    bool matches(const LoadingFunction& other) const;

    const Breakpoints& breakpoints() const { return breakpoints_; }
    const std::vector<geometry::Point>& line() const { return line_; }
    double length() const { return length_; }
    bool crossover() const { return crossover_; }
    void setCrossover(bool on) { crossover_ = on; }
    const LoadMoments& current() const { return current_; }

protected:
    double length_ = 0.0;
    bool crossover_ = false;
    bool singlePointAllowed_ = false;
    Breakpoints breakpoints_;
    std::vector<geometry::Point> line_;
    LoadMoments current_{};
};

/// The loading function that integrates the area under its line.
class LoadingAreaFunction : public LoadingFunction {
public:
    std::unique_ptr<LoadingFunction> create() const override;
    /// Stores the weight per unit area for the callers that read it; the integrals ignore it.
    void setFactor(double factor) override { weightFactor_ = factor; }
    double weightFactor() const { return weightFactor_; }
    /// Throws kfx::Exception when crossover is set.
    void segmentValue(LoadMoments& out, double xA, double yA, double xB, double yB, const LoadMoments& eA,
                      const LoadMoments& eB, bool selfMoment) const override;
    void segmentValueAt(LoadMoments& out, double xA, double yA, double xB, double yB,
                        bool selfMoment) const override;
    double clearance(double x, double y) const override;
    void value(LoadMoments& result, double x, LoadMoments& out1, LoadMoments& out2,
               bool strict) const override;
    void copyLine(const std::vector<geometry::Point>& line) override;
    /// Throws kfx::Exception 1024 for a line of a single breakpoint.
    void accumulate() override;

private:
    double weightFactor_ = 0.0;
};

/// A zone load that makes area functions over the solids of its zone. The base kind supports
/// nothing and throws on every operation.
class ZoneLoadingFunction {
public:
    ZoneLoadingFunction() = default;
    ZoneLoadingFunction(const ZoneLoadingFunction&) = delete;
    ZoneLoadingFunction& operator=(const ZoneLoadingFunction&) = delete;
    virtual ~ZoneLoadingFunction() = default;

    /// An area function over the polygon's upper line (the caller owns it).
    virtual std::unique_ptr<LoadingAreaFunction>
    createForPolygon(const std::vector<geometry::Point>& polygon) const;
    /// An area function over the line (the caller owns it).
    virtual std::unique_ptr<LoadingAreaFunction>
    createForLine(const std::vector<geometry::Point>& line) const;
    /// The load between the line and the chord A–B from the evaluations at A and B.
    virtual LoadMoments valueBetween(const geometry::Point& a, const LoadMoments& eA,
                                     const geometry::Point& b, const LoadMoments& eB) const;

protected:
    geometry::PolyLine line_;
};

/// The self weight of a zone: area functions carrying the zone's weight per unit area (kN/m³
/// times a unit thickness).
class ZoneLoadingSelfFunction : public ZoneLoadingFunction {
public:
    explicit ZoneLoadingSelfFunction(double weight) : weight_(weight) {}

    /// Throws kfx::Exception 1017 when the polygon's upper line turns back in x.
    std::unique_ptr<LoadingAreaFunction>
    createForPolygon(const std::vector<geometry::Point>& polygon) const override;
    std::unique_ptr<LoadingAreaFunction>
    createForLine(const std::vector<geometry::Point>& line) const override;
    LoadMoments valueBetween(const geometry::Point& a, const LoadMoments& eA, const geometry::Point& b,
                             const LoadMoments& eB) const override;

    double weight() const { return weight_; }

private:
    double weight_ = 0.0;
};

/// The upper line of a polygon as its points, left to right; throws kfx::Exception 1017 when x
/// decreases anywhere along it.
std::vector<geometry::Point> monotoneUpperLine(const std::vector<geometry::Point>& polygon);

} // namespace kfx
