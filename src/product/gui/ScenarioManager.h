#pragma once

#include "ovk/ScenarioManager.h"

#include <vector>

class QCheckBox;

namespace in2d {
class Project;
}

namespace vireo {

/// What a scenario column chose: the index of its set in the page's list ("Unity" when new) and
/// whether the scenario is a long-term (drained) analysis.
struct ScenarioColumn {
    int setIndex = 1;
    bool longTerm = false;
};

/// The product's scenario page: each column is one scenario of the project with its partial
/// factor set and a long-term switch. It reads the project's scenarios and design-factor sets
/// and writes them back, as one undoable step when the main form asks for it.
class ScenarioManager : public ovk::ScenarioManager {
public:
    explicit ScenarioManager(QWidget* parent = nullptr);
    ~ScenarioManager() override;

    /// Makes the next applyToProject one undoable step; set by the main form before it shows the
    /// page, cleared by that apply.
    static void setRecordUndo(bool record);
    static bool recordUndo();

    /// The built-in sets and one default scenario (Unity, short term).
    virtual void setupPage();
    /// Writes the sets and the scenarios into the current project.
    virtual void applyToProject();
    /// Reads the current project's sets and scenarios.
    virtual void loadFromProject();
    /// Refuses a page without a valid scenario, a scenario whose set the page does not know and a
    /// set with a material factor of 0; asks about identical scenarios.
    bool validateInput() override;
    /// Adds a scenario column for record column, or for a new default record.
    virtual void addColumn(int column, bool isNew);

    void resetData() override { setupPage(); }
    void loadData() override { loadFromProject(); }
    void applyData() override { applyToProject(); }
    void retranslateUi() override;

    /// The records of the columns, as last copied from the widgets.
    const std::vector<ScenarioColumn>& columns() const { return columns_; }
    /// Copies the columns' widgets into their records.
    void readColumns();
    /// The long-term check box of a scenario column (from 1); null for none.
    QCheckBox* longTermBox(int column) const;

    void buildScenarioCombos(int setIndex, bool selectNone) override;
    void setupColumns() override;
    void fillSetItems(int column, bool setShown) override;
    void updateColumns() override;

private:
    static in2d::Project* currentProject();
    void writeSets(in2d::Project& project);
    void writeScenarios(in2d::Project& project);

    std::vector<ScenarioColumn> columns_;
};

} // namespace vireo
