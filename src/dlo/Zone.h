#pragma once

#include "dlo/SoilColumn.h"
#include "eng/XmlLevel.h"
#include "kfxcore/Color.h"
#include "lo/VariableLayout.h"
#include "lo/Zone.h"

#include <array>
#include <memory>
#include <vector>

namespace mpl {
class Constraint;
}

namespace dlo {

class Node;
class LineContact;
class LineContactList;
class Discontinuity;
struct FaceSegment;

/// A column record: six numbers describing the soil column between two nodes' verticals; the
/// slip-lines read the fourth (its area) and the fifth and sixth (its first moments).
using ColumnRecord = std::array<double, 6>;

/// A loading function of a solid zone's region: what a unit of its area weighs (kN/m³).
class LoadingFunction {
public:
    explicit LoadingFunction(double unitWeight) : unitWeight_(unitWeight) {}
    virtual ~LoadingFunction() = default;
    double unitWeight() const { return unitWeight_; }

private:
    double unitWeight_;
};

/// One column of a solid's face table that a zone contributes.
struct FaceColumn {
    QString name;
    QString unit;
    bool inTable = true;
    bool inDiagram = false;
    kfx::Color colour;
};

/// A value of a face column with its unit quantity (-1: no unit).
struct FaceColumnValue {
    double value = 0.0;
    int quantity = -1;
};

/// The zone of the discontinuity layout: a ground-structure zone that, around a solve, creates
/// the one normalisation row of the build, puts twin points on the nodes its solid region
/// provides when it touches other zones, lays out the discontinuities' twin blocks, and keeps the
/// self-weight loading functions of its solid. After a solve it turns its active discontinuities
/// into the moving solids of the mechanism, one line-contact list per load case, and draws them
/// deformed.
class Zone : public lo::Zone {
    KFX_OBJECT(Zone, lo::Zone)
public:
    explicit Zone(kfx::Part* parent = nullptr);
    /// The prototype constructor.
    explicit Zone(int prototype);
    ~Zone() override;
    Zone* create() const override { return new Zone(); }

    /// "dlo_Zone" around the element of the ground-structure zone; nothing of its own.
    ENG_XML_LEVEL

    // ---- solve hooks ----
    /// The ground-structure preparation, the twin layout and the program's normalisation
    /// coefficient 1.0.
    /// Loads on a zone whose support is neither Free nor Free (Evolving) stay out of the solve;
    /// the zone's own loads are not changed.
    void prepareSolve(eng::SolveRun& run) override;
    /// Makes the twin points.
    void completeFill() override;
    /// The normalisation row (when none exists yet) and the members.
    void createConnections() override;
    /// The layout of the twin blocks; null before the first preparation.
    const lo::VariableLayout* twinLayout() const { return twinLayout_.get(); }
    /// Copies of this zone's nodes are discontinuity nodes.
    lo::Node* createNodeCopy(lo::Node* source, bool evolving) override;
    /// Loads count in the analysis only on free boundaries (support Free or Free (Evolving)).
    bool loadsEnterAnalysis() const override { return loadIsOnFreeBoundary(); }

    // ---- twin points ----
    /// On a solid zone, a hidden calculation point at every node of its outline (the copies of its
    /// boundaries' and vertices' nodes); each becomes its node's twin point.
    virtual void createTwinPoints();
    /// The zone that two nodes share through their twin points, or null.
    lo::Zone* commonZone(lo::Node* a, lo::Node* b) const override { return commonTwinZone(a, b); }
    virtual lo::Zone* commonTwinZone(const lo::Node* a, const lo::Node* b) const;
    /// The zone whose calculation point the node stands on, when the node has a twin point; null
    /// otherwise. What commonTwinZone reads of each node.
    static lo::Zone* twinOwner(const lo::Node* node);
    /// commonTwinZone of two nodes from their twin owners.
    static lo::Zone* commonZoneOfTwinOwners(lo::Zone* a, lo::Zone* b);

    // ---- for the project ----
    /// A solid zone adds a self-weight loading function of its unit weight; others nothing.
    void addSelfWeightFunction();
    void clearLoadingFunctions();
    const std::vector<std::unique_ptr<LoadingFunction>>& loadingFunctions() const {
        return loadingFunctions_;
    }
    bool hasLoadingFunctions() const { return hasLoadingFunctions_; }
    /// False when the zone carries a non-zero load with a support neither Free nor Free (Evolving).
    bool loadIsOnFreeBoundary() const;
    virtual void setReached(bool reached) { reached_ = reached; }
    virtual bool reached() const { return reached_; }
    /// On a boundary with members: links its first discontinuity with the coinciding
    /// discontinuities of its adjacent solids.
    virtual void linkAdjacentDiscontinuities();
    /// Hooks of the project's set-up and of a cleared solution; nothing here.
    virtual void refreshProperties() {}
    virtual void afterSolutionCleared() {}

    // ---- soil columns ----
    /// The soil of this solid above the segment between the two nodes (see soilColumn), read
    /// from the outline kept when the zone completed its fill; without one, from the nodes.
    virtual ColumnRecord columnIntegrals(const lo::Node& a, const lo::Node& b) const;
    virtual ColumnRecord nodeColumnIntegrals(const lo::Node& a, const lo::Node& b) const;
    /// The same above the segment between two points of the solid, from the kept outline; false
    /// when there is none (before a fill, or not a solid).
    bool columnIntegralsBetween(const geometry::Point& a, const geometry::Point& b,
                                ColumnRecord& column) const;
    /// columnIntegrals for entry `index` of a list of segments that keeps its entries from scan to
    /// scan (the candidates of the violation search): worked out from the kept outline once, and
    /// given again while the entry's ends stand where they stood and the outline is the same. A
    /// zone without an outline works each out anew. Room for the entries must be made first
    /// (keepListedColumns); each entry is written only by the thread that asks for it, so threads
    /// may share out the entries of one list.
    ColumnRecord listedColumnIntegrals(std::size_t index, const lo::Node& a, const lo::Node& b) const;
    /// Makes room for the listed column integrals of a list of `entries` segments; a list of
    /// another length drops what was kept.
    void keepListedColumns(std::size_t entries) const;
    virtual std::vector<ColumnRecord> loadingColumnIntegrals(const lo::Node& a, const lo::Node& b) const;

    // ---- face table of the solids ----
    /// The columns this zone adds to its solids' face tables; the list unchanged here.
    virtual std::vector<FaceColumn> faceColumns(std::vector<FaceColumn> columns) const { return columns; }
    /// One value per column for a segment of a solid's face: a piece of the whole contact (the
    /// whole discontinuity), or a face on the zone's outline (whole null). The segment carries its
    /// ends and the forces already summed on it; the list unchanged here.
    virtual std::vector<FaceColumnValue> faceValues(std::vector<FaceColumnValue> values,
                                                    const LineContact* whole,
                                                    const FaceSegment& segment) const;

    /// The shear, normal force and moment that the last solve's dual values give across the
    /// straight cut between this zone's nodes at the two positions, as on a member from the first
    /// to the second; false when no node of the zone lies at either position or the zone cannot
    /// tell (here).
    virtual bool cutForces(const geometry::Point& from, const geometry::Point& to, double& shear,
                           double& normal, double& moment) const;

    // ---- mechanism ----
    /// A new list over the contacts (owned by the list).
    virtual LineContactList* createLineContactList(std::vector<std::unique_ptr<LineContact>> contacts);
    /// On a solid zone, once per load case: the solids of the mechanism and their displacements.
    void createSolids() override;
    /// The list of a load-case index; null when none was made since the last build.
    LineContactList* lineContactList(int loadCaseIndex) const;
    bool solidsCreated(int loadCaseIndex) const;
    /// The solution goes, and with it every load case's list: its contacts and solids refer to the
    /// slip-lines and blocks being dropped.
    void clearSolution() override;
    /// Draws the mechanism of the current load case at the scale.
    virtual void viewDeformation(double scale);
    /// The same at the project's deformation scale.
    void viewDeformation() override;
    /// The zone's selection; on a solved model whose current load case has no solids yet it
    /// offers to build them (asking first on a large model) and shows them undeformed. The
    /// solids of the zone drawn for the current load case take the select colour too: they are
    /// what the view shows in the zone's place.
    void selectView() override;
    void deselectView() override;
    /// Hides the zone for a non-zero scale (unless Fixed or Symmetry) and shows it for 0.
    virtual void showForDeformation(double scale);

    /// The unit weight of the zone's soil (kN/m³); 0 here.
    double unitWeight() const override { return 0.0; }

private:
    /// The current load case of the project solved (or open).
    int currentLoadCaseIndex() const;

    kfx::XmlValues levelValues_;
    std::vector<std::unique_ptr<LoadingFunction>> loadingFunctions_;
    std::unique_ptr<lo::VariableLayout> twinLayout_;
    /// The solid's outline at the last completed fill, for its soil columns.
    Outline outline_;
    /// A listed segment's ends and the soil column above it (listedColumnIntegrals); an end's x
    /// of NaN marks an entry not yet worked out.
    struct ListedColumn {
        double xa, ya, xb, yb;
        double area, momentX, momentY;
    };
    mutable std::vector<ListedColumn> listedColumns_;
    std::vector<bool> solidsCreated_;
    std::vector<std::unique_ptr<LineContactList>> lineContactLists_;
    bool reached_ = false;
    bool hasLoadingFunctions_ = false;
};

} // namespace dlo
