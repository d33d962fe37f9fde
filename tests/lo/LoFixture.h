#pragma once

#include "eng/EngFixture.h"
#include "eng/PhysicalDefinition.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "kfx/model/Region.h"
#include "lo/Connection.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PotentialConnection.h"
#include "lo/Zone.h"
#include "mpl/Matrix.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"
#include "ult/SolveRun.h"
#include "ult/Violator.h"

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace lotest {

/// A member whose activity and violation the test sets; its terms are a mode-3 block.
class TestConnection : public lo::Connection {
public:
    using lo::Connection::Connection;
    void addLPTerms() override {
        if (const lo::VariableLayout* l = layout())
            lo::createConnectionLPBlock(zone() ? zone()->program() : nullptr, lpBlock(), *l, 3);
        ++termsAdded;
    }
    bool isActive(bool, bool) const override { return active; }
    double violation() const override { return value; }
    void updateLPTerms() override { ++updates; }
    bool active = true;
    double value = 1.0;
    int termsAdded = 0;
    int updates = 0;
};

/// A scan judging candidates by a rule of their nodes: false where the rule cannot judge a pair.
class RuleScan : public lo::CandidateScan {
public:
    using Rule = std::function<bool(const lo::Node*, const lo::Node*, double&)>;
    explicit RuleScan(Rule rule) : rule_(std::move(rule)) {}
    bool violation(const lo::Node* a, const lo::Node* b, double& value) const override {
        return rule_(a, b, value);
    }

private:
    Rule rule_;
};

/// A zone that makes plain candidates and test members; it can run out of memory on demand, and
/// with a scan rule its searches judge candidates through a scan of it.
class TestZone : public lo::Zone {
public:
    TestZone* create() const override { return new TestZone(); }
    std::unique_ptr<lo::CandidateScan>
    makeCandidateScan(const std::vector<const lo::PhysicalDefinition*>&) const override {
        return scanRule ? std::make_unique<RuleScan>(scanRule) : nullptr;
    }
    RuleScan::Rule scanRule;
    lo::PotentialConnection* createPotentialConnection(lo::Node* a, lo::Node* b) override {
        if (failAfter >= 0 && made++ >= failAfter)
            throw std::bad_alloc();
        return new lo::PotentialConnection(a, b);
    }
    lo::Connection* createConnection(lo::PotentialConnection& p) override {
        if (!connectionFailure.empty())
            throw kfx::Exception(connectionFailure.c_str());
        auto* c = new TestConnection(p);
        p.clearNodes();
        return c;
    }
    lo::Connection* createConnection(lo::Node* a, lo::Node* b) override { return new TestConnection(a, b); }
    int failAfter = -1;
    int made = 0;
    /// When set, making a member from a candidate throws a kfx::Exception with this text.
    std::string connectionFailure;
};

/// A definition whose check is a function of the candidate.
class TestDefinition : public lo::PhysicalDefinition {
public:
    double check(const lo::PotentialConnection& p) const override { return rule ? rule(p) : 0.0; }
    double localMultiplier() const override { return multiplier; }
    int variableTypes(eng::Zone*, bool) const override { return 3; }
    std::function<double(const lo::PotentialConnection&)> rule;
    double multiplier = 1.0;
};

class LoProject : public eng::Project {
public:
    eng::Zone* newZone() override {
        auto* zone = new TestZone();
        parts.add(zone);
        return zone;
    }
    /// Test zones take only ground-structure nodes.
    kfx::NodeFactory& nodeFactory() override { return nodes_; }

private:
    lo::NodeFactory nodes_;
};

/// An engineering application with a project whose zones are test ground-structure zones, and
/// a live linear program with one problem.
class LoTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&recorder);
        app = std::make_unique<eng::Application>();
        project = new LoProject();
        app->setProject(project);
        run = std::make_unique<ult::SolveRun>(mpl::BrandClp);
        matrix = &run->matrix();
        matrix->setCurrentProblem(matrix->addProblem());
        builder = std::make_unique<eng::ZoneBuilder>(project);
    }
    void TearDown() override {
        builder.reset();
        app.reset();
        run.reset();
        matrix = nullptr;
        kfx::Application::setMessenger(nullptr);
    }
    /// The solid zone of a rectangle from (0, 0) to (w, h).
    TestZone* rectangle(double w, double h) {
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
    /// Prepares every zone of the project for a solve.
    void prepareAll() {
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<lo::Zone*>(part))
                zone->prepareSolve(*run);
    }
    /// A node of the zone at (x, y), its point owned by the test.
    lo::Node* nodeAt(lo::Zone& zone, double x, double y) {
        points.push_back(std::make_unique<lo::Node>(static_cast<ult::CalculationPoint*>(nullptr)));
        lo::Node* node = points.back().get();
        node->setX(x);
        node->setY(y);
        zone.addNode(node);
        return node;
    }
    /// Nodes of a grid nx × ny with spacing 1 starting at the origin, row by row.
    std::vector<lo::Node*> grid(lo::Zone& zone, int nx, int ny) {
        std::vector<lo::Node*> made;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                made.push_back(nodeAt(zone, i, j));
        return made;
    }
    TestDefinition* define(lo::Zone& zone) {
        definitions.push_back(std::make_unique<TestDefinition>());
        zone.addPhysicalDefinition(definitions.back().get());
        return definitions.back().get();
    }

    engtest::Recorder recorder;
    std::unique_ptr<eng::Application> app;
    LoProject* project = nullptr;
    /// The run the zones are prepared for, and its program.
    std::unique_ptr<ult::SolveRun> run;
    ult::Matrix* matrix = nullptr;
    std::unique_ptr<eng::ZoneBuilder> builder;
    std::vector<std::unique_ptr<TestDefinition>> definitions;
    std::vector<std::unique_ptr<lo::Node>> points;
};

} // namespace lotest
