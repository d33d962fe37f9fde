#pragma once

#include "ProductFixture.h"

#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "eng/Zone.h"
#include "in2d/Material.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "product/WizardInput.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <utility>

namespace producttest {

/// Load categories and support types as a zone holds them.
inline constexpr int permanent = 0, variable = 1;
inline constexpr int fixedSupport = 4, symmetrySupport = 1;

/// A product project open in an application without a view layer, and what the model builders
/// made in it.
class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        vireo::registerProductClasses();
        kfx::Application::setMessenger(&recorder);
        app = std::make_unique<eng::Application>();
        project = new vireo::Project();
        app->setProject(project);
        library = project->defaultPhysicalDefinitions().count();
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }

    std::vector<eng::Zone*> zones(int dimension) const {
        std::vector<eng::Zone*> found;
        for (kfx::Part* part : project->parts.elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part))
                if ((dimension == 0 && zone->is0D()) || (dimension == 1 && zone->is1D()) ||
                    (dimension == 2 && zone->is2D()))
                    found.push_back(zone);
        return found;
    }
    int solids() const { return static_cast<int>(zones(2).size()); }

    static bool same(double a, double b) { return std::abs(a - b) < 1e-9; }
    /// The boundary between the two points, in either direction, or null.
    eng::Zone* line(double x1, double y1, double x2, double y2) const {
        for (eng::Zone* zone : zones(1)) {
            const auto* shape = dynamic_cast<const kfx::Line*>(zone->firstShape());
            if (!shape || !shape->firstPoint() || !shape->lastPoint())
                continue;
            const double ax = shape->firstX(), ay = shape->firstY(), bx = shape->lastX(), by = shape->lastY();
            if ((same(ax, x1) && same(ay, y1) && same(bx, x2) && same(by, y2)) ||
                (same(ax, x2) && same(ay, y2) && same(bx, x1) && same(by, y1)))
                return zone;
        }
        return nullptr;
    }
    bool vertexAt(double x, double y) const {
        for (eng::Zone* zone : zones(0))
            if (same(zone->x(), x) && same(zone->y(), y))
                return true;
        return false;
    }
    /// The lowest and highest x and y of the vertices.
    std::pair<double, double> range(bool horizontal) const {
        double low = 1e300, high = -1e300;
        for (eng::Zone* zone : zones(0)) {
            const double v = horizontal ? zone->x() : zone->y();
            low = std::min(low, v);
            high = std::max(high, v);
        }
        return {low, high};
    }
    /// The load of the category on the boundary, or null.
    static eng::AttachedLoad* load(const eng::Zone* zone, int category) {
        if (!zone || !zone->loads())
            return nullptr;
        for (eng::AttachedLoad* l : zone->loads()->elements())
            if (l && l->loadCategory() == category)
                return l;
        return nullptr;
    }
    /// The names of the materials on the zone, spacers left out.
    static QStringList materials(const eng::Zone* zone) {
        QStringList names;
        if (zone && zone->physicalDefinitions())
            for (eng::PhysicalDefinition* d : zone->physicalDefinitions()->elements())
                if (d && !d->isSpacer())
                    names << d->name();
        return names;
    }
    /// The material entries the project gained beyond its library, in order.
    QStringList addedMaterials() const {
        QStringList names;
        const auto& all = project->defaultPhysicalDefinitions().elements();
        for (std::size_t i = static_cast<std::size_t>(library); i < all.size(); ++i)
            if (all[i] && !all[i]->isSpacer())
                names << all[i]->name();
        return names;
    }
    int boundariesWithSupport(int code) const {
        int count = 0;
        for (eng::Zone* zone : zones(1))
            count += zone->supportTypeCode() == code;
        return count;
    }
    /// The project as its file holds it.
    QByteArray saved() {
        QTemporaryDir folder;
        const QString path = folder.filePath("p.vireo");
        EXPECT_TRUE(project->save(path, false));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    Recorder recorder;
    std::unique_ptr<eng::Application> app;
    vireo::Project* project = nullptr;
    int library = 0;
};

} // namespace producttest
