#pragma once

#include "kfx/report/ReportOptionsData.h"

#include <QString>

namespace ult {
class Project;
}

namespace lo {

class Project;
class Scenario;

/// Whether a report can hold free-body diagrams: the one rule of the options dialog and of the
/// command line.
enum class FreeBodyVerdict {
    Available,
    /// Refused: the project factors strengths.
    StrengthMode,
    /// Refused: more target nodes than the limit, and the preferences do not allow any number.
    TooManyNodes,
    /// Not available: the project is not solved (locked), or has more target nodes than the
    /// limit while the preferences allow any number.
    NotAvailable,
};

/// The target number of nodes above which free-body diagrams are refused.
constexpr unsigned int freeBodyNodeLimit = 500;

/// The verdict for the project; unlimited is the preference that lifts the node limit.
FreeBodyVerdict freeBodyVerdict(const Project& project, bool unlimited);
/// The preference "allowUnlimitedFreeBodyDiagrams" under "/defaultOptions/" (default false).
bool unlimitedFreeBodyDiagrams();
/// Why a refusing verdict refuses, in the words of the options dialog ("* Not currently available
/// in Factor Strength(s) mode", "* Disabled as >500 target nodes"); empty when available.
QString freeBodyRefusalText(FreeBodyVerdict verdict);

/// What a report of a layout-optimisation project holds: the scenario it describes and eight
/// section switches, all on at first. The options live as long as the project's report data, so
/// the choices of one report are the start of the next; they are not saved.
class ReportOptionsData : public kfx::ReportOptionsData {
public:
    /// No scenario chosen (the project's current load case), every section on.
    explicit ReportOptionsData(ult::Project* project = nullptr) : project_(project) {}

    /// The chosen scenario; without one, or when the chosen one is no longer a load case of the
    /// project, the project's current load case (null when that is no layout scenario).
    Scenario* scenario() const;
    /// Whether a scenario was chosen (else the report follows the current load case).
    bool hasChosenScenario() const { return scenario_ != nullptr; }
    /// Chooses the scenario (not owned); null follows the current load case.
    void setScenario(Scenario* scenario) { scenario_ = scenario; }

    bool showVerbose() const { return showVerbose_; }
    void setShowVerbose(bool on) { showVerbose_ = on; }
    bool showSummary() const { return showSummary_; }
    void setShowSummary(bool on) { showSummary_ = on; }
    bool showGeometry() const { return showGeometry_; }
    void setShowGeometry(bool on) { showGeometry_ = on; }
    bool showWater() const { return showWater_; }
    void setShowWater(bool on) { showWater_ = on; }
    bool showMaterials() const { return showMaterials_; }
    void setShowMaterials(bool on) { showMaterials_ = on; }
    bool showPartialFactors() const { return showPartialFactors_; }
    void setShowPartialFactors(bool on) { showPartialFactors_ = on; }
    bool showLoads() const { return showLoads_; }
    void setShowLoads(bool on) { showLoads_ = on; }
    bool showFreeBodyDiagrams() const { return showFreeBodyDiagrams_; }
    void setShowFreeBodyDiagrams(bool on) { showFreeBodyDiagrams_ = on; }
    /// Sets all eight switches.
    void setAllSections(bool on);

private:
    ult::Project* project_ = nullptr;
    Scenario* scenario_ = nullptr;
    bool showVerbose_ = true;
    bool showSummary_ = true;
    bool showGeometry_ = true;
    bool showWater_ = true;
    bool showMaterials_ = true;
    bool showPartialFactors_ = true;
    bool showLoads_ = true;
    bool showFreeBodyDiagrams_ = true;
};

} // namespace lo
