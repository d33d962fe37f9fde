/*
 * Writes the matrix coefficients of one node pairing, jump variable by jump variable: equilibrium
 * terms at the ends taking part, then boundary loads, then dead loads through DeadLoadSplit. Load
 * effects the adequacy factor leaves alone go to the work equations. Those it scales go to the
 * normalisation row, with opposite sign and times the normalisation coefficient. Factor sets made
 * on the way are returned to the caller, since the matrix terms refer to them.
 */
#include "in2d/SlipLineTerms.h"

#include "mpl/Coefficient.h"
#include "mpl/Matrix.h"

namespace in2d {

namespace {

bool usable(const mpl::ProblemFactors* set) { return set && !set->allZero(); }

/// Adds a (and nothing for 0 or a missing variable or row).
void add(mpl::Matrix& m, mpl::Variable* v, mpl::Constraint* row, double a,
         mpl::ProblemFactors* set = nullptr) {
    if (v && row && a != 0.0)
        m.addCoefficient(v, row, a, set);
}

/// The dead-load terms of one variable: the column weight g (or its lever), the horizontal seismic
/// term h and the pore-water term u, split between the work equations and the normalisation row.
/// A pore term scaled by the adequacy factor needs a factor set of its own (made here).
struct DeadLoadSplit {
    mpl::Matrix& matrix;
    const NodePairInput& in;
    std::vector<std::unique_ptr<mpl::ProblemFactors>>& made;

    // h arrives already multiplied by the horizontal seismic coefficient, while the vertical one
    // is applied here; a g that included kv would count it twice.
    void add(mpl::Variable* v, double g, double h, double u) const {
        const bool aw = in.weightAdequacy;
        const double kh = in.seismicHorizontal;
        const double kv = in.seismicVertical;
        const bool ah = in.seismicHorizontalAdequacy;
        const bool av = in.seismicVerticalAdequacy;
        auto b = [&](const ProblemWork& p) { return p.selfWeightFactor * g + u; };

        // Skipped only when the adequacy factor scales every part present. With weight scaled, kh
        // = 0.1 unscaled and kv = 0, the loop runs and each work equation gets just
        // selfWeightFactor * h.
        if (!(aw && (kh == 0.0 || ah) && (kv == 0.0 || av))) {
            for (const ProblemWork& p : in.problems) {
                const double e = (aw ? 0.0 : b(p)) + (kh != 0.0 && !ah ? p.selfWeightFactor * h : 0.0) +
                                 (kv != 0.0 && !av ? b(p) * kv : 0.0);
                // The qualified name is needed: a plain add would find this member, not the
                // helper.
                in2d::add(matrix, v, p.workEquation, e);
            }
        }
        const double z = in.normalisationCoefficient;
        const bool anyAdequacy = aw || (kh != 0.0 && ah) || (kv != 0.0 && av);
        if (u == 0.0) {
            if (!usable(in.weightFactors))
                return;
            if (aw)
                in2d::add(matrix, v, in.normalisation, -g * z, in.weightFactors);
            if (kh != 0.0 && ah)
                in2d::add(matrix, v, in.normalisation, -h * z, in.weightFactors);
            if (kv != 0.0 && av)
                in2d::add(matrix, v, in.normalisation, -g * z * kv, in.weightFactors);
            return;
        }
        if (!anyAdequacy)
            return;
        // With a pore term the loads are no common multiple of the self-weight factors: g = -20
        // and u = 5 give -15 for a factor of 1 and -22 for 1.35. The loads themselves therefore
        // become the factors, and the coefficient is just -z.
        auto set = std::make_unique<mpl::ProblemFactors>();
        for (const ProblemWork& p : in.problems)
            set->add(p.problem, (aw ? b(p) : 0.0) + (kh != 0.0 && ah ? p.selfWeightFactor * h : 0.0) +
                                    (kv != 0.0 && av ? b(p) * kv : 0.0));
        in2d::add(matrix, v, in.normalisation, -z, set.get());
        made.push_back(std::move(set));
    }
};

} // namespace

std::vector<std::unique_ptr<mpl::ProblemFactors>> addNodePairTerms(mpl::Matrix& m, const NodePairInput& in) {
    std::vector<std::unique_ptr<mpl::ProblemFactors>> made;
    const DeadLoadSplit deadLoads{m, in, made};
    const double c = in.c;
    const double s = in.s;
    const double l = in.length;
    const double z = in.normalisationCoefficient;
    const double gamma = in.unitWeight;
    // Pairings 3 and 4 join a calculation point to a twin point; they still get equilibrium terms
    // but no weight, seismic or pore-water terms.
    const bool bodyPairing = (in.pairing == 1 || in.pairing == 2) && in.solid;
    const double columnWeight = -in.columnArea * gamma;

    if (mpl::Variable* shear = in.jumps.shear) {
        if (in.atFirst) {
            add(m, shear, in.first.x, c);
            add(m, shear, in.first.y, s);
        }
        if (in.atSecond) {
            add(m, shear, in.second.x, -c);
            add(m, shear, in.second.y, -s);
        }
        // With sign = -1, l = 2 and fx = 5 the work equation below gets -10, while this row gets
        // +2z, to be scaled by the FX set.
        if (in.adequacyLoads && usable(in.fxFactors))
            add(m, shear, in.normalisation, -z * in.sign * l, in.fxFactors);
        if (in.fixedLoads)
            for (const ProblemWork& p : in.problems)
                add(m, shear, p.workEquation, p.fx * l * in.sign);
        // Weight works through the vertical part s of the sliding direction, the seismic force
        // through c. The pore force acts across the line, so its share here is 0.
        if (gamma != 0.0 && bodyPairing)
            deadLoads.add(shear, columnWeight * s, in.seismicHorizontal * columnWeight * c, 0.0);
    }

    if (mpl::Variable* normal = in.jumps.normal) {
        if (in.atFirst) {
            add(m, normal, in.first.x, -s);
            add(m, normal, in.first.y, c);
        }
        if (in.atSecond) {
            add(m, normal, in.second.x, s);
            add(m, normal, in.second.y, -c);
        }
        if (in.adequacyLoads && usable(in.fyFactors))
            add(m, normal, in.normalisation, z * in.sign * l, in.fyFactors);
        if (in.fixedLoads)
            for (const ProblemWork& p : in.problems)
                add(m, normal, p.workEquation, -p.fy * l * in.sign);
        if ((gamma != 0.0 || in.poreForce != 0.0) && bodyPairing)
            deadLoads.add(normal, columnWeight * c, -in.seismicHorizontal * columnWeight * s, in.poreForce);
    }

    if (mpl::Variable* rotation = in.jumps.rotation) {
        if (in.atFirst) {
            add(m, rotation, in.first.x, l * s / 2);
            add(m, rotation, in.first.y, -l * c / 2);
            add(m, rotation, in.first.rotation, 1.0);
        }
        if (in.atSecond) {
            // The same signs as at the start: the lever from the midpoint is reversed, and so is
            // the sign of the second point's rows. For l = 2, c = 1, s = 0 both y terms are -1.
            add(m, rotation, in.second.x, l * s / 2);
            add(m, rotation, in.second.y, -l * c / 2);
            add(m, rotation, in.second.rotation, -1.0);
        }
        if (in.adequacyLoads && usable(in.mzFactors))
            add(m, rotation, in.normalisation, z * in.sign, in.mzFactors);
        if (in.fixedLoads)
            for (const ProblemWork& p : in.problems)
                add(m, rotation, p.workEquation, -p.mz * in.sign);
        if ((gamma != 0.0 || in.poreMoment != 0.0) && bodyPairing) {
            // Only pairing 1 with active rotations gets this extra term; unit weight 18 and l = 2
            // give -12.
            const double k = in.pairing == 1 && in.rotationsActive ? -gamma * l * l * l / 12 : 0.0;
            const double g = -in.columnMomentX * gamma + k * s;
            const double h = in.columnMomentY * in.seismicHorizontal * gamma + k * in.seismicHorizontal * c;
            deadLoads.add(rotation, g, h, in.poreMoment);
        }
    }
    return made;
}

} // namespace in2d
