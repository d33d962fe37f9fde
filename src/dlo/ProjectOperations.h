#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace eng {
class Project;
class Zone;
} // namespace eng
namespace ult {
class Project;
}

namespace dlo {

class Zone;

/// The discontinuity zones of a project, in part order.
std::vector<Zone*> discontinuityZones(const eng::Project& project);

// ---- scaling of the normalisation row ----

/// The right-hand side that a rescaling attempt gives the normalisation row: 100, 10, 1000, 1,
/// 0.1, then again from the start.
double normalisationTarget(int attempt);
/// Brings the mean absolute coefficient of the normalisation row to 1, sets its right-hand side
/// by the attempt and every load case's problem scale so that solved values keep their meaning.
/// False, with nothing changed, when there is no row or it has no non-zero coefficient (the
/// scales would be undefined). The first scaling also gives the matrix its factor scale
/// (ult::Matrix::factorScale), from the row and the current problem's work equation.
bool scaleNormalisationRow(ult::Project& project, int attempt);

// ---- pre-solve checks ----

/// False when some vertex joins solids only through single vertices (solids ≤ boundaries − 2
/// among its adjacent discontinuity zones); the links of those vertices are appended to names,
/// separated by ", ".
bool checkSingleVertexConnections(const eng::Project& project, QString& names);
/// False when some discontinuity zone carries a load with a support neither Free nor Free
/// (Evolving).
bool checkLoadsOnFreeBoundaries(const eng::Project& project);
/// Appends the links of the boundaries that touch more than one solid; always true.
bool collectInterfaceBoundaries(const eng::Project& project, QString& names);
/// Whether the solids would receive less than the fraction of the target number of nodes; the
/// process-wide resolution multiplier is restored before it answers.
bool hasFewNodesInSolids(const eng::Project& project, double fraction, int targetNodes);
/// The three warnings of the layer, in order: single vertices, loads, nodes.
std::vector<QString> discontinuityWarnings(const eng::Project& project, int targetNodes);

// ---- what the layout will take ----

/// Bytes of memory the build may use: the machine's physical memory, or less when the process is
/// held to less (its address-space limit).
double memoryAvailable();
/// The nodes the solids take at the spacing multiplier, and the bytes their lists of potential
/// connections take when every pair of a solid's nodes is a candidate.
struct LayoutSize {
    double nodes = 0.0;
    double connectionBytes = 0.0;
};
LayoutSize layoutSize(const eng::Project& project, double multiplier);
/// The refusal of a layout that the memory given cannot hold, naming the limit; empty when it fits.
QString layoutTooLarge(const LayoutSize& size, double memory, unsigned int targetNodes, bool smallestSpacing);

// ---- connectivity of the solids ----

/// Ties an untied solid to a tied one through a boundary both are adjacent to, linking the
/// boundary's discontinuities; false when no boundary leads to a tied solid.
bool connectToMarkedSolid(const eng::Project& project, Zone& solid);
/// Marks one solid on the outer perimeter as the reference and links the perimeter boundaries.
/// The partners map each vertex to a vertex joined to it by an internal boundary.
void buildSolidChains(const eng::Project& project, std::map<eng::Zone*, eng::Zone*> partners);
/// Ties every solid, pass after pass (at most 1000); false when some solid stays untied.
bool connectSolids(const eng::Project& project);

} // namespace dlo
