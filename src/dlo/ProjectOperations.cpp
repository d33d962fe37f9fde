/*
 * Free functions over a project's discontinuity zones that scale the normalisation row, collect
 * warnings, estimate memory and tie the solids into one body. They sort zones by dimension:
 * vertices are 0D, boundaries 1D and solids 2D, with neighbours found through each zone's adjacent
 * bodies. The connectivity functions communicate through the zones' reached flag. buildSolidChains
 * sets it on one reference solid, and connectToMarkedSolid and connectSolids spread it to
 * neighbours, so the reference must be marked first. The flag is not cleared here.
 */
#include "dlo/ProjectOperations.h"

#include "dlo/Zone.h"
#include "eng/ChainBuilder.h"
#include "eng/Project.h"
#include "kfx/model/BaseRegion.h"
#include "kfx/model/Region.h"
#include "lo/PotentialConnection.h"
#include "mpl/Matrix.h"
#include "ult/LoadCase.h"
#include "ult/Matrix.h"
#include "ult/Project.h"

#include <QObject>
#include <cmath>
#include <limits>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace dlo {

namespace {
// The order is the order of attempts, as normalisationTarget indexes this table directly; its
// modulus of 5 must change together with the number of entries.
constexpr double normalisationTargets[] = {100.0, 10.0, 1000.0, 1.0, 0.1};
constexpr int connectivityPasses = 1000;

// Adjacent bodies that are not discontinuity zones are dropped by the cast, and a zone without a
// body list gives an empty result. Callers can therefore loop over the answer without a null
// check.
std::vector<Zone*> adjacentZones(const eng::Zone& zone) {
    std::vector<Zone*> out;
    if (const auto* bodies = zone.adjacentBodies())
        for (kfx::Part* body : bodies->elements())
            if (auto* z = dynamic_cast<Zone*>(body))
                out.push_back(z);
    return out;
}

/// Every adjacent body has physical definitions, and all of them are void.
bool isAdjacentToVoidOnly(const eng::Zone& zone) {
    // A zone with no adjacent bodies falls through to true, so buildSolidChains leaves such a
    // boundary out of its chains, as it does one that touches only void.
    if (const auto* bodies = zone.adjacentBodies())
        for (kfx::Part* body : bodies->elements()) {
            const auto* z = dynamic_cast<const eng::Zone*>(body);
            // A body without physical definitions counts as not void, whatever isVoid answers, so
            // a solid that has no material yet keeps its boundary in the perimeter chain.
            if (!z || z->numberOfPhysicalDefinitions() == 0 || !z->isVoid())
                return false;
        }
    return true;
}

void appendName(QString& names, const QString& link) {
    if (!names.isEmpty())
        names += QStringLiteral(", ");
    names += link;
}
} // namespace

std::vector<Zone*> discontinuityZones(const eng::Project& project) {
    std::vector<Zone*> out;
    for (kfx::Part* part : project.parts.elements())
        if (auto* z = dynamic_cast<Zone*>(part))
            out.push_back(z);
    return out;
}

double normalisationTarget(int attempt) {
    // The second modulus keeps the index in range for negative attempts: -1 % 5 is -1 in C++, then
    // (-1 + 5) % 5 = 4, which picks 0.1. Attempt 7 gives index 2 and so 1000.
    const int i = ((attempt % 5) + 5) % 5;
    return normalisationTargets[i];
}

bool scaleNormalisationRow(ult::Project& project, int attempt) {
    ult::Matrix* matrix = project.matrix();
    mpl::Constraint* row = matrix ? matrix->normalisationRow() : nullptr;
    if (!row)
        return false;
    const double c = normalisationTarget(attempt);
    const double m = matrix->averageCoefficientInRow(row);
    // Without a coefficient the mean is undefined and so is every scale made from it.
    if (!std::isfinite(m) || m <= 0.0)
        return false;
    const double previous = matrix->normalisationCoefficient();
    // The row already contains the previous coefficient, so the new total coefficient is previous
    // / m while the row itself is multiplied by s / previous = 1 / m. With previous = 1 and m = 4,
    // s becomes 0.25 and the mean drops to 1; a second call then finds m = 1 and leaves the row's
    // coefficients alone.
    const double s = previous / m;
    // The first scaling sees the adequacy loads' terms as they were made (times the coefficient
    // they were made with): their mean against that of the strengths gives the size of factor
    // the program balances at, which later members and rescalings leave as it is.
    if (!matrix->hasFactorScale())
        matrix->setFactorScale(matrix->meanWorkTerm(matrix->currentProblem()) * s);
    // Load cases are numbered from 1. Each problem's scale combines both changes: with s = 0.25
    // and a target of 100 it is 0.0025. Load cases without a problem are passed over.
    for (int n = 1; n <= project.loadCaseCount(); ++n)
        if (ult::LoadCase* lc = project.loadCase(static_cast<unsigned>(n)))
            if (mpl::Problem* problem = lc->problem())
                problem->setScale(s / c);
    matrix->changeRhs(row, c);
    matrix->scaleRowCoefficients(row, s / previous);
    matrix->setNormalisationCoefficient(s);
    return true;
}

bool checkSingleVertexConnections(const eng::Project& project, QString& names) {
    bool ok = true;
    for (Zone* vertex : discontinuityZones(project)) {
        if (!vertex->is0D())
            continue;
        int solids = 0;
        int boundaries = 0;
        for (Zone* z : adjacentZones(*vertex)) {
            if (z->is2D())
                ++solids;
            else if (z->is1D())
                ++boundaries;
        }
        // Two solids that share an edge at the vertex bring 2 solids and 3 boundaries, and 2 <= 1
        // fails, so the vertex passes. Two solids that touch only at the corner bring 2 solids and
        // 4 boundaries, and 2 <= 2 reports it. A lone corner has 1 and 2 and passes.
        if (solids <= boundaries - 2) {
            appendName(names, vertex->link());
            ok = false;
        }
    }
    return ok;
}

bool checkLoadsOnFreeBoundaries(const eng::Project& project) {
    for (Zone* z : discontinuityZones(project))
        if (!z->loadIsOnFreeBoundary())
            return false;
    return true;
}

bool collectInterfaceBoundaries(const eng::Project& project, QString& names) {
    for (Zone* z : discontinuityZones(project)) {
        if (!z->is1D())
            continue;
        int solids = 0;
        for (Zone* a : adjacentZones(*z))
            if (a->is2D())
                ++solids;
        if (solids > 1)
            appendName(names, z->link());
    }
    return true;
}

bool hasFewNodesInSolids(const eng::Project& project, double fraction, int targetNodes) {
    const double target = static_cast<double>(targetNodes);
    const double multiplier = project.calculationMultiplier(&target);
    std::uint32_t sum = 0;
    for (Zone* z : discontinuityZones(project)) {
        if (!z->is2D())
            continue;
        // Each region's count is added to the running sum and cut to a whole number, so fractions
        // of a node are lost region by region. Solids whose region is not a kfx::Region add
        // nothing.
        if (auto* r = dynamic_cast<kfx::Region*>(z->region()))
            sum = static_cast<std::uint32_t>(sum + r->numPotentialPointsAt(multiplier));
    }
    // The comparison is strict: with a fraction of 0.25 and a target of 1000, 249 nodes give a
    // warning and 250 do not.
    return fraction > static_cast<double>(sum) / static_cast<double>(targetNodes);
}

std::vector<QString> discontinuityWarnings(const eng::Project& project, int targetNodes) {
    std::vector<QString> out;
    QString names;
    if (!checkSingleVertexConnections(project, names))
        out.push_back(
            QObject::tr("Found only single vertex connection(s) between solids at %1. This may make the "
                        "problem unstable.")
                .arg(names));
    if (!checkLoadsOnFreeBoundaries(project))
        out.push_back(QObject::tr("Loads should only be applied to free boundaries; loads on other types of "
                                  "boundary will be removed."));
    if (!collectInterfaceBoundaries(project, names))
        out.push_back(
            QObject::tr("Found materials with different strengths separated by an interface without a "
                        "material, at %1.")
                .arg(names));
    if (hasFewNodesInSolids(project, 0.25, targetNodes))
        out.push_back(
            QObject::tr("Fewer than %1 percent of the nodes in the problem exist in solids. Consider <a "
                        "href=\"sec:analysisZoneNodes\">adjusting the nodal spacing</a> to ensure a wide "
                        "range of potential failure mechanisms can be analysed.")
                .arg(25));
    return out;
}

double memoryAvailable() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 when it cannot tell. Infinity then stands for an unknown amount, so that
    // layoutTooLarge refuses nothing on the strength of a failed query, unless the address-space
    // limit below supplies a finite figure.
    double memory = pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize)
                                              : std::numeric_limits<double>::infinity();
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        memory = std::min(memory, static_cast<double>(limit.rlim_cur));
    return memory;
}

LayoutSize layoutSize(const eng::Project& project, double multiplier) {
    LayoutSize size;
    for (Zone* z : discontinuityZones(project)) {
        if (!z->is2D())
            continue;
        auto* r = dynamic_cast<kfx::Region*>(z->region());
        if (!r)
            continue;
        const double n = r->numPotentialPointsAt(multiplier);
        // Written as a negation so that a NaN count is skipped as well as zero and negative ones;
        // a NaN would otherwise spoil both sums.
        if (!(n > 0.0))
            continue;
        size.nodes += n;
        // Pairs are counted within one solid, not across the model: two solids of 100 nodes give 2
        // × 4950 = 9900 pairs, where 200 nodes in one solid would give 19900. The arithmetic is in
        // double, so huge counts do not overflow.
        size.connectionBytes += n * (n - 1.0) / 2.0 * static_cast<double>(lo::PCL::bytesPerEntry());
    }
    return size;
}

QString layoutTooLarge(const LayoutSize& size, double memory, unsigned int targetNodes,
                       bool smallestSpacing) {
    // A need exactly equal to the memory still fits, and with infinite memory the answer is empty.
    if (!(size.connectionBytes > memory))
        return QString();
    const double gigabyte = 1024.0 * 1024.0 * 1024.0;
    const QString need =
        QObject::tr(
            "The nodal spacing gives the solids about %1 nodes, whose potential connections need about "
            "%2 GB of memory: more than the %3 GB this machine can give the solve.")
            .arg(QString::number(size.nodes, 'g', 3),
                 QString::number(size.connectionBytes / gigabyte, 'g', 3),
                 QString::number(memory / gigabyte, 'g', 3));
    if (smallestSpacing)
        return need +
               QObject::tr(" Even the smallest scale factor gives that many nodes for the target of %1: "
                           "the model is drawn far larger than its nodal spacing (check its units).")
                   .arg(targetNodes);
    return need + QObject::tr(" Lower the target number of nodes (now %1).").arg(targetNodes);
}

bool connectToMarkedSolid(const eng::Project& project, Zone& solid) {
    for (Zone* boundary : discontinuityZones(project)) {
        if (!boundary->is1D() || !boundary->isAdjacentBody(&solid))
            continue;
        // The solid itself is among the boundary's neighbours and must be excluded. Only a 2D
        // neighbour already reached will do, so the result depends on what was tied before the
        // call.
        for (Zone* other : adjacentZones(*boundary))
            if (other != &solid && other->is2D() && other->reached()) {
                boundary->linkAdjacentDiscontinuities();
                solid.setReached(true);
                return true;
            }
    }
    return false;
}

void buildSolidChains(const eng::Project& project, std::map<eng::Zone*, eng::Zone*> partners) {
    eng::ChainBuilder<eng::Zone, eng::Zone> builder;
    for (Zone* vertex : discontinuityZones(project)) {
        if (!vertex->is0D())
            continue;
        std::vector<eng::Zone*> external;
        // Only external boundaries that touch something other than void are offered to the chain
        // builder. A vertex is added even when none qualifies, with an empty list.
        for (Zone* z : adjacentZones(*vertex))
            if (z->is1D() && z->isExternalBoundary() && !isAdjacentToVoidOnly(*z))
                external.push_back(z);
        builder.addItem(vertex, external);
    }
    bool chosen = false;
    for (const auto& chain : builder.generateCloseChains(std::move(partners))) {
        if (chain.links.empty())
            continue;
        // A chain of n links runs through n + 1 boundaries: the start of the first link, then the
        // end of each link in turn.
        std::vector<eng::Zone*> boundaries{chain.links.front().start()};
        for (int i = 0; i <= chain.lastIndex(); ++i)
            boundaries.push_back(chain.endAt(i));
        Zone* usable = nullptr;
        for (eng::Zone* b : boundaries) {
            auto* z = dynamic_cast<Zone*>(b);
            if (z && !z->isOnEvolvingBoundary()) {
                usable = z;
                break;
            }
        }
        // A chain whose boundaries all lie on evolving boundaries is neither linked nor able to
        // supply the reference solid.
        if (!usable)
            continue;
        usable->linkAdjacentDiscontinuities();
        // Each usable chain has its boundary linked, but at most one solid is marked. If the
        // chosen boundary has no 2D neighbour, chosen stays false and a later chain of type 1 may
        // still supply the reference.
        if (chain.type == 1 && !chosen)
            for (Zone* z : adjacentZones(*usable))
                if (z->is2D()) {
                    z->setReached(true);
                    chosen = true;
                    break;
                }
    }
}

bool connectSolids(const eng::Project& project) {
    // The same ties as connectToMarkedSolid for each untied solid, pass after pass, with each
    // solid's boundaries and each boundary's solids looked up once: asking every boundary of the
    // project for every solid in every pass took minutes for a few hundred solids.
    const std::vector<Zone*> zones = discontinuityZones(project);
    std::map<const Zone*, std::vector<Zone*>> boundariesOf;
    std::map<const Zone*, std::vector<Zone*>> solidsOf;
    for (Zone* boundary : zones) {
        if (!boundary->is1D())
            continue;
        std::vector<Zone*>& solids = solidsOf[boundary];
        for (Zone* body : adjacentZones(*boundary)) {
            if (!body->is2D())
                continue;
            solids.push_back(body);
            std::vector<Zone*>& own = boundariesOf[body];
            // A body listed twice by one boundary is still one boundary of it.
            if (own.empty() || own.back() != boundary)
                own.push_back(boundary);
        }
    }
    const auto tie = [&](Zone& solid) {
        const auto it = boundariesOf.find(&solid);
        if (it == boundariesOf.end())
            return false;
        for (Zone* boundary : it->second)
            for (Zone* other : solidsOf[boundary])
                if (other != &solid && other->reached()) {
                    boundary->linkAdjacentDiscontinuities();
                    solid.setReached(true);
                    return true;
                }
        return false;
    };
    // Ties take effect at once, so solids met later in the same pass can use them. With A tied and
    // neighbours A-B-C, the order B, C finishes in one pass; the order C, B fails C, ties B, and
    // needs a second pass for C. If no solid was marked beforehand, the first pass ties nothing
    // and the answer is false.
    for (int pass = 1; pass <= connectivityPasses; ++pass) {
        bool failed = false;
        bool tied = false;
        for (Zone* z : zones)
            if (z->is2D() && !z->reached()) {
                if (tie(*z))
                    tied = true;
                else
                    failed = true;
            }
        if (!failed)
            return true;
        // A pass that ties nothing leaves the next one the same question.
        if (!tied)
            return false;
    }
    return false;
}

} // namespace dlo
