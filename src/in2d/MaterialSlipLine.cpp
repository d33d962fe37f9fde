/*
 * Computes the midpoints and arc-angle range that slip-lines and candidates share, copies a
 * candidate's figures into plain numbers, and supplies a candidate check whose answer is constant.
 * Both midPosition methods of the interface classes go through one helper, while CandidateFigures
 * averages its own copied coordinates.
 */
#include "in2d/MaterialSlipLine.h"

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {
geometry::Point halfway(const geometry::Point& a, const geometry::Point& b) {
    return geometry::Point((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
}
} // namespace

geometry::Point MaterialSlipLine::midPosition() const { return halfway(startPosition(), endPosition()); }

geometry::Point MaterialCandidate::midPosition() const { return halfway(startPosition(), endPosition()); }

CandidateFigures CandidateFigures::of(const MaterialCandidate& candidate) {
    CandidateFigures f;
    f.length = candidate.length();
    // Passing true puts the pore water force into the normal resultant.
    f.dual = candidate.dualResultants(true);
    const geometry::Point start = candidate.startPosition();
    const geometry::Point end = candidate.endPosition();
    f.start = {start.x(), start.y(), start.z()};
    f.end = {end.x(), end.y(), end.z()};
    return f;
}

CandidateFigures::Position CandidateFigures::midPosition() const {
    return {(start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2};
}

namespace {
class ConstantCandidateCheck final : public CandidateCheck {
public:
    explicit ConstantCandidateCheck(double value) : value_(value) {}
    double violation(const CandidateFigures&) const override { return value_; }
    // Returning false tells a caller that one violation value holds for every candidate.
    bool readsFigures() const override { return false; }

private:
    double value_;
};
} // namespace

std::unique_ptr<CandidateCheck> constantCandidateCheck(double value) {
    return std::make_unique<ConstantCandidateCheck>(value);
}

std::pair<double, double> MaterialSlipLine::arcAngleRange() const {
    // The limits are magnitudes, so the first is negated: (4, 1) gives (-π, 1).
    const auto [a, b] = arcAngleLimits();
    return {std::max(-M_PI, -a), std::min(M_PI, b)};
}

} // namespace in2d
