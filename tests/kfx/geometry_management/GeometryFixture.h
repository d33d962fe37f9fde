#pragma once

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/object/List.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/ShapeClasses.h"
#include "kfx/shapes/StraightLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace geometrytest {

using XY = std::pair<double, double>;

/// An application with an open project holding one part, and the project's geometry manager.
/// Model points, lines and solids are made through the manager and put into the part, as the
/// viewer does; the project deletes them at the end.
class GeometryTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { kfx::registerShapeClasses(); }
    void SetUp() override {
        app = std::make_unique<kfx::Application>();
        project = newProject();
        app->setProject(project);
        part = new kfx::Part();
        part->parent(project);
        part->activate();
    }
    void TearDown() override {
        manager().deleteRemovedObjects();
        app.reset();
    }
    /// The project the fixture opens; a plain one.
    virtual kfx::Project* newProject() { return new kfx::Project(); }

    kfx::GeometryManager& manager() { return project->geometryManager(); }

    /// The model point at the position, made and put into the part when there is none.
    kfx::Point* point(double x, double y, double z = 0.0) {
        kfx::Point* p = manager().findOrCreatePoint(x, y, z);
        if (!p->parent())
            part->addShape(p);
        return p;
    }
    /// A point in the part that is not merged with a coincident one.
    kfx::Point* loosePoint(double x, double y, double z = 0.0) {
        auto* p = new kfx::Point(x, y, z);
        part->addShape(p);
        return p;
    }
    kfx::StraightLine* line(kfx::Point* a, kfx::Point* b) {
        kfx::StraightLine* l = manager().createStraightLine(a, b);
        part->addShape(l);
        return l;
    }
    /// A solid over the model points at the corners (shared with solids already there).
    kfx::Polygon* solid(const std::vector<XY>& corners) {
        std::vector<kfx::Point*> ps;
        for (const XY& c : corners)
            ps.push_back(point(c.first, c.second));
        return solidOver(ps);
    }
    kfx::Polygon* solidOver(const std::vector<kfx::Point*>& ps) {
        kfx::Polygon* p = manager().createPolygon(ps);
        kfx::GeometryManager::placeInPart(p, part);
        return p;
    }
    static std::vector<XY> square(double x0, double y0, double side) {
        return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    }

    std::vector<kfx::Facet*> facets() {
        std::vector<kfx::Facet*> out;
        manager().collectFacets(out, true);
        return out;
    }
    std::vector<kfx::Point*> points() {
        std::vector<kfx::Point*> out;
        manager().collectPoints(out);
        return out;
    }
    std::vector<kfx::Line*> lines() {
        std::vector<kfx::Line*> out;
        manager().collectLines(out);
        return out;
    }
    /// The corners of a facet, turned to start at the smallest and run anticlockwise.
    static std::vector<XY> normalised(const kfx::Facet& f) {
        std::vector<XY> c;
        for (int i = 0; i < f.numPoints(); ++i)
            c.emplace_back(f.point(i)->x(), f.point(i)->y());
        if (f.signedArea() < 0)
            std::reverse(c.begin(), c.end());
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        return c;
    }
    /// Every solid of the model as normalised corners, sorted.
    std::vector<std::vector<XY>> outlines() {
        std::vector<std::vector<XY>> out;
        for (kfx::Facet* f : facets())
            out.push_back(normalised(*f));
        std::sort(out.begin(), out.end());
        return out;
    }
    /// Whether the object is still registered under the key, in the project's key list or among
    /// the objects in no project.
    bool alive(const kfx::Object* o, int key) const {
        return project->keys()->object(key) == o || kfx::List::unplaced()->object(key) == o;
    }
    QString log() const { return app->outputText(); }

    std::unique_ptr<kfx::Application> app;
    kfx::Project* project = nullptr;
    kfx::Part* part = nullptr;
};

} // namespace geometrytest
