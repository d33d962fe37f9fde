#pragma once

#include "dlo/Discontinuity.h"
#include "dlo/LineContactList.h"
#include "dlo/Node.h"
#include "dlo/Solid.h"
#include "dlo/Zone.h"
#include "eng/Load.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "ult/CalculationPoint.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/UltFixture.h"

#include <memory>
#include <vector>

namespace dlotest {

/// A member whose pairings add exactly the compatibility terms; it records the pairings run.
class TestDiscontinuity : public dlo::Discontinuity {
public:
    using dlo::Discontinuity::Discontinuity;
    bool isActive(bool, bool) const override { return true; }
    void addNodePairTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second, bool atFirst,
                          bool atSecond, dlo::PairingContext& context) override {
        pairings.push_back(type);
        loadsIn.push_back(context.loads);
        addCompatibilityTerms(type, first, second, atFirst, atSecond, context.twinShared);
    }
    std::vector<int> pairings;
    std::vector<bool> loadsIn;
};

/// A discontinuity zone whose layouts hold the kinds the test asks for and whose points have x,
/// y and rotation rows.
class TestZone : public dlo::Zone {
public:
    int variableComponents(bool) const override { return kinds; }
    int freeComponents() const override { return twinKinds; }
    void addNodeConstraints(ult::CalculationPoint* point) override {
        if (point && program())
            point->setXTerms(*program(), 7);
    }
    int kinds = 35;
    int twinKinds = 35;
};

/// An ultimate-limit project whose zones are test discontinuity zones.
class DloProject : public ult::Project {
public:
    eng::Zone* newZone() override {
        auto* zone = new TestZone();
        parts.add(zone);
        return zone;
    }
};

/// An ultimate-limit project with one scenario whose problem is the live matrix's current one.
class DloTest : public ulttest::UltTest {
protected:
    void SetUp() override {
        ulttest::UltTest::SetUp();
        project = new DloProject();
        app->setProject(project);
        project->setLoadCaseCount(1);
        loadCase = project->loadCase(1);
        matrix = &run().matrix();
        loadCase->attachProblem(*matrix);
        matrix->setCurrentProblem(loadCase->problem());
        project->setCurrentLoadCase(loadCase);
    }
    void TearDown() override {
        builder.reset();
        ulttest::UltTest::TearDown();
    }
    /// A node of the zone at (x, y) on a point of its own with its rows.
    dlo::Node* nodeAt(dlo::Zone& zone, double x, double y) {
        nodes.push_back(std::make_unique<dlo::Node>(static_cast<ult::CalculationPoint*>(nullptr)));
        dlo::Node* node = nodes.back().get();
        node->setX(x);
        node->setY(y);
        zone.addNode(node);
        return node;
    }
    /// A twin point for the node, owned by the zone.
    ult::CalculationPoint* twinFor(dlo::Zone& zone, dlo::Node& node) {
        auto made = std::make_unique<ult::CalculationPoint>(node.x(), node.y(), 0.0, 7u);
        made->createConstraints(*matrix);
        ult::CalculationPoint* p = zone.addExtraCalculationPoint(std::move(made));
        p->parent(&zone);
        node.setTwinPoint(p);
        return p;
    }
    /// The solid zone of a rectangle from (0, 0) to (w, h), with its boundaries and vertices.
    TestZone* rectangle(double w, double h) {
        if (!builder)
            builder = std::make_unique<eng::ZoneBuilder>(project);
        geometry::Polygon polygon;
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {w, 0}, {w, h}, {0, h}})
            polygon.addPoint(geometry::Point(x, y, 0));
        builder->createSolidZones(polygon);
        return dynamic_cast<TestZone*>(builder->zoneContaining(&polygon));
    }
    TestZone* boundary(double x1, double y1, double x2, double y2) {
        return dynamic_cast<TestZone*>(
            builder->zoneContainingLine(geometry::Point(x1, y1, 0), geometry::Point(x2, y2, 0)));
    }
    TestZone* vertex(double x, double y) {
        const geometry::Point p(x, y, 0);
        return dynamic_cast<TestZone*>(builder->zoneContaining(&p));
    }
    /// The coefficient of the variable in the row; 0 when absent.
    static double coefficient(mpl::Variable* v, mpl::Constraint* row) {
        if (!v || !row)
            return 0.0;
        const mpl::Coefficient* c = v->coefficient(row);
        return c ? c->value() : 0.0;
    }

    ult::LoadCase* loadCase = nullptr;
    ult::Matrix* matrix = nullptr;
    std::vector<std::unique_ptr<dlo::Node>> nodes;
    std::unique_ptr<eng::ZoneBuilder> builder;
};

} // namespace dlotest
