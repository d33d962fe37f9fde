#pragma once

#include "eng/Application.h"
#include "eng/Project.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Point.h"
#include "geometry/Polygon.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/Node.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Registration.h"
#include "in2d/Settings.h"
#include "in2d/SolveContext.h"
#include "in2d/SolveRun.h"
#include "in2d/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "lo/Zone.h"
#include "mpl/Coefficient.h"
#include "mpl/Constraint.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/SolveRun.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace planetest {

class Quiet : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int, int answer) override { return answer; }
    void log(const QString&) override {}
};

/// A project of the layer Base whose zones are plane zones.
template <class Base> class PlaneZones : public Base {
public:
    eng::Zone* newZone() override {
        auto* zone = new in2d::Zone();
        this->parts.add(zone);
        return zone;
    }
};
using PlaneProject = PlaneZones<eng::Project>;

/// The solid drawn on the corners (in order, not closed); null when none was made.
inline in2d::Zone* drawSolid(eng::ZoneBuilder& builder,
                             const std::vector<std::pair<double, double>>& corners) {
    geometry::Polygon polygon;
    for (auto [x, y] : corners)
        polygon.addPoint(geometry::Point(x, y, 0));
    builder.createSolidZones(polygon);
    return dynamic_cast<in2d::Zone*>(builder.zoneContaining(&polygon));
}

/// The boundary between two points; null when there is none.
inline in2d::Zone* boundaryBetween(eng::ZoneBuilder& builder, double x1, double y1, double x2, double y2) {
    return dynamic_cast<in2d::Zone*>(
        builder.zoneContainingLine(geometry::Point(x1, y1, 0), geometry::Point(x2, y2, 0)));
}

/// The coefficient of the variable in the row; 0 when it has none.
inline double at(const mpl::Variable* v, const mpl::Constraint* row) {
    const mpl::Coefficient* c = v && row ? v->coefficient(row) : nullptr;
    return c ? c->value() : 0.0;
}

/// Plane nodes a test makes, kept until the test ends; each joins its zone as one of its own.
class Nodes {
protected:
    in2d::Node* nodeAt(in2d::Zone& zone, double x, double y) {
        nodes_.push_back(std::make_unique<in2d::Node>(static_cast<ult::CalculationPoint*>(nullptr)));
        in2d::Node* node = nodes_.back().get();
        node->setX(x);
        node->setY(y);
        zone.addNode(node);
        return node;
    }

private:
    std::vector<std::unique_ptr<in2d::Node>> nodes_;
};

/// The project settings the plane zone reads.
class Context : public in2d::SolveContext {
public:
    int rotationFlag() const override { return rotation; }
    int rotation = 0;
};

/// An analysis project of plane zones whose runs carry the test's context (kept by the test), as
/// a plane project's runs carry the project's.
class ContextProject : public PlaneZones<ult::Project> {
public:
    explicit ContextProject(const in2d::SolveContext& context) : context_(context) {}
    std::unique_ptr<ult::SolveRun> makeSolveRun(int brand) const override {
        return std::make_unique<in2d::SolveRun>(brand, in2d::SolveContext::borrowed(context_),
                                                in2d::Settings::of(this).unitWeightCalculationType());
    }

private:
    const in2d::SolveContext& context_;
};

/// A material entry that answers as an engineered element.
class ElementEntry : public in2d::PhysicalDefinition {
public:
    ElementEntry() : in2d::PhysicalDefinition(std::make_unique<in2d::MaterialMohrCoulomb>()) {}
    bool isSoilNail() const override { return true; }
};

class PlaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        in2d::registerMaterialClasses();
        kfx::Application::setMessenger(&quiet);
        app = std::make_unique<eng::Application>();
        project = new PlaneProject();
        app->setProject(project);
        builder = std::make_unique<eng::ZoneBuilder>(project);
        run = std::make_unique<in2d::SolveRun>(mpl::BrandClp, in2d::SolveContext::borrowed(context),
                                               in2d::Settings::layerSettings().unitWeightCalculationType());
    }
    void TearDown() override {
        builder.reset();
        app.reset();
        run.reset();
        kfx::Application::setMessenger(nullptr);
    }
    in2d::Zone* rectangle(double x0, double y0, double x1, double y1) {
        return drawSolid(*builder, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    }
    in2d::Zone* boundary(double x1, double y1, double x2, double y2) {
        return boundaryBetween(*builder, x1, y1, x2, y2);
    }
    /// A Mohr-Coulomb entry of the project with the dry unit weight.
    in2d::PhysicalDefinition* soil(const char* name, double weight = 18.0) {
        auto material = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 30.0);
        material->setDryUnitWeight(weight);
        auto* entry = new in2d::PhysicalDefinition(std::move(material));
        entry->setName(QString::fromLatin1(name));
        project->addDefaultPhysicalDefinition(entry);
        return entry;
    }
    in2d::PhysicalDefinition* element() {
        auto* entry = new ElementEntry();
        entry->setName(QStringLiteral("Nail"));
        project->addDefaultPhysicalDefinition(entry);
        return entry;
    }
    /// The list by names, spacers as "|".
    static QStringList names(const in2d::Zone& zone) {
        QStringList out;
        for (eng::PhysicalDefinition* d : zone.entries())
            out << (d->isSpacer() ? QStringLiteral("|") : d->name());
        return out;
    }

    Quiet quiet;
    std::unique_ptr<eng::Application> app;
    PlaneProject* project = nullptr;
    std::unique_ptr<eng::ZoneBuilder> builder;
    /// What the zones read of the analysis; the run carries it.
    Context context;
    /// The run the zones are prepared for.
    std::unique_ptr<in2d::SolveRun> run;
};

} // namespace planetest
