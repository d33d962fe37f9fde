/*
 * Ties a load case to one partial-safety-factor set and to the lines drawn for its solution. The
 * lines sit in a container on a part that the scenario owns, and reset, destruction and the
 * visibility switch all work through that pair. A prototype has neither part nor container, which
 * the null tests allow for.
 */
#include "lo/Scenario.h"

#include "eng/PartialSafetyFactors.h"
#include "eng/Project.h"
#include "kfx/app/Application.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Exception.h"

#include <atomic>

namespace lo {

namespace {
const QString scenarioTag = QStringLiteral("lo_Scenario");
const QString scenarioClass = QStringLiteral("lo::Scenario");
} // namespace

KFX_DEFINE_OBJECT(Scenario, ult::LoadCase)
KFX_DEFINE_LEVEL_XML(Scenario, scenarioTag, scenarioClass)

void Scenario::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(
        (new kfx::XmlAttributeDirect<Scenario, unsigned int>(&Scenario::psfIndex_, "psfIndex", scenarioTag))
            ->ranged(kfx::ranges::count()));
}

Scenario::Scenario() : Scenario(nullptr) {}

Scenario::Scenario(const kfx::ProjectContext* madeForProject) : ult::LoadCase(madeForProject) {
    // The part must exist first, as the container is built on it. Both are made together, so a
    // non-null linesPart_ also means a non-null lines_.
    linesPart_ = std::make_unique<kfx::Part>();
    linesPart_->parent(this);
    lines_ = new Container<kfx::Shape>(linesPart_.get(), QStringLiteral("lines"));
}

Scenario::Scenario(int prototype) : ult::LoadCase(prototype) {}

Scenario::~Scenario() {
    // The lines go first, then their container, and last the part the container was built on.
    dropLines();
    levelContainers_.clear();
    delete lines_;
    linesPart_.reset();
}

int Scenario::instanceNumber() const {
    // Each call takes a new number, starting at 1 and shared by all scenarios, so two calls on one
    // object differ.
    static std::atomic<int> counter{0};
    return ++counter;
}

eng::PartialSafetyFactors* Scenario::partialSafetyFactors() const {
    // The set of the project that holds the scenario.
    auto* project = owningProjectAs<eng::Project>();
    if (!project)
        throw kfx::Exception("Index out of range\n");
    return project->partialSafetyFactorsAt(psfIndex_);
}

void Scenario::dropLines() {
    if (!lines_)
        return;
    // Works on a copy of the list, because clear() empties the container before the lines are
    // removed one by one.
    const std::vector<kfx::Shape*> held = lines_->elements();
    lines_->clear();
    for (kfx::Shape* line : held)
        if (line)
            line->remove();
}

void Scenario::reset() {
    dropLines();
    ult::LoadCase::reset();
}

void Scenario::setConnectionsVisible(bool visible) {
    connectionsVisible_ = visible;
    if (!linesPart_)
        return;
    auto apply = [visible](kfx::Object& object) {
        if (visible)
            object.showView();
        else
            object.hideView();
    };
    apply(*linesPart_);
    for (kfx::Shape* line : lines_->elements())
        if (line)
            apply(*line);
}

} // namespace lo
