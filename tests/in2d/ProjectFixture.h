#pragma once

// A plane project of the test's class in an engineering application, drawn through the zone
// builder: solids from their corners, boundaries by their ends, material entries, scenarios,
// a water table, and the project's pre-solve check as a list of messages.

#include "MaterialFixture.h"
#include "Messages.h"
#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "in2d/Project.h"
#include "in2d/Scenario.h"
#include "in2d/Settings.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/WaterRegistration.h"
#include "kfx/app/Settings.h"

#include <QSettings>
#include <memory>
#include <utility>
#include <vector>

namespace in2dtest {

using Outline = std::vector<std::pair<double, double>>;

/// Public, so that the cases of a table can set up the fixture they are given.
template <class P> class ProjectFixture : public ::testing::Test {
public:
    void SetUp() override {
        in2d::registerMaterialClasses();
        in2d::registerWaterClasses();
        kfx::Application::setMessenger(&recorder);
        app = std::make_unique<eng::Application>();
        project = new P();
        app->setProject(project);
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
        builder = std::make_unique<eng::ZoneBuilder>(project);
    }
    void TearDown() override {
        builder.reset();
        app.reset();
        kfx::Application::setMessenger(nullptr);
        kfx::Settings::qSettings().clear();
        in2d::Settings::resetLayerSettings();
    }
    eng::Zone* solid(const Outline& corners) {
        geometry::Polygon polygon;
        for (auto [x, y] : corners)
            polygon.addPoint(geometry::Point(x, y, 0));
        builder->createSolidZones(polygon);
        return builder->zoneContaining(&polygon);
    }
    eng::Zone* boundary(double x1, double y1, double x2, double y2) {
        return builder->zoneContainingLine(geometry::Point(x1, y1, 0), geometry::Point(x2, y2, 0));
    }
    /// A material entry of the project.
    in2d::PhysicalDefinition* entry(const QString& name, std::unique_ptr<in2d::Material> material) {
        auto* e = new in2d::PhysicalDefinition(std::move(material));
        e->setName(name);
        project->addDefaultPhysicalDefinition(e);
        return e;
    }
    in2d::Scenario* scenario(bool longTerm) {
        auto* s = dynamic_cast<in2d::Scenario*>(project->createLoadCase());
        s->setIsLongTerm(longTerm);
        project->loadCases().add(s);
        return s;
    }
    /// A water table through the points, drawn over the zones made so far.
    in2d::WaterPressureTable* waterTable(const Outline& points) {
        auto* table = new in2d::WaterPressureTable();
        table->setCoordinates(points);
        project->setWaterTable(table);
        return table;
    }
    /// The messages of the project's pre-solve check.
    Messages check() {
        DiagnosticMessages messages;
        project->checkBeforeSolve(messages);
        return listed(messages);
    }

    Recorder recorder;
    std::unique_ptr<eng::Application> app;
    P* project = nullptr;
    std::unique_ptr<eng::ZoneBuilder> builder;
    eng::Zone* left = nullptr;
    eng::Zone* right = nullptr;
};

} // namespace in2dtest
