#pragma once

#include "eng/Project.h"
#include "kfx/part/Container.h"

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace eng {
class DesignFactors;
class Zone;
} // namespace eng

namespace ult {

class LoadCase;
class Zone;

/// The project of the ultimate-limit layer: the load cases (one problem of the LP each) and the
/// design-factor sets in owning containers, the solve options kept in the project file and the
/// state of a solve. The base of the analysis layers' projects.
class Project : public eng::Project {
    KFX_OBJECT(Project, eng::Project)
public:
    /// Solve types.
    enum SolveType { FactorLoads = 0, FactorStrengths = 1 };

    /// formulation selects the load-factor terms of the LP (4 in this application); it becomes the
    /// process-wide formulation. The next load case made takes the matrix's first problem.
    explicit Project(int formulation = 4);
    /// Deletes the load cases, the design-factor sets and the live LP matrix.
    ~Project() override;
    Project* create() const override { return new Project(); }

    /// "ult_Project": the engineering project's element first, the seven options that differ from
    /// their defaults, then "designFactors_container" and "loadCases_container" when not empty.
    KFX_LEVEL_XML_OPERATIONS
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }
    int instanceNumber() const override;

    // Process-wide state of the layer.
    /// The load-factor formulation of the LP: the argument of the last project constructed.
    static int formulation();
    /// Whether the connections of the last build could be made.
    static bool& connectionsSucceeded();
    /// Puts the layer's process-wide state back as a new process has it: formulation 4, no current
    /// load case, the first-problem mark for the next load case, connections succeeded.
    static void resetProcessState();

    // Solve options
    virtual void setSolveType(const int& type);
    virtual int solveType() const { return solveType_; }
    /// Sets the solve type from its untranslated name; another text gives a diagnostic and keeps it.
    void solveTypeAttrib(const QString& name);
    QString solveTypeAttribText() const { return solveTypeText(solveType_); }
    /// "Factor Load(s)", "Factor Strength(s)", else "Unknown type" (untranslated).
    static QString solveTypeText(int type);
    /// The translated names of the two types, else an empty text.
    static QString solveTypeName(int type);
    unsigned int evolvingIterationNo() const { return evolvingIterationNo_; }
    void setEvolvingIterationNo(const unsigned int& n) { evolvingIterationNo_ = n; }
    bool useModelConvection() const { return useModelConvection_; }
    void setUseModelConvection(const bool& use) { useModelConvection_ = use; }
    bool isEvolving() const override { return evolvingIterationNo_ != 0; }
    bool filterPassAddsMembers() const { return filterPassAddsMembers_; }
    void setFilterPassAddsMembers(bool adds) { filterPassAddsMembers_ = adds; }

    // Solve state
    double answer() const { return answer_; }
    void setAnswer(double answer) { answer_ = answer; }
    QString resultText() const { return resultText_; }
    void setResultText(const QString& text) { resultText_ = text; }
    double strengthFactor() const { return strengthFactor_; }
    virtual double deformationScale() const { return deformationScale_; }
    /// Redraws the deformed display with the last scale; nothing at this layer.
    virtual void update_display() {}

    // Load cases
    Container<LoadCase>& loadCases() { return *loadCases_; }
    int loadCaseCount() const;
    /// Load case n, counted from 1; null, with a diagnostic, out of range.
    LoadCase* loadCase(const unsigned& n) const;
    /// A new load case, not yet in the project.
    virtual LoadCase* createLoadCase();
    /// Grows (new load cases) or shrinks (the first is made current, the last ones are deleted).
    void setLoadCaseCount(const unsigned& n);
    QStringList loadCaseNames() const override;
    QString firstLoadCaseName() const override;
    /// The current load case (the process-wide current index), null when there is none.
    virtual LoadCase* currentLoadCase() const;
    virtual void setCurrentLoadCase(LoadCase* loadCase);
    /// Deletes the load cases, then the engineering project's load definitions.
    void clearLoadInfos() override;

    // Design-factor sets
    Container<eng::DesignFactors>& designFactorsContainer() { return *designFactors_; }
    int designFactorsCount() const;
    /// Set n, counted from 1; null, with a diagnostic, out of range.
    virtual eng::DesignFactors* designFactors(const unsigned& n) const;
    virtual eng::DesignFactors* createDesignFactors();
    /// Grows or shrinks the sets; a load case that names a deleted set is left without one.
    void setDesignFactorsCount(const unsigned& n);
    /// The number (from 1) of the first set of that name, -1 when none.
    int designFactorsNumber(const QString& name) const;

    // Zone loads
    /// Gives the copy zone the pressure and self-weight loads that act on the source zone in
    /// every load case; a pair already copied is not copied again.
    void copyZoneLoads(eng::Zone* copy, eng::Zone* source);
    void clearCopiedZonePairs() { copiedZonePairs_.clear(); }
    /// Updates the view of every pressure load acting on the zone; answers false.
    bool updateZonePressureLoads(eng::Zone* zone);

    /// The solver's state back to Ready, then the base reset.
    void reset() override;

private:
    std::map<QString, QString> levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    double answer_ = 0.0;
    QString resultText_;
    int solveType_ = FactorLoads;
    unsigned int evolvingIterationNo_ = 0;
    double strengthFactor_ = 1.0;
    bool filterPassAddsMembers_ = true;
    double deformationScale_ = 0.0;
    Container<eng::DesignFactors>* designFactors_ = nullptr;
    Container<LoadCase>* loadCases_ = nullptr;
    std::set<std::pair<eng::Zone*, eng::Zone*>> copiedZonePairs_;
    bool useModelConvection_ = false;
};

} // namespace ult
