#pragma once

#include "geometry/StraightLine.h"

#include <memory>
#include <vector>

namespace cg {

/// The segments, face by face, along which a field over a mesh takes one level. Segments are
/// not joined across faces.
class ContourLine {
public:
    ContourLine();
    virtual ~ContourLine();
    ContourLine(const ContourLine&) = delete;
    ContourLine& operator=(const ContourLine&) = delete;

    /// Deletes every segment.
    void clear();
    double level() const { return level_; }
    void setLevel(double level) { level_ = level; }
    const std::vector<std::unique_ptr<geometry::StraightLine>>& segments() const { return segments_; }
    /// Appends a segment owning copies of the two points.
    void addSegment(const geometry::Point& a, const geometry::Point& b);

private:
    double level_ = 0.0;
    std::vector<std::unique_ptr<geometry::StraightLine>> segments_;
};

} // namespace cg
