/*
 * Turns the lines and points of an imported drawing into solids, boundaries or construction lines
 * of the project. Project::convertDxfEntities drives it: the services are set first, then
 * selectImportOptions fixes the options and filters the drawing, and convert builds from what is
 * left. convert collects the shapes and has them joined into loops; buildFromNetwork refuses
 * islands and faulty networks before it makes anything. Loops name their lines by index into
 * keptLines_ and their corners by index into networkPoints_, so these lists must stay in step.
 */
#include "lo/DxfConverter.h"

#include "dxf/DxfBuffer.h"
#include "dxf/DxfRecords.h"
#include "dxf/ImportedShapes.h"
#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "eng/ZoneProperties.h"
#include "geometry/IntersectLine.h"
#include "geometry/IntersectNetwork.h"
#include "geometry/IntersectPoint.h"
#include "geometry/IntersectShape.h"
#include "geometry/Polygon.h"
#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "kfx/plot/FileWriter.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "lo/LayoutDialogs.h"
#include "lo/ModelState.h"
#include "lo/Project.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace lo {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("lo::DxfConverter", text); }

/// No one is asked without services to ask through, nor in a self-test or a batch run.
bool isTestOrBatchRun(const kfx::ApplicationServices* services) {
    return !services || services->isTestOrBatchRun();
}

/// A distinct end position of the split segments, for the network check.
struct EndPoint {
    geometry::Point at;
    std::vector<geometry::IntersectLine*> segments;
};

/// Whether p lies strictly inside the closed outline (even-odd rule; a point on it is not inside).
bool dxfPointInsideOutline(const geometry::Point& p, const std::vector<geometry::Point>& outline) {
    // Flips at each side that a ray from p towards larger x crosses. In the square (0,0)-(4,4) the
    // point (1,2) meets only the side x = 4, one flip, so it is inside; (5,2) meets none. An empty
    // outline skips the loop and gives false.
    bool inside = false;
    const std::size_t n = outline.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const geometry::Point& a = outline[i];
        const geometry::Point& b = outline[j];
        // On the side itself: not inside.
        const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        // cross is the distance of p from the side's line times the side's length, so a tolerance
        // scaled by the length keeps the permitted distance at 1e-12 for sides of length 1 or
        // more. The box test then confines the hit to the side itself.
        if (std::fabs(cross) <= 1e-12 * std::max(1.0, std::hypot(b.x() - a.x(), b.y() - a.y())) &&
            p.x() >= std::min(a.x(), b.x()) - 1e-12 && p.x() <= std::max(a.x(), b.x()) + 1e-12 &&
            p.y() >= std::min(a.y(), b.y()) - 1e-12 && p.y() <= std::max(a.y(), b.y()) + 1e-12)
            return false;
        // Both ends are compared with the same strict test, so an outline passing through a corner
        // at the height of p is counted once, not twice. Level sides never pass, which also keeps
        // the divisor from being zero.
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

} // namespace

// ---- options ----

QString DxfImportOptions::geometryIssue(const kfx::BoundingBox& box) {
    constexpr double largest = 1001.0;
    constexpr double smallest = 0.99;
    if (box.isEmpty())
        return QString();
    // A box 5000 wide has an issue of dimensions. One from x = 2000 to 2010 and y = 0 to 10 has
    // ordinary dimensions but lies wholly beyond 1001, which is an issue of origin.
    const bool dimensions =
        box.width() > largest || box.height() > largest || box.width() < smallest || box.height() < smallest;
    const bool origin =
        box.minX() > largest || box.minY() > largest || box.maxX() < -largest || box.maxY() < -largest;
    if (dimensions && origin)
        return QStringLiteral("dimensions and origin");
    if (dimensions)
        return QStringLiteral("dimensions");
    if (origin)
        return QStringLiteral("origin");
    return QString();
}

DxfImportOptions DxfImportOptions::proposed(const kfx::BoundingBox& box, const QStringList& layers) {
    DxfImportOptions options;
    options.selectedLayers = layers;
    // Either issue proposes the same move, the lower left corner to (0,0): a box starting at
    // (2000,500) is moved by (-2000,-500). The scale is not touched here, even when the dimensions
    // are the issue.
    if (!geometryIssue(box).isEmpty()) {
        options.editGeometry = true;
        options.translateX = -box.minX();
        options.translateY = -box.minY();
    }
    return options;
}

// ---- converter ----

DxfConverter::DxfConverter() = default;

DxfConverter::~DxfConverter() = default;

bool DxfConverter::newMethodRequested() {
    return kfx::Settings::qSettings()
               .value(kfx::Settings::key(QStringLiteral("useNewDXFMethod")), 0)
               .toInt() != 0;
}

QString DxfConverter::plainLayerName(const QString& layer) {
    // "Slip_Lines__2" becomes "sliplines": the part from the first double underscore on is cut
    // before the single underscores are dropped; in the other order the suffix could no longer be
    // told apart.
    const QString name = layer.section(QStringLiteral("__"), 0, 0).toLower();
    QString plain;
    for (const QChar c : name)
        if (c.isLetterOrNumber())
            plain += c;
    return plain;
}

DxfLayerUse DxfConverter::layerUse(const QString& layer) const {
    const QString plain = plainLayerName(layer);
    if (plain == plainLayerName(QLatin1String(kfx::DxfFileWriter::slipLineLayer)) ||
        plain == plainLayerName(QLatin1String(kfx::DxfFileWriter::nodeLayer)) ||
        plain == plainLayerName(QLatin1String(kfx::DxfFileWriter::blockLayer)))
        return {false, tr("it holds the mechanism of a solved project, not the model (its lines would "
                          "become solids)")};
    return {};
}

bool DxfConverter::selectImportOptions(dxf::ImportedShapes& drawing) {
    kfx::BoundingBox box;
    QStringList layers;
    for (geometry::IntersectShape* shape : drawing.shapes) {
        box.addBox(shape->boundingBox());
        // Names are collected case-sensitively, so "A" and "a" are two layers to choose from,
        // though layerUse treats them alike.
        if (!layers.contains(shape->layer(), Qt::CaseSensitive))
            layers.append(shape->layer());
    }
    options_ = DxfImportOptions::proposed(box, layers);
    for (const QString& layer : layers) {
        const DxfLayerUse use = layerUse(layer);
        if (!use.note.isEmpty())
            options_.layerNotes.insert(layer, use.note);
        // Only the proposal changes: a dialog can still select the layer, and its note then goes
        // unused, because the log below covers just the layers left out.
        if (!use.proposed)
            options_.selectedLayers.removeAll(layer);
    }
    LayoutDialogs* dialogs = isTestOrBatchRun(services_) ? nullptr : LayoutDialogs::of(services_);
    if (dialogs) {
        // On cancelling, this method has not yet moved or filtered any shape; both happen further
        // down, once the options are settled.
        if (!dialogs->chooseDxfImportOptions(drawing, box, layers, options_))
            return false;
    } else if (services_) {
        QString text = tr("DXF import: no options dialog in this run, the proposed options are used "
                          "(the proposed layers, closed loops as solids");
        if (options_.editGeometry)
            text += tr(", the drawing moved by (%1, %2)")
                        .arg(options_.translateX, 0, 'g', 9)
                        .arg(options_.translateY, 0, 'g', 9);
        services_->log(text + QStringLiteral(")."));
    }
    // What is not imported is said, with why when the import proposed it so.
    if (services_)
        for (const QString& layer : layers) {
            if (options_.selectedLayers.contains(layer, Qt::CaseSensitive))
                continue;
            const QString note = options_.layerNotes.value(layer);
            services_->log(note.isEmpty()
                               ? tr("The layer \"%1\" of the drawing was left out.").arg(layer)
                               : tr("The layer \"%1\" of the drawing was left out: %2.").arg(layer, note));
        }

    if (options_.editGeometry)
        for (geometry::IntersectShape* shape : drawing.shapes)
            shape->translateAndScale(options_.translateX, options_.translateY, options_.scaleFactor);
    // The entries leave the list without the shapes being deleted here; collectShapes then sees
    // the selected layers only.
    std::erase_if(drawing.shapes, [this](geometry::IntersectShape* shape) {
        return !options_.selectedLayers.contains(shape->layer(), Qt::CaseSensitive);
    });
    loopsAsSolids_ = options_.loopsAsSolids;
    return true;
}

bool DxfConverter::polygonInputDumpRequested() {
    return kfx::Settings::qSettings()
        .value(kfx::Settings::key(QStringLiteral("dumpDxfPolygonInput")), false)
        .toBool();
}

bool DxfConverter::convert(dxf::ImportedShapes& drawing, Project& project) {
    // Command-line and test runs keep to the line network.
    const bool polygons = newMethodRequested() && !isTestOrBatchRun(services_);
    try {
        return polygons ? polygonMethod(drawing, project) : frameworkMethod(drawing, project);
    } catch (...) {
        // The lines are taken back while made_ still knows them; the exception then travels on to
        // convertDxfEntities, which restores the saved model state.
        removeConstructionLines();
        throw;
    }
}

bool DxfConverter::frameworkMethod(dxf::ImportedShapes& drawing, Project& project) {
    clear();
    collectShapes(drawing);

    geometry::IntersectNetwork network;
    // A failed run is reported but does not end the import: the nodes and loops the network holds
    // are still taken and judged by the checks in buildFromNetwork.
    if (!network.run(keptLines_) && services_)
        services_->messageBox(network.errorText(), 0);
    // The network is local to this method, so created pieces, nodes and loops are moved out before
    // it is destroyed; the later steps read them until the conversion ends.
    for (auto& piece : network.releaseCreatedLines())
        pieces_.push_back(std::move(piece));
    networkPoints_ = network.releaseNodes();
    loops_ = network.releaseLoops();
    return buildFromNetwork(project);
}

bool DxfConverter::polygonMethod(dxf::ImportedShapes& drawing, Project& project) {
    clear();
    collectShapes(drawing);
    assemblePolygons();
    return buildFromNetwork(project);
}

bool DxfConverter::buildFromNetwork(Project& project) {
    // Islands matter only when loops become solids; as construction lines, nested outlines need no
    // joining. The result is kept because convertDxfEntities asks for it after a refusal.
    islands_ = loopsAsSolids_ && hasIslands();
    if (islands_) {
        // The window shows how to join them; a run without one says it in the log.
        if (services_)
            services_->log(
                tr("The drawing was not imported: it holds closed outlines inside others that no line "
                   "joins to the rest of the drawing (isolated islands)."));
        return false;
    }
    // Like the island test, this comes before the builder is made, so a refused drawing adds
    // nothing to the project.
    if (networkIsFaulty()) {
        if (services_)
            services_->messageBox(
                tr("The drawing was not imported: lines that bound no closed loop meet the lines of a "
                   "loop (a loose line from a loop, or a line joining two loops), and such a network "
                   "cannot be modelled. Remove those lines or close them into loops, and import again."),
                0);
        return false;
    }

    eng::ZoneBuilder builder(&project);
    if (!texts_.isEmpty())
        builder.useTexts(texts_);
    if (loopsAsSolids_) {
        loopsToSolids(builder, project);
        openLinesToConstructionLines(project);
        applyPointTokens(builder, project);
    } else {
        loopsToConstructionLines(project);
        openLinesToConstructionLines(project);
        finishConstructionLines(project);
    }
    reportConversion();
    return true;
}

void DxfConverter::reportConversion() const {
    if (!services_)
        return;
    kfx::ApplicationServices& application = *services_;
    const auto outlines = static_cast<int>(loops_.size());
    const auto open = static_cast<int>(
        std::count_if(keptLines_.begin(), keptLines_.end(),
                      [](const geometry::IntersectLine* line) { return !line->isInLoop(); }));
    if (!loopsAsSolids_) {
        // Counted per loop, as loopsToConstructionLines draws them: two four-sided loops with one
        // common side give 8 lines, not 7.
        int outlineLines = 0;
        for (const auto& loop : loops_)
            outlineLines += loop->lineCount;
        application.log(
            tr("The drawing was imported as %1 construction line(s): %2 from closed outlines, %3 other.")
                .arg(outlineLines + open)
                .arg(outlineLines)
                .arg(open));
        return;
    }
    if (outlines == 0) {
        // Lines that close no outline make no solid; without a word the user sees only faint lines.
        application.messageBox(
            tr("The drawing holds no closed outline, so no solid was made: its %1 line(s) were imported as "
               "construction lines. Close the outlines in the drawing to import them as solids.")
                .arg(open),
            kfx::InformationMessage, kfx::OkButton, kfx::NoButton, kfx::OkButton);
        return;
    }
    application.log(tr("The drawing was imported: %1 closed outline(s) as solids, %2 other line(s) and %3 "
                       "construction line(s) of the drawing as construction lines.")
                        .arg(outlines)
                        .arg(open)
                        .arg(drawingConstructionLines_));
}

void DxfConverter::clear() {
    // The options from selectImportOptions are left alone here, since they are chosen before the
    // conversion starts and are still needed.
    keptLines_.clear();
    pieces_.clear();
    networkPoints_.clear();
    loops_.clear();
    importedPoints_.clear();
    texts_.clear();
    drawingConstructionLines_ = 0;
}

void DxfConverter::collectShapes(dxf::ImportedShapes& drawing) {
    texts_ = drawing.texts;
    drawingConstructionLines_ =
        static_cast<int>(std::count_if(drawing.constructionLines.begin(), drawing.constructionLines.end(),
                                       [](const dxf::LineRecord& line) { return line.hasLength(); }));
    for (geometry::IntersectShape* shape : drawing.shapes) {
        if (shape->kind() == 1) {
            if (auto* point = dynamic_cast<geometry::PointShape*>(shape))
                importedPoints_.push_back(point);
        } else if (shape->kind() == 2) {
            auto* line = dynamic_cast<geometry::IntersectLine*>(shape);
            if (!line || isAbsorbed(line))
                continue;
            // The number is the line's index in keptLines_, set after the absorption test so that
            // no gaps arise: when the second of three lines is absorbed, the other two get 0 and
            // 1.
            line->setLineNumber(static_cast<std::uint32_t>(keptLines_.size()));
            keptLines_.push_back(line);
        }
    }
}

bool DxfConverter::isAbsorbed(geometry::IntersectLine* line) {
    // The first kept line that takes the new one ends the search, so the order of the drawing
    // decides which line survives.
    for (geometry::IntersectLine* kept : keptLines_)
        if (kept->absorb(*line))
            return true;
    return false;
}

bool DxfConverter::networkIsFaulty() const {
    // Every end of every segment, as a distinct position with the segments that end there.
    std::vector<std::unique_ptr<EndPoint>> ends;
    const auto endAt = [&ends](const geometry::Point& p) {
        for (auto& e : ends)
            if (e->at == p)
                return e.get();
        ends.push_back(std::make_unique<EndPoint>(EndPoint{p, {}}));
        return ends.back().get();
    };
    for (geometry::IntersectLine* line : keptLines_) {
        if (!line->firstPoint() || !line->secondPoint())
            continue;
        endAt(*line->firstPoint())->segments.push_back(line);
        endAt(*line->secondPoint())->segments.push_back(line);
    }
    // Open lines apart from the loops become construction lines, one line or a path of several
    // alike; where an open line meets a loop's line the drawing is ambiguous.
    return std::any_of(ends.begin(), ends.end(), [](const std::unique_ptr<EndPoint>& e) {
        const auto inLoop = [](const geometry::IntersectLine* l) { return l->isInLoop(); };
        // Faulty means one position with both kinds of segment: where a loose line starts at a
        // corner of a square, two loop sides and one open line end. A free-standing line has only
        // open segments at its ends and passes.
        return std::any_of(e->segments.begin(), e->segments.end(), inLoop) &&
               !std::all_of(e->segments.begin(), e->segments.end(), inLoop);
    });
}

bool DxfConverter::hasIslands() const {
    // The groups of segments that share ends: a group holding a loop and lying inside a loop of
    // another group is an island.
    const std::size_t n = keptLines_.size();
    std::vector<std::size_t> group(n);
    for (std::size_t i = 0; i < n; ++i)
        group[i] = i;
    // Follows the links to the group's representative and shortens the path by pointing visited
    // entries at their grandparent. It ends because links are only ever set from one root to
    // another, so no cycle arises.
    const auto root = [&group](std::size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    const auto sharesEnd = [](const geometry::IntersectLine& a, const geometry::IntersectLine& b) {
        return *a.firstPoint() == *b.firstPoint() || *a.firstPoint() == *b.secondPoint() ||
               *a.secondPoint() == *b.firstPoint() || *a.secondPoint() == *b.secondPoint();
    };
    const auto whole = [](const geometry::IntersectLine* l) { return l->firstPoint() && l->secondPoint(); };
    // Each pair of lines is compared, so the cost grows with the square of their number. Groups
    // spread through shared roots: when a touches b and b touches c, all three end in one group.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (whole(keptLines_[i]) && whole(keptLines_[j]) && sharesEnd(*keptLines_[i], *keptLines_[j]))
                group[root(i)] = root(j);

    // One point of each group that holds a loop.
    std::vector<std::pair<std::size_t, geometry::Point>> looped;
    for (std::size_t i = 0; i < n; ++i) {
        if (!whole(keptLines_[i]) || !keptLines_[i]->isInLoop())
            continue;
        // Roots are final only now that all pairs are merged; one noted earlier might no longer
        // stand for its group.
        const std::size_t g = root(i);
        if (std::none_of(looped.begin(), looped.end(), [g](const auto& l) { return l.first == g; }))
            looped.emplace_back(g, *keptLines_[i]->firstPoint());
    }
    if (looped.size() < 2)
        return false;
    for (const auto& loop : loops_) {
        // Fewer than three straight sides enclose no area.
        if (loop->lineCount < 3)
            continue;
        std::vector<geometry::Point> outline;
        for (int k = 0; k < loop->lineCount; ++k)
            outline.push_back(
                *networkPoints_.at(static_cast<std::size_t>(loop->nodeNumbers[static_cast<std::size_t>(k)])));
        // A loop's sides share ends, so its first line gives the group of them all. A square
        // inside a larger one, with no joining line, has another root and a point inside the
        // larger outline: an island. Two squares side by side also have two roots, but neither
        // holds the other's point.
        const std::size_t own = root(static_cast<std::size_t>(loop->lineNumbers[0]));
        for (const auto& [g, point] : looped)
            if (g != own && dxfPointInsideOutline(point, outline))
                return true;
    }
    return false;
}

void DxfConverter::loopsToSolids(eng::ZoneBuilder& builder, Project& project) {
    (void)project;
    builder.default1DProperties()->setResolution(geometry::Vector(0.5, 0.0, 0.0));
    builder.default2DProperties()->setResolution(geometry::Vector(1.0, 1.0, 0.0));
    for (const auto& loop : loops_) {
        std::vector<geometry::Point> corners;
        bool all2D = true;
        for (int i = 0; i < loop->lineCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            corners.push_back(*networkPoints_.at(static_cast<std::size_t>(loop->nodeNumbers[k])));
            // One side not enabled for 2D turns the whole loop into boundary zones: a square with
            // three enabled sides gets no solid, and the keywords of its sides are not applied
            // here.
            all2D = all2D && keptLines_.at(static_cast<std::size_t>(loop->lineNumbers[k]))->is2dEnabled();
        }
        const geometry::Polygon polygon(corners);
        if (!all2D) {
            builder.createBoundaryZones(polygon);
            continue;
        }
        builder.createSolidZones(polygon);
        if (eng::Zone* zone = builder.zoneContaining(&polygon))
            for (int i = 0; i < loop->lineCount; ++i)
                applyZoneTokens(
                    zone,
                    keptLines_.at(static_cast<std::size_t>(loop->lineNumbers[static_cast<std::size_t>(i)]))
                        ->keywords());
    }
    builder.updateViews();
}

kfx::ConstructionLine* DxfConverter::constructionLine(Project& project, const geometry::Point& a,
                                                      const geometry::Point& b) {
    auto* line = new kfx::ConstructionLine(&project, a, b, false);
    // Noted before updateView, so that a line whose view throws is still taken back by
    // removeConstructionLines.
    made_.push_back(line);
    line->updateView();
    return line;
}

void DxfConverter::openLinesToConstructionLines(Project& project) {
    kfx::BoundingBox box = kfx::ConstructionLine::modelBox(project);
    for (geometry::IntersectLine* line : keptLines_) {
        box.addPoint(*line->firstPoint());
        box.addPoint(*line->secondPoint());
    }
    bool any = false;
    for (geometry::IntersectLine* line : keptLines_)
        if (!line->isInLoop()) {
            constructionLine(project, *line->firstPoint(), *line->secondPoint());
            any = true;
        }
    // The display is switched on only if a line was made here; otherwise it stays as it was.
    if (any)
        project.shownInterface().showConstructionLines(true);
}

void DxfConverter::loopsToConstructionLines(Project& project) {
    for (const auto& loop : loops_)
        for (int i = 0; i < loop->lineCount; ++i) {
            const auto at = [&](int j) -> const geometry::Point& {
                return *networkPoints_.at(
                    static_cast<std::size_t>(loop->nodeNumbers[static_cast<std::size_t>(j)]));
            };
            // The remainder closes the outline: with 4 corners, side 3 runs from corner 3 to
            // corner 0. A side that two loops share is drawn once for each.
            constructionLine(project, at(i), at((i + 1) % loop->lineCount));
        }
    project.shownInterface().showConstructionLines(true);
}

eng::Zone* DxfConverter::solidAround(eng::ZoneBuilder& builder, const geometry::Point& p) const {
    // The builder's own lookup comes first; only when it finds nothing are the facets of the 2D
    // zones searched, where the first one containing the point wins. Null when neither way finds a
    // zone.
    if (eng::Zone* zone = builder.zoneContaining(&p))
        return zone;
    for (eng::Zone* zone : builder.zones()->elements()) {
        if (!zone || !zone->is2D())
            continue;
        if (const auto* facet = dynamic_cast<const kfx::Facet*>(zone->firstShape());
            facet && facet->contains(p))
            return zone;
    }
    return nullptr;
}

void DxfConverter::applyPointTokens(eng::ZoneBuilder& builder, Project& project) {
    (void)project;
    for (geometry::PointShape* point : importedPoints_)
        applyZoneTokens(solidAround(builder, *point), point->keywords());
}

void DxfConverter::linesToBoundaries(eng::ZoneBuilder& builder, Project& project) {
    (void)project;
    builder.default1DProperties()->setResolution(geometry::Vector(0.5, 0.0, 0.0));
    builder.default2DProperties()->setResolution(geometry::Vector(1.0, 1.0, 0.0));
    for (geometry::IntersectLine* line : keptLines_) {
        // The keywords of a line go to its own zone and also to the zones found at its two ends.
        eng::Zone* zone = builder.createLineZones(*line);
        applyZoneTokens(zone, line->keywords());
        applyZoneTokens(builder.zoneContaining(line->firstPoint()), line->keywords());
        applyZoneTokens(builder.zoneContaining(line->secondPoint()), line->keywords());
    }
    builder.updateViews();
}

void DxfConverter::removeConstructionLines() {
    for (kfx::ConstructionLine* line : made_)
        line->remove();
    // Emptied so that a second call cannot remove the same lines again.
    made_.clear();
}

} // namespace lo

namespace lo {

std::unique_ptr<DxfConverter> Project::newDxfConverter() const { return std::make_unique<DxfConverter>(); }

std::unique_ptr<kfx::DxfReader> Project::newDxfReader() const { return dxf::newReader(); }

void Project::writeDxfDrawing(const QString& fileName) { dxf::writeDrawing(fileName, *this); }

bool Project::convertDxfEntities(dxf::ImportedShapes* entities, bool* islands) {
    // Nothing to convert counts as success, and islands is not written.
    if (!entities)
        return true;
    std::unique_ptr<DxfConverter> converter = newDxfConverter();
    if (!converter)
        converter = std::make_unique<DxfConverter>();
    // Has to come first: selectImportOptions uses the services to decide whether a dialog may be
    // shown, and to log.
    converter->reportTo(services());
    // Cancelled by the user: declined, so that what the reader made is taken back.
    if (!converter->selectImportOptions(*entities))
        return false;
    // The model as it was, put back whole should the conversion fail half-way.
    ModelState before(*this);
    try {
        const bool converted = converter->convert(*entities, *this);
        // Written only when convert refuses the drawing, so a caller must set it beforehand; after
        // a cancelled choice or a success it keeps its old value.
        if (islands && !converted)
            *islands = converter->foundIslands();
        return converted;
    } catch (...) {
        before.restore();
        throw;
    }
}

} // namespace lo
