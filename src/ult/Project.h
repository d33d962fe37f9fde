#pragma once

#include "eng/Project.h"
#include "kfx/part/Container.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class DiagnosticMessages;
class FOSFinder;

namespace eng {
class DesignFactors;
class Iteration;
class Load;
struct SearchStep;
class Zone;
} // namespace eng
namespace kfx {
class Exception;
}

namespace ult {

class LoadCase;
class ProjectSignals;
class Matrix;
class SolveRun;
struct SolveOptions;
class Solver;
class Settings;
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

    /// The load-factor formulation of the project's programs: the argument it was made with.
    int formulation() const { return formulation_; }
    /// Puts the layer's process-wide state back as a new process has it: the views' load case.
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
    /// Redraws the deformed display with the last scale.
    virtual void update_display() { update_display(deformationScale_); }

    // Load cases
    Container<LoadCase>& loadCases() { return *loadCases_; }
    int loadCaseCount() const;
    /// Load case n, counted from 1; null, with a diagnostic, out of range.
    LoadCase* loadCase(const unsigned& n) const;
    /// A new load case, not yet in the project, named by the project's count ("Scenario N").
    virtual LoadCase* createLoadCase();
    /// Grows (new load cases) or shrinks (the first is made current, the last ones are deleted).
    void setLoadCaseCount(const unsigned& n);
    /// When the project has no load case (it was never solved), makes the first, as a solve makes
    /// it: referring to the first design-factor set, and current.
    void makeFirstLoadCase();
    /// The load-case number that stands for every load case in addLoad.
    static constexpr int allLoadCases = 0;
    /// Gives load case `number` (from 1), or every load case for allLoadCases, a load of its own
    /// made by `make`; the load case becomes its parent, and a load case that is not current stays
    /// out of view. A project without a load case first gets its first (makeFirstLoadCase).
    /// Answers the loads added, in load-case order. A number outside the load cases throws
    /// kfx::Exception "Index out of range\n" and changes nothing.
    std::vector<eng::Load*> addLoad(int number, const std::function<std::unique_ptr<eng::Load>()>& make);
    QStringList loadCaseNames() const override;
    QString firstLoadCaseName() const override;
    /// The load case at the current index. Null, with a developer diagnostic, when the index is
    /// outside the load cases: whoever asks expects one.
    virtual LoadCase* currentLoadCase() const;
    /// The load case at the current index, or null without a diagnostic: for the callers to which
    /// a project without a current load case (new, never solved) is an ordinary state.
    LoadCase* currentLoadCaseIfAny() const;
    /// Makes the load case current in this project and answers its index from 0, or -1 (no load
    /// case current) when it is not one of the project's; the views follow when this is the open
    /// project.
    virtual int setCurrentLoadCase(LoadCase* loadCase);
    /// Index of the current load case, from 0, or -1 for none; the per-load-case lists of its
    /// zones are indexed by it.
    int currentLoadCaseIndex() const override { return currentLoadCaseIndex_; }
    /// True for the first load case the project takes in, which takes the matrix's first problem;
    /// false after.
    bool takeInitialProblem() { return std::exchange(initialProblemFree_, false); }
    /// Makes the load case at the index current; -1 (or any index outside the load cases) leaves
    /// none current.
    void setCurrentLoadCaseIndex(int index);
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
    /// The base update, then the loads of the current load case are shown (those of a project
    /// just read from a file have no view before).
    void updateView() override;

    /// The solve driver of this project, made on first use; it goes with the project.
    Solver& solver();
    /// That driver if it was made; null before.
    Solver* existingSolver() const { return solver_.get(); }
    eng::Solver* solverIfMade() const override;

    // ---- Solve operations, in the order a solve uses them ----
    /// Replaces the project's solve run by a new one, whose LP matrix has the back end of the
    /// brand the settings name; everything of the run before goes.
    virtual void resetMatrix();
    /// A new run for this project with a program of the brand given; a model layer makes its own
    /// kind of run, carrying what its zones read of the analysis.
    virtual std::unique_ptr<SolveRun> makeSolveRun(int brand) const;
    /// The run of the solve being made, or of the last one (its program holds the solution read
    /// back); null before the first solve.
    SolveRun* solveRun() const { return run_.get(); }
    /// The program of that run; null before the first solve.
    Matrix* matrix() const;
    /// Prepares and fills every zone; false when a zone cannot be filled (nothing after it runs).
    virtual bool buildProblem();
    /// Creates every zone's connections; warns once when a zone could not.
    virtual void createConnections();
    /// Solves the matrix's current problem; the objective times the problem's scale.
    virtual double solveMatrix();
    /// Stage 0 scales the load-factor column of every problem by one factor that brings their
    /// mean coefficient to 0.01 (clamped to 1e-4 .. 1e4); later stages change nothing. True
    /// when it scaled.
    virtual bool scaleProblem(int stage);
    /// Lets a layout without a mechanism (at the factor on strength tried, in that search) end on
    /// an optimum that says so instead of an infeasible program (see
    /// Matrix::addNoMechanismColumn); nothing here, where the program has no normalisation row.
    virtual void allowNoMechanism() {}
    /// Whether a layout of this model may hold no mechanism at all in a factor-on-load solve (a
    /// friction angle steeper than 60 degrees: the soil alone can carry any load). Such a solve
    /// gets the "no mechanism" column and a barrier stopped when its gap stands still; an
    /// ordinary solve keeps the program and the barrier it had, which it solves faster.
    virtual bool mayHoldNoMechanism() const { return false; }
    /// The adequacy factor the "no mechanism" optimum stands at. In a factor-on-strength search
    /// far above the target load factor, so that a layout resting on it lies on the safe side of
    /// every trial; in a factor-on-load solve the factor above which an optimum counts as locked
    /// (Solver::largestValue times the program's factor scale, Matrix::factorScale), so that every
    /// answer below it is the one the program had without the column.
    double noMechanismFactor() const;
    /// The sum of the top-level zones' connection counts.
    virtual int numberOfConnections() const;
    /// The running maximum violation of the current search (shared with the zones' search).
    virtual void setMaxViolation(const double& value);
    virtual double maxViolation() const;
    /// The maximum the last search ended with.
    virtual double previousMaxViolation() const { return previousMaxViolation_; }
    /// Recomputes the maximum violation over all zones (only for a solved or slow-progress pass).
    virtual double findMaxViolation(eng::Iteration& iteration);
    /// Lets every zone list its violators; in factor-strength mode steps the factor-on-strength
    /// search, once per factor solved, and queues the next factor.
    virtual void updateViolationList(eng::Iteration& iteration);
    /// Takes the factor-on-strength search's step for the factor just solved, whose members are
    /// settled (no candidate left to lower the optimum, or an optimum that no longer moves), and
    /// queues the next factor when the search goes on.
    void stepFactorSearch(eng::Iteration& iteration);
    /// Stores the strength multiplier and answers its reciprocal, the factor on strength.
    virtual double setStrengthFactor(double factor);
    /// The factor on strength of the current solve (0 before any strength factor was set).
    double factorOnStrength() const { return strengthFactorReciprocal_; }
    /// Replaces the factor-on-strength search of the run by a new, configured one.
    void createFosFinder();
    /// The factor-on-strength search of the run; null before one was made.
    FOSFinder* fosFinder() const;
    /// Whether the loop should run a filter pass once nothing is violated; false here.
    virtual bool wantsFilterPass() const { return false; }
    /// Between geometry-evolution iterations; nothing here.
    virtual void finishEvolvingIteration() {}
    virtual void clearConvection() {}
    /// The viewer captures the solved images, then every zone takes the solution.
    virtual void updateSolution();
    /// Has the design viewer capture its images: with the nodes before a solve, or the solved pair.
    void captureViewImages(bool beforeSolve);
    /// Current index + 1.
    virtual int currentLoadCaseNumber() const;
    /// 1-based number of the load case; 0 when it is not in the project.
    virtual int loadCaseNumber(const LoadCase* loadCase) const;
    /// The load case that gave the answer of the last solve (-1 before one).
    virtual int activeLoadCaseNumber() const { return activeLoadCaseNumber_; }
    void setActiveLoadCaseNumber(int number) { activeLoadCaseNumber_ = number; }
    /// The load case numbered activeLoadCaseNumber; throws kfx::Exception "Index out of range\n".
    virtual LoadCase* activeLoadCase() const;
    virtual void setShownLoadCase(LoadCase* loadCase) { shownLoadCase_ = loadCase; }
    virtual LoadCase* shownLoadCase() const { return shownLoadCase_; }
    /// The status of the current load case.
    virtual int currentLoadCaseStatus();
    /// Runs every load case's per-load-case update with it current; answers false.
    virtual bool updateLoadCases();
    /// The solve options of the application that holds the project when they are of this layer,
    /// else the layer's own object (a project no application holds); never null. A solve reads
    /// them once, when it starts (Solver::RunSettings).
    virtual Settings* settings() const;
    /// The options of the project's last solve run, as it started; before any, the settings as
    /// they are now.
    SolveOptions solveOptions() const;

    // ---- Pre-solve checks ----
    /// Appends this layer's pre-solve messages; never clears the list.
    virtual void checkBeforeSolve(DiagnosticMessages& messages);
    /// Checks the project's geometry, throwing kfx::Exception "Defective geometry encountered - ..."
    /// for the first defect: the open project through the installed geometry manager, any other
    /// through a manager of its own, so that a project solved beside the open one is checked alike.
    virtual void validateGeometry();
    /// Called last by checkBeforeSolve; nothing here.
    virtual void addSolveSummary(DiagnosticMessages& messages) { (void)messages; }
    /// The warning of a problem the solve can continue after.
    virtual void showUnexpectedProblemWarning();
    /// The names of the point and line loads that no zone polygon covers, in load-case order.
    virtual QStringList loadsOutsideZones() const;
    /// The loads of the load cases that the linear program takes no term from, as "name (load
    /// case)" in load-case order: point and line loads, and pressure loads on a solid that has no
    /// free boundary facing up.
    QStringList loadsNotAnalysed() const;
    /// The text of a geometry exception as a pre-solve message: without "Error: ", the code field
    /// (when there is one) and the support sentence.
    static QString geometryMessage(const kfx::Exception& exception);
    static QString tr(const char* text);

    // ---- Batch solve of the load cases ----
    /// Solves every load case's problem in turn, once (plain mode) or while yield points are
    /// exceeded (mode 1); answers the smallest adequacy factor, 1e30 when none. A stop gives no
    /// answer: nothing is stored and the result is NaN.
    double solveLoadCases(int mode, int* bestLoadCase);
    double solve_LP(int anal_type = 0, unsigned* answerIndex = nullptr);
    double solve_LP_iterative();
    /// Runs the plain batch solve and shows the answer.
    void solve();
    bool checkYieldPoints();
    void addYieldPointConstraints();
    /// The text of a result value by the current problem's status.
    QString statusText(double value) const;
    virtual QString resultName() const;
    virtual QString solutionExplanation() const { return QString(); }
    virtual void thread_end(double best) { (void)best; }
    virtual void currentLoadCaseChanged() {}
    /// Stores the scale and redraws every zone's deformed display.
    virtual void update_display(double deformation);
    virtual void viewDeformation(const double& scale);
    virtual void showZoneViews(bool show);
    /// The output of the batch solve: header, rows, end of load case, iteration-limit warning.
    void outputResultsHeaderP();
    void outputResultsP(int loadCaseCounter, int iterationCount, double result, double violation);
    void outputEndOfLoadCase() {}
    void outputIterationLimitWarning();
    /// The signals of the batch solve, connected to the output operations above.
    ProjectSignals& batchSignals() const { return *signals_; }

private:
    kfx::XmlValues levelValues_;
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
    double previousMaxViolation_ = 1e30;
    double strengthFactorReciprocal_ = 0.0;
    int activeLoadCaseNumber_ = -1;
    int currentLoadCaseIndex_ = 0;
    int formulation_ = 4;
    bool initialProblemFree_ = true;
    LoadCase* shownLoadCase_ = nullptr;
    std::unique_ptr<ProjectSignals> signals_;
    std::unique_ptr<SolveRun> run_;
    std::unique_ptr<Solver> solver_;
};

} // namespace ult
