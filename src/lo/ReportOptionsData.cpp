#include "lo/ReportOptionsData.h"

#include "lo/Scenario.h"
#include "ult/Project.h"

namespace lo {

Scenario* ReportOptionsData::scenario() const {
    if (!project_)
        return scenario_;
    if (scenario_ && project_->loadCases().contains(scenario_))
        return scenario_;
    return dynamic_cast<Scenario*>(project_->currentLoadCase());
}

void ReportOptionsData::setAllSections(bool on) {
    showVerbose_ = showSummary_ = showGeometry_ = showWater_ = on;
    showMaterials_ = showPartialFactors_ = showLoads_ = showFreeBodyDiagrams_ = on;
}

} // namespace lo
