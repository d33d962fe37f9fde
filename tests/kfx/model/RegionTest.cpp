/*
 * Checks how a region turns its shapes, resolution and multiplier into expected node counts and
 * real nodes, answers point tests, stands in for its zone in selection, and goes through XML. Zone
 * and FakeHandler replace the owner and the facet-splitting layer, so region code runs without
 * either. Ownership decides the order of calls: facets are left to the region that lists them,
 * while points kept in the fixture's list must be taken out with clearShapes() before their region
 * goes. Diagnostics are compared as differences, because the counter keeps running from test to
 * test.
 */
#include "ModelFixture.h"

#include "common/PlainFacet.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfx/model/Region.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConcaveHandler.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"

#include <stdexcept>

namespace {

using kfx::BaseRegion;
using kfx::Region;

/// A zone of the analysis layers as a region sees it: a part that answers its region.
class Zone : public kfx::Part {
public:
    kfx::Region* region() const override { return region_; }
    void setRegion(kfx::Region* r) { region_ = r; }

private:
    // Not owned: a test that sets it deletes the region itself and clears this pointer.
    kfx::Region* region_ = nullptr;
};

/// A handler of the layer that splits facets: no parts, and two internal points at the spacing.
class FakeHandler : public kfx::ConcaveHandler {
public:
    // Holds a reference to the caller's pair, so the pair must still exist whenever
    // internalPoints() is called.
    explicit FakeHandler(std::pair<double, double>& spacing) : spacing_(spacing) {}
    const std::vector<Part>& split() override { return parts_; }
    const std::vector<Part>& parts() override { return parts_; }
    // Records the spacing the region asked for and appends exactly two points, so a fill that
    // works shows up as two nodes and the computed spacing can be checked afterwards.
    void internalPoints(std::vector<geometry::Point>& out, double dx, double dy) override {
        spacing_ = {dx, dy};
        out.emplace_back(0, 0, 0);
        out.emplace_back(dx, dy, 0);
    }

private:
    // Stays empty, so both split() and parts() report no parts.
    std::vector<Part> parts_;
    std::pair<double, double>& spacing_;
};

class RegionTest : public modeltest::ModelTest {
protected:
    void TearDown() override {
        // The factory is shared by all tests, and the one installed below captures a local
        // variable of its test body. It has to be gone before another test could call it.
        kfx::ConcaveHandler::factory() = nullptr;
        // The points go before the base teardown destroys the application.
        for (kfx::Point* p : points)
            delete p;
        ModelTest::TearDown();
    }
    /// A w x h rectangle facet at the origin. Its points go with it when the region that lists
    /// it asks it to remove itself.
    static kfx::Facet* rectangle(double w, double h) {
        auto* facet = new vireo_test::PlainFacet();
        // The corners run around the outline, (0,0), (w,0), (w,h), (0,h), so that neighbours in
        // the list are joined by an edge.
        for (auto [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}})
            facet->addPoint(new kfx::Point(x, y, 0));
        return facet;
    }
    /// Points listed by regions that are emptied before they go; deleted with the test.
    std::vector<kfx::Point*> points;
};

TEST_F(RegionTest, ARegionOfAZoneStartsEmpty) {
    Zone zone;
    Region region(&zone, "kfx_Region");
    EXPECT_EQ(region.owner(), &zone);
    // Each component starts at 1, hence the sum of 3.
    EXPECT_EQ(region.resX() + region.resY() + region.resZ(), 3.0);
    EXPECT_FALSE(region.isFilled());
    EXPECT_EQ(region.numberOfShapes(), 0u);
    EXPECT_EQ(region.numPotentialPoints(false), 0.0);
    EXPECT_EQ(region.concaveHandler(), nullptr);
    EXPECT_THROW(region.shape(0), std::out_of_range);

    // The single setter ignores a negative value and keeps the old 1.0, but it accepts zero.
    region.setResX(-0.5);
    EXPECT_EQ(region.resX(), 1.0);
    region.setResX(0);
    EXPECT_EQ(region.resX(), 0.0);
    // The vector setter does no such check: -1 is stored as given.
    region.setResolution(geometry::Vector(-1, 2, 3));
    EXPECT_EQ(region.resX(), -1.0);

    // Built from a name alone, a region starts with resolution 0 instead of the 1 it gets with an
    // owner.
    Region empty("emptyRegion");
    EXPECT_EQ(empty.resY(), 0.0);
    EXPECT_EQ(empty.name(), "emptyRegion");
    EXPECT_EQ(Region(QString()).name(), "kfx_Region");
}

TEST_F(RegionTest, ExpectedNodesOfARectangleFollowTheResolutionAndTheMultiplier) {
    struct Case {
        double rx, ry, multiplier;
        bool applyMultiplier;
        double expected;
    };
    // The count is area / (rx * ry), times the multiplier squared if that is asked for. For 10 x 4
    // with 0.5 and 2 this gives 40 / 1 = 40, and 40 * 2 * 2 = 160 with multiplier 2. The result is
    // not rounded (40 / 9). A zero resolution gives 1 and one diagnostic, and a zero multiplier
    // does no harm while it is not applied.
    const Case cases[] = {
        {0.5, 2, 2, true, 160}, {0.5, 2, 2, false, 40}, {3, 3, 1, true, 40.0 / 9},
        {0, 2, 1, false, 1},    {0.5, 2, 0, false, 40},
    };
    for (const Case& c : cases) {
        Region region(nullptr, "kfx_Region");
        region.addShape(rectangle(10, 4), true);
        region.setResolution(geometry::Vector(c.rx, c.ry, 1));
        region.setResolutionMultiplier(c.multiplier);
        const int reported = kfx::diagnosticCount();
        EXPECT_DOUBLE_EQ(region.numPotentialPoints(c.applyMultiplier), c.expected)
            << c.rx << " " << c.multiplier;
        EXPECT_EQ(kfx::diagnosticCount() - reported, c.rx == 0 ? 1 : 0);
    }
}

TEST_F(RegionTest, ExpectedNodesOfSeveralShapesAreThoseOfTheLast) {
    Region region(nullptr, "kfx_Region");
    region.addShape(rectangle(5, 2), true);
    region.addShape(rectangle(5, 4), true);
    // At resolution 1 the shapes would give 10 and 20. The answer is 20, not the sum of 30, since
    // the last shape replaces the earlier result.
    EXPECT_EQ(region.numPotentialPoints(false), 20.0);

    Region single(nullptr, "kfx_Region");
    // A point has no area to divide, yet it counts as one node.
    points.push_back(new kfx::Point(1, 1, 0));
    single.addShape(points.back(), true);
    EXPECT_EQ(single.numPotentialPoints(false), 1.0);
    // The fixture deletes this point, so the region must let go of it first; otherwise it would be
    // asked to remove itself as well.
    single.clearShapes();
}

TEST_F(RegionTest, AZeroMultiplierFailsEveryFillButNotTheUnscaledCount) {
    Region region(nullptr, "kfx_Region");
    points.push_back(new kfx::Point(1, 1, 0));
    region.addShape(points.back(), true);
    region.setResolutionMultiplier(0);
    // The unscaled count never uses the multiplier, so zero matters only to the calls below. Those
    // throw, and they must leave the region unfilled.
    EXPECT_EQ(region.numPotentialPoints(false), 1.0);
    EXPECT_THROW(region.numPotentialPoints(true), kfx::Exception);
    EXPECT_THROW(region.fillPoints(false), kfx::Exception);
    EXPECT_THROW(region.fillFromConcaveHandler(), kfx::Exception);
    EXPECT_FALSE(region.isFilled());
    region.clearShapes();
}

TEST_F(RegionTest, FillingMakesNodesThroughTheShapesAndStopsAtAnEmptyShape) {
    Region region(nullptr, "kfx_Region");
    points.push_back(new kfx::Point(1, 2, 0));
    region.addShape(points.back(), true);
    ASSERT_TRUE(region.fillPoints(false));
    EXPECT_TRUE(region.isFilled());
    EXPECT_EQ(region.numberOfPoints(), 1u);

    // A reset drops the nodes and the filled flag but keeps the resolution.
    region.reset();
    EXPECT_FALSE(region.isFilled());
    EXPECT_EQ(region.numberOfPoints(), 0u);
    EXPECT_EQ(region.resX(), 1.0);

    Region hollow(nullptr, "kfx_Region");
    hollow.addShape(new vireo_test::PlainFacet(), true); // no points: an empty box
    // An empty shape is no error: the fill returns false without throwing, and no node is left
    // behind.
    EXPECT_FALSE(hollow.fillPoints(false));
    EXPECT_FALSE(hollow.isFilled());
    EXPECT_EQ(hollow.numberOfPoints(), 0u);
    EXPECT_EQ(hollow.numPotentialPoints(false), 0.0);
    region.clearShapes();
}

TEST_F(RegionTest, RegressionFillingFromAMissingConcaveHandlerMakesNothingAndSaysSo) {
    Region noShape(nullptr, "kfx_Region");
    // With no shape at all there is no handler to ask; the answer is false, not an exception.
    EXPECT_FALSE(noShape.fillFromConcaveHandler());
    EXPECT_FALSE(noShape.isFilled());

    Region region(nullptr, "kfx_Region");
    kfx::Facet* facet = rectangle(10, 4);
    region.addShape(facet, true);
    EXPECT_FALSE(region.fillFromConcaveHandler()) << "the facet was never split";
    EXPECT_FALSE(region.isFilled());
    EXPECT_EQ(region.concaveHandler(), nullptr);
    // Filling without a handler only returns false, but preparing handlers with no factory
    // installed throws.
    EXPECT_THROW(region.prepareConcaveHandlers(), kfx::Exception) << "no splitting installed";

    std::pair<double, double> spacing{0, 0};
    kfx::ConcaveHandler::factory() = [&spacing](const std::vector<geometry::Point>&) {
        return std::make_unique<FakeHandler>(spacing);
    };
    // The spacing handed to the handler is resolution divided by multiplier: 0.5 / 2 = 0.25 in x
    // and 2 / 2 = 1 in y.
    region.setResolution(geometry::Vector(0.5, 2, 1));
    region.setResolutionMultiplier(2);
    region.prepareConcaveHandlers();
    // The region hands out the handler held by its facet, not one of its own.
    EXPECT_EQ(region.concaveHandler(), facet->getConcaveHandler());
    ASSERT_NE(region.concaveHandler(), nullptr);
    ASSERT_TRUE(region.fillFromConcaveHandler());
    EXPECT_TRUE(region.isFilled());
    EXPECT_EQ(region.numberOfPoints(), 2u);
    EXPECT_EQ(spacing, (std::pair<double, double>{0.25, 1.0}));
}

TEST_F(RegionTest, PointTestsCombineTheShapes) {
    Region region(nullptr, "kfx_Region");
    points.push_back(new kfx::Point(1, 1, 0));
    points.push_back(new kfx::Point(2, 2, 0));
    region.addShape(points[0], true);
    EXPECT_TRUE(region.contains(1, 1, 0, nullptr));
    EXPECT_FALSE(region.contains(3, 3, 0, nullptr));
    EXPECT_TRUE(region.contains(2, 2, 0, points[1])) << "a given shape answers alone";
    // A shape added with false gives no ground to the region: (2, 2) stays outside although the
    // point lies exactly there.
    region.addShape(points[1], false);
    EXPECT_FALSE(region.contains(2, 2, 0, nullptr));

    const int reported = kfx::diagnosticCount();
    Region open(nullptr, "kfx_Region");
    // With no shapes the check lets every move pass, but reports a diagnostic each time, also when
    // a shape is given; hence the difference of 2.
    EXPECT_TRUE(open.check(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0), nullptr));
    EXPECT_TRUE(open.check(geometry::Point(0, 0, 0), geometry::Point(1, 0, 0), points[0]));
    EXPECT_EQ(kfx::diagnosticCount() - reported, 2);
    region.clearShapes();
}

TEST_F(RegionTest, TheZoneStandsForItsRegion) {
    auto* zone = new Zone();
    auto* region = new Region(zone, "kfx_Region");
    zone->setRegion(region);
    EXPECT_EQ(region->keyOwner(), nullptr) << "no project part holds it yet";
    project->parts.add(zone);
    EXPECT_EQ(region->keyOwner(), zone);
    EXPECT_EQ(region->selectionOwner(), zone);
    EXPECT_EQ(region->ownerKey(), zone->key());
    EXPECT_FALSE(region->showKeyAttribute());

    // Selecting the region selects its zone; deselecting it takes the zone out again, quietly.
    project->selection().clear();
    const int reported = kfx::diagnosticCount();
    EXPECT_EQ(region->select(), 0);
    EXPECT_TRUE(project->selection().contains(zone));
    EXPECT_TRUE(region->deselect());
    EXPECT_FALSE(project->selection().contains(zone));
    EXPECT_TRUE(project->selection().isEmpty());
    EXPECT_EQ(kfx::diagnosticCount(), reported);
    // Neither object owns the other here, so both are deleted by hand. The pointer is cleared in
    // between, so that the zone never answers with a deleted region.
    delete region;
    zone->setRegion(nullptr);
    delete zone;
}

TEST_F(RegionTest, RoundTripKeepsResolutionAndFilledButNotShapesOrNodes) {
    Region region(nullptr, "kfx_Region");
    points.push_back(new kfx::Point(1, 2, 0));
    region.addShape(points.back(), true);
    region.setResolution(geometry::Vector(0.5, 2, 0.25));
    ASSERT_TRUE(region.fillPoints(false));
    const QDomDocument document = write(region);
    const QDomElement element = document.documentElement();
    EXPECT_EQ(element.tagName(), "kfx_Region");
    // The values sit in the nested element of the base class; the root itself carries none.
    EXPECT_TRUE(element.attributes().isEmpty());
    const QDomElement base = element.firstChildElement();
    EXPECT_EQ(base.tagName(), "kfx_BaseRegion");
    EXPECT_EQ(base.attribute("ResX"), "0.5");
    EXPECT_EQ(base.attribute("isFilled"), "true");
    // A shape or node written to the file would raise these child counts.
    EXPECT_EQ(element.childNodes().size(), 1);
    EXPECT_EQ(base.childNodes().size(), 1);

    std::unique_ptr<Region> back(read<Region>(document));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->resX(), 0.5);
    EXPECT_EQ(back->resY(), 2.0);
    EXPECT_EQ(back->resZ(), 0.25);
    // The flag is restored although no nodes are, so after reading, a filled region can have zero
    // points.
    EXPECT_TRUE(back->isFilled());
    EXPECT_EQ(back->numberOfShapes(), 0u);
    EXPECT_EQ(back->numberOfPoints(), 0u);

    // Changes ResY from 2 to -3 in the document. The reader skips it, which leaves the 0 a region
    // made for reading starts with, not the 1 of one built with an owner.
    QDomDocument negative = write(region);
    negative.documentElement().firstChildElement().setAttribute("ResY", "-3");
    std::unique_ptr<Region> kept(read<Region>(negative));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->resY(), 0.0) << "a negative resolution in a file is ignored";
    region.clearShapes();
}

} // namespace
