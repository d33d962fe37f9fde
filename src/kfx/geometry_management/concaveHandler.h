#pragma once

#include "geometry/Point.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/AreaHandler.h"
#include "kfx/geometry_management/LoadingFunction.h"
#include "kfx/object/Node.h"
#include "kfx/shapes/ConcaveHandler.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kfx {

class NodeList;

/// Makes a concave solid usable by the analysis: the outline is normalised into a clockwise loop
/// and the notches are cut off one by one until the rest is convex. Each notch is a concave part:
/// a convex region outside the solid but inside its hull, kept with its edges and corners. The
/// solid's area is the convex rest minus the notches. On request the solid is also cut by
/// vertical lines into subzones whose upper boundary is single-valued, linked into a tree. A
/// facet owns one handler, made from its vertex list.
class concaveHandler : public ConcaveHandler {
public:
    struct SubzoneNode;

    struct Vertex {
        Vertex* workPrev = nullptr;
        Vertex* boundPrev = nullptr;
        geometry::Point point;
        Vertex* workNext = nullptr;
        Vertex* boundNext = nullptr;
        bool done = false;
        /// The boundary's x direction reverses or stops here.
        bool xTurn = false;
        bool reflex = false;
        bool rightTurnBack = false;
        bool leftTurnBack = false;
        int subzone = -1;
        /// The area functions of the outline edge leaving this vertex; null until integrated.
        AreaHandler* areaHandler = nullptr;
        SubzoneNode* subzoneNode = nullptr;
    };

    /// One edge of a concave part; the last edge of a part is its chord.
    struct Edge {
        geometry::Point start;
        Vertex* startVertex = nullptr;
        geometry::Point end;
        Vertex* endVertex = nullptr;
        /// A piece of the solid's outline.
        bool onBoundary = false;
        bool spare = false;
    };

    /// A corner of a concave part with the line through it and the neighbour used:
    /// y = slope·x + intercept (not finite when the neighbour lies straight above or below).
    struct Corner {
        double adjacentX = 0.0;
        double x = 0.0;
        double y = 0.0;
        double slope = 0.0;
        double intercept = 0.0;
    };

    using PartEdges = std::pair<int, std::vector<Edge>>;
    using PartCorners = std::pair<int, std::vector<Corner>>;
    using ConcaveParts = std::vector<PartCorners>;

    struct Subzone {
        SubzoneNode* loop = nullptr;
        int parent = -1;
        double attachX = 0.0;
        bool attachSide = false;
        bool visited = false;
        int handlerIndex = -1;
    };

    struct SubzoneNode {
        SubzoneNode* prev = nullptr;
        geometry::Point point;
        SubzoneNode* next = nullptr;
        SubzoneNode* twin = nullptr;
        bool twinSide = false;
        SubzoneNode* alternativeNext = nullptr;
        bool xTurn = false;
        bool cutRight = false;
        bool cutLeft = false;
        int subzone = -1;
        Vertex* vertex = nullptr;
    };

    /// One entry of a node's side flags, one per concave part: the number of the part's edges,
    /// the edges whose line the node lies strictly outside of (bit i for edge i), the same bits
    /// turned left by one (bit i for the corner ending edge i − 1), and the edges off the outline
    /// that end at the node's boundary vertex. A node keeps them as its records.
    enum SideFlag { EdgeCount = 0, OutsideBits = 1, CornerBits = 2, ChordBits = 3 };
    using SideFlags = Node::Record;

    /// Codes of the failures, as kfx::Exception codes.
    enum Failure {
        IncorrectSelfWeight = 513,
        TooManyConcaveParts = 1002,
        MissingBoundary = 1003,
        TooFewPoints = 1004,
        NodesNotFlagged = 1005,
        NoUpperBoundaryHandler = 1006,
        OutOfBounds = 1007,
        NoCorner = 1008,
        ZeroLengthLine = 1009,
        InconsistentBoundary = 1010,
        NotAdjacent = 1012,
        MoreThanOneCorner = 1027,
        AlmostCoincidentPoints = 1028,
        CoincidentPoint = 1029
    };
    /// Where the first column and row of the node grid lie inside their margins: 0.5 centres
    /// the grid, 1.0 starts it a whole step in. Read for every allocation.
    static double gridCentreFactor;
    /// The most notch passes before the decomposition gives up.
    static constexpr int maxPasses = 10000;

    /// Makes this the handler that facets split their outlines with, unless one is installed.
    static void install();

    /// Builds the loops from the facet's points in order; throws kfx::Exception 1004 or 1028.
    explicit concaveHandler(const std::vector<geometry::Point>& points);
    concaveHandler(const concaveHandler&) = delete;
    concaveHandler& operator=(const concaveHandler&) = delete;
    ~concaveHandler() override;

    /// Cuts the notches off once and answers the concave parts (kept by the handler); area, when
    /// given, receives the solid's area. Throws kfx::Exception 1002.
    const ConcaveParts& decompose(double* area = nullptr);
    /// The concave parts, decomposing first when that has not happened yet.
    const ConcaveParts& concaveParts();
    const std::vector<PartEdges>& concavePartEdges() const { return partEdges_; }
    /// The solid's area once decomposed.
    double area() const { return area_; }
    bool isDecomposed() const { return parts_ != nullptr; }

    /// The turn at vertex from prev to next in (−π, π]: positive turns right (a convex corner of
    /// the clockwise loop), negative turns left (reflex).
    static double turningAngle(const geometry::Point& prev, const geometry::Point& vertex,
                               const geometry::Point& next);
    /// The area of the working loop from `from` to `to`, closed back to `from`.
    double loopArea(const Vertex* from, const Vertex* to) const;

    void initialiseSubzones();
    /// Throws kfx::Exception 1003 when no boundary lies above a cut vertex.
    void splitSubzones();
    void buildSubzoneTree();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const Vertex* start() const { return start_; }
    const std::vector<Subzone>& subzones() const { return subzones_; }
    double pointTolerance() const { return pointTolerance_; }
    double coarseTolerance() const { return coarseTolerance_; }
    double xmin() const { return xmin_; }
    double xmax() const { return xmax_; }
    double ymin() const { return ymin_; }
    double ymax() const { return ymax_; }

    /// One node of the grid: its position, side flags, the area values at its x (A, Mx, My) and
    /// one evaluation per zone loading function.
    struct GridNode {
        geometry::Point at;
        std::vector<SideFlags> flags;
        std::array<double, 3> area{};
        std::vector<LoadMoments> loads;
    };

    /// Prepares the subzones and their area functions for the zone's loading functions (kept,
    /// not owned; they must outlive the handler's use). Decomposes first. Throws kfx::Exception
    /// 1003, 1006, 1017 or a mismatch of the integrals.
    void integrate(const std::vector<ZoneLoadingFunction*>& functions);
    bool isIntegrated() const { return integrated_; }
    const std::vector<std::unique_ptr<AreaHandler>>& areaHandlers() const { return handlers_; }

    /// Appends nodes on a grid of spacing dx, dy inside the solid, kept a tenth of the grid's
    /// diagonal away from the boundary, each with its side flags and, once integrated, its area
    /// values and loads. Decomposes first. Throws kfx::Exception for a spacing that is not
    /// positive.
    void createInternalNodes(NodeList& nodes, double dx, double dy, bool flag = false) override;
    /// The grid nodes as createInternalNodes lays them.
    void gridNodes(double dx, double dy, std::vector<GridNode>& out);
    /// The grid positions with their side flags, as createInternalNodes lays them.
    void gridPoints(double dx, double dy,
                    std::vector<std::pair<geometry::Point, std::vector<SideFlags>>>& out);
    /// Side flags, area values and loads for a node at a vertex of the outline; false when no
    /// vertex lies exactly there.
    bool flagNode(Node& node) override;
    /// Side flags, area values and loads for the nodes lying on the outline segment from a to b
    /// (both at vertices, adjacent on the outline); false when they are not. Throws
    /// kfx::Exception 1005 for a node beyond the segment, 1009 for a segment of no length.
    bool flagSegmentNodes(const Node& a, const Node& b, const std::vector<Node*>& nodes) override;
    /// The loads (one per zone loading function) at the point's x, from the subzone holding the
    /// point. Throws kfx::Exception 1007 for a point in no subzone.
    std::vector<LoadMoments> loadMomentsAt(double x, double y) const;
    /// The area under the upper boundary at x and its moments, from the subzone holding (x, y).
    void areaAt(double x, double y, double& area, double& xMoment, double& yMoment) const;
    /// The load of every zone loading function between the upper boundary and the chord a–b.
    std::vector<LoadMoments> loadsBetween(const geometry::Point& a, const std::vector<LoadMoments>& atA,
                                          const geometry::Point& b,
                                          const std::vector<LoadMoments>& atB) const;
    /// Whether the straight connection between two nodes stays inside the solid, from their side
    /// flags and the concave parts. Reads only its arguments, so parallel searches may call it.
    /// Throws kfx::Exception 1008 or 1027 for flags that name no corner or several.
    static bool isConnectionInside(const Node& a, const Node& b, const ConcaveParts& parts);

    // The handler as the facets see it.
    const std::vector<Part>& split() override;
    const std::vector<Part>& parts() override;
    /// The positions of the grid nodes.
    void internalPoints(std::vector<geometry::Point>& out, double dx, double dy) override;
    /// The connection test on the handler's own concave parts. Meant for the search's critical
    /// section: a failure of the test is kept (the first one) and answers false; nothing is
    /// thrown. The caller takes it after its parallel region.
    bool connectionInside(const Node& a, const Node& b) override;
    std::optional<Exception> takeConnectionFailure() override;

    /// The height at x of the loop edge a→b as the subzone cuts and point queries see it; false
    /// when the edge does not count at x.
    static bool edgeHeightAt(const geometry::Point& a, const geometry::Point& b, double x, double y,
                             double& height);

private:
    double angleAt(const Vertex* v) const;
    bool isReflex(const Vertex* v) const;
    bool anyReflex() const;
    void notchPass();
    bool canCut(Vertex* q, Vertex* out) const;
    void cutConcavePart(Vertex* q, Vertex* out);
    /// Frees every subzone node and empties the subzone list.
    void clearSubzones();
    bool splitAt(int subzone, SubzoneNode* q);
    /// Empty side flags, one entry per concave part with its edge count.
    std::vector<SideFlags> emptyFlags() const;
    static void setCornerBits(std::vector<SideFlags>& flags);
    AreaHandler* createSubzoneHandler(int subzone);
    void upperBoundaryPass();
    /// The area values and loads of the handler at x; zeros before integration, 513 after it
    /// when there is no handler.
    void handlerValues(const AreaHandler* handler, double x, std::array<double, 3>& area,
                       std::vector<LoadMoments>& loads) const;
    const Vertex* vertexAt(double x, double y) const;
    int subzoneAt(double x, double y) const;
    static bool cornerTest(int bits, const Node& a, const Node& b, std::size_t part,
                           const ConcaveParts& parts);

    std::vector<Vertex> vertices_;
    Vertex* start_ = nullptr;
    double pointTolerance_ = 0.0;
    double coarseTolerance_ = 0.0;
    double area_ = 0.0;
    double xmin_ = 0.0;
    double xmax_ = 0.0;
    double ymin_ = 0.0;
    double ymax_ = 0.0;
    std::vector<PartEdges> partEdges_;
    std::unique_ptr<ConcaveParts> parts_;
    std::vector<Subzone> subzones_;
    std::vector<SubzoneNode*> subzoneNodes_;
    int partCount_ = 0;
    Vertex* cursor_ = nullptr;
    std::vector<Part> corners_;
    std::vector<ZoneLoadingFunction*> zoneFunctions_;
    std::vector<std::unique_ptr<AreaHandler>> handlers_;
    bool integrated_ = false;
    std::optional<Exception> connectionFailure_;
};

} // namespace kfx
