#include "ShapeFixture.h"

#include "common/PlainFacet.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/object/Node.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using shapetest::ShapeTest;

/// Stands in for the view of a distributed load: makes plain markers and counts them.
class FakeLoadView : public kfx::LoadView {
public:
    kfx::MarkerView* createMarker() override {
        ++made;
        return new RecordingMarker();
    }
    class RecordingMarker : public kfx::MarkerView {
    public:
        void setColor(int kind, const kfx::Color& color) override { colors[kind] = color.toString(); }
        std::map<int, QString> colors;
    };
    int made = 0;
};

/// Stands in for the design viewer's picked-object list.
class FakeViewer : public kfx::ViewerSelection {
public:
    void add(kfx::ObjectView&) override {}
    void remove(kfx::ObjectView&) override {}
    void addPickedObject(kfx::Object& object) override {
        if (std::find(picked.begin(), picked.end(), &object) == picked.end())
            picked.push_back(&object);
    }
    std::vector<kfx::Object*> picked;
};

class MarkerTest : public ShapeTest {
protected:
    void TearDown() override {
        kfx::setCurrentLoadCaseIndex(0);
        kfx::ViewFactory::setViewerSelection(nullptr);
        deleteParts();
        ShapeTest::TearDown();
    }
    /// A line from (0, 0) to (10, 0) in a part of the project, so the model is 10 long and the
    /// markers are spaced 1 apart.
    kfx::StraightLine* modelLine() {
        kfx::Part::registerPrototypes();
        auto* part = new kfx::Part();
        part->parent(project);
        part->activate();
        auto* a = new kfx::Point(0, 0, 0);
        auto* b = new kfx::Point(10, 0, 0);
        auto* line = new kfx::StraightLine(a, b);
        part->addShape(a);
        part->addShape(b);
        part->addShape(line);
        return line;
    }
    static std::vector<double> xs(const std::vector<kfx::MarkerView*>& markers) {
        std::vector<double> out;
        for (const kfx::MarkerView* m : markers)
            out.push_back(m->translation().x());
        return out;
    }
    /// The positions of the markers still there (a gone one shows as NaN).
    static std::vector<double> xs(const std::vector<kfx::MarkerLink>& links) {
        std::vector<double> out;
        for (const kfx::MarkerLink& link : links) {
            const std::shared_ptr<kfx::MarkerView> m = link.lock();
            out.push_back(m ? m->translation().x() : std::nan(""));
        }
        return out;
    }
};

TEST_F(MarkerTest, MarkersSitAtTheInternalPointsMovedByTheOffset) {
    kfx::StraightLine* line = modelLine();
    EXPECT_DOUBLE_EQ(kfx::Shape::characteristicLength(project), 10.0);
    FakeLoadView load;
    line->showInternalMarkers(&load, kfx::Color(1, 2, 3, 4), geometry::Vector(0, 0.5, 0));
    // The interior at the spacing, then the two ends.
    EXPECT_EQ(xs(line->internalMarkers()), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10}));
    for (kfx::MarkerView* m : line->internalMarkers()) {
        EXPECT_DOUBLE_EQ(m->translation().y(), 0.5);
        EXPECT_EQ(static_cast<FakeLoadView::RecordingMarker*>(m)->colors[1], "1, 2, 3, 4");
    }
    line->deleteInternalPoints();
    EXPECT_TRUE(line->internalMarkers().empty());

    // Without a load view (no view layer) and on a facet nothing is made, and nothing complains.
    const int reported = kfx::diagnosticCount();
    line->showInternalMarkers(nullptr, kfx::Color(1, 2, 3, 4), geometry::Vector(0, 0, 0));
    EXPECT_TRUE(line->internalMarkers().empty());
    vireo_test::PlainFacet facet;
    facet.showInternalMarkers(&load, kfx::Color(1, 2, 3, 4), geometry::Vector(0, 0, 0));
    EXPECT_TRUE(facet.internalMarkers().empty());
    EXPECT_EQ(load.made, 11);
    EXPECT_EQ(kfx::diagnosticCount(), reported);
}

TEST_F(MarkerTest, ASegmentTakesEachMarkerOncePerLoadCase) {
    kfx::StraightLine* line = modelLine();
    FakeLoadView load;
    line->showInternalMarkers(&load, kfx::Color(0, 0, 0, 255), geometry::Vector(0, 0, 0));
    std::vector<kfx::MarkerLink> taken;
    // The segment's ends count as on it; the segment runs against the line's direction.
    line->takeMarkersOnSegment(geometry::Point(5, 0, 0), geometry::Point(2, 0, 0), taken);
    EXPECT_EQ(xs(taken), (std::vector<double>{2, 3, 4, 5}));
    // Taken markers are not given again; the next segment gets only the rest.
    std::vector<kfx::MarkerLink> rest;
    line->takeMarkersOnSegment(geometry::Point(0, 0, 0), geometry::Point(10, 0, 0), rest);
    EXPECT_EQ(xs(rest), (std::vector<double>{1, 6, 7, 8, 9, 0, 10}));
    // Another load case has flags of its own.
    kfx::setCurrentLoadCaseIndex(2);
    std::vector<kfx::MarkerLink> other;
    line->takeMarkersOnSegment(geometry::Point(2, 0, 0), geometry::Point(3, 0, 0), other);
    EXPECT_EQ(xs(other), (std::vector<double>{2, 3}));
    kfx::setCurrentLoadCaseIndex(0);
    std::vector<kfx::MarkerLink> none;
    line->takeMarkersOnSegment(geometry::Point(2, 0, 0), geometry::Point(3, 0, 0), none);
    EXPECT_TRUE(none.empty());
    // The line still owns what it handed out: redrawing its load deletes the markers, and every
    // link to them ends with them.
    line->deleteInternalPoints();
    for (const std::vector<kfx::MarkerLink>* links : {&taken, &rest, &other})
        for (const kfx::MarkerLink& link : *links)
            EXPECT_TRUE(link.expired());
}

TEST_F(MarkerTest, APickedConstructionLineJoinsTheViewersPickedObjects) {
    auto* line =
        new kfx::ConstructionLine(project, geometry::Point(0, 0, 0), geometry::Point(1, 1, 0), false);
    line->selectView(); // no viewer: the model goes on
    FakeViewer viewer;
    kfx::ViewFactory::setViewerSelection(&viewer);
    line->selectView();
    line->selectView();
    EXPECT_EQ(viewer.picked, (std::vector<kfx::Object*>{line}));
    kfx::ViewFactory::setViewerSelection(nullptr);
}

/// A node of an analysis layer that keeps what the shapes hand it.
class NamedNode : public kfx::Node {
public:
    QString name;
    bool flag = false;
};

class RecordingNodeFactory : public kfx::NodeFactory {
public:
    kfx::Node* createNode(bool flag, bool) override {
        auto* node = new NamedNode();
        node->flag = flag;
        return node;
    }
    void setName(kfx::Node& node, const QString& name) override { static_cast<NamedNode&>(node).name = name; }
};

TEST_F(MarkerTest, NodesComeFromTheListsFactory) {
    RecordingNodeFactory factory;
    {
        kfx::NodeList nodes(true, &factory);
        kfx::Node* plain = nodes.addNode(geometry::Point(1, 2, 3), true);
        auto* named = dynamic_cast<NamedNode*>(plain);
        ASSERT_NE(named, nullptr);
        EXPECT_TRUE(named->flag);
        EXPECT_EQ(named->name, kfx::NodeList::defaultNodeName());
        EXPECT_DOUBLE_EQ(plain->z(), 3.0);
        EXPECT_DOUBLE_EQ(plain->value0(), 0.0);

        // The full form: name, values and load records; a value that agrees is quiet.
        int reported = kfx::diagnosticCount();
        kfx::Node* full = nodes.addNode(4, 5, 6, false, "N1", 2.5, 1, 0, {kfx::LoadResultant(2.5, 7, 8)});
        EXPECT_EQ(static_cast<NamedNode*>(full)->name, "N1");
        EXPECT_DOUBLE_EQ(full->value1(), 1.0);
        ASSERT_EQ(full->segments().size(), 1u);
        EXPECT_DOUBLE_EQ(full->segments()[0][3], 2.5);
        EXPECT_DOUBLE_EQ(full->segments()[0][5], 8.0);
        EXPECT_EQ(kfx::diagnosticCount(), reported);

        // A value that disagrees with the first record is reported; the node stays where it was put.
        kfx::Node* odd = nodes.addNode(4, 5, 6, false, "N2", 3.0, 0, 0, {kfx::LoadResultant(2.5, 0, 0)});
        EXPECT_EQ(kfx::diagnosticCount(), reported + 1);
        EXPECT_DOUBLE_EQ(odd->x(), 4.0);
        EXPECT_EQ(nodes.size(), 3u);
    }
    kfx::NodeList nodes(true);
    EXPECT_EQ(dynamic_cast<NamedNode*>(nodes.addNode(0, 0, 0, false)), nullptr);
}

} // namespace
