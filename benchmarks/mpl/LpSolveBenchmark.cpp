// Ground-structure layout LPs of growing size, solved cold (one load, one solve) and
// incrementally (short members first, the rest added in three batches with a solve after each,
// as adaptive refinement does), through both solving brands with each optimiser: the brand's
// default, dual simplex, primal simplex, interior point, and the automatic choice. Arguments:
// grid width, optimiser.

#include "mpl/ClpMatrix.h"
#include "mpl/Matrix.h"
#include "mpl/MosekMatrix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace mpl;

struct Member {
    int a, b;
    double length, cx, cy;
};

/// Nodes on an nx x ny grid of unit spacing, the left edge fixed, a unit downward load at the
/// middle of the right edge; members between every pair of nodes not both fixed, shortest first.
struct GroundStructure {
    int nx, ny;
    std::vector<Member> members;

    GroundStructure(int x, int y) : nx(x), ny(y) {
        const int n = nx * ny;
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                const int ax = a % nx, ay = a / nx, bx = b % nx, by = b / nx;
                if (ax == 0 && bx == 0)
                    continue;
                const double dx = bx - ax, dy = by - ay;
                const double l = std::hypot(dx, dy);
                members.push_back({a, b, l, dx / l, dy / l});
            }
        }
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& p, const Member& q) { return p.length < q.length; });
    }
    int loadNode() const { return (ny / 2) * nx + nx - 1; }
};

/// Two equilibrium rows per free node; members add a tension and a compression column.
class LayoutLp {
public:
    LayoutLp(Matrix& m, const GroundStructure& g) : m_(m), g_(g) {
        const int n = g.nx * g.ny;
        rows_.assign(2 * n, nullptr);
        for (int node = 0; node < n; ++node) {
            if (node % g.nx == 0)
                continue; // fixed
            const double fy = node == g.loadNode() ? -1.0 : 0.0;
            rows_[2 * node] = m.addConstraint('E', 0.0);
            rows_[2 * node + 1] = m.addConstraint('E', -fy);
        }
    }
    void addMembers(std::size_t first, std::size_t last) {
        for (std::size_t k = first; k < last; ++k) {
            const Member& mem = g_.members[k];
            for (double sign : {1.0, -1.0}) {
                Variable* q = m_.addVariable(0.0, 1e30);
                m_.addCoefficient(q, m_.objectiveRow(), mem.length);
                add(q, mem.a, sign * mem.cx, sign * mem.cy);
                add(q, mem.b, -sign * mem.cx, -sign * mem.cy);
            }
        }
    }

private:
    void add(Variable* q, int node, double x, double y) {
        if (Constraint* r = rows_[2 * node])
            m_.addCoefficient(q, r, x);
        if (Constraint* r = rows_[2 * node + 1])
            m_.addCoefficient(q, r, y);
    }
    Matrix& m_;
    const GroundStructure& g_;
    std::vector<Constraint*> rows_;
};

const char* optimizerName(Optimizer o) {
    switch (o) {
    case Optimizer::Default:
        return "default";
    case Optimizer::Dual:
        return "dual";
    case Optimizer::Primal:
        return "primal";
    case Optimizer::Interior:
        return "interior";
    case Optimizer::Automatic:
        return "automatic";
    }
    return "";
}

void report(benchmark::State& state, Matrix& m, double objective) {
    if (m.status() != Optimal)
        state.SkipWithError("not optimal");
    state.SetLabel(optimizerName(m.optimizer()));
    if (const ClpMatrix* clp = m.clpBackEnd())
        state.counters["recoveries"] = clp->recoveryCount(); // solves whose first answer failed its check
    if (const MosekMatrix* mosek = m.mosekBackEnd())
        state.counters["recoveries"] = mosek->recoveryCount();
    state.counters["columns"] = m.numVariables();
    state.counters["rows"] = m.numConstraints();
    state.counters["objective"] = objective;
}

void cold(benchmark::State& state, int brand) {
    const GroundStructure g(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) / 2 + 1);
    double objective = 0.0;
    for (auto _ : state) {
        Matrix m;
        m.createBackEnd(brand);
        m.setOptimizer(static_cast<Optimizer>(state.range(1)));
        LayoutLp lp(m, g);
        lp.addMembers(0, g.members.size());
        objective = m.solve();
        state.PauseTiming();
        report(state, m, objective);
        state.ResumeTiming();
    }
}

void incremental(benchmark::State& state, int brand) {
    const GroundStructure g(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) / 2 + 1);
    const auto shortMembers = static_cast<std::size_t>(
        std::count_if(g.members.begin(), g.members.end(), [](const Member& mm) { return mm.length < 1.5; }));
    double objective = 0.0;
    for (auto _ : state) {
        Matrix m;
        m.createBackEnd(brand);
        m.setOptimizer(static_cast<Optimizer>(state.range(1)));
        LayoutLp lp(m, g);
        lp.addMembers(0, shortMembers);
        m.solve();
        const std::size_t rest = g.members.size() - shortMembers;
        for (int batch = 1; batch <= 3; ++batch) {
            lp.addMembers(shortMembers + rest * (batch - 1) / 3, shortMembers + rest * batch / 3);
            objective = m.solve();
        }
        state.PauseTiming();
        report(state, m, objective);
        state.ResumeTiming();
    }
}

void BM_ColdClp(benchmark::State& s) { cold(s, BrandClp); }
void BM_ColdTask(benchmark::State& s) { cold(s, BrandMosek); }
void BM_IncrementalClp(benchmark::State& s) { incremental(s, BrandClp); }
void BM_IncrementalTask(benchmark::State& s) { incremental(s, BrandMosek); }

void sizesAndOptimizers(benchmark::internal::Benchmark* b) {
    for (int size : {10, 14, 18})
        for (Optimizer o : {Optimizer::Default, Optimizer::Dual, Optimizer::Primal, Optimizer::Interior,
                            Optimizer::Automatic})
            b->Args({size, static_cast<int>(o)});
    b->Unit(benchmark::kMillisecond);
}

#define SIZES ->Apply(sizesAndOptimizers)
BENCHMARK(BM_ColdClp) SIZES;
BENCHMARK(BM_ColdTask) SIZES;
BENCHMARK(BM_IncrementalClp) SIZES;
BENCHMARK(BM_IncrementalTask) SIZES;

} // namespace
