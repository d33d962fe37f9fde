#pragma once

#include "dlo/Project.h"
#include "in2d/ElementDiagramMaxima.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/SolveContext.h"
#include "ult/DiagnosticMessages.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace eng {
class Zone;
class PhysicalDefinition;
} // namespace eng
namespace kfx {
class Part;
}

namespace in2d {

class ZoneSoilNail;

class DesignFactors;
class GeometryManager;
class PhysicalDefinition;
class PoreWaterPressure;
class Scenario;
class WaterPressureTable;
class Zone;

/// The root of a plane geotechnical model: the project details, the water settings (water on or
/// off, the water table, the ru method, the water potential datum), the rotation mode, the seismic
/// base accelerations with their adequacy flags and the long-term switch over the scenarios. It
/// makes the plane scenario and design-factor set, checks the model before a solve, sets up the
/// problem (water-table split, pore-pressure fields) and undoes the set-up when reset.
class Project : public dlo::Project {
    KFX_OBJECT(Project, dlo::Project)
public:
    /// Rotation modes.
    enum Rotation { RotationNone = 0, RotationAlongEdges = 1, RotationFull = 2, RotationFast = 3 };

    /// Installs what the water classes read of the project (the water datum, the water table's
    /// switch and the zones' box) and adds the two default water regimes to the library.
    Project();
    /// Takes the water table out of the parts and deletes it.
    ~Project() override;
    /// A plane project: opening a file in an application whose open project is a plane one
    /// reads it into a plane project, not into the layer below.
    Project* create() const override { return new Project(); }

    /// "in2d_Project" with its 18 attributes, holding the base level's element. Reading starts by
    /// letting go of the water table ("waterTable" brings it back); after the file is applied the
    /// zone counters are raised to the zones present and the scenarios get their default names.
    KFX_LEVEL_XML_OPERATIONS
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }
    int instanceNumber() const override;

    // Project details as texts (the property editor and the file use these).
    QString titleText() const;
    QString referenceText() const;
    void setReferenceText(const QString& text);
    QString locationText() const;
    void setLocationText(const QString& text);
    QString mapReferenceText() const;
    void setMapReferenceText(const QString& text);
    QString engineerText() const;
    void setEngineerText(const QString& text);
    QString organizationText() const;
    void setOrganizationText(const QString& text);
    QString commentsText() const;
    QString tagsText() const;

    // Choice tables: (code, text) in code order.
    static const std::vector<std::pair<int, QString>>& rotationFlagTypes();
    static const std::vector<std::pair<int, QString>>& waterTableStates();
    static const std::vector<std::pair<int, QString>>& longTermTypes();

    // Rotations
    int rotationFlag() const { return rotationFlag_; }
    void setRotationFlag(const int& flag) { rotationFlag_ = flag; }
    /// The text of the code; "Undefined rotation flag" for a code without one.
    QString rotationFlagText() const;
    /// Sets the code of the first entry with this text; another text changes nothing.
    void setRotationFlagText(const QString& text);

    // Water
    virtual bool isWaterTableActive() const { return waterTableActive_; }
    /// Stores the flag; outside a file read the water table is redrawn.
    virtual void setWaterTableActive(const bool& active);
    QString waterActiveText() const;
    void setWaterActiveText(const QString& text);
    WaterPressureTable* waterTable() const { return waterTable_; }
    /// A drawing exchange plot shows the water table, while it is active, as lines through its
    /// points on the layer "Water table".
    void writePlotExtras(kfx::FileWriter& writer) const override;
    /// While a solve's split stands: the solids' outlines as drawn, each side a boundary of the model.
    bool drawModelAsDrawn(kfx::DxfFileWriter& writer) const override;
    /// The drawing of the model: as the layer below, but the water table is its line through the
    /// user's points on the layer "Water table" (whether or not the water is switched on), not
    /// the region under it.
    void writeDxfDrawing(const QString& fileName) override;
    /// While a file is read only the pointer is kept; otherwise the old table leaves the parts
    /// (not deleted) and the new one joins them.
    void setWaterTable(WaterPressureTable* table);
    /// The plane model's converter: a drawing's water-table layer becomes the water table.
    std::unique_ptr<lo::DxfConverter> newDxfConverter() const override;
    bool useRuCoefficient() const { return useRuCoefficient_; }
    void setUseRuCoefficient(const bool& use) { useRuCoefficient_ = use; }
    double ruAverageUnitWeight() const { return ruAverageUnitWeight_; }
    void setRuAverageUnitWeight(const double& weight) { ruAverageUnitWeight_ = weight; }
    double ru() const { return ru_; }
    void setRu(const double& ru) { ru_ = ru; }
    double waterDatum() const { return waterDatum_; }
    /// The box of the first shapes of the project's zones.
    kfx::BoundingBox zonesBoundingBox() const;
    /// The plane project that holds the object through its chain of parents; null when none does.
    static const Project* holding(const kfx::Parent* object);
    /// The water datum of the newest plane project alive (what regimes held by no project read);
    /// 0 when none is.
    static double newestWaterDatum();
    void setWaterDatum(const double& level) { waterDatum_ = level; }

    // Seismic base accelerations (in g) and whether the adequacy factor applies to each.
    double seismicHorizontalAcceleration() const { return seismicHorizAccel_; }
    double seismicVerticalAcceleration() const { return seismicVertAccel_; }
    /// The same accelerations under the names of the layout layer's queries and of the project's
    /// attributes (file and property editor).
    double seismicHorizAccel() const override { return seismicHorizontalAcceleration(); }
    void setSeismicHorizAccel(const double& g) { seismicHorizAccel_ = g; }
    double seismicVertAccel() const override { return seismicVerticalAcceleration(); }
    void setSeismicVertAccel(const double& g) { seismicVertAccel_ = g; }
    /// The user's flag, except true while the current project is locked in a factor-strength
    /// solve with automatic adequacy on loads (never while a file is written).
    bool seismicHorizAccelAdequacy() const;
    void setSeismicHorizAccelAdequacy(const bool& on) { seismicHorizAdequacy_ = on; }
    bool seismicVertAccelAdequacy() const;
    void setSeismicVertAccelAdequacy(const bool& on) { seismicVertAdequacy_ = on; }
    /// "Automatic Adequacy on Load(s)"; on by default.
    bool automaticAdequacyOnLoads() const { return automaticAdequacy_; }
    void setAutomaticAdequacyOnLoads(bool on) { automaticAdequacy_ = on; }

    // Scenarios
    /// 0 no scenario long term (also with none), 1 all, 2 both kinds.
    int longTermState() const;
    /// 0 every scenario short term, 1 long term, 2 nothing.
    void setScenariosLongTerm(int state);
    QString longTermText() const;
    void setLongTermText(const QString& text);
    /// The texts the "Long Term Analysis" choice hides: "Varies" unless the state is 2.
    QStringList hiddenLongTermChoices() const;
    /// The load cases that are plane scenarios, in order.
    std::vector<Scenario*> scenarios() const;
    /// The zones carrying a load whose Loading Type is "Neutral": such a load takes no partial
    /// factor, in any scenario. In zone order.
    std::vector<eng::Zone*> neutralLoadedZones() const;
    /// Whether the scenario's partial-factor set factors loads (one of its load factors is not
    /// 1), so that the Neutral loads are left unfactored where the others are not.
    static bool factorsLoads(const Scenario& scenario);
    ult::LoadCase* createLoadCase() override;
    /// A new plane zone of the project.
    eng::Zone* newZone() override;
    /// Plane nodes for the regions.
    lo::Node* createNode(eng::CalculationPoint* point) override;
    using dlo::Project::createNode;
    eng::DesignFactors* createDesignFactors() override;

    // Files
    bool createdByVersion1() const { return createdByVersion1_; }
    void setCreatedByVersion1(bool v) { createdByVersion1_ = v; }
    bool createdBeforeVersion3() const { return createdBeforeVersion3_; }
    void setCreatedBeforeVersion3(bool v) { createdBeforeVersion3_ = v; }

    // Lookups
    bool isMismatchedBoundary(const QString& link) const;
    /// The library's plane material entry of this name, or null.
    PhysicalDefinition* physicalDefinition(const QString& name) const override;
    /// Names of the library's material entries whose type text is the given one.
    QStringList physicalDefinitionNamesOfType(const QString& typeText) const;
    /// Points within a thousandth of the model's size (its characteristic length, as the last
    /// bounding-box update left it) in each of x, y and z (strictly).
    bool pointsCoincide(const geometry::Point& a, const geometry::Point& b) const;

    // Zones
    /// The zones among the parts, in project order.
    std::vector<eng::Zone*> zones() const;
    /// The plane zones among them.
    std::vector<Zone*> planeZones() const;
    /// The solids as the user drew them: the solid each split piece came from (once), or the solid.
    std::vector<eng::Zone*> sourceSolids() const;
    /// The solids that stand for a solid the user drew while a solve's split stands: its pieces,
    /// in project order, or the solid itself when it was not split.
    std::vector<Zone*> piecesOf(const eng::Zone* solid) const;
    /// Whether the zone is one a solve's water-table split made and the reset takes out again.
    bool isSolvePiece(const eng::Zone* zone) const override;
    /// The zone the user drew that a zone stands for while a solve's split stands, as the report
    /// names it: a piece of a solid is its solid; a piece of a boundary, or a vertex put into one,
    /// is that boundary; a line or corner of the cut inside a solid is the solid; any other zone
    /// is itself.
    eng::Zone* userZoneOf(eng::Zone* zone) const;
    /// The zones a solve's split made that stand for a zone the user drew (those userZoneOf names
    /// it by), in project order; none while no split stands.
    std::vector<Zone*> solvePiecesOf(const eng::Zone* zone) const;
    /// The top-level parts as the user drew them, in the order of the model as drawn: the pieces
    /// of the solve's splits are left out, and a solid the water table cut stands in its own place
    /// (the split set it aside and put its pieces after every other part).
    std::vector<kfx::Part*> userParts() const override;
    kfx::Part* userPartOf(kfx::Part* part) const override;
    /// The ends and outlines as the user drew them, while a solve's split has cut them.
    void drawnEnds(const kfx::Line& line, kfx::Point*& first, kfx::Point*& last) const override;
    void drawnOutline(const kfx::Polygon& polygon, std::vector<kfx::Point*>& points,
                      std::vector<kfx::Line*>& lines) const override;
    /// The scaling of the model as drawn: while a solve's split stands it is the one made before
    /// the split, so that the boundaries of the cut take no nodes from the target.
    void updateNodalScaling() override;
    /// The vertices and boundaries the user drew (those of a solve's split are not counted).
    unsigned int numberOf0DZones() override;
    unsigned int numberOf1DZones() override;
    unsigned int numberOf2DZones() override;
    void setBelowWaterTable(const eng::Zone* zone, bool below);
    bool isBelowWaterTable(const eng::Zone* zone) const { return belowWaterTable_.count(zone) != 0; }
    void clearBelowWaterTable();
    void setSourceZone(eng::Zone* piece, eng::Zone* source);
    eng::Zone* sourceZone(const eng::Zone* piece) const;
    void clearSourceZones() { sourceZones_.clear(); }

    // Engineered elements subdivided at nodes, for one solve.
    /// Puts a vertex at every node position inside each boundary whose engineered element is
    /// subdivided at nodes and splits the boundary there (the geometry manager's edit); the
    /// number of parts before is kept. Nothing when the points stand already (a solve while
    /// locked solves the same pieces again).
    void createEngineeredElementPoints();
    /// Takes those points and pieces out again: the model is the one before, point by point.
    void removeEngineeredElementPoints();
    int engineeredElementPartCount() const { return engineeredElementPartCount_; }
    bool engineeredElementPointsInserted() const { return engineeredElementPointsInserted_; }
    /// The manager that puts the engineered-element points in for this project's solves and
    /// takes them out; null before the first.
    const GeometryManager* engineeredElementSplit() const { return elementSplit_.get(); }
    /// Whether a solve's edit of the geometry (the water-table split, the engineered-element
    /// points) stands.
    bool solveGeometryInserted() const {
        return waterTableGeometryInserted_ || engineeredElementPointsInserted_;
    }

    // Pre-solve check (Project checks), set-up and summaries
    /// The checks of the layers below (which end with the adequacy summary), then the plane
    /// checks in their fixed order. While a solve's water-table split stands the project is
    /// locked and the model holds the solve's pieces: the verdict is the one on the model as
    /// drawn, made as the split began.
    void checkBeforeSolve(DiagnosticMessages& messages) override;
    /// The adequacy summary.
    void addSolveSummary(DiagnosticMessages& messages) override { adequacySummary(messages); }
    virtual void adequacySummary(DiagnosticMessages& messages);
    bool zeroStrengthZoneNames(QStringList& names) const;
    std::vector<eng::Zone*> voidSolids() const;
    bool isWaterTableValid() const;
    std::vector<eng::Zone*> mismatchedWaterPressureBoundaries() const;
    std::vector<eng::Zone*> zonesNotCoveredByGrid(int mode) const;
    std::vector<eng::Zone*> solidsNotCoveredByGrid(int mode) const;
    QStringList unassignedInterfaceNames() const;
    bool usesMaterialOfType(const kfx::Id& classId) const;
    bool hasZeroCohesionMaterial() const;
    void drainageSummary(DiagnosticMessages& messages) const;
    void checkDerivedMaterials(DiagnosticMessages& messages) const;
    /// After the fill: one warning naming the boundaries whose water pressures at the nodes differ
    /// from those of the solids beside them, when the pre-solve check had not named them already.
    void nodeWaterPressureMessages(DiagnosticMessages& messages) const;
    bool hasEngineeredElementInterfaceConflict() const;
    /// Whether the pore pressures of a boundary agree with those of the solids on its sides: a free
    /// external boundary with its one solid; otherwise a boundary with its own regime with each
    /// solid, and the two solids with each other. Zones that are not plane zones agree.
    virtual bool hasContinuousPorePressure(const eng::Zone& boundary) const;
    /// A new field for the zone as a check sees it, or null: its regime's field (null for an
    /// aquiclude); without a regime the water table's field when water is on and a table is
    /// defined, else zero pressure.
    std::unique_ptr<PoreWaterPressure> poreWaterPressureFieldOf(const eng::Zone& zone) const;
    /// The fields of two zones agree at 26 points along the boundary's line (its ends and every
    /// 4 % between); true when either has none.
    bool samePorePressureAlong(const eng::Zone& boundary, const eng::Zone& first,
                               const eng::Zone& second) const;
    /// Whether the interpolated grid of the zone's water regime (mode 0) or gridded materials
    /// (mode 1) covers the zone.
    virtual bool isCoveredByGrid(const eng::Zone& zone, int mode) const;
    static QString usedInText(const QStringList& items);
    static QString boundaryListText(const QStringList& links);

    /// Sets the rotation switches, inserts the engineered-element points, splits the solids at an
    /// active water table, gives every non-vertex zone its pore-water-pressure field and resets the
    /// unit-weight question, then the layers' build.
    bool buildProblem() override;
    /// True when a solid or boundary holds a Mohr-Coulomb material of steep friction
    /// (MaterialMohrCoulomb::hasSteepFriction).
    bool mayHoldNoMechanism() const override;
    /// No filter pass with full or fast rotations: splitting a member at its crossings takes its
    /// arcs out of the program, and the arcs of the pieces cannot stand for them, so each filter
    /// pass would raise the factor and open new crossings for the next one.
    bool useFilterPass() const override;
    /// The layers' connections, then every engineered element ties itself to the slip-lines of
    /// the solids beside it.
    void createConnections() override;
    /// The engineered elements of the current solve, zones in project order.
    std::vector<const ZoneSoilNail*> zoneSoilNails() const;
    /// After a solve: the largest end values of the elements over every load case, which scale
    /// their diagrams.
    void updateElementDiagramMaxima();
    /// Those of the project's last solve; all 0 before one.
    const ElementDiagramMaxima& elementDiagramMaxima() const { return elementDiagramMaxima_; }
    /// After a solve: the elements' diagram maxima, then every load case's update (each draws
    /// its element diagrams).
    bool updateLoadCases() override;
    void assignPoreWaterPressures();
    void assignZonePoreWaterPressure(Zone* zone, bool waterTablePresent);
    /// The linear field through the water table's profile: γw 9.81, or ru times the average unit
    /// weight when the ru method is on. Null without a defined table.
    std::unique_ptr<PoreWaterPressure> waterTablePoreWaterPressure() const;
    void releasePoreWaterPressures();
    /// The field of a zone for this solve; null when it has none.
    const PoreWaterPressure* poreWaterPressure(const eng::Zone* zone) const;
    bool noAdequacyBelowWaterTable() const;
    /// True when no material of the model, as it acts in the current scenario, has a strength that
    /// depends on the stress or is capped: the load factor then scales with the strengths.
    bool allCohesiveAndUnlimited() const;
    /// The factor-on-strength search steps straight to the factor whose strengths carry the target
    /// when the strengths scale the load factor (allCohesiveAndUnlimited).
    bool isFrictionOnly() const override { return allCohesiveAndUnlimited(); }
    /// Writes the partial-factor warnings, the version note and the work line to the log.
    virtual void postSolveNotes();
    /// Turns the blocks of the current load case's mechanism into solids of the model (asking to
    /// solve, and to build the blocks, when that is not done): each takes the properties of the
    /// solid it moved in, each new edge those of the boundary it lies on, and the old solids'
    /// outlines go. Answers the number of solids made; 0 when the user declined or none was made.
    int convertMechanismToSolids();
    static QString partialFactorWarning(const QString& category, const QString& link, bool notFavourable,
                                        bool notUnfavourable, const QString& scenario);
    /// Work dissipated within the materials, work of the external loads and two further sums.
    void workDone(double& material, double& external, double& third, double& fourth) const;
    QString waterRegimeSolidsText() const;
    bool waterTableGeometryInserted() const { return waterTableGeometryInserted_; }
    /// The manager that splits this project's solids at the water table for its solves and undoes
    /// the split; null before the first split. It edits this project only.
    const GeometryManager* waterTableSplit() const { return waterTableSplit_.get(); }

    /// Undoes the solve's set-up: the base reset, the water-table split, the engineered-element
    /// points and the pore-water-pressure fields. Every step runs whatever the one before did.
    void reset() override;

    // The rotation switches the slip-lines read, set by the build.
    bool rotationsActive() const { return rotationsActive_; }
    bool fullRotations() const { return fullRotations_; }
    bool fastRotations() const { return fastRotations_; }

    /// What the materials read during a solve: this project's settings and scenarios. Every run the
    /// project makes carries it to the zones and materials prepared for the run.
    const SolveContext& solveContext() const { return *context_; }
    /// A plane run, carrying the project's answers to its zones and materials.
    std::unique_ptr<ult::SolveRun> makeSolveRun(int brand) const override;
    /// Strengths of the scenarios in load-case order (sense, factors and problem).
    std::vector<LoadCaseStrength> scenarioStrengths() const;

    /// Hooks a zone answers for the solve's summaries (the plane zone supplies its own).
    /// Work of the loads of a category on a boundary (positive when the loads drive the mechanism).
    virtual double attachedLoadWork(const eng::Zone* zone, int category) const;
    /// The zone's four work quantities: dissipation within its materials, work of its external
    /// loads and two further quantities.
    virtual void zoneWork(const eng::Zone* zone, double out[4]) const;

protected:
    /// A plane manager: the water table's own shapes stay out of the model's edits.
    std::unique_ptr<kfx::GeometryManager> newGeometryManager() override;
    /// The copy keeps what the file first opened said of its version (the solve's warnings).
    void copyStateTo(kfx::Project& copy) const override {
        dlo::Project::copyStateTo(copy);
        if (auto* plane = dynamic_cast<Project*>(&copy)) {
            plane->createdByVersion1_ = createdByVersion1_;
            plane->createdBeforeVersion3_ = createdBeforeVersion3_;
        }
    }

private:
    static void describeEditorAttributes(kfx::AttributeSet& lists);
    bool seismicAdequacy(bool stored) const;
    void loadingTypeSummary(DiagnosticMessages& messages) const;
    void checkElementMaterials(DiagnosticMessages& messages) const;
    // The plane checks before a solve, run in order by checkBeforeSolve.
    void checkGeometry(DiagnosticMessages& messages);
    void checkAdequacy(DiagnosticMessages& messages);
    void checkMaterialsAndWaterTable(DiagnosticMessages& messages);
    void checkWaterRegimes(DiagnosticMessages& messages);
    void checkInterfacesAndRotations(DiagnosticMessages& messages);
    void checkFactorStrengthRemarks(DiagnosticMessages& messages);
    void checkLinearStrengthAtTop(DiagnosticMessages& messages);
    void checkElementInterfaceConflict(DiagnosticMessages& messages);
    void checkRuCoefficient(DiagnosticMessages& messages);
    void checkNonUnitFactors(DiagnosticMessages& messages);
    void checkUnfactoredNeutralLoads(DiagnosticMessages& messages);
    void checkElementConnectivity(DiagnosticMessages& messages, const std::set<const eng::Zone*>& lateralZero,
                                  const std::set<const eng::Zone*>& allZero) const;
    /// The pre-solve checks of every layer on the model as it stands.
    void runChecks(DiagnosticMessages& messages);
    void fixUpAfterRead();
    void dropNoneFactorSet();
    void releaseWaterTable();
    void installWaterSettings() const;
    /// Deletes the default water regimes made with the project while the library still holds
    /// them (none is held by a zone yet when a file is read).
    void dropDefaultWaterRegimes();

    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    bool createdByVersion1_ = false;
    bool createdBeforeVersion3_ = false;
    mutable std::vector<eng::Zone*> mismatchedBoundaries_;
    bool waterTableActive_ = true;
    WaterPressureTable* waterTable_ = nullptr;
    bool useRuCoefficient_ = false;
    double ruAverageUnitWeight_ = 0.0;
    double ru_ = 0.0;
    double waterDatum_ = 0.0;
    int rotationFlag_ = RotationAlongEdges;
    double seismicHorizAccel_ = 0.0;
    double seismicVertAccel_ = 0.0;
    bool seismicHorizAdequacy_ = true;
    bool seismicVertAdequacy_ = true;
    bool automaticAdequacy_ = true;
    bool waterTableGeometryInserted_ = false;
    std::unique_ptr<GeometryManager> waterTableSplit_;
    /// The pre-solve checks of the model as drawn, made before a solve's first edit of it.
    DiagnosticMessages checkedAsDrawn_;
    bool rotationsActive_ = false;
    bool fullRotations_ = false;
    bool fastRotations_ = false;
    int engineeredElementPartCount_ = 0;
    std::set<const eng::Zone*> belowWaterTable_;
    std::map<const eng::Zone*, eng::Zone*> sourceZones_;
    bool engineeredElementPointsInserted_ = false;
    std::unique_ptr<GeometryManager> elementSplit_;
    std::shared_ptr<const SolveContext> context_;
    ElementDiagramMaxima elementDiagramMaxima_;
    std::vector<eng::PhysicalDefinition*> defaultWaterRegimes_;
};

} // namespace in2d
