#pragma once

#include "kfx/model/ClassLevel.h"
#include "kfx/model/LoadCase.h"
#include "kfx/part/Container.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace eng {
class DesignFactors;
class Load;
class Zone;
} // namespace eng
namespace kfx {
class Part;
class Shape;
} // namespace kfx
namespace mpl {
class Problem;
}

namespace ult {

class Matrix;
class Project;

/// A load case of the ultimate-limit layer ("Scenario N"): its loads, the design-factor set whose
/// partial factors apply in it, and the problem of the LP matrix that stands for it. The load
/// cases share the matrix's rows and columns; what differs between them is given per problem.
class LoadCase : public kfx::LoadCase {
    KFX_OBJECT(LoadCase, kfx::LoadCase)
public:
    /// Named "Scenario 1" (the project that makes it names it by its own count); the first load case made
    /// after a new project takes the matrix's first problem at every build.
    LoadCase();
    /// A load case made for the project before the project takes it in: made for one that draws
    /// no views (the copy a solve works on), it and its parts make and reach none.
    explicit LoadCase(const kfx::ProjectContext* madeForProject);
    /// The prototype constructor.
    explicit LoadCase(int prototype);
    /// Deletes the loads and the diagram shapes.
    ~LoadCase() override;
    LoadCase* create() const override { return new LoadCase(); }

    /// "ult_LoadCase": the base level first, "factors" when a set is named, then "Loads_container".
    KFX_LEVEL_XML_OPERATIONS
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }
    int instanceNumber() const override;

    /// Whether the load case takes the matrix's first problem: the first load case a project takes
    /// in does, the others add one each.
    bool usesInitialProblem() const { return usesInitialProblem_; }

    /// The adequacy factor: the solved value of the problem times its scale; 0 without a problem.
    double solutionValue() override;
    double adequacyFactor() { return solutionValue(); }
    /// Makes this the current load case and its problem the matrix's current problem.
    void makeCurrent() override;
    void deactivate() override;
    /// Forgets the problem and the diagram shapes, then the base reset.
    void reset() override;
    /// Evaluates the status: builds the displaced solids when the current problem is solved and
    /// stores and answers 2; answers 1 and changes nothing otherwise.
    int updateStatus();

    /// The scale of the problem; 1.0 without one.
    double problemScale() const;
    /// Gives the load case its problem in the program: the first one, or a new one.
    void attachProblem(Matrix& program);
    mpl::Problem* problem() const { return problem_; }

    eng::DesignFactors* designFactors() const { return factors_; }
    void setDesignFactors(eng::DesignFactors* factors) { factors_ = factors; }
    /// The set's name; empty without one.
    QString designFactorsName() const;

    Container<eng::Load>& loads() { return *loads_; }
    /// Shows the views of the loads.
    void showLoads();
    /// Deletes the loads that act on the zone as a whole (pressure and self weight); others stay.
    void removeZoneLoads(eng::Zone* zone);

    Container<kfx::Shape>& solveDiagrams() { return *solveDiagrams_; }
    Container<kfx::Shape>& clickDiagrams() { return *clickDiagrams_; }
    void setSolveDiagramsVisible(const bool& visible);

    void setSolvedValue(const double& value) { solvedValue_ = value; }
    double solvedValue() const { return solvedValue_; }
    void setSolvedStatus(const int& status) { solvedStatus_ = status; }
    int solvedStatus() const { return solvedStatus_; }
    /// Why the last solve gave this load case no adequacy factor, in the results table's word
    /// ("terminated", "locked", "not converged"...); empty when it has one.
    void setNoResultText(const QString& text) { noResultText_ = text; }
    QString noResultText() const { return noResultText_; }
    void setResultText(const QString& text) { resultText_ = text; }
    QString resultText() const { return resultText_; }

    /// The display factor of the mechanism: the largest block displacement times it is 3% of the
    /// model's diagonal.
    double displacementScale() const { return displacementScale_; }
    /// The largest block displacement of the last build of the solids; the solid builders raise it.
    double largestDisplacement() const { return largestDisplacement_; }
    void raiseLargestDisplacement(double d) {
        if (d > largestDisplacement_)
            largestDisplacement_ = d;
    }
    /// Sets the display factor of every load case of the project to 0.
    static void resetDisplacementScales(Project& project);
    /// "Scenario N"; N = 0 means the count of the project's load cases plus 1 (1 without one).
    static QString defaultName(int number, const Project* project = nullptr);
    void setDefaultName(int number) { setName(defaultName(number)); }

    /// Shows or hides the solution lines of the load case; nothing at this layer.
    virtual void setConnectionsVisible(bool visible) { (void)visible; }
    /// Told whether the deformation scale is exactly 0; nothing at this layer.
    virtual void showUndeformed(bool) {}
    /// Runs the post-solve hook of every ultimate-limit zone of the project that holds the case.
    virtual void updateZones();
    virtual QString vehiclePositionsText() const { return QString(); }
    virtual QString vehiclesText() const { return QString(); }
    virtual double effectiveWidth() const { return 0.0; }

    void parentChanged(kfx::Parent* newParent) override;

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    eng::DesignFactors* factors_ = nullptr;
    std::unique_ptr<kfx::Part> solveDiagramsPart_;
    std::unique_ptr<kfx::Part> clickDiagramsPart_;
    Container<kfx::Shape>* solveDiagrams_ = nullptr;
    Container<kfx::Shape>* clickDiagrams_ = nullptr;
    QString resultText_;
    QString noResultText_;
    mpl::Problem* problem_ = nullptr;
    bool usesInitialProblem_ = false;
    double displacementScale_ = 0.0;
    double largestDisplacement_ = 0.0;
    double solvedValue_ = 0.0;
    int solvedStatus_ = 0;
    Container<eng::Load>* loads_ = nullptr;
};

} // namespace ult
