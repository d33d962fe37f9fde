#pragma once

// A headless plane model and its solve, built through the model's own classes: a plane project in
// an ultimate-limit application, Mohr-Coulomb entries, solids drawn as outlines, boundaries with
// supports and pressure loads, and the normal solve loop with the real LP back end.
//
// Header only, so that tests and benchmarks can both use it. It links against in2d (and what in2d
// links); it needs a Qt core application object to exist (the test main makes one).

#include "common/TableRows.h"
#include "dlo/Zone.h"
#include "eng/Solution.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Point.h"
#include "geometry/Polygon.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "in2d/Zone.h"
#include "kfx/app/ConsoleFeedback.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Color.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "lo/Zone.h"
#include "mpl/Problem.h"
#include "ult/Application.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/SolveFeedback.h"
#include "ult/SolveRun.h"
#include "ult/Solver.h"
#include "ult/Violator.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace planemodel {

/// A coordinate rounded to a nanometre, without a negative zero: what a drawing read back gives.
inline double rounded(double v) { return std::round(v * 1e9) / 1e9 + 0.0; }

using Corners = std::vector<std::pair<double, double>>;

/// The outlines of the project's solids, each as its sorted corners (rounded), sorted.
inline std::vector<Corners> solidOutlines(const in2d::Project& project) {
    std::vector<Corners> out;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part); zone && zone->is2D())
            if (auto* facet = dynamic_cast<kfx::Facet*>(zone->firstShape())) {
                Corners corners;
                for (kfx::Point* p : facet->points())
                    corners.emplace_back(rounded(p->x()), rounded(p->y()));
                std::sort(corners.begin(), corners.end());
                out.push_back(corners);
            }
    std::sort(out.begin(), out.end());
    return out;
}

using Outline = std::vector<std::pair<double, double>>;

using testsupport::setLastRowCells;

/// Swallows message boxes; keeps the log lines.
class QuietMessenger : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString& line) override { lines << line; }
    bool hasOutputPane() const override { return true; }
    void startTable(int) override { rows.clear(); }
    void addTableRow(const QStringList& cells) override { rows << cells; }
    void setTableCells(const QStringList& cells, int firstColumn) override {
        setLastRowCells(rows, cells, firstColumn);
    }
    /// The log and the output table as text, for a failure message.
    std::string transcript() const {
        QStringList all = lines;
        for (const QStringList& row : rows)
            all << row.join(QStringLiteral(" | "));
        return all.join(QStringLiteral("\n")).toStdString();
    }
    QStringList boxes;
    QStringList lines;
    QList<QStringList> rows;
};

/// An ultimate-limit application with a new plane project open (the one given, or an in2d one)
/// and the layer's settings as a new process has them; the pass limit is the product's (150).
class Session {
public:
    explicit Session(in2d::Project* fresh = nullptr) {
        kfx::Application::setMessenger(&messenger);
        kfx::Application::setSilentMode(true);
        ult::Settings::resetLayerSettings();
        app = std::make_unique<ult::Application>();
        kfx::Application::setStopRequested(false);
        project = fresh ? fresh : new in2d::Project();
        app->setProject(project);
        ult::Settings::instance()->setMaxIterations(150.0);
    }
    ~Session() {
        app.reset();
        kfx::Application::setSilentMode(false);
        kfx::Application::setMessenger(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QuietMessenger messenger;
    std::unique_ptr<ult::Application> app;
    in2d::Project* project = nullptr;
};

/// Draws a plane model into a project: entries, solids, and boundary supports and loads, the
/// boundaries found by their end points.
class Builder {
public:
    explicit Builder(in2d::Project& project) : project_(project), zones_(&project) {}

    /// A Mohr-Coulomb entry of the project: drained c′, φ′ and undrained cu, φu alike, the
    /// unit weight dry and saturated alike (kN/m³), drainage as given.
    in2d::PhysicalDefinition* mohrCoulomb(const QString& name, double c, double phiDegrees, double unitWeight,
                                          int drainage = in2d::MaterialMohrCoulomb::DrainedUndrained) {
        auto material = std::make_unique<in2d::MaterialMohrCoulomb>(c, phiDegrees);
        material->setName(name);
        material->setDryUnitWeight(unitWeight);
        material->setSaturatedUnitWeight(unitWeight);
        material->setDrainageBehaviour(drainage);
        auto* entry = new in2d::PhysicalDefinition(std::move(material));
        entry->setName(name);
        entry->setColor(std::make_unique<kfx::Color>(150, 120, 90, 255));
        project_.addDefaultPhysicalDefinition(entry);
        return entry;
    }
    /// A solid on the outline (its corners in order, not closed) with the entry as its material.
    in2d::Zone* solid(const Outline& outline, in2d::PhysicalDefinition* entry) {
        geometry::Polygon polygon;
        for (auto [x, y] : outline)
            polygon.addPoint(geometry::Point(x, y, 0));
        zones_.createSolidZones(polygon);
        auto* zone = dynamic_cast<in2d::Zone*>(zones_.zoneContaining(&polygon));
        if (zone && entry)
            zone->addPhysicalDefinition(entry);
        return zone;
    }
    /// The boundary between two corners; null when there is none.
    in2d::Zone* boundary(double x1, double y1, double x2, double y2) const {
        return dynamic_cast<in2d::Zone*>(
            zones_.zoneContainingLine(geometry::Point(x1, y1, 0), geometry::Point(x2, y2, 0)));
    }
    /// Gives the boundary a support code (eng::Zone::SupportCode); false when there is no boundary.
    bool support(double x1, double y1, double x2, double y2, int code) {
        in2d::Zone* zone = boundary(x1, y1, x2, y2);
        if (zone)
            zone->setSupportTypeCode(code);
        return zone != nullptr;
    }
    /// A uniform normal stress on the boundary (kN/m², positive pressing on the soil): a variable
    /// load that the adequacy factor scales, or a permanent one that it leaves alone.
    bool pressure(double x1, double y1, double x2, double y2, double stress, bool adequacy) {
        in2d::Zone* zone = boundary(x1, y1, x2, y2);
        if (!zone)
            return false;
        zone->setLoadComponent(adequacy, adequacy ? variableLoad : permanentLoad, normalComponent, stress);
        zone->setLoadingDirection(adequacy ? eng::Zone::Unfavourable : eng::Zone::Favourable);
        return true;
    }

    static constexpr int permanentLoad = 0;
    static constexpr int variableLoad = 1;
    static constexpr int normalComponent = 1;

private:
    in2d::Project& project_;
    eng::ZoneBuilder zones_;
};

/// A strip footing of half width b on a rectangle of soil, as a half model: the centre line is a
/// symmetry boundary, the base and the far side are fixed, the footing carries a uniform pressure
/// that the adequacy factor scales, and the rest of the surface is free. Lengths are multiplied by
/// scale; mirrored puts the soil on the left of the centre line.
struct Footing {
    double halfWidth = 1.0;
    double width = 4.0; ///< of the soil, from the centre line
    double depth = 2.0;
    double cohesion = 1.0;
    double phiDegrees = 0.0;
    double unitWeight = 0.0;
    double pressure = 1.0;
    /// A permanent pressure (kN/m², counted whole) on the free surface beside the footing.
    double surcharge = 0.0;
    int drainage = in2d::MaterialMohrCoulomb::DrainedUndrained;
    double scale = 1.0;
    bool mirrored = false;
};

/// What the builder made of a footing.
struct FootingModel {
    in2d::PhysicalDefinition* soil = nullptr;
    in2d::Zone* solid = nullptr;
    in2d::Zone* footing = nullptr;
};

/// The project's first scenario with its partial-factor set, made when the project has none (as
/// the solve would make it), so that its settings can be changed before the solve.
inline ult::LoadCase* firstScenario(in2d::Project& project) {
    if (project.loadCaseCount() == 0) {
        project.setLoadCaseCount(1);
        project.setDesignFactorsCount(1);
        project.loadCase(1)->setDesignFactors(project.designFactors(1));
    }
    return project.loadCase(1);
}

inline FootingModel buildFooting(in2d::Project& project, const Footing& f) {
    firstScenario(project);
    Builder builder(project);
    FootingModel model;
    model.soil =
        builder.mohrCoulomb(QStringLiteral("Soil"), f.cohesion, f.phiDegrees, f.unitWeight, f.drainage);
    const double side = f.mirrored ? -1.0 : 1.0;
    const double b = f.halfWidth * f.scale * side;
    const double w = f.width * f.scale * side;
    const double d = -f.depth * f.scale;
    // Corners run anticlockwise for the right-hand model; mirrored, the order is reversed so the
    // outline keeps its sense.
    Outline outline{{0, d}, {w, d}, {w, 0}, {b, 0}, {0, 0}};
    if (f.mirrored)
        outline = {{0, 0}, {b, 0}, {w, 0}, {w, d}, {0, d}};
    model.solid = builder.solid(outline, model.soil);
    builder.support(0, d, 0, 0, eng::Zone::SymmetrySupport);
    builder.support(0, d, w, d, eng::Zone::FixedSupport);
    builder.support(w, d, w, 0, eng::Zone::FixedSupport);
    builder.pressure(0, 0, b, 0, f.pressure, true);
    model.footing = builder.boundary(0, 0, b, 0);
    if (f.surcharge != 0.0)
        if (in2d::Zone* surface = builder.boundary(b, 0, w, 0)) {
            surface->setLoadComponent(false, Builder::permanentLoad, Builder::normalComponent, f.surcharge);
            surface->setLoadingDirection(eng::Zone::Unfavourable);
        }
    return model;
}

/// The outcome of one solve.
struct SolveResult {
    bool answered = false;
    double factor = 0.0;
    int status = 0;
    int records = 0;
    int nodes = 0;
    int members = 0;
    int candidates = 0;
};

/// Counts over the project's layout zones.
inline void countLayout(const in2d::Project& project, SolveResult& r) {
    r.nodes = r.members = r.candidates = 0;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<lo::Zone*>(part)) {
            r.nodes += zone->numberOfNodes();
            r.members += zone->numberOfConnections();
            r.candidates += zone->numberOfPotentialConnections();
        }
}

inline SolveResult solveFirstPass(in2d::Project& project);

/// The first pass only, step by step as the solve loop takes it: the pre-solve check, the build,
/// the members, and one LP solve of load case 1. Answers the LP's value and status; the project
/// stays locked until the application resets it.
inline SolveResult solveFirstPass(in2d::Project& project, const QString& density) {
    project.setNodalDensity(density);
    return solveFirstPass(project);
}

/// The first pass at a target number of nodes of the model's own choosing.
inline SolveResult solveFirstPass(in2d::Project& project, int targetNodes) {
    project.setTargetNumberOfNodes(targetNodes);
    return solveFirstPass(project);
}

inline SolveResult solveFirstPass(in2d::Project& project) {
    SolveResult r;
    ult::Solver* solver = &project.solver();
    if (!solver->runPreSolveCheck() || !solver->build())
        return r;
    project.createConnections();
    ult::LoadCase* lc = project.loadCase(1);
    if (!lc)
        return r;
    lc->makeCurrent();
    project.scaleProblem(0);
    r.factor = project.solveMatrix();
    r.status = project.matrix()->status(lc->problem());
    r.answered = r.status == mpl::Optimal;
    countLayout(project, r);
    return r;
}

/// Solves the project through the solve loop at the named nodal density ("Coarse", "Medium",
/// "Fine", "Very Fine"); factor on strength when the project is set to it.
inline SolveResult solve(in2d::Project& project);

inline SolveResult solve(in2d::Project& project, const QString& density) {
    project.setNodalDensity(density);
    return solve(project);
}

/// The whole solve at a target number of nodes.
inline SolveResult solve(in2d::Project& project, int targetNodes) {
    project.setTargetNumberOfNodes(targetNodes);
    return solve(project);
}

inline SolveResult solve(in2d::Project& project) {
    ult::Solver* solver = &project.solver();
    // Without a feedback of the caller's the solve reports to the application's log, as a solve
    // the application starts does.
    std::optional<kfx::ConsoleFeedback> console;
    std::optional<ult::RelayFeedback> relay;
    if (!solver->givenFeedback() && kfx::Application::exists()) {
        console.emplace(*kfx::Application::instance());
        relay.emplace(*console);
        solver->setFeedback(&*relay);
    }
    solver->start();
    if (relay) {
        solver->setFeedback(nullptr);
        if (ult::SolveRun* run = project.solveRun())
            run->setFeedback(nullptr);
    }
    SolveResult r;
    r.answered = solver->hasAnswer();
    r.factor = project.answer();
    if (const eng::Solution* log = solver->solution())
        r.records = log->numberOfIterations();
    if (ult::LoadCase* lc = project.loadCase(1))
        r.status = lc->solvedStatus();
    countLayout(project, r);
    return r;
}

} // namespace planemodel
