#pragma once

#include "kfx/model/ClassLevel.h"
#include "lo/Node.h"
#include "lo/Settings.h"
#include "lo/Zone.h"
#include "ult/Project.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kfx {
class BaseRegion;
class DxfFileWriter;
class FileWriter;
class Line;
class Node;
class Point;
class Polygon;
} // namespace kfx
namespace eng {
class CalculationPoint;
class ZoneBuilder;
} // namespace eng

namespace lo {

class DxfConverter;
class GeometryManager;
class Material;
class Node;
class PhysicalDefinition;
class Scenario;
class Zone;

/// One entry of the nodal density table: the name, its code and the target number of nodes.
struct NodalDensity {
    const char* name;
    int code;
    int target;
};

/// The project of the layout-optimisation layer: the ground-structure choices (nodal density,
/// target number of nodes, scale factor of the nodal spacing, gcd filter, adaptive adding), the
/// snap and grid values of the design view kept with the file, the factories of the layer's
/// objects, the scenario operations on partial-safety-factor sets, the filter-pass decision, the
/// vertex partner map and the zone keywords of an imported drawing.
class Project : public ult::Project {
    KFX_OBJECT(Project, ult::Project)
public:
    /// formulation is passed to the ultimate-limit project. Target 500 nodes, scale factor 1.0,
    /// the grid centred, the current snap and grid values, the built-in partial-safety-factor sets.
    explicit Project(int formulation = 4);
    ~Project() override;
    Project* create() const override { return new Project(); }

    /// "lo_Project": the ground-structure keys, then the fourteen snap and grid keys. The current
    /// snap and grid values are taken into the project before it is written.
    KFX_LEVEL_XML_OPERATIONS
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }
    int instanceNumber() const override;

    // ---- ground-structure settings ----
    /// The nodal density table in choice order: Coarse 250, Medium 500, Fine 1000, Very Fine 2000,
    /// Custom 100.
    static const std::vector<NodalDensity>& nodalDensityTable();
    /// The names of the table, in order.
    static QStringList nodalDensityChoices();
    /// The filter-pass threshold: the Medium target.
    static unsigned int filterPassThreshold();

    virtual unsigned int refinement() const { return refinement_; }
    /// Stores the target; while the target drives, the scale factor follows it.
    void setRefinement(const unsigned int& n);
    /// "Target Number": a positive target makes the target drive; others are ignored.
    void setTargetNumberOfNodes(const int& n);
    double globalMultiplier() const { return globalMultiplier_; }
    /// Stores the scale factor; while it drives, the target follows it.
    void setGlobalMultiplier(const double& m);
    /// "Scale Factor": follows the zones while the project is not locked.
    double scaleFactor();
    /// A positive scale factor makes the scale factor drive; others are ignored.
    void setScaleFactor(const double& v);
    /// Brings the target and the scale factor into agreement for the current zones.
    virtual void updateNodalScaling();
    /// Whether the last scaling found no scale factor that gives the target (the smallest one,
    /// 0.001, was taken).
    bool scalingFellShort() const { return scalingFellShort_; }
    bool setViaNumPoints() const { return setViaNumPoints_; }
    /// The first table name whose target is the project's target; "Custom" otherwise.
    QString nodalDensity() const;
    /// A name of the table makes its target drive; other names are ignored.
    void setNodalDensity(const QString& name);
    static bool isCentralizeGridInSolids();
    static void setCentralizeGridInSolids(const bool& centred);
    double simplificationFactor() const { return simplificationFactor_; }
    void setSimplificationFactor(const double& f) { simplificationFactor_ = f; }
    bool adaptiveConnectionAdding() const { return adaptiveConnectionAdding_; }
    void setAdaptiveConnectionAdding(const bool& adaptive);
    virtual bool useGCD() const { return useGCD_; }
    virtual void setUseGCD(const bool& use);
    bool filterLinks() const { return filterLinks_; }
    void setFilterLinks(const bool& filter) { filterLinks_ = filter; }
    /// Threads of the violation search of the project's solves; 0 takes the runtime's default team.
    int searchThreads() const { return searchThreads_; }
    void setSearchThreads(int threads) { searchThreads_ = std::max(0, threads); }
    /// The fewest candidates each thread of the search gets (Zone::Options::candidatesPerThread);
    /// at least 1.
    int candidatesPerSearchThread() const { return candidatesPerSearchThread_; }
    void setCandidatesPerSearchThread(int candidates) {
        candidatesPerSearchThread_ = std::max(1, candidates);
    }
    /// The ground-structure options the zones take when they are prepared for a solve.
    Zone::Options zoneOptions() const;
    // The process-wide switches and the shown values as the property editor reaches them.
    bool centralizeGrid() const { return isCentralizeGridInSolids(); }
    void setCentralizeGrid(const bool& centred) { setCentralizeGridInSolids(centred); }
    bool filterLinksFlag() const { return filterLinks(); }
    void setFilterLinksFlag(const bool& filter) { setFilterLinks(filter); }
    int targetNumber() const { return static_cast<int>(refinement()); }
    double shownScaleFactor() const { return const_cast<Project*>(this)->scaleFactor(); }
    /// The rich-text tooltips of the nodal density and its two coupled values.
    static QString nodalDensityTooltip();
    static QString targetNumberTooltip();
    static QString scaleFactorTooltip();
    /// Has the window (when there is one) refresh its explorers, so that they show a change made
    /// here, such as a new nodal density.
    virtual void explorersRefresh();

    // ---- factor-on-strength options kept by this layer ----
    void setFactorStrengthTolerance(const double* tolerance) override {
        factorStrengthTolerance_ = *tolerance;
    }
    double factorStrengthTolerance() const override { return factorStrengthTolerance_; }
    void setUseSystemAdequacyForFOS(const bool* use) override { useSystemAdequacyForFOS_ = *use; }
    bool useSystemAdequacyForFOS() const override { return useSystemAdequacyForFOS_; }

    // ---- snap and grid ----
    const SnapGridValues& snapGrid() const { return snapGrid_; }
    void setSnapGrid(const SnapGridValues& values) { snapGrid_ = values; }
    /// The fixed starting values in the current unit system.
    static SnapGridValues startingSnapGrid();
    /// Copies the current snap and grid values into the project.
    virtual void readSettings();
    /// Makes the project's values the current ones for this session (the store is not written:
    /// stored preferences change only when the user changes them).
    virtual void writeSettings();
    /// The form's reset when it takes up the project: a project read from a file keeps the file's
    /// values; another takes the starting values. Either way they become the session's values.
    virtual void resetSnapAndGridSettings();
    bool readFromFile() const { return readFromFile_; }

    // ---- factories ----
    /// A new node on the point (which must be an ultimate-limit calculation point).
    kfx::Node* createNode() override;
    virtual Node* createNode(eng::CalculationPoint* point);
    /// Fills the project's regions with this project's own kind of node (createNode).
    kfx::NodeFactory& nodeFactory() override { return nodeFactory_; }
    eng::Zone* newZone() override;
    ult::LoadCase* createLoadCase() override;
    /// A new definition of the project's kind owning the material, made for this project (the
    /// caller adds it to a list).
    virtual PhysicalDefinition* createPhysicalDefinition(std::unique_ptr<Material> material);
    std::unique_ptr<eng::ZoneBuilder> createZoneBuilder() override;
    virtual bool acceptFile(const QString&) { return true; }
    virtual bool supportsFreeBodyDiagrams() const { return true; }

    // ---- physical definitions ----
    /// The first definition of the project whose material is named exactly name; null otherwise.
    virtual PhysicalDefinition* physicalDefinition(const QString& name) const;
    bool isNewPhysicalDefinitionName(const QString& name) const { return !physicalDefinition(name); }

    // ---- zones ----
    virtual int numberOfZones() const;
    bool isEmpty() const override { return numberOfZones() < 2; }
    /// For the two vertex zones at the ends of each internal boundary, each as the other's partner
    /// (a boundary with one vertex zone pairs it with null). The first boundary met decides.
    std::map<eng::Zone*, eng::Zone*> vertexZoneMap() const override;

    // ---- scenarios ----
    /// The index of every scenario's set, in load-case order.
    virtual std::vector<int> scenarioPartialFactorIndices() const;
    /// Every scenario on the set at the index goes back to the first set; answers false.
    virtual bool resetScenarioPartialFactors(int index);
    /// Drops the selector's command entries that a file of an earlier version held as partial
    /// safety factor sets; each scenario keeps the set it named.
    void dropFactorSetCommands();

    // ---- solve ----
    /// Whether the adaptive loop ends with a filter pass: a target of at most the threshold and
    /// adaptive adding.
    virtual bool useFilterPass() const;
    bool wantsFilterPass() const override { return useFilterPass(); }
    /// Scales the nodal spacing for the target, then the ultimate-limit build. When no scale
    /// factor gives the target, the solve output says so.
    bool buildProblem() override;
    /// After each evolving solve, while its mechanism is at hand: one evolution step, then the
    /// project is marked unsolved for the next solve.
    void finishEvolvingIteration() override;
    /// Empties every zone's potential connection list and gives every region back the filled
    /// flag and every zone the adjacent-distance multiplier they had before the build, then the
    /// ultimate-limit reset.
    void reset() override;
    /// Whether the zone is one a solve made for itself and its reset takes out again; none here.
    virtual bool isSolvePiece(const eng::Zone* zone) const {
        (void)zone;
        return false;
    }
    /// The ends of a line and the outline of a solid as the user drew them, which a solve may
    /// have cut while it is locked; here, what the model holds.
    virtual void drawnEnds(const kfx::Line& line, kfx::Point*& first, kfx::Point*& last) const;
    virtual void drawnOutline(const kfx::Polygon& polygon, std::vector<kfx::Point*>& points,
                              std::vector<kfx::Line*>& lines) const;
    /// The check of the layout model's geometry (adjacency first), for this project alone.
    void validateGeometry() override;
    /// The project's own geometry manager as a layout one (ProjectRoot::geometryManager), which
    /// its edits and its solves' evolution steps go through; null only when a layer made a
    /// manager of another kind.
    GeometryManager* geometryManager();
    /// Unlocks the project, which resets it.
    virtual void markUnsolved();
    /// Redraws the project, then every zone hidden and shown again with its colour, support and
    /// load display.
    void updateView() override;

    /// Writes the text file of the members' LP variables, zone by zone (lo::exportLPVariables);
    /// kfx::Exception 1025, and the file left as it was, when it cannot be written.
    void exportLPVariables(const QString& fileName) override;

    // ---- plot ----
    /// Writes the plot file of the format (0 DXF, 1 Asymptote, 2 EPS, any other DXF): every
    /// boundary, then every solid; with the mechanism their members and nodes too. A failure is
    /// reported and the file is completed as far as it was written; nothing is thrown.
    void exportPlot(int format, const QString& fileName, bool withMechanism) override;
    /// The plot with the mechanism while the project is solved.
    void exportPlot(int format, const QString& fileName) override;
    /// Draws the model into a drawing as the user drew it where a solve's edit of the geometry has
    /// cut it (the boundaries' own lines and the lines that do not move are then left out); false,
    /// drawing nothing, where the model stands as drawn. Nothing is cut here.
    virtual bool drawModelAsDrawn(kfx::DxfFileWriter& writer) const {
        (void)writer;
        return false;
    }
    /// Draws what the plot shows besides the zones, after them; nothing here.
    virtual void writePlotExtras(kfx::FileWriter& writer) const { (void)writer; }
    /// Converts an imported drawing through a DxfConverter: the options step, then the
    /// conversion. True when the drawing was converted; false when the options were cancelled or
    /// its line network cannot be modelled (nothing changes; islands, when given, tells whether
    /// the network held isolated islands). A conversion that throws leaves the project as it was
    /// before.
    bool convertDxfEntities(dxf::ImportedShapes* entities, bool* islands = nullptr) override;
    /// The converter of an imported drawing: a DxfConverter (a layer above may give its own).
    virtual std::unique_ptr<DxfConverter> newDxfConverter() const;
    /// The DXF library's reader.
    std::unique_ptr<kfx::DxfReader> newDxfReader() const override;
    /// The DXF library's drawing of the model.
    void writeDxfDrawing(const QString& fileName) override;

    // ---- geometry evolution ----
    double referenceArea() const { return referenceArea_; }
    void setReferenceArea(double area) { referenceArea_ = area; }
    virtual double evolvingArea() const;
    virtual double evolvingFeed(double timeStep, double* feedIn, double* feedOut) const;
    virtual double evolutionTimeStep() const { return 1.0; }
    /// One evolution step after evolving solve number iteration (1 on the first): moves the
    /// evolving boundaries by the mechanism's jumps, repairs the outline and logs the areas. All
    /// or nothing: a failed step leaves the model as it was and throws.
    virtual void evolveGeometry(unsigned int iteration);

    // ---- file hooks ----
    /// Once the tree is updated after a read (afterUpdate), and once its post-read pass is through
    /// (the zones' adjacency, now that their regions are known).
    void leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;
    /// The clean-up before the project goes: removes and deletes every physical definition of
    /// the project's list.
    void cleanUp();

protected:
    /// A layout manager: its zones follow the edits of their shapes.
    std::unique_ptr<kfx::GeometryManager> newGeometryManager() override;

private:
    /// Makes nodes through the project it is bound to, so that each analysis layer's project makes
    /// its own kind.
    class OwnNodeFactory : public NodeFactory {
    public:
        explicit OwnNodeFactory(Project& project) : project_(project) {}
        kfx::Node* createNode(bool flag, bool secondFlag) override;

    private:
        Project& project_;
    };

    void describeSnapGrid(kfx::AttributeSet& lists);
    /// After the update that follows a read, once in the project's life: drops the built-in sets
    /// when the file brought its own, then makes the file's snap and grid values the session's.
    void afterUpdate();

    OwnNodeFactory nodeFactory_{*this};

    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    SnapGridValues snapGrid_;
    double referenceArea_ = 0.0;
    bool useGCD_ = false;
    unsigned int refinement_ = 1;
    bool setViaNumPoints_ = true;
    double globalMultiplier_ = 1.0;
    double simplificationFactor_ = 0.0;
    bool adaptiveConnectionAdding_ = true;
    bool filterLinks_ = true;
    int searchThreads_ = 0;
    int candidatesPerSearchThread_ = Zone::Options().candidatesPerThread;
    double factorStrengthTolerance_ = 1.0;
    bool useSystemAdequacyForFOS_ = true;
    bool builtInSetsReplaced_ = false;
    bool scalingFellShort_ = false;
    bool readFromFile_ = false;
    /// The filled flag of each zone's region before the build filled it. The flag is saved with
    /// the file: the reset gives it back, so that an unlocked project is the one solved.
    std::map<const kfx::BaseRegion*, bool> filledBeforeBuild_;
    /// Each zone's saved adjacent-distance multiplier before the build: the solve sets it from the
    /// zone's materials, and the reset gives back the value the user saved.
    std::map<const Zone*, double> multiplierBeforeBuild_;
};

/// Applies the zone keywords of an imported drawing's line to a zone: "SUPPORT_<axis>",
/// "RESOLUTION_<axis>_<value>", "FX_<value>", "FY_<value>", "FZ_<value>" (keywords and axes in
/// any letter case). A null zone and unknown tokens are ignored.
void applyZoneTokens(eng::Zone* zone, const QStringList& tokens);

} // namespace lo
