/*
 * Resolves the options of a report and decides whether free-body diagrams can go in it.
 * freeBodyVerdict turns the project's state and the node preference into a verdict, which
 * freeBodyRefusalText turns into the note to show. The scenario is worked out at each request, so
 * it follows changes in the project.
 */
#include "lo/ReportOptionsData.h"

#include "kfx/app/Settings.h"
#include "lo/Project.h"
#include "lo/Scenario.h"
#include "ult/Project.h"

#include <QCoreApplication>
#include <QSettings>

namespace lo {

Scenario* ReportOptionsData::scenario() const {
    if (!project_)
        return scenario_;
    // The stored pointer is not owned, so with a project it is returned only while the project
    // still lists it.
    if (scenario_ && project_->loadCases().contains(scenario_))
        return scenario_;
    return dynamic_cast<Scenario*>(project_->currentLoadCaseIfAny());
}

void ReportOptionsData::setAllSections(bool on) {
    showVerbose_ = showSummary_ = showGeometry_ = showWater_ = on;
    showMaterials_ = showPartialFactors_ = showLoads_ = showFreeBodyDiagrams_ = on;
}

FreeBodyVerdict freeBodyVerdict(const Project& project, bool unlimited) {
    const Project& p = project;
    const unsigned int nodes = p.refinement();
    if (p.solveType() == ult::Project::FactorStrengths)
        return FreeBodyVerdict::StrengthMode;
    // The limit is tested before the solved state: an unsolved project with 501 nodes gets
    // TooManyNodes, while one with 500 goes on to the lock test.
    if (!unlimited && nodes > freeBodyNodeLimit)
        return FreeBodyVerdict::TooManyNodes;
    // Free bodies are drawn from a solved mechanism, and only for layouts small enough for them.
    if (p.isLocked() && nodes <= freeBodyNodeLimit)
        return FreeBodyVerdict::Available;
    return FreeBodyVerdict::NotAvailable;
}

bool unlimitedFreeBodyDiagrams() {
    return kfx::Settings::qSettings()
        .value(QStringLiteral("/defaultOptions/allowUnlimitedFreeBodyDiagrams"), false)
        .toBool();
}

QString freeBodyRefusalText(FreeBodyVerdict verdict) {
    switch (verdict) {
    case FreeBodyVerdict::Available:
        return QString();
    case FreeBodyVerdict::StrengthMode:
        return QCoreApplication::translate("lo::ReportOptionsDialog",
                                           "* Not currently available in Factor Strength(s) mode");
    default:
        return QCoreApplication::translate("lo::ReportOptionsDialog", "* Disabled as >%1 target nodes")
            .arg(freeBodyNodeLimit);
    }
}

} // namespace lo
