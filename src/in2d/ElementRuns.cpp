/*
 * Gathers elements into runs by spreading from piece to piece over coinciding ends, then sorts
 * each run by its centres' projection on the first piece. Nothing is kept between calls, so runOf
 * groups the whole list again each time. reportedValue stands apart and only zeroes round-off.
 */
#include "in2d/ElementRuns.h"

#include "in2d/ZoneSoilNail.h"

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {
bool sameEnd(const geometry::Point& a, const geometry::Point& b, double tolerance) {
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance &&
           std::fabs(a.z() - b.z()) <= tolerance;
}

// All four pairings are tried, so pieces drawn in opposite directions still join.
bool touches(const ZoneSoilNail& e, const ZoneSoilNail& f, double tolerance) {
    const geometry::Point a = e.startPoint(), b = e.endPoint(), c = f.startPoint(), d = f.endPoint();
    return sameEnd(a, c, tolerance) || sameEnd(a, d, tolerance) || sameEnd(b, c, tolerance) ||
           sameEnd(b, d, tolerance);
}
} // namespace

std::vector<std::vector<const ZoneSoilNail*>> elementRuns(const std::vector<const ZoneSoilNail*>& elements,
                                                          double tolerance) {
    std::vector<std::vector<const ZoneSoilNail*>> runs;
    std::vector<bool> taken(elements.size(), false);
    for (std::size_t first = 0; first < elements.size(); ++first) {
        if (taken[first] || !elements[first])
            continue;
        taken[first] = true;
        std::vector<const ZoneSoilNail*> run{elements[first]};
        // The pieces that share an end with a piece of the run join it, until none is left.
        for (std::size_t next = 0; next < run.size(); ++next)
            for (std::size_t i = 0; i < elements.size(); ++i)
                if (!taken[i] && elements[i] && touches(*run[next], *elements[i], tolerance)) {
                    // Marked on joining, so that no piece enters twice.
                    taken[i] = true;
                    run.push_back(elements[i]);
                }
        // Copied before the sort, which may put another piece at the front.
        const geometry::Point a = run.front()->startPoint(), b = run.front()->endPoint();
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        // The product is not divided by the length and ignores z: for a first piece from (0, 0) to
        // (2, 0), its own centre gives 2 and one at x = 3 gives 6.
        const auto along = [&](const ZoneSoilNail* e) {
            const geometry::Point c = e->centre();
            return (c.x() - a.x()) * dx + (c.y() - a.y()) * dy;
        };
        std::stable_sort(run.begin(), run.end(),
                         [&](const ZoneSoilNail* l, const ZoneSoilNail* r) { return along(l) < along(r); });
        runs.push_back(std::move(run));
    }
    return runs;
}

std::vector<const ZoneSoilNail*> runOf(const ZoneSoilNail& element,
                                       const std::vector<const ZoneSoilNail*>& elements, double tolerance) {
    for (std::vector<const ZoneSoilNail*>& run : elementRuns(elements, tolerance))
        if (std::find(run.begin(), run.end(), &element) != run.end())
            return run;
    return {&element};
}

double reportedValue(double value, double largest) {
    // With a largest of 500 the limit is 5e-7, so 4e-7 reads 0; with a largest of 0 the value
    // passes unchanged.
    return std::fabs(value) < 1e-9 * std::fabs(largest) ? 0.0 : value;
}

} // namespace in2d
