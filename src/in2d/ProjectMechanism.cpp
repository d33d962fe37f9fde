// The command that turns the solved collapse mechanism into model solids: every moving block of
// the mechanism becomes a solid of its own, with the properties of the solid it moved in.

#include "dlo/LineContactList.h"
#include "dlo/Zone.h"
#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "in2d/Project.h"
#include "kfx/app/Application.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/Shape.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/GeometryManager.h"
#include "ult/LoadCase.h"
#include "ult/Solver.h"

#include <QCoreApplication>
#include <algorithm>

namespace in2d {

namespace {

QString text(const char* source) { return QCoreApplication::translate("in2d::Project", source); }

bool askYes(kfx::ApplicationServices* services, const char* question) {
    if (!services)
        return false;
    return services->messageBox(text(question), kfx::QuestionMessage, kfx::YesButton | kfx::NoButtonAnswer,
                                kfx::NoButtonAnswer, kfx::NoButtonAnswer) == kfx::YesButton;
}

/// Whether the straight line of a boundary holds both points.
bool holds(const kfx::StraightLine& line, const geometry::Point& a, const geometry::Point& b) {
    const geometry::Point u(line.firstX(), line.firstY(), 0), v(line.lastX(), line.lastY(), 0);
    return a.isOnSegment(u, v, true) && b.isOnSegment(u, v, true);
}

} // namespace

bool Project::updateLoadCases() {
    updateElementDiagramMaxima();
    return Super::updateLoadCases();
}

int Project::convertMechanismToSolids() {
    if (!isLocked()) {
        if (!askYes(services(), "Project not solved, do you want to solve it?"))
            return 0;
        solver().start();
        if (!isLocked())
            return 0;
    }
    ult::LoadCase* loadCase = nullptr;
    try {
        loadCase = activeLoadCase();
    } catch (const kfx::Exception&) {
        loadCase = nullptr;
    }
    if (!loadCase || loadCase->updateStatus() != 2) {
        if (!askYes(services(), "Solids are not created, do you want to create them?"))
            return 0;
        // Drawing the mechanism at 9 per cent of its movement builds its solids.
        update_display(9.0);
    }

    // What the model holds now: its boundaries, and the outline of each of its solids.
    std::vector<eng::Zone*> boundaries;
    std::vector<kfx::Shape*> outlines;
    for (eng::Zone* zone : zones()) {
        if (zone->is1D())
            boundaries.push_back(zone);
        else if (zone->is2D())
            if (auto* facet = dynamic_cast<kfx::Facet*>(zone->firstShape()))
                outlines.push_back(facet);
    }

    // One builder for the whole command, so that a corner or an edge two blocks share is made once.
    eng::ZoneBuilder builder(this);
    std::vector<eng::Zone*> made;
    const int index = currentLoadCaseIndex();
    for (eng::Zone* zone : zones()) {
        auto* solid = dynamic_cast<dlo::Zone*>(zone);
        if (!solid || !solid->is2D() ||
            std::find(outlines.begin(), outlines.end(), solid->firstShape()) == outlines.end())
            continue;
        const dlo::LineContactList* list = solid->lineContactList(index);
        if (!list)
            continue;
        for (kfx::Polygon* block : list->polygons()) {
            if (!block || !(block->signedArea() > 0))
                continue;
            geometry::Polygon outline;
            for (int i = 0; i < block->numPoints(); ++i)
                if (const kfx::Point* corner = block->point(i))
                    outline.addPoint(geometry::Point(corner->x(), corner->y(), corner->z()));
            builder.createSolidZones(outline);
            eng::Zone* piece = builder.zoneContaining(&outline);
            if (!piece)
                continue;
            piece->clearPhysicalDefinitions();
            piece->copyFrom(solid);
            made.push_back(piece);
        }
    }
    // Each new edge takes the properties of the old boundary that holds it.
    if (builder.zones())
        for (eng::Zone* edge : builder.zones()->elements()) {
            if (!edge || !edge->is1D())
                continue;
            const auto* line = dynamic_cast<const kfx::StraightLine*>(edge->firstShape());
            if (!line || !line->firstPoint() || !line->lastPoint())
                continue;
            const geometry::Point a(line->firstX(), line->firstY(), 0), b(line->lastX(), line->lastY(), 0);
            for (eng::Zone* old : boundaries) {
                const auto* oldLine = dynamic_cast<const kfx::StraightLine*>(old->firstShape());
                if (oldLine && oldLine->firstPoint() && oldLine->lastPoint() && holds(*oldLine, a, b)) {
                    edge->clearPhysicalDefinitions();
                    edge->copyFrom(old);
                    break;
                }
            }
        }
    if (made.empty())
        return 0;

    setLocked(false);
    // The outlines go through this project's manager, whichever project the window shows.
    if (lo::GeometryManager* manager = geometryManager())
        for (kfx::Shape* outline : outlines)
            manager->deleteShape(outline);
    updateAdjacentBodies();
    builder.updateViews();
    return static_cast<int>(made.size());
}

} // namespace in2d
