/*
 * Describes the plane scenario's long-term flag and its XML level to the object system, and
 * narrows the base class's design factors to the plane type.
 */
#include "in2d/Scenario.h"

#include "in2d/DesignFactors.h"
#include "kfx/object/XmlAttrib.h"

#include <atomic>

namespace in2d {

namespace {
const QString scenarioClass = QStringLiteral("in2d::Scenario");
const QString scenarioTag = QStringLiteral("in2d_Scenario");
} // namespace

KFX_DEFINE_OBJECT(Scenario, lo::Scenario)

void Scenario::describeAttributes(kfx::AttributeSet& lists) {
    // No default: written for every scenario, "true" or "false".
    lists.xml.push_back(kfx::XmlAttribute<Scenario, bool>::make(
        &Scenario::isLongTerm, &Scenario::setIsLongTerm, "isLongTerm", scenarioTag));
}

Scenario::Scenario() = default;
Scenario::Scenario(const kfx::ProjectContext* madeForProject) : lo::Scenario(madeForProject) {}
Scenario::Scenario(int prototype) : lo::Scenario(prototype) {}

// Each call yields the next number, starting at 1, from one counter for the whole class. The
// atomic keeps two threads from getting the same number.
int Scenario::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

DesignFactors* Scenario::planeDesignFactors() const { return dynamic_cast<DesignFactors*>(designFactors()); }

ENG_DEFINE_XML_LEVEL(Scenario, lo::Scenario, scenarioClass, levelValues_)

} // namespace in2d
