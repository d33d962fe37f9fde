#include "in2d/ElementDisplay.h"

#include "in2d/ElementRuns.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "kfx/object/Id.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PointPosition.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/ShapeView.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {
constexpr int notLinearCode = 7101;
constexpr double rigidBearing = 1e12;
constexpr double diagramThickness = 0.5;

const char* notLinear() { return "The geometry shape of the engineered element is not linear."; }

/// The current load case of the project that holds the element.
ult::LoadCase* currentLoadCase(const kfx::Object& element) {
    auto* project = element.owningProjectAs<ult::Project>();
    return project ? project->currentLoadCaseIfAny() : nullptr;
}

/// A display setting as the views read it: the value the program assigned for this run (the
/// window's drawing sizes), else the stored one, else the fallback.
QVariant settingValue(const kfx::Object& element, const QString& name, const QVariant& fallback) {
    const kfx::ProjectContext* project = element.owningProject();
    if (const kfx::Settings* run = project ? project->settings() : nullptr)
        if (auto it = run->runValues.constFind(name); it != run->runValues.constEnd())
            return *it;
    return kfx::Settings::qSettings().value(kfx::Settings::key(name), fallback);
}

kfx::Color settingColour(const kfx::Object& element, const QString& name, const kfx::Color& fallback) {
    const QVariant stored = settingValue(element, name, QVariant());
    kfx::Color parsed;
    if (stored.isValid() && kfx::Shape::parseColor(stored.toString(), parsed))
        return parsed;
    return fallback;
}

double settingNumber(const kfx::Object& element, const QString& name, double fallback) {
    bool ok = false;
    const double value = settingValue(element, name, fallback).toDouble(&ok);
    return ok ? value : fallback;
}

void releasePositions(std::unique_ptr<Container<kfx::PointPosition>>& positions) {
    if (!positions)
        return;
    const std::vector<kfx::PointPosition*> held = positions->elements();
    while (positions->count() > 0)
        positions->remove(positions->at(0));
    for (kfx::PointPosition* p : held) {
        p->detach();
        delete p;
    }
    positions.reset();
}
} // namespace

namespace {
/// The element's line: picking it selects the element.
class ElementLine : public kfx::StraightLine {
public:
    ElementLine(const geometry::Point& a, const geometry::Point& b, kfx::Object& element)
        : kfx::StraightLine(a, b), element_(element) {
        // Drawn as a straight line: the view factory finds the base through the class table.
        if (!kfx::Id::isRecorded(&typeid(ElementLine)))
            kfx::Id::registerBase(&typeid(ElementLine), &typeid(kfx::StraightLine), "in2d::ElementLine");
    }
    kfx::Object* selectionOwner() override { return &element_; }
    kfx::Object* keyOwner() override { return &element_; }

private:
    kfx::Object& element_;
};
} // namespace

ElementDisplay::ElementDisplay(ZoneSoilNail& element, ElementDisplaySite& site)
    : element_(element), site_(site) {}

ElementDisplay::~ElementDisplay() {
    for (Drawn& d : drawn_)
        release(d);
    line_.reset();
}

Container<kfx::Shape>* ElementDisplay::listOf(const Drawn& drawn) const {
    if (!drawn.polygon || drawn.loadCase < 0)
        return nullptr;
    auto* project = element_.owningProjectAs<ult::Project>();
    if (!project || drawn.loadCase >= project->loadCaseCount())
        return nullptr;
    ult::LoadCase* loadCase = project->loadCase(static_cast<unsigned>(drawn.loadCase + 1));
    if (!loadCase)
        return nullptr;
    return drawn.onClick ? &loadCase->clickDiagrams() : &loadCase->solveDiagrams();
}

bool ElementDisplay::isListed(const Drawn& drawn) const {
    Container<kfx::Shape>* list = listOf(drawn);
    return list && list->contains(drawn.polygon);
}

void ElementDisplay::release(Drawn& drawn) {
    releasePositions(drawn.positions);
    // A load case that dropped its diagrams (or went) has deleted them: only a listed polygon is
    // still there to take out and delete.
    if (Container<kfx::Shape>* list = listOf(drawn); list && list->contains(drawn.polygon)) {
        list->remove(drawn.polygon);
        drawn.polygon->remove();
    }
    drawn.polygon = nullptr;
    drawn.loadCase = -1;
}

void ElementDisplay::createElementLine() {
    if (line_)
        return;
    const ElementSite* site = element_.site();
    if (!site || !site->isStraight())
        throw kfx::Exception(notLinear(), notLinearCode);
    line_ = std::make_unique<ElementLine>(site->startPoint(), site->endPoint(), element_);
    // The line's view is made while the line is built (its points ask for it), before the line
    // answers for its element: hidden and shown again, it is placed in the element's scene.
    line_->hideView();
    line_->showView();
    // A pick on one of its ends, drawn over the line, selects the element as the line does.
    for (kfx::Point* end : {line_->firstPoint(), line_->lastPoint()})
        if (end)
            end->setParentShape(line_.get());
    const double length = kfx::Shape::characteristicLength(element_.owningProjectAs<kfx::ProjectRoot>());
    lineWidth_ = settingNumber(element_, QStringLiteral("lineWidth"), 2.0) * length * 0.3;
    for (kfx::Color* colour : site_.lineColours())
        if (colour)
            line_->addColor(colour, -1, 0);
    line_->setColor(settingColour(element_, QStringLiteral("selectColor"), kfx::Color(250, 50, 250, 255)), 2);
    pushLineStyle();
}

void ElementDisplay::pushLineStyle() {
    if (!line_)
        return;
    if (auto* view = dynamic_cast<kfx::ShapeView*>(line_->currentView())) {
        view->setBandWidth(lineWidth_);
        if (thickness_ > 0.0)
            view->setThickness(thickness_);
        view->redraw();
    }
}

void ElementDisplay::deleteElementLine() {
    for (Drawn& d : drawn_)
        releasePositions(d.positions);
    line_.reset();
}

kfx::Polygon* ElementDisplay::diagram(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= drawn_.size())
        return nullptr;
    const Drawn& d = drawn_[static_cast<std::size_t>(index)];
    return isListed(d) ? d.polygon : nullptr;
}

void ElementDisplay::updateHandleDiagram(bool onClick) {
    createElementLine();
    const int type = site_.diagramType(onClick);
    ult::LoadCase* loadCase = currentLoadCase(element_);
    const int index = kfx::currentLoadCaseIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < drawn_.size())
        release(drawn_[static_cast<std::size_t>(index)]);
    site_.setShownDiagramType(type);
    if (type == ZoneSoilNail::NoDiagram)
        return;
    if (!line_)
        throw kfx::Exception(notLinear(), notLinearCode);
    // The diagrams live in the load case's display lists: without a load case there is nowhere to
    // show one.
    if (!loadCase || index < 0)
        return;
    const double scale = ZoneSoilNail::diagramScale(
        site_.diagramMaxima(), type,
        kfx::Shape::characteristicLength(element_.owningProjectAs<kfx::ProjectRoot>()));
    bool flipped = false;
    const std::vector<geometry::Point> points = element_.diagramPoints(type, scale, index, &flipped);

    auto* polygon = new kfx::Polygon();
    if (drawn_.size() <= static_cast<std::size_t>(index))
        drawn_.resize(static_cast<std::size_t>(index) + 1);
    Drawn& drawn = drawn_[static_cast<std::size_t>(index)];
    drawn.polygon = polygon;
    drawn.loadCase = index;
    drawn.onClick = onClick;
    (onClick ? loadCase->clickDiagrams() : loadCase->solveDiagrams()).add(polygon);
    // The corners keep their place relative to the element line when it moves.
    drawn.positions =
        std::make_unique<Container<kfx::PointPosition>>(line_.get(), QStringLiteral("diagram"), false);
    for (const geometry::Point& p : points) {
        kfx::Point* corner = polygon->addPoint(p);
        kfx::PointPosition::create(drawn.positions.get(), line_->firstPoint(), line_->lastPoint(), corner,
                                   polygon, false, true);
    }
    polygon->close();
    if (auto* view = dynamic_cast<kfx::ShapeView*>(polygon->view())) {
        view->setExtruded(true);
        view->setLineWidth(2.0);
        view->redraw();
    }

    ZoneSoilNail::EndForces forces = element_.endForces(index);
    if (flipped) {
        forces.momentStart = -forces.momentStart;
        forces.momentEnd = -forces.momentEnd;
    }
    // One label per run of joined pieces: the labels of pieces a node apart would lie on top of
    // one another.
    if (carriesLabel(type, index))
        polygon->setText(ZoneSoilNail::diagramLabelText(element_.startPoint(), element_.endPoint(), forces));
    polygon->setThickness(diagramThickness);
    polygon->showView();
    // The corners are the diagram's own outline, not points of the model: no marker stands at them.
    for (int i = 0; i < polygon->numPoints(); ++i)
        if (kfx::Point* corner = polygon->point(i))
            corner->hideView();
    polygon->setParentShape(line_.get());
    setDiagramColour(*polygon, onClick);
}

namespace {
/// The largest end value of the diagram's kind; a moment that is not known counts as 0.
double peakOf(const ZoneSoilNail::EndForces& f, int type) {
    switch (type) {
    case ZoneSoilNail::AxialDiagram:
        return std::max(std::fabs(f.axialStart), std::fabs(f.axialEnd));
    case ZoneSoilNail::ShearDiagram:
        return std::max(std::fabs(f.shearStart), std::fabs(f.shearEnd));
    case ZoneSoilNail::MomentDiagram:
        return std::max(f.momentStartKnown ? std::fabs(f.momentStart) : 0.0,
                        f.momentEndKnown ? std::fabs(f.momentEnd) : 0.0);
    default:
        return 0.0;
    }
}

} // namespace

std::vector<const ZoneSoilNail*> ElementDisplay::joinedElements() const {
    const std::vector<ZoneSoilNail*> candidates = site_.sameMaterialElements();
    if (candidates.empty())
        return {&element_};
    const double tolerance =
        1e-6 * std::max(1.0, kfx::Shape::characteristicLength(element_.owningProjectAs<kfx::ProjectRoot>()));
    const std::vector<const ZoneSoilNail*> given(candidates.begin(), candidates.end());
    const std::vector<const ZoneSoilNail*> run = runOf(element_, given, tolerance);
    // In project order, so that every piece of the run chooses the same one.
    std::vector<const ZoneSoilNail*> ordered;
    for (const ZoneSoilNail* e : given)
        if (std::find(run.begin(), run.end(), e) != run.end())
            ordered.push_back(e);
    if (std::find(ordered.begin(), ordered.end(), &element_) == ordered.end())
        ordered.insert(ordered.begin(), &element_);
    return ordered;
}

bool ElementDisplay::carriesLabel(int type, int loadCaseIndex) const {
    const std::vector<const ZoneSoilNail*> run = joinedElements();
    const ZoneSoilNail* chosen = nullptr;
    double largest = -1.0;
    for (const ZoneSoilNail* e : run) {
        const double peak = peakOf(e->endForces(loadCaseIndex), type);
        // The first of equal peaks, within the tolerance, keeps the label.
        if (!chosen || (peak > largest && !kfx::equal(peak, largest))) {
            chosen = e;
            largest = peak;
        }
    }
    return chosen == &element_;
}

void ElementDisplay::setDiagramColour(kfx::Polygon& polygon, bool onClick) {
    int rgb[3];
    if (!ZoneSoilNail::diagramColour(site_.diagramType(onClick), rgb))
        return;
    const kfx::Color colour(rgb[0], rgb[1], rgb[2], 80);
    polygon.setColor(colour, 1);
    polygon.setColor(colour, 4);
}

void ElementDisplay::showDeformation(double scale) {
    if (!line_)
        return;
    ult::LoadCase* loadCase = currentLoadCase(element_);
    const double f = -((loadCase ? loadCase->displacementScale() : 0.0) * scale);
    const auto [start, end] = element_.deformedEnds(f);
    line_->firstPoint()->setXYZ(start.x(), start.y(), start.z());
    line_->lastPoint()->setXYZ(end.x(), end.y(), end.z());
    if (auto* view = dynamic_cast<kfx::ShapeView*>(line_->currentView()))
        view->redraw();
    for (Drawn& d : drawn_)
        if (d.positions && isListed(d)) {
            kfx::PointPosition::updateAll(d.positions.get(), nullptr);
            if (auto* view = dynamic_cast<kfx::ShapeView*>(d.polygon->currentView()))
                view->redraw();
        }
}

void ElementDisplay::setDisplayThickness(bool flag, double normal, double alternative) {
    if (!line_)
        return;
    thickness_ = flag && element_.bearingFactor() >= rigidBearing ? alternative : normal;
    pushLineStyle();
}

void ElementDisplay::selectElements(const std::vector<ElementDisplay*>& sameMaterial) {
    bool misleading = false;
    for (ElementDisplay* display : sameMaterial) {
        if (!display || !display->line_)
            continue;
        display->line_->selectView();
        display->updateHandleDiagram(true);
        misleading = misleading || !display->site_.failureBetweenVertices();
    }
    kfx::ApplicationServices* services =
        sameMaterial.empty() || !sameMaterial.front() ? nullptr : sameMaterial.front()->element_.services();
    if (misleading && services)
        services->messageBox(QCoreApplication::translate(
                                 "in2d::ZoneSoilNail",
                                 "Subdivide at nodes has been set as 'False' for this material. This means "
                                 "that the chosen post-solve diagram will be misleading (unless sufficient "
                                 "intermediate Vertices have been manually added)."),
                             0);
}

void ElementDisplay::deselectElements(const std::vector<ElementDisplay*>& sameMaterial) {
    for (ElementDisplay* display : sameMaterial)
        if (display && display->line_)
            display->line_->deselectView();
}

} // namespace in2d
