/*
 * Evaluates and shifts the area function of one upper line together with the functions of the
 * loads on it, which must share that line's integrals.
 */
#include "kfx/geometry_management/AreaHandler.h"

#include "kfxcore/Exception.h"

namespace kfx {

AreaHandler::AreaHandler() : own_(std::make_unique<LoadingAreaFunction>()) {}

AreaHandler::~AreaHandler() = default;

void AreaHandler::addLoad(std::unique_ptr<LoadingAreaFunction> function) {
    loads_.push_back(std::move(function));
}

void AreaHandler::clearLoads() { loads_.clear(); }

void AreaHandler::setPolygon(const std::vector<geometry::Point>& points) {
    const std::vector<geometry::Point> line = monotoneUpperLine(points);
    own_->assignLine(line, false);
    own_->rebuild(line);
}

// Only the first load is compared; an empty list or a null first entry passes.
void AreaHandler::check() const {
    if (!loads_.empty() && loads_.front() && !loads_.front()->matches(*own_))
        throw Exception("Mismatch in loadmoments in AreaHandler.", 0);
}

std::vector<LoadMoments> AreaHandler::loadMomentsAt(double x) const {
    check();
    std::vector<LoadMoments> out;
    for (const auto& f : loads_)
        if (f)
            out.push_back(f->valueAt(x, false));
    return out;
}

// Entries 3 to 5 hold the area and its two first moments; setAreaAt fills the same three and
// passes zeros for entries 0 to 2.
std::array<double, 3> AreaHandler::areaAt(double x) const {
    const LoadMoments v = own_->valueAt(x, false);
    return {v[3], v[4], v[5]};
}

void AreaHandler::setAreaAt(double x, const std::array<double, 3>& values) {
    own_->setValueAt(x, {0.0, 0.0, 0.0, values[0], values[1], values[2]});
}

// Stops at the shorter of the two lists, leaving further loads unshifted.
void AreaHandler::setLoadMomentsAt(double x, const std::vector<LoadMoments>& list) {
    for (std::size_t i = 0; i < loads_.size() && i < list.size(); ++i)
        if (loads_[i])
            loads_[i]->setValueAt(x, list[i]);
}

} // namespace kfx
