// The same footing drawn ten times larger or smaller, built through the model classes, saved,
// opened and solved: the same nodes at scaled places, the same factor.

#include "SavedModel.h"
#include "lo/Node.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace {

using Place = std::tuple<long long, long long>;

/// The project's nodes at their places divided by the scale, rounded to 1e-7.
std::multiset<Place> placesOf(const in2d::Project& project, double scale) {
    std::multiset<Place> places;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part))
            for (const lo::Node* n : zone->nodes())
                places.insert({std::llround(n->x() / scale * 1e7), std::llround(n->y() / scale * 1e7)});
    return places;
}

TEST(Scale, AWeightlessFootingTenTimesLargerOrSmallerGivesTheSameFactor) {
    vireo::registerProductClasses();
    constexpr int targetNodes = 100;
    for (const double phi : {0.0, 20.0}) {
        double reference = 0.0;
        std::multiset<Place> layout;
        for (const double scale : {1.0, 10.0, 0.1}) {
            SCOPED_TRACE("phi " + std::to_string(phi) + ", scale " + std::to_string(scale));
            planemodel::Session session(new vireo::Project());
            planemodel::Footing footing;
            footing.phiDegrees = phi;
            footing.scale = scale;
            planemodel::buildFooting(*session.project, footing);
            ASSERT_TRUE(planemodel::saveAndReopen(session));

            const planemodel::SolveResult r = planemodel::solve(*session.project, targetNodes);
            ASSERT_TRUE(r.answered) << session.messenger.transcript();
            const std::multiset<Place> places = placesOf(*session.project, scale);
            if (scale == 1.0) {
                reference = r.factor;
                layout = places;
                continue;
            }
            EXPECT_TRUE(places == layout)
                << "the nodes of the larger or smaller footing lie at scaled places";
            EXPECT_NEAR(r.factor, reference, 1e-7 * reference);
        }
    }
}

} // namespace
