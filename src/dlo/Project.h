#pragma once

#include "dlo/ColouredGrid.h"
#include "eng/XmlLevel.h"
#include "lo/Project.h"

#include <map>
#include <set>
#include <utility>

namespace dlo {

class Zone;

/// The project of the discontinuity layout: it presents the analysis options of a collapse
/// analysis, ties the solids of the model to one reference solid before the linear program is
/// solved, warns before a solve of what the layout cannot analyse well, rescales the normalisation
/// row, and keeps the view of the mechanism in step with the current load case. It keeps no
/// analysis data of its own.
class Project : public lo::Project {
    KFX_OBJECT(Project, lo::Project)
public:
    explicit Project(int formulation = 4);
    /// Forgets the normalisation row, so the next build makes a new one.
    ~Project() override;
    Project* create() const override { return new Project(); }

    /// "dlo_Project" around the element of the layout-optimisation project; nothing of its own.
    ENG_XML_LEVEL

    // ---- operations of the layer ----
    /// Ties an untied solid to a tied one through a boundary they share.
    virtual bool connectToMarkedSolid(Zone* zone);
    /// The seismic base accelerations (g) and whether the adequacy factor scales them; none here.
    virtual double seismicHorizAccel() const { return 0.0; }
    virtual bool seismicHorizAccelAdequacy() const { return false; }
    virtual double seismicVertAccel() const { return 0.0; }
    virtual bool seismicVertAccelAdequacy() const { return false; }
    /// Marks the reference solid on the outer perimeter and links the perimeter boundaries.
    virtual void buildSolidChains();
    /// The locked (solved) state.
    bool isLocked() const override { return kfx::Project::isLocked(); }

    // ---- solve ----
    /// The ultimate-limit checks, then the layer's warnings.
    void checkBeforeSolve(DiagnosticMessages& messages) override;
    /// The members of every zone, then the solids tied into one body; disconnected solids are
    /// reported and the solve goes on.
    void createConnections() override;
    /// A new matrix has no normalisation row: the next connections make one in it.
    /// Rescales the normalisation row; false (nothing changed) when the row has no coefficient.
    bool scaleProblem(int attempt) override;
    /// The "no mechanism" column on the normalisation row.
    void allowNoMechanism() override;
    /// A new discontinuity zone of the project.
    eng::Zone* newZone() override;
    /// Discontinuity nodes for the regions.
    lo::Node* createNode(eng::CalculationPoint* point) override;
    /// Every solid zone's self-weight loading function, and their removal.
    void addSelfWeightLoadingFunctions();
    void clearLoadingFunctions();
    /// The property hook of every discontinuity zone.
    void refreshZoneProperties();
    /// The hook of every solid zone after the solution was cleared.
    void afterSolutionCleared();
    /// The solver's hook after it cleared every zone's solution and reset the load cases (with
    /// the model convection option): the solid zones' hook.
    void clearConvection() override { afterSolutionCleared(); }

    // ---- display of the mechanism ----
    /// Shows the current load case's own result at rest in a locked project: its mechanism's
    /// blocks in place of the zones, or the zones, pickable, when it has no mechanism. The load
    /// arrows that other load cases' blocks carried are drawn in place again.
    void currentLoadCaseChanged() override;
    /// The mechanism at value per cent of its movement.
    void update_display(double value) override;
    /// Keeps the scale for the zones, then the ultimate-limit display.
    void viewDeformation(const double& scale) override;
    /// The scale the zones draw the mechanism at.
    double viewScale() const { return viewScale_; }
    /// The layout-optimisation reset, then zones pickable again and every zone's shapes shown or
    /// hidden as they were before the solution was first shown.
    void reset() override;
    /// Keeps which zone shapes are hidden, the first time the project is shown solved (a solve,
    /// a node preview), before the solution's display changes them.
    void showSolved() override;
    /// Empties the display's scene groups and draws a coloured grid of the solved nodal values of
    /// the component (1 horizontal, 2 vertical, 3 out of plane) over the solids in group 0.
    /// Answers the grid; without a display (null) it is only computed.
    ColouredGrid plotContour(int component, ContourDisplay* display = nullptr);

    // ---- the analysis options as the property editor shows them ----
    double solutionTolerance() const { return factorStrengthTolerance(); }
    void setSolutionTolerance(const double& v) { setFactorStrengthTolerance(&v); }
    bool automaticAdequacy() const { return useSystemAdequacyForFOS(); }
    void setAutomaticAdequacy(const bool& v) { setUseSystemAdequacyForFOS(&v); }
    double factorOnLoads() const { return targetLoadFactor(); }
    void setFactorOnLoads(const double& v) { setTargetLoadFactor(&v); }
    double artificialCohesionValue() const { return artificialCohesion(); }
    void setArtificialCohesionValue(const double& v) { setArtificialCohesion(&v); }
    QString solveTypeName() const { return solveTypeAttribText(); }
    void setSolveTypeName(const QString& text) { solveTypeAttrib(text); }

private:
    void setZonesPickable(bool pickable);
    void keepHiddenShapes();
    void hideKeptShapes();

    kfx::XmlValues levelValues_;
    double viewScale_ = 0.0;
    /// The zone shapes whose views were hidden when the solution was first shown, with their keys.
    /// The pointers are only compared, never followed: a shape may be gone by the reset.
    std::set<std::pair<const kfx::Shape*, int>> hiddenBeforeSolve_;
    bool hiddenShapesKept_ = false;
};

} // namespace dlo
