#pragma once

#include "eng/XmlLevel.h"
#include "eng/Zone.h"
#include "lo/VariableLayout.h"
#include "ult/Zone.h"

#include <QString>
#include <QTextStream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace geometry {
class Point;
}
namespace kfx {
class ConcaveHandler;
class FileWriter;
} // namespace kfx
namespace ult {
class CalculationPoint;
}

namespace lo {

class Node;
class Connection;
class PotentialConnection;
class PCL;
class CandidateScan;
class PhysicalDefinition;

/// The nearest candidate of one direction from a node: its squared distance and the two points.
struct DirectionEntry {
    double squaredDistance = -1.0; ///< negative: the bucket is empty
    const geometry::Point* from = nullptr;
    const geometry::Point* to = nullptr;
};

/// The directions from one node, one entry per bucket 0 .. 6282, walked in bucket order.
using DirectionMap = std::vector<DirectionEntry>;

/// A zone of the layout-optimisation analysis: the nodes over its region, the potential
/// connection list (PCL) of candidate members between them, the members in the current linear
/// program and the limits on which pairs become candidates. Derived zones supply the node,
/// member and candidate types through the factory operations.
class Zone : public ult::Zone {
    KFX_OBJECT(Zone, ult::Zone)
public:
    /// Number of direction buckets of the potential connection list.
    static constexpr int bucketCount = 6283;

    explicit Zone(kfx::Part* parent = nullptr);
    /// The prototype constructor.
    explicit Zone(int prototype);
    ~Zone() override;
    Zone* create() const override { return new Zone(); }

    /// "lo_Zone" with "maxConnectionLength", "adjacentDistanceLocalMultiplier" and "customFilled"
    /// around the element of the engineering zone. Nodes, members and candidates are never saved.
    ENG_XML_LEVEL

    /// What the material dialog is asked to edit: the project's entries of one class for one of
    /// the zone's lists (0 its own list, 1 Edge 1, 2 Edge 2, 3 the engineered element), on
    /// materials or, in water mode, on water regimes.
    struct MaterialDialogRequest {
        const kfx::Id* classId = nullptr;
        int listKind = 0;
        bool waterMode = false;
    };
    /// Opens the window's material dialog for the zone (LayoutDialogs); without a window nothing
    /// opens.
    void showEditMaterialDialog(const kfx::Id& classId, int listKind, bool waterMode);
    /// The entries a list of the zone holds (0 its own, 1 Edge 1, 2 Edge 2, 3 the engineered
    /// element): water regimes in water mode, materials otherwise; spacers are left out.
    virtual std::vector<eng::PhysicalDefinition*> listedEntries(int listKind, bool waterMode) const;
    /// Adds an entry to a list of the zone (add) or removes it.
    virtual void assignEntry(eng::PhysicalDefinition* definition, int listKind, bool add);

    // ---- members and settings ----
    const std::vector<Node*>& nodes() const { return nodes_; }
    const std::vector<std::unique_ptr<Connection>>& connections() const { return connections_; }
    const std::vector<std::unique_ptr<ult::CalculationPoint>>& extraCalculationPoints() const {
        return extraPoints_;
    }
    /// Draws the zone into a plot: a boundary's line with its support, then, with the mechanism,
    /// every member and every node.
    /// Draws the zone into the plot: a boundary's own line unless boundaryLine is off, and with the
    /// mechanism its members and nodes.
    void writePlot(kfx::FileWriter& writer, bool withMechanism, bool boundaryLine = true) const;
    /// Keeps a calculation point of the zone that stands on no node (until the next solve).
    ult::CalculationPoint* addExtraCalculationPoint(std::unique_ptr<ult::CalculationPoint> point);
    /// The zone's calculation points that stand on no node (the twin points on its outline) are
    /// no dots of the picture: the nodes are drawn by Show Nodes alone.
    bool drawsChildView(const kfx::Object& child) const override;
    /// The PCL while members come from it; null (with a diagnostic) otherwise.
    PCL* fullGroundStructure() const;
    /// Whether members come from the potential connection list in the zone's run (true outside
    /// a run).
    bool usesConnectivityList() const;
    PCL& pcl() const { return *pcl_; }
    double maxConnectionLength() const { return maxConnectionLength_; }
    void setMaxConnectionLength(double value) { maxConnectionLength_ = value; }
    double adjacentDistanceLocalMultiplier() const { return adjacentDistanceLocalMultiplier_; }
    void setAdjacentDistanceLocalMultiplier(double value) { adjacentDistanceLocalMultiplier_ = value; }
    bool customFilled() const { return customFilled_; }
    void setCustomFilled(bool value) { customFilled_ = value; }
    void copyFrom(const eng::Zone* source) override;

    /// Options of the ground structure: the layout project's settings, which the zone takes when
    /// it is prepared for a solve (the defaults for a zone of another project).
    struct Options {
        bool useGCD = false;                  ///< grid filter for pairs of interior nodes
        bool filterLinks = true;              ///< link filter of the direction map
        bool adaptiveConnectionAdding = true; ///< only short candidates become members at once
        int localMultiplierFromMaterials = 1;
        /// Threads of the violation search at most; 0 takes the runtime's default team.
        int searchThreads = 0;
        /// The search splits into threads only where each gets at least this many candidates:
        /// a share of a smaller list takes less time than waking a thread. The threads are the
        /// run's team (mpl::WorkTeam), which never waits for a thread the system has not run; an
        /// OpenMP team, which does, made a Coarse footing's scans take 0.3 s with eight threads
        /// on a busy machine against 0.02 s with one.
        int candidatesPerThread = 2048;
        /// The build of the candidate list splits into threads only where each looks at least
        /// this many pairs of nodes (a pair costs about two arc tangents), on the run's team as
        /// the search does.
        int pairsPerThread = 8192;
        /// Pairs of nodes the build looks at together (at least 64 nodes' worth): what they found
        /// is held until their candidates are entered.
        long long pairsPerBlock = 1LL << 20;
    };
    Options& options() { return options_; }
    const Options& options() const { return options_; }
    /// Start values of every process-wide state of the ground structure.
    static void resetProcessState();

    // ---- solve lifecycle ----
    void prepareSolve(eng::SolveRun& run) override;
    const VariableLayout* variableLayout(bool onBoundary) const {
        return onBoundary ? boundaryLayout_.get() : interiorLayout_.get();
    }
    virtual bool fillFlag() const { return fillFlag_; }
    virtual bool needsFilling() const { return needsFillingFor(dimension()); }
    virtual bool needsFillingFor(int dimension) const;
    /// Takes a node made for the region: gives its point the equilibrium rows, makes this zone the
    /// point's parent and the node's home zone, and lists the node.
    Node* addNode(kfx::Node* node);
    virtual void addNodeConstraints(ult::CalculationPoint* point);
    /// Takes a copy of a neighbour's node (owned by this zone until the next solve).
    void adoptNodeCopy(std::unique_ptr<Node> copy);
    /// After each solve: the members drop the lines of the pass before (adaptive refinement) and
    /// their reference to a solution line; after the last solve of a load case the active and the
    /// boundary members draw solution lines in the load case, after the others each active member
    /// its temporary line; then every member takes the colour of an active or an inactive one.
    void updateSolution() override;
    void clearSolution() override;
    int numberOfConnections() const override;
    int numberOfMembers() const { return numberOfConnections(); }
    int numberOfNodes() const override;
    int numberOfPotentialConnections() const override;
    virtual bool directionFilterFlag() const { return directionFilter_; }

    // ---- filling ----
    bool fill() override;
    /// A copy of a neighbour's node standing on the same calculation point; layers above make
    /// their own node class.
    virtual Node* createNodeCopy(Node* source, bool evolving);
    eng::Zone* adjacentSolid() const;
    bool isOnEvolvingBoundary() const override;
    virtual bool isVertexOnEvolvingBoundary() const;
    virtual bool isEvolvingBoundary() const;
    virtual bool isSolidOnEvolvingBoundary() const;
    virtual void nodeAdded(Node*) {}
    bool receivesNodes() const;
    /// Gives this vertex's or boundary's own nodes the side flags of the concave solid they lie on,
    /// before they are copied into it.
    void flagOnSolidOutline(Zone& solid, const std::vector<Node*>& own);
    /// A new node of the region at the point, entered in the index under the point's key.
    Node* createNodeAt(const geometry::Point& point, std::unordered_map<QString, Node*>& index);

    // ---- potential connection list ----
    void createPotentialConnectionList();
    /// Enters the pair in the list unless the straight segment between the nodes leaves the
    /// region, as its split outline (inside, null for no test) judges, and they share no boundary.
    bool addPotentialConnection(Node* a, Node* b, kfx::ConcaveHandler* inside);
    /// Direction bucket (0 .. 6282) of the vector from p to q and its squared length (z ignored).
    static void directionBucket(const geometry::Point& p, const geometry::Point& q, int& bucket,
                                double& squared);
    /// Whether the directions from `from` to p and to q are surely in different buckets (more
    /// than four buckets apart): false when they may share one, or a point is `from` itself.
    static bool directionsApart(const geometry::Point& from, const geometry::Point& p,
                                const geometry::Point& q);
    /// Drops, of two nearby directions from the node at pi, the one whose member would pass
    /// through the other direction's node.
    static void filterDirectionMap(DirectionMap& map, const geometry::Point& pi, bool filterLinks);
    virtual double adjacentDistance();
    /// What the resolution of the zone's region is divided by in its project's layout: the
    /// project's node density; without a layout project, the region's own multiplier.
    double resolutionMultiplier() const;
    void updateLocalMultiplier();

    // ---- members ----
    void createConnections() override;
    void createConnectionsFromPotentialConnectionList();
    bool createConnectionsNotFromPotentialConnectionList();
    Connection* connectNodes(Node* a, Node* b, bool skipLP);
    virtual void deactivateConnection(Connection* c);
    /// Lists the member (this zone becomes its parent) and lets it add its terms.
    Connection* appendConnection(Connection* c, bool addTerms = true);
    /// Called for each connection appended with its terms, after they are added; nothing here.
    virtual void connectionAppended(Connection* c) { (void)c; }
    virtual Connection* createConnection(PotentialConnection& candidate);
    virtual Connection* createConnection(Node* a, Node* b);
    virtual PotentialConnection* createPotentialConnection(Node* a, Node* b);
    /// Whether the zone makes a candidate for the pair: here, whether createPotentialConnection
    /// makes one. A zone that makes one for every pair answers without making it.
    virtual bool makesPotentialConnection(Node* a, Node* b);
    virtual Zone* commonZone(Node*, Node*) const { return nullptr; }

    // ---- violation search ----
    /// Raises the running maximum to the largest violation of the zone's candidates (solid zones)
    /// and members; answers the stored maximum.
    double maxViolation() const override;
    /// The same, and lists every candidate and member above the threshold, candidates in list
    /// order, then members in order. Independent of the number of threads.
    void updateViolationList() override;
    /// Threads of the search (Options::searchThreads).
    int searchThreads() const { return options_.searchThreads; }
    /// The team for a search of the given number of candidates: the options' threads (or the
    /// runtime's default team), fewer where each would get less than candidatesPerThread.
    int searchTeam(int candidates) const;
    /// The layout-optimisation definitions of the zone, in list order.
    std::vector<const PhysicalDefinition*> layoutDefinitions() const;
    /// The check of this zone's candidates for one search over the given definitions, resolved
    /// against the current solution; null (here) where only candidate objects can judge them.
    virtual std::unique_ptr<CandidateScan>
    makeCandidateScan(const std::vector<const PhysicalDefinition*>& definitions) const;

    // ---- crossing filter ----
    /// Splits the active members where they cross; true when it split any.
    bool splitCrossingConnections();
    /// Tells the run that this zone's connections could not be made (it throws after).
    void connectionsFailed();
    /// The filter pass: splits the crossing members and tells the solve when any was split.
    void applyFilter() override;

    // ---- records ----
    virtual void printConnections(std::ostream& out) const;
    void writeGsaMembers(QTextStream& out) const;
    void writeScriptLines(QTextStream& out) const;
    /// The project's GSA and script-line exports reach the members through these.
    void exportGsaRow(QTextStream& stream) override { writeGsaMembers(stream); }
    void exportLineScript(QTextStream& stream) override { writeScriptLines(stream); }

private:
    /// Violations of the PCL entries into violations_ (parallel); m raised to their maximum.
    void searchCandidates(double& m, const char* otherError) const;
    bool isInteriorNode(const Node& node) const;

    std::unique_ptr<PCL> pcl_;
    bool directionFilter_ = true;
    double maxConnectionLength_ = 1e30;
    double adjacentDistanceLocalMultiplier_ = 1.0;
    int localMultiplierFromMaterials_ = 1;
    Options options_;
    std::vector<Node*> nodes_;
    std::vector<std::unique_ptr<Node>> ownedCopies_;
    std::vector<std::unique_ptr<ult::CalculationPoint>> extraPoints_;
    /// The points of extraPoints_, for the picture's question whether a child is one of them.
    std::unordered_set<const kfx::Object*> extraPointSet_;
    void clearExtraPoints();
    std::vector<std::unique_ptr<Connection>> connections_;
    std::unique_ptr<VariableLayout> interiorLayout_;
    std::unique_ptr<VariableLayout> boundaryLayout_;
    bool fillFlag_ = true;
    bool customFilled_ = false;
    /// The search's buffer, one value per PCL entry; sized once per solve.
    mutable std::vector<double> violations_;
    /// Whether violations_ holds the values of a whole search.
    mutable bool violationsKept_ = false;
    kfx::XmlValues levelValues_;
};

} // namespace lo
