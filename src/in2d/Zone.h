#pragma once

#include "dlo/Zone.h"
#include "in2d/SolveContext.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
class PhysicalDefinition;
}
namespace kfx {
class GeometryManager;
class Point;
} // namespace kfx
namespace mpl {
class Variable;
}
namespace ult {
class LoadCase;
}

namespace in2d {

class ElementSite;
class Material;
class MaterialMohrCoulomb;
class MaterialSoilNail;
class Node;
class PhysicalDefinition;
class PoreWaterPressure;
class Project;
class WaterPhysicalDefinition;
class ZoneSoilNail;

/// The zone of the plane model: a solid, a boundary or a vertex. Its materials, water regimes and
/// the engineered element of a boundary are held in one ordered assignment list; a boundary with
/// an engineered element holds the entries of its first side, a spacer, the element, a spacer and
/// the entries of its second side. During a solve it settles its unit weights, picks the slip-line
/// kind of each member and answers the slip-lines' questions about loads and water.
class Zone : public dlo::Zone {
    KFX_OBJECT(Zone, dlo::Zone)
public:
    explicit Zone(kfx::Part* parent = nullptr);
    /// The prototype constructor.
    explicit Zone(int prototype);
    ~Zone() override;
    Zone* create() const override { return new Zone(); }

    /// Result codes of the assignment check.
    enum AssignCode : int {
        Add = 0,
        AlreadyPresent = 1,
        Refused = 2,
        AskReplace = 3,
        AskReplaceOrCombine = 4
    };

    // ---- assignment list ----
    int checkAddPhysicalDefinition(eng::PhysicalDefinition* definition, QString& message,
                                   int listKind) override;
    /// Appends, or, for an engineered element, puts the old entries on both sides of it between two
    /// new spacers; a plain material is then added on both sides.
    void addPhysicalDefinition(eng::PhysicalDefinition* definition) override;
    /// Removes an entry; removing the engineered element joins the two sides again, keeping the
    /// order of the entries.
    void removePhysicalDefinition(eng::PhysicalDefinition* definition) override;
    void addEdge1PhysicalDefinition(eng::PhysicalDefinition* definition) override;
    void addEdge2PhysicalDefinition(eng::PhysicalDefinition* definition) override;
    void addEngineeredElement(eng::PhysicalDefinition* definition) override;
    void removeEdge1PhysicalDefinition(eng::PhysicalDefinition* definition) override;
    void removeEdge2PhysicalDefinition(eng::PhysicalDefinition* definition) override;
    void removeEngineeredElement(eng::PhysicalDefinition* definition) override;
    /// Null: everything. A material entry: every material and spacer. A water regime: every regime.
    void clearPhysicalDefinitions(eng::PhysicalDefinition* kind);
    using dlo::Zone::clearPhysicalDefinitions;
    void insertBeforeFirstSpacer(eng::PhysicalDefinition* definition);
    void insertAfterLastSpacer(eng::PhysicalDefinition* definition);
    void removeFirstOccurrence(eng::PhysicalDefinition* definition);
    void removeLastOccurrence(eng::PhysicalDefinition* definition);
    /// The list as it stands (every entry, spacers and water regimes included).
    std::vector<eng::PhysicalDefinition*> entries() const;
    /// The plane material entries of the list, in order (a material on both sides counts twice).
    std::vector<PhysicalDefinition*> materials() const;
    int numberOfMaterials() const { return static_cast<int>(materials().size()); }
    /// The "Material" list shows the plane materials only: no water regime, no spacer.
    kfx::Id materialClass() const override;
    /// Index of the first plane material whose material is an engineered element (boundaries only).
    bool hasEngineeredElement(int& index) const override;
    bool hasEngineeredElement() const {
        int index = -1;
        return hasEngineeredElement(index);
    }
    PhysicalDefinition* soilNailMaterial() const;
    /// Whether the zone is a straight boundary whose engineered-element material lets the element
    /// fail between its vertices ("Subdivide at Nodes?").
    bool subdividesEngineeredElement() const;
    /// For such a boundary: a model point (found or made) at every node position inside its line
    /// at the spacing the solve uses (the region's resolution over the resolution multiplier),
    /// the line split at each, from the last to the first; each piece gets the boundary's
    /// support. The points are listed; nothing happens on another zone.
    void createEngineeredElementPoints(kfx::GeometryManager& manager, double resolutionMultiplier);
    /// The points the last createEngineeredElementPoints put into the line, last first.
    const std::vector<kfx::Point*>& engineeredElementPoints() const { return engineeredElementPoints_; }
    /// Forgets them: the manager that split the line takes them out.
    void clearEngineeredElementPoints() { engineeredElementPoints_.clear(); }
    /// Whether an entry is a water regime.
    static bool isWaterRegime(const eng::PhysicalDefinition* definition);
    /// The first water regime of the list, null without one.
    WaterPhysicalDefinition* firstWaterPhysicalDefinition() const;
    /// The solids on the right and the left of the boundary's line (start to end); false when
    /// none is found. Throws kfx::Exception 12010 or 12011 on a solid that does not hold the line.
    bool adjacentSolidsOfEngineeredElement(Zone*& left, Zone*& right) const;
    /// Whether the materials before and after the engineered element differ, on a boundary that
    /// lies on the edge of one solid only.
    bool engineeredElementInterfacesDiffer() const;
    /// Every plane material reports itself rigid; false without entries.
    bool isRigid() const override;

    // ---- attached loads ----
    static constexpr int numberOfAttachedLoads = 3;
    /// Permanent, Variable (scaled by the adequacy factor) and Accidental, all zero.
    void createAttachedLoads();
    /// A zone given a parent outside a file read gets its attached loads.
    void onParentChanged() override;
    /// After a file is read and on updates: a zone whose first attached load is the single
    /// "Project" load of an older file takes the standard loads, on the zone's shape; a boundary's
    /// line shows its engineered element; a boundary of a file older than version 3 gets its
    /// engineered element between spacers, its other entries on both sides. Once the update has
    /// been through what the zone holds.
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;

    // ---- the lists as the property editor shows them ----
    /// The index-th water regime of the list; kfx::Exception "Index out of range" beyond them.
    eng::PhysicalDefinition* waterPhysicalDefinitionAt(const int& index) const;
    int numberOfWaterPhysicalDefinitions() const;
    int waterRegimeCount() const { return numberOfWaterPhysicalDefinitions(); }
    /// The water regimes of the Edge 1 and Edge 2 sides and of the engineered element of a
    /// boundary, as the last updateEdgeNames sorted them.
    eng::PhysicalDefinition* edge1WaterPhysicalDefinitionAt(const int& index) const;
    eng::PhysicalDefinition* edge2WaterPhysicalDefinitionAt(const int& index) const;
    eng::PhysicalDefinition* engineeredElementWaterPhysicalDefinitionAt(const int& index) const;
    int numberOfEdge1WaterPhysicalDefinitions() const;
    int numberOfEdge2WaterPhysicalDefinitions() const;
    int numberOfEngineeredElementWaterPhysicalDefinitions() const;
    /// "1 water regime assigned...", "n water regimes assigned...".
    static QString waterRegimeCountText(int count);
    QString waterRegimesText() const { return waterRegimeCountText(numberOfWaterPhysicalDefinitions()); }
    QString edge1WaterRegimesText() const {
        return waterRegimeCountText(numberOfEdge1WaterPhysicalDefinitions());
    }
    QString edge2WaterRegimesText() const {
        return waterRegimeCountText(numberOfEdge2WaterPhysicalDefinitions());
    }
    QString engineeredElementWaterRegimesText() const {
        return waterRegimeCountText(numberOfEngineeredElementWaterPhysicalDefinitions());
    }
    /// A boundary carrying an engineered element: its water regimes show per side.
    bool showsEdgeWaterRegimes() const;
    /// Names the edge lists and sorts the list of a boundary into its sides: the entries before
    /// the first spacer, those after the last and those between (the engineered element's).
    void updateEdgeNames() override;
    void deleteEdgeContainers() override;
    /// The display name and group key of the Edge 1 and Edge 2 water-regime lists, as the last
    /// updateEdgeNames set them from the boundary's direction.
    static std::pair<QString, QString>& waterEdge1Label();
    static std::pair<QString, QString>& waterEdge2Label();

    // ---- the editor's entries and actions ----
    /// The material dialog on the plane materials for the zone's own list, Edge 1, Edge 2 and the
    /// engineered element.
    virtual void editPhysicalDefinitions();
    virtual void editEdge1Materials();
    virtual void editEdge2Materials();
    virtual void editEngineeredElementMaterials();
    /// The material dialog on the water regimes for the zone's list, Edge 1, Edge 2 and the
    /// engineered element.
    virtual void editWaterRegimes();
    virtual void editEdge1WaterRegimes();
    virtual void editEdge2WaterRegimes();
    virtual void editEngineeredElementWaterRegimes();
    /// What the material dialog shows ticked: the entries of a list (0 the zone's own, 1 Edge 1,
    /// 2 Edge 2, 3 the engineered element), water regimes in water mode, materials otherwise.
    std::vector<eng::PhysicalDefinition*> listedEntries(int listKind, bool waterMode) const override;
    /// What the material dialog does with an entry ticked (add) or cleared on a list.
    void assignEntry(eng::PhysicalDefinition* definition, int listKind, bool add) override;
    /// The explorer's "Water Regime" column: the first regime's name, "-" without one.
    kfx::String waterRegimeColumnText() const;
    /// The Solids table's choices: "-" (no water regime), then the project's regimes by name.
    QStringList waterRegimeChoices() const;
    /// Gives the solid the regime of that name in place of the one it had; "-" takes its regime
    /// away; a name the project does not hold changes nothing.
    void setWaterRegimeColumnText(const kfx::String& text);
    /// The "Loads" list and "Loading Type" stand in the "Loading" group (boundaries), "Loading
    /// Type" and "Adequacy" in the "Self Weight Loading" group (solids); "Support Type" shows for
    /// external boundaries, its explorer column for boundaries.
    bool showsLoadsEntry() const override { return false; }
    bool showsLoadingTypeEntry() const override { return false; }
    bool showsAdequacyEntry() const override { return false; }
    bool showsSupportTypeEntry() const override { return is1D() && isExternalBoundary(); }
    bool showsSupportTypeColumn() const override { return is1D(); }
    /// The support types offered: every type for solids and vertices; Free, Symmetry and Fixed
    /// for an external boundary, Free for one between two solids. In the order of the type table.
    QStringList supportTypeNames() const;
    /// The types of the table that supportTypeNames leaves out.
    QStringList excludedSupportTypes() const override;

    /// On a boundary: the total vertical stress, the pore pressure and the effective vertical
    /// stress (kPa) at the x halfway along its straight line. Throws kfx::Exception 7009 on a
    /// zone that is not a boundary.
    void midPointStresses(double& total, double& pore, double& effective) const;

    // ---- solve ----
    /// The slip-line variable kinds of a free boundary: 35 with rotations, else 3.
    int freeComponents() const override;
    int freeBoundaryKinds() const { return freeComponents(); }
    /// Shear only.
    int symmetryComponents() const override { return 1; }
    /// No variable.
    int simpleComponents() const override { return 0; }
    /// The materials' factors, then, on a boundary with an engineered-element material, a new
    /// element with its motion variables (any earlier one is discarded).
    void prepareSolve(eng::SolveRun& run) override;
    /// What the zone and its materials read of the analysis: the context of the run the zone was
    /// last prepared for, the neutral one before.
    const SolveContext& solveContext() const { return *solveContext_; }
    const SolveContext::Shared& sharedSolveContext() const { return solveContext_; }
    void applyStrengthFactor() override;
    /// The engineered element of the current solve: its slip-lines come in linked pairs.
    bool hasZoneSoilNail() const { return zoneSoilNail_ != nullptr; }
    ZoneSoilNail* zoneSoilNail() const { return zoneSoilNail_.get(); }
    /// The layout fill, then, on a vertex, the joint of the engineered elements ending there.
    bool fill() override;
    /// On a vertex where boundaries with engineered elements end: the joint's displacement
    /// variables and the rows tying each element's end to them. Nothing elsewhere.
    void assembleElementJoint();
    /// The joint's displacement variables of the current solve; null without a joint.
    mpl::Variable* jointX() const { return jointX_; }
    mpl::Variable* jointY() const { return jointY_; }
    /// After every zone of the project has its slip-lines: the engineered element ties them to
    /// the solids beside it (kfx::Exception 7035 when there is none).
    void completeConnections();
    /// On a solid: a slip-line a later pass adds along an engineered element gets its interface
    /// terms.
    void connectionAppended(lo::Connection* c) override;
    /// The layout's clearing, then the engineered element's line and the element itself and the
    /// joint are released.
    void clearSolution() override;
    /// After a solve, with each load case current in turn: the element's diagram of that case.
    void updateForLoadCases() override;
    /// The engineered element's line moves with the mechanism before the zone's own drawing.
    void viewDeformation(double scale) override;
    using dlo::Zone::viewDeformation;
    /// The zone's selection, forwarded to its engineered element. A solid set aside while a solve's
    /// split stands shows its selection on its pieces.
    void selectView() override;
    void deselectView() override;
    /// A zone a solve's split made is selected as the zone the user drew that it stands for, so
    /// that the window names the user's solid, boundary or vertex (as the report does).
    kfx::Object* selectionOwner() override;
    /// A second piece of a solid already selected adds nothing; a piece of a solid no longer
    /// selected only shows itself deselected.
    int select() override;
    bool deselect() override;
    /// Components 7 with rotations, else 3, and their rows.
    void addNodeConstraints(ult::CalculationPoint* point) override;
    /// A new node gets the water-table integrals at its x.
    void nodeAdded(lo::Node* node) override;
    /// The node water levels, then the twin points.
    void completeFill() override;
    /// Copies of this zone's nodes are plane nodes.
    lo::Node* createNodeCopy(lo::Node* source, bool evolving) override;
    /// A linked pair (the owner holding its partner) on a boundary with an engineered element,
    /// else one slip-line; the candidate's nodes pass to it.
    lo::Connection* createConnection(lo::PotentialConnection& candidate) override;
    lo::Connection* createConnection(lo::Node* a, lo::Node* b) override;
    lo::PotentialConnection* createPotentialConnection(lo::Node* a, lo::Node* b) override;
    /// Every pair: a slip-line candidate is made for any two nodes.
    bool makesPotentialConnection(lo::Node*, lo::Node*) override { return true; }
    /// The slip-line scan over the definitions' materials; null when one of them is neither a
    /// material nor a water entry of the plane model.
    std::unique_ptr<lo::CandidateScan>
    makeCandidateScan(const std::vector<const lo::PhysicalDefinition*>& definitions) const override;
    /// The forces a slip-line between the two nodes would carry (without the pore-water check).
    bool cutForces(const geometry::Point& from, const geometry::Point& to, double& shear, double& normal,
                   double& moment) const override;
    /// The ten columns of a mechanism block's faces: the normal and shear stress, the normal and
    /// shear force (both taking the water pressures in), the horizontal and vertical equilibrium
    /// terms, the water pressure, the normal effective stress, the water force and the normal
    /// effective force. The stresses also label the stress diagrams.
    std::vector<dlo::FaceColumn> faceColumns(std::vector<dlo::FaceColumn> columns) const override;
    /// The values of the ten columns on one segment; the water from this zone's pore pressures
    /// (0 without them).
    std::vector<dlo::FaceColumnValue> faceValues(std::vector<dlo::FaceColumnValue> values,
                                                 const dlo::LineContact* whole,
                                                 const dlo::FaceSegment& segment) const override;
    /// The sum over the zone's slip-lines of |shear displacement × shear force| (solids and
    /// boundaries), and three zeros.
    std::array<double, 4> slipLineShearDissipation() const;
    /// On a boundary, the work of its attached load of the category over its slip-lines.
    double attachedLoadWork(int category) const;

    /// Both unit weights of the zone (kN/m³): dry mode first, saturated mode second. With the
    /// project's water switch on, a zone below the water table (or whose water regime allows no
    /// dry weight) weighs saturated in both.
    void computeUnitWeights(bool waterTableActive = false);
    double unitWeight() const override { return unitWeight_; }
    double saturatedUnitWeight() const { return saturatedUnitWeight_; }
    void setUnitWeights(double unitWeight, double saturated) {
        unitWeight_ = unitWeight;
        saturatedUnitWeight_ = saturated;
    }
    bool isBelowWaterTable() const { return belowWaterTable_; }
    void setBelowWaterTable(bool below) { belowWaterTable_ = below; }
    /// How a solid of several materials with differing unit weights takes its weight: 1 the
    /// maximum, 2 the mean, 3 the minimum. The maximum in a test run or a checked run, and in
    /// execute mode (saying so in the output); otherwise, in a solve, the choice its run read from
    /// the plane setting when it started (SolveRun::unitWeightChoice). When that is 0 the solve
    /// building this solid asks its feedback (the window's question) and the answer serves the rest
    /// of the run; outside a solve, the setting, the maximum for 0. A declined question stops the
    /// solve.
    static int chooseUnitWeightCalculation(const Zone& zone);

    /// Partial factors by the load case's design factors and the zone's loading type.
    double loadPartialFactor(const eng::AttachedLoad& load, ult::LoadCase& loadCase) override;
    double selfWeightPartialFactor(ult::LoadCase& loadCase) override;
    /// The factor of the load's category and action type in the load case's design factors.
    double pressurePartialFactor(const eng::Load& load, ult::LoadCase& loadCase) override;

    // ---- water ----
    /// Installs the zone's pore-water-pressure field for the solve (null: none); the field held
    /// before is destroyed.
    void setPoreWaterPressure(std::unique_ptr<PoreWaterPressure> field);
    const PoreWaterPressure* poreWaterPressure() const { return poreWaterPressure_.get(); }
    /// The pore-water force on the straight segment between two nodes and its moment about the
    /// segment's midpoint; false when the zone has no pore-pressure field.
    virtual bool poreWaterResultant(const Node& a, const Node& b, double& force, double& moment) const;
    /// The water-table integrals at x; 0 and 0 without a field or a water table.
    virtual void waterTableIntegrals(double x, double& area, double& moment) const;
    virtual bool hasPoreWaterPressure() const { return poreWaterPressure_ != nullptr; }
    /// The pore pressure on a boundary at x: its field at the height of the boundary's line there
    /// (mid height for a vertical line); 0 without a field. Throws kfx::Exception 7008 on a zone
    /// that is not a boundary and 7010 when x lies off the line.
    double porePressure(double x) const;
    /// Stores the water-table integrals in every node of the zone.
    void setNodeWaterLevels();
    void setNodeWaterLevel(lo::Node* node);
    /// After the fill of a solid whose first water regime is no aquiclude: compares the solid's pore
    /// pressure at each node that has a boundary parent node with the pressure that the parent's
    /// zone gives there. Answers (and keeps until the next fill) the links of the zones that
    /// disagree, each once, joined by ", ", leaving out those the pre-solve check already reported.
    QString checkWaterPressuresAtNodes();
    /// The answer of the last checkWaterPressuresAtNodes; empty when the pressures agreed.
    const QString& nodeWaterPressureMismatches() const { return nodeWaterPressureMismatches_; }

    // ---- what the project's checks and summaries ask ----
    /// The material objects of the plane entries, in order.
    std::vector<Material*> materialObjects() const;
    std::vector<MaterialMohrCoulomb*> mohrCoulombMaterials() const;
    /// The first engineered-element material of the list, null without one.
    const MaterialSoilNail* engineeredElementMaterial() const;
    /// Neither the zone's own adequacy flag nor an adequacy load; for a solid a seismic
    /// acceleration of the project scaled by the adequacy factor counts as adequacy applied.
    bool hasNoAdequacyLoad(const Project& project) const;
    /// Some material has a dry or saturated unit weight other than 0.
    bool hasUnitWeight() const;
    /// A Mohr-Coulomb material whose strength in use is zero in some scenario of the project.
    bool hasZeroStrengthMaterial(const Project& project) const;
    bool hasVoidMaterial() const;
    bool hasMaterialOfClass(const kfx::Id& classId) const;
    /// A boundary without material between a strong (structural) and a weak (soil) material.
    bool separatesStrongAndWeak() const;
    /// The rigid base material, or a Mohr-Coulomb strength of at least 2500.
    bool hasStrongMaterial(bool longTerm) const;
    /// A Mohr-Coulomb strength of at most 500.
    bool hasWeakMaterial(bool longTerm) const;
    /// The solids next to the zone, in adjacency order (plane solids only).
    std::vector<Zone*> adjacentPlaneSolids() const;
    /// Whether the material acts drained in a scenario of the sense.
    static bool actsDrained(const MaterialMohrCoulomb& material, bool longTerm);
    /// Strength of a Mohr-Coulomb material in long-term or short-term terms.
    static double strength(const MaterialMohrCoulomb& material, bool longTerm);

    /// Mode 0 the water regime's grid, mode 1 the strength grids of the materials: true when every
    /// grid in use covers the zone's shape.
    bool isCoveredByGrid(int mode) const;

private:
    void setEntries(const std::vector<eng::PhysicalDefinition*>& list);
    /// Indices of the first and last spacer; false without one.
    bool spacers(int& first, int& last) const;
    bool edgeReversed() const;
    double materialUnitWeight(const PhysicalDefinition& entry, bool saturatedMode,
                              bool waterTableActive) const;
    double mixedUnitWeight(bool saturatedMode, bool waterTableActive) const;
    void updateLineStyle();
    /// The list of an older file's boundary with an engineered element, rebuilt as the element
    /// is added now: every other entry on each side of the element's spacers. Nothing when the
    /// list has its spacers already.
    void convertOldElementList();

    kfx::XmlValues levelValues_;
    SolveContext::Shared solveContext_ = SolveContext::of(nullptr);
    // The water regimes of a boundary's first side, second side and engineered element.
    std::vector<eng::PhysicalDefinition*> firstSideWater_;
    std::vector<eng::PhysicalDefinition*> secondSideWater_;
    std::vector<eng::PhysicalDefinition*> elementWater_;
    std::vector<std::unique_ptr<eng::PhysicalDefinition>> ownedSpacers_;
    double unitWeight_ = 0.0;
    double saturatedUnitWeight_ = 0.0;
    bool belowWaterTable_ = false;
    std::unique_ptr<ElementSite> elementSite_;
    std::unique_ptr<ZoneSoilNail> zoneSoilNail_;
    mpl::Variable* jointX_ = nullptr;
    mpl::Variable* jointY_ = nullptr;
    std::unique_ptr<PoreWaterPressure> poreWaterPressure_;
    QString nodeWaterPressureMismatches_;
    std::vector<kfx::Point*> engineeredElementPoints_;
};

} // namespace in2d
