#include "mpl/task/Task.h"

#include "mpl/clp/CheckedSolve.h"
#include "mpl/clp/ReducedSolve.h"
#include "mpl/clp/WarmInterior.h"
#include "mpl/task/ProblemFiles.h"

#include <ClpConfig.h>
#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <CoinError.hpp>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <new>
#include <tuple>
#include <utility>

namespace mpl::task {

namespace {

constexpr double infiniteBound = 1e30;

/// Stops CLP (status 5) when the task's progress callback asks. An exception from the callback
/// never unwinds through CLP (which would leak and leave its model half way through a solve):
/// it stops the solve and is kept, for the task to throw once CLP has returned.
class ProgressHandler : public ClpEventHandler {
public:
    ProgressHandler(ClpSimplex* model, const std::function<bool()>* callback, std::exception_ptr* failure)
        : ClpEventHandler(model), callback_(callback), failure_(failure) {}
    int event(Event whichEvent) override {
        if (*failure_)
            return 5;
        try {
            if (*callback_ && (*callback_)())
                return 5;
        } catch (...) {
            *failure_ = std::current_exception();
            return 5;
        }
        return ClpEventHandler::event(whichEvent);
    }
    ClpEventHandler* clone() const override { return new ProgressHandler(*this); }

private:
    const std::function<bool()>* callback_;
    std::exception_ptr* failure_;
};

void toClp(Bound bound, double lower, double upper, double& l, double& u) {
    switch (bound) {
    case Bound::Lower:
        l = lower;
        u = COIN_DBL_MAX;
        break;
    case Bound::Upper:
        l = -COIN_DBL_MAX;
        u = upper;
        break;
    case Bound::Fixed:
        l = u = lower;
        break;
    case Bound::Free:
        l = -COIN_DBL_MAX;
        u = COIN_DBL_MAX;
        break;
    case Bound::Ranged:
        l = lower;
        u = upper;
        break;
    }
    if (l <= -infiniteBound)
        l = -COIN_DBL_MAX;
    if (u >= infiniteBound)
        u = COIN_DBL_MAX;
}

bool validBound(Bound b) { return static_cast<int>(b) >= 0 && static_cast<int>(b) <= 4; }

// Sets the bounds of several rows or columns through setOne, in order; the lists must be of one
// length, and the first refusal stops the walk (the entries before it stay set).
Response setEach(Task& task, Response (Task::*setOne)(int, Bound, double, double),
                 const std::vector<int>& indices, const std::vector<Bound>& bounds,
                 const std::vector<double>& lower, const std::vector<double>& upper) {
    if (bounds.size() != indices.size() || lower.size() != indices.size() || upper.size() != indices.size())
        return Response::InvalidArgument;
    for (std::size_t k = 0; k < indices.size(); ++k)
        if (Response r = (task.*setOne)(indices[k], bounds[k], lower[k], upper[k]); r != Response::Ok)
            return r;
    return Response::Ok;
}

} // namespace

void Environment::version(int& major, int& minor, int& revision) const {
    major = CLP_VERSION_MAJOR;
    minor = CLP_VERSION_MINOR;
    revision = CLP_VERSION_RELEASE;
}

struct Task::Impl {
    // The problem as the caller described it; bounds are applied to CLP at every optimisation.
    std::vector<Bound> rowBound, columnBound;
    std::vector<double> rowLower, rowUpper, columnLower, columnUpper, objective;
    int rows = 0;
    int columns = 0;

    // The CLP model is the only store of the elements: it holds the first clpRows rows and
    // clpColumns columns. The elements of columns appended since then wait in `staged` (one
    // list per column from clpColumns on) and element changes of held columns in
    // `pendingChanges`, until the next flush hands them to the model and lets them go.
    std::unique_ptr<ClpSimplex> model;
    int clpRows = 0;
    int clpColumns = 0;
    std::vector<std::vector<std::pair<int, double>>> staged;
    std::vector<std::tuple<int, int, double>> pendingChanges;

    int algorithm = AlgorithmInterior;
    int scaling = 1;
    int warmStart = 1;
    int presolve = 1;
    int carryBasis = 0;
    int barrierStallWatch = 0;
    int noMechanismColumn = 0;
    /// Threads that help the optimisations (setWorkTeam); not owned.
    WorkTeam* team = nullptr;
    int recoveries = 0;

    bool rowsAdded = false;
    bool columnsAdded = false;
    bool lastOptimal = false;
    /// The last optimisation ended on a checked interior point, which the model still holds.
    bool lastInteriorPoint = false;
    /// The barrier gave up on an earlier program of this model: later ones go by the simplex.
    bool barrierGaveUp = false;
    /// The first optimisation of this model was of a small program (chooseOptions).
    bool smallStart = false;
    /// The elimination the first optimisation of this problem chose, kept for the later ones.
    detail::SolveOptions::Reduction reduction = detail::SolveOptions::Reduction::Choose;
    /// The interior point's iterate the last optimisation of this model kept, for the next one to
    /// start from.
    detail::KeptInterior keptInterior;
    /// Whether an optimisation has run on this model.
    bool optimised = false;
    /// The last reduced program's columns, which the next one takes over where they hold.
    detail::ReducedColumns reducedColumns;

    /// How the last optimisation went about it, for the optimizer summary.
    struct Method {
        bool ran = false;
        detail::SolveOptions options;
        bool reduced = false;       ///< the program was solved with its defined columns left out
        bool chained = false;       ///< ... by the chained elimination
        bool recovered = false;     ///< the first answer failed its check
        bool barrierGaveUp = false; ///< the barrier gave no checked optimum; a simplex finished
        /// Iterations of the interior point of our own and how it started; -1 when it did not run.
        int ownIterations = -1;
        const char* ownStart = "";
        double seconds = 0.0;
    } method;

    // The last solution.
    bool haveSolution = false;
    SolutionStatus status = SolutionStatus::Unknown;
    SolutionInfo info;
    double objectiveValue = 0.0;
    std::vector<double> x, y, reduced;

    std::string failOperation;
    Response failResponse = Response::Ok;
    bool injectedFailure(const char* operation) {
        if (failOperation != operation)
            return false;
        failOperation.clear();
        return true;
    }

    std::function<bool()> progress;
    /// An exception the progress callback threw during the solve, thrown again after it.
    std::exception_ptr failure;
    std::function<void(const std::string&)> logCallback;
    std::ofstream logFile;

    void createModel() {
        model = std::make_unique<ClpSimplex>();
        model->messageHandler()->setLogLevel(0);
        ProgressHandler handler(model.get(), &progress, &failure);
        model->passInEventHandler(&handler);
        clpRows = 0;
        clpColumns = 0;
        pendingChanges.clear();
        lastOptimal = false;
        lastInteriorPoint = false;
        barrierGaveUp = false;
        smallStart = false;
        reduction = detail::SolveOptions::Reduction::Choose;
        keptInterior = {};
        optimised = false;
        reducedColumns = detail::ReducedColumns();
    }

    /// With the basis carried, the interior point the last optimisation ended on is crossed over
    /// to a basis of its own program, before this optimisation's changes reach the model; true
    /// when that gives an optimal basis to start from.
    ///
    /// Without it a large program's later optimisations go by the barrier from scratch, even
    /// those that append only a few columns: on the anchor at 4,000 nodes (61,400 rows, 144,000
    /// columns; passes 10 to 14 appended 2,736, 216, 63, 39 and 9 columns) each took 14 to 21 s.
    /// Starting pass 10 from its last point was slower every way tried: the crossover of that
    /// point alone took 102 s and the warm primal simplex after it 41 s, and the duals of the
    /// vertex reached judged the pass's most members (3,558) violated where the barrier's judged
    /// 72, so the pass after it appended as many as the early ones; a barrier on a working
    /// program of the columns the point uses (a third of them, the free ones included) took in
    /// the columns its duals priced out in rounds of 18 to 41 s each, and on only the columns
    /// away from 0 its factorisation turned dense. Seeded from the point itself instead (no
    /// crossover: its 1,951 columns away from 0, the 150 added and the 13,670 its duals price
    /// nearest to zero, 18,073 of 93,001 on pass 10), the first working barrier took 2.0 s against
    /// 7 s for the whole program, but its central duals priced out 28,553 of the columns left out,
    /// and the second working program (75,179 columns) missed the check's gap and needed a
    /// crossover of 32 to 124 s; seeded with three columns per row, the first still priced out 600
    /// to 1,000.
    bool basisOfLastPoint() {
        const bool point = std::exchange(lastInteriorPoint, false);
        return carryBasis && warmStart && point && detail::crossOverToBasis(*model);
    }

    /// Forgets the whole program: after a failure inside the solver its model cannot be trusted
    /// and the task keeps no other copy. The caller describes the program again.
    void forget() {
        rows = 0;
        columns = 0;
        rowBound.clear();
        rowLower.clear();
        rowUpper.clear();
        columnBound.clear();
        columnLower.clear();
        columnUpper.clear();
        objective.clear();
        staged.clear();
        haveSolution = false;
        createModel();
    }

    /// Sorts a staged column's elements by row and keeps the last value given for each row.
    static void compact(std::vector<std::pair<int, double>>& e) {
        std::stable_sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::size_t out = 0;
        for (std::size_t k = 0; k < e.size(); ++k)
            if (k + 1 == e.size() || e[k + 1].first != e[k].first)
                e[out++] = e[k];
        e.resize(out);
    }

    void flush() {
        ClpSimplex& m = *model;
        bool boundsSet = false;
        if (clpRows < rows || clpColumns < columns) {
            // Columns clpColumns.. with their staged elements; the rows and bounds are set below.
            std::vector<CoinBigIndex> starts{0};
            std::vector<int> index;
            std::vector<double> value;
            const int newColumns = columns - clpColumns;
            for (int j = 0; j < newColumns; ++j) {
                auto& e = staged[j];
                compact(e);
                for (const auto& [row, v] : e) {
                    if (v == 0.0)
                        continue;
                    index.push_back(row);
                    value.push_back(v);
                }
                starts.push_back(static_cast<CoinBigIndex>(index.size()));
                std::vector<std::pair<int, double>>().swap(e);
            }
            std::vector<double> zero(newColumns, 0.0);
            if (clpRows == 0 && clpColumns == 0) {
                std::vector<double> free(rows, 0.0);
                m.loadProblem(newColumns, rows, starts.data(), index.data(), value.data(), zero.data(),
                              zero.data(), zero.data(), free.data(), free.data());
            } else {
                if (clpRows < rows) {
                    const int count = rows - clpRows;
                    std::vector<double> free(count, 0.0);
                    std::vector<CoinBigIndex> rowStarts(count + 1, 0);
                    m.addRows(count, free.data(), free.data(), rowStarts.data(), nullptr, nullptr);
                    if (m.statusArray())
                        for (int i = clpRows; i < rows; ++i)
                            m.setRowStatus(i, ClpSimplex::basic);
                    rowsAdded = true;
                }
                if (newColumns > 0) {
                    m.addColumns(newColumns, zero.data(), zero.data(), zero.data(), starts.data(),
                                 index.data(), value.data());
                    columnsAdded = true;
                }
            }
            staged.clear();
            const int firstNew = clpColumns;
            clpRows = rows;
            clpColumns = columns;
            // The new columns' statuses follow their bounds.
            setBounds();
            boundsSet = true;
            for (int j = firstNew; j < columns; ++j)
                detail::placeNewColumn(m, j);
        }
        for (const auto& [row, column, v] : pendingChanges)
            m.modifyCoefficient(row, column, v, false);
        std::vector<std::tuple<int, int, double>>().swap(pendingChanges);
        if (!boundsSet)
            setBounds();
    }

    /// The whole program, column-wise, from the model (after a flush) and the caller's bounds.
    ProblemData problemData() {
        flush();
        ProblemData p;
        p.rows = rows;
        p.columns = columns;
        p.objective = objective;
        p.rowBound = rowBound;
        p.rowLower = rowLower;
        p.rowUpper = rowUpper;
        p.columnBound = columnBound;
        p.columnLower = columnLower;
        p.columnUpper = columnUpper;
        const CoinPackedMatrix* a = model->matrix();
        p.columnStart.resize(columns);
        p.columnEnd.resize(columns);
        for (int j = 0; j < columns; ++j) {
            p.columnStart[j] = static_cast<long>(p.rowIndex.size());
            if (a && j < a->getNumCols()) {
                const CoinBigIndex first = a->getVectorStarts()[j];
                for (CoinBigIndex k = first; k < first + a->getVectorLengths()[j]; ++k) {
                    p.rowIndex.push_back(a->getIndices()[k]);
                    p.value.push_back(a->getElements()[k]);
                }
            }
            p.columnEnd[j] = static_cast<long>(p.rowIndex.size());
        }
        return p;
    }

    /// Bounds and objective from the caller's description into the model.
    void setBounds() {
        ClpSimplex& m = *model;
        for (int i = 0; i < rows; ++i) {
            double l = 0.0;
            double u = 0.0;
            toClp(rowBound[i], rowLower[i], rowUpper[i], l, u);
            m.setRowBounds(i, l, u);
        }
        for (int j = 0; j < columns; ++j) {
            double l = 0.0;
            double u = 0.0;
            toClp(columnBound[j], columnLower[j], columnUpper[j], l, u);
            m.setColumnBounds(j, l, u);
            m.setObjectiveCoefficient(j, objective[j]);
        }
    }

    void logLine(const std::string& text) {
        if (logFile.is_open()) {
            logFile << text;
            logFile.flush();
        }
        if (logCallback)
            logCallback(text);
    }
};

Task::Task(Environment&) : d_(std::make_unique<Impl>()) { d_->createModel(); }

Task::~Task() = default;

int Task::numRows() const { return d_->rows; }
int Task::numColumns() const { return d_->columns; }

Response Task::reserve(int rows, int columns, long elements) {
    if (d_->injectedFailure("reserve"))
        return d_->failResponse;
    if (rows < 0 || columns < 0 || elements < 0)
        return Response::InvalidArgument;
    try {
        d_->rowBound.reserve(rows);
        d_->rowLower.reserve(rows);
        d_->rowUpper.reserve(rows);
        d_->columnBound.reserve(columns);
        d_->columnLower.reserve(columns);
        d_->columnUpper.reserve(columns);
        d_->objective.reserve(columns);
    } catch (const std::bad_alloc&) {
        return Response::OutOfMemory;
    } catch (const std::length_error&) {
        return Response::OutOfMemory;
    }
    return Response::Ok;
}

Response Task::inputData(const ProblemData& p) {
    if (d_->injectedFailure("inputData"))
        return d_->failResponse;
    const auto nr = static_cast<std::size_t>(p.rows);
    const auto nc = static_cast<std::size_t>(p.columns);
    if (p.rows < 0 || p.columns < 0 || p.objective.size() != nc || p.columnStart.size() != nc ||
        p.columnEnd.size() != nc || p.rowBound.size() != nr || p.rowLower.size() != nr ||
        p.rowUpper.size() != nr || p.columnBound.size() != nc || p.columnLower.size() != nc ||
        p.columnUpper.size() != nc || p.rowIndex.size() != p.value.size())
        return Response::InvalidArgument;
    for (std::size_t j = 0; j < nc; ++j) {
        if (p.columnStart[j] < 0 || p.columnEnd[j] < p.columnStart[j] ||
            p.columnEnd[j] > static_cast<long>(p.rowIndex.size()) || !validBound(p.columnBound[j]))
            return Response::InvalidArgument;
        for (long k = p.columnStart[j]; k < p.columnEnd[j]; ++k)
            if (p.rowIndex[k] < 0 || p.rowIndex[k] >= p.rows)
                return Response::IndexOutOfRange;
    }
    for (std::size_t i = 0; i < nr; ++i)
        if (!validBound(p.rowBound[i]))
            return Response::InvalidArgument;
    try {
        // At most one element per row of a column: a repeated one is refused.
        std::vector<int> seen(nr, -1);
        for (std::size_t j = 0; j < nc; ++j)
            for (long k = p.columnStart[j]; k < p.columnEnd[j]; ++k) {
                if (seen[p.rowIndex[k]] == static_cast<int>(j))
                    return Response::InvalidArgument;
                seen[p.rowIndex[k]] = static_cast<int>(j);
            }
        std::vector<CoinBigIndex> starts(nc);
        std::vector<int> lengths(nc);
        for (std::size_t j = 0; j < nc; ++j) {
            starts[j] = static_cast<CoinBigIndex>(p.columnStart[j]);
            lengths[j] = static_cast<int>(p.columnEnd[j] - p.columnStart[j]);
        }
        d_->createModel();
        d_->staged.clear();
        // The elements go straight into the model, which keeps the task's only copy of them.
        d_->model->loadProblem(p.columns, p.rows, starts.data(), p.rowIndex.data(), p.value.data(),
                               lengths.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
        d_->clpRows = p.rows;
        d_->clpColumns = p.columns;
        d_->rows = p.rows;
        d_->columns = p.columns;
        d_->rowBound = p.rowBound;
        d_->rowLower = p.rowLower;
        d_->rowUpper = p.rowUpper;
        d_->columnBound = p.columnBound;
        d_->columnLower = p.columnLower;
        d_->columnUpper = p.columnUpper;
        d_->objective = p.objective;
    } catch (const std::bad_alloc&) {
        d_->forget();
        return Response::OutOfMemory;
    }
    d_->haveSolution = false;
    return Response::Ok;
}

Response Task::appendColumns(int count) {
    if (d_->injectedFailure("appendColumns"))
        return d_->failResponse;
    if (count < 0)
        return Response::InvalidArgument;
    try {
        d_->columns += count;
        d_->columnBound.resize(d_->columns, Bound::Fixed);
        d_->columnLower.resize(d_->columns, 0.0);
        d_->columnUpper.resize(d_->columns, 0.0);
        d_->objective.resize(d_->columns, 0.0);
        d_->staged.resize(d_->columns - d_->clpColumns);
    } catch (const std::bad_alloc&) {
        return Response::OutOfMemory;
    } catch (const std::length_error&) {
        return Response::OutOfMemory;
    }
    return Response::Ok;
}

Response Task::appendRows(int count) {
    if (d_->injectedFailure("appendRows"))
        return d_->failResponse;
    if (count < 0)
        return Response::InvalidArgument;
    try {
        d_->rows += count;
        d_->rowBound.resize(d_->rows, Bound::Free);
        d_->rowLower.resize(d_->rows, -infiniteBound);
        d_->rowUpper.resize(d_->rows, infiniteBound);
    } catch (const std::bad_alloc&) {
        return Response::OutOfMemory;
    } catch (const std::length_error&) {
        return Response::OutOfMemory;
    }
    return Response::Ok;
}

Response Task::setColumnBound(int column, Bound bound, double lower, double upper) {
    if (column < 0 || column >= d_->columns)
        return Response::IndexOutOfRange;
    if (!validBound(bound))
        return Response::InvalidArgument;
    d_->columnBound[column] = bound;
    d_->columnLower[column] = lower;
    d_->columnUpper[column] = upper;
    return Response::Ok;
}

Response Task::setColumnBounds(const std::vector<int>& columns, const std::vector<Bound>& bounds,
                               const std::vector<double>& lower, const std::vector<double>& upper) {
    return setEach(*this, &Task::setColumnBound, columns, bounds, lower, upper);
}

Response Task::setRowBound(int row, Bound bound, double lower, double upper) {
    if (row < 0 || row >= d_->rows)
        return Response::IndexOutOfRange;
    if (!validBound(bound))
        return Response::InvalidArgument;
    d_->rowBound[row] = bound;
    d_->rowLower[row] = lower;
    d_->rowUpper[row] = upper;
    return Response::Ok;
}

Response Task::setRowBounds(const std::vector<int>& rows, const std::vector<Bound>& bounds,
                            const std::vector<double>& lower, const std::vector<double>& upper) {
    return setEach(*this, &Task::setRowBound, rows, bounds, lower, upper);
}

Response Task::changeRowBound(int row, bool lowerSide, double value) {
    if (row < 0 || row >= d_->rows)
        return Response::IndexOutOfRange;
    Bound& b = d_->rowBound[row];
    const bool lowerFinite = b == Bound::Lower || b == Bound::Fixed || b == Bound::Ranged;
    const bool upperFinite = b == Bound::Upper || b == Bound::Fixed || b == Bound::Ranged;
    double lower = lowerFinite ? d_->rowLower[row] : -infiniteBound;
    double upper = upperFinite ? d_->rowUpper[row] : infiniteBound;
    (lowerSide ? lower : upper) = value;
    const bool hasLower = lowerSide || lowerFinite;
    const bool hasUpper = !lowerSide || upperFinite;
    if (hasLower && hasUpper)
        b = lower == upper ? Bound::Fixed : Bound::Ranged;
    else
        b = hasLower ? Bound::Lower : Bound::Upper;
    d_->rowLower[row] = lower;
    d_->rowUpper[row] = upper;
    return Response::Ok;
}

Response Task::setElement(int row, int column, double value) {
    if (row < 0 || row >= d_->rows || column < 0 || column >= d_->columns)
        return Response::IndexOutOfRange;
    if (!std::isfinite(value))
        return Response::InvalidArgument;
    try {
        if (column < d_->clpColumns)
            d_->pendingChanges.emplace_back(row, column, value);
        else
            d_->staged[column - d_->clpColumns].emplace_back(row, value);
    } catch (const std::bad_alloc&) {
        return Response::OutOfMemory;
    }
    return Response::Ok;
}

Response Task::setElements(const std::vector<int>& rows, const std::vector<int>& columns,
                           const std::vector<double>& values) {
    if (rows.size() != columns.size() || rows.size() != values.size())
        return Response::InvalidArgument;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (Response r = setElement(rows[k], columns[k], values[k]); r != Response::Ok)
            return r;
    return Response::Ok;
}

Response Task::setObjective(const std::vector<int>& columns, const std::vector<double>& values) {
    if (columns.size() != values.size())
        return Response::InvalidArgument;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (columns[k] < 0 || columns[k] >= d_->columns)
            return Response::IndexOutOfRange;
        d_->objective[columns[k]] = values[k];
    }
    return Response::Ok;
}

Response Task::setInteger(int) { return Response::Unsupported; }

Response Task::setSetting(Setting setting, int value) {
    switch (setting) {
    case Setting::Algorithm:
        if (value != AlgorithmDual && value != AlgorithmPrimal && value != AlgorithmInterior &&
            value != AlgorithmAutomatic)
            return Response::InvalidArgument;
        d_->algorithm = value;
        return Response::Ok;
    case Setting::Scaling:
        d_->scaling = value != 0;
        return Response::Ok;
    case Setting::WarmStart:
        d_->warmStart = value != 0;
        return Response::Ok;
    case Setting::Presolve:
        d_->presolve = value != 0;
        return Response::Ok;
    case Setting::CarryBasis:
        d_->carryBasis = value != 0;
        return Response::Ok;
    case Setting::BarrierStallWatch:
        d_->barrierStallWatch = value != 0;
        return Response::Ok;
    case Setting::NoMechanismColumn:
        d_->noMechanismColumn = value != 0;
        return Response::Ok;
    }
    return Response::InvalidArgument;
}

int Task::setting(Setting setting) const {
    switch (setting) {
    case Setting::Algorithm:
        return d_->algorithm;
    case Setting::Scaling:
        return d_->scaling;
    case Setting::WarmStart:
        return d_->warmStart;
    case Setting::Presolve:
        return d_->presolve;
    case Setting::CarryBasis:
        return d_->carryBasis;
    case Setting::BarrierStallWatch:
        return d_->barrierStallWatch;
    case Setting::NoMechanismColumn:
        return d_->noMechanismColumn;
    }
    return 0;
}

Response Task::optimize() {
    Impl& d = *d_;
    d.haveSolution = false;
    d.status = SolutionStatus::Unknown;
    d.info = SolutionInfo();
    d.method = Impl::Method();
    if (d.columns == 0)
        return Response::InvalidArgument;
    if (d.progress && d.progress())
        return Response::Interrupted;
    // Until this optimisation ends with a verified optimum, the next one starts cold.
    const bool lastOptimal = std::exchange(d.lastOptimal, false);
    try {
        const bool warmBasis = lastOptimal || d.basisOfLastPoint();
        d.flush();
        if (d.progress && d.progress())
            return Response::Interrupted;
        ClpSimplex& m = *d.model;
        m.setPrimalTolerance(1e-8);
        m.setDualTolerance(1e-8);
        m.setFactorizationFrequency(d.rows / 50 + 100);

        static constexpr detail::Choice choices[] = {detail::Choice::Dual, detail::Choice::Primal,
                                                     detail::Choice::Interior, detail::Choice::Automatic};
        const bool firstSolve = !std::exchange(d.optimised, true);
        if (firstSolve)
            d.smallStart = d.rows < detail::SolveOptions::largeProgramRows;
        detail::SolveOptions options =
            detail::chooseOptions(choices[d.algorithm], d.warmStart && warmBasis, d.columnsAdded, d.rowsAdded,
                                  d.scaling != 0, d.rows, d.barrierGaveUp || d.carryBasis, d.smallStart);
        options.reduction = d.reduction;
        options.keptInterior = &d.keptInterior;
        options.team = d.team;
        options.firstSolve = firstSolve;
        options.rowsAppended = d.rowsAdded;
        options.noMechanismColumn = d.noMechanismColumn != 0;
        if (d.barrierStallWatch)
            options.barrierStallIterations = detail::SolveOptions::stallIterations;
        // Rows and columns appended since the last optimisation (also by a problem file written
        // in between) have now been taken into account.
        d.rowsAdded = false;
        d.columnsAdded = false;

        d.failure = nullptr;
        d.method.ran = true;
        d.method.options = options;
        d.method.reduced = d.presolve != 0;
        d.keptInterior.ran = false;
        const auto started = std::chrono::steady_clock::now();
        const detail::SolveOutcome outcome = d.presolve
                                                 ? detail::solveReducedChecked(m, options, &d.reducedColumns)
                                                 : detail::solveChecked(m, options);
        d.method.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        d.method.chained = outcome.chained;
        d.method.recovered = outcome.recovered;
        d.method.barrierGaveUp = outcome.barrierGaveUp;
        d.method.ownIterations = d.keptInterior.ran ? d.keptInterior.iterations : -1;
        d.method.ownStart = !d.keptInterior.warm       ? "started cold"
                            : d.keptInterior.fromLoose ? "started from an early iterate of the last pass"
                                                       : "started from the last pass's iterate";
        if (d.failure)
            std::rethrow_exception(std::exchange(d.failure, nullptr));
        using detail::ClpStatus;
        if (outcome.recovered)
            ++d.recoveries;
        d.barrierGaveUp = d.barrierGaveUp || outcome.barrierGaveUp;
        // A first program that only sifting settled (a nearly costless one, SiftedSolve.h) left a
        // basis where the barrier would have ended short: the later programs of the problem go on
        // from it by the simplex, as after a barrier that gave up. By the barrier, the second pass
        // of the sheet pile in sand at 1,000 nodes took 17 s against 0.5 s.
        d.barrierGaveUp = d.barrierGaveUp || outcome.siftedCostless;
        if (d.presolve && d.reduction == detail::SolveOptions::Reduction::Choose)
            d.reduction = outcome.reduction();
        if (outcome.status == ClpStatus::StoppedByEvent)
            return Response::Interrupted;
        if (outcome.status == ClpStatus::Errors)
            return Response::SolverFailure;

        const detail::SolutionCheck check =
            outcome.status == ClpStatus::Optimal ? outcome.check : detail::checkSolution(m);
        d.x.assign(m.getColSolution(), m.getColSolution() + d.columns);
        d.y.assign(m.getRowPrice(), m.getRowPrice() + d.rows);
        d.reduced.assign(m.getReducedCost(), m.getReducedCost() + d.columns);
        d.info.primalObjective = check.primalObjective;
        d.info.dualObjective = check.dualObjective;
        d.info.rowPrimalViolation = check.rowViolation;
        d.info.columnPrimalViolation = check.columnViolation;
        d.info.rowDualViolation = check.rowDualViolation;
        d.info.columnDualViolation = check.columnDualViolation;
        d.objectiveValue = check.primalObjective;
        d.haveSolution = true;
        Response response = Response::Ok;
        switch (outcome.status) {
        case ClpStatus::Optimal:
            if (outcome.verified) {
                d.status = SolutionStatus::Optimal;
                // An interior point's objective as the check recomputed it from its values.
                d.objectiveValue = outcome.basic ? m.objectiveValue() : check.primalObjective;
                d.lastOptimal = outcome.basic;
                d.lastInteriorPoint = !outcome.basic;
            } else {
                d.status = SolutionStatus::Unknown;
                response = Response::Stalled;
                d.logLine("The solution failed its check: " + check.reason + "\n");
            }
            break;
        case ClpStatus::PrimalInfeasible:
            d.status = SolutionStatus::PrimalInfeasibleCertificate;
            break;
        case ClpStatus::Unknown:
            // Contradicting verdicts: no point and no objective to report.
            d.status = SolutionStatus::Unknown;
            d.info = SolutionInfo();
            d.objectiveValue = 0.0;
            response = Response::Stalled;
            d.logLine("The solver's verdicts disagree: the status is unknown\n");
            break;
        case ClpStatus::DualInfeasible:
            d.status = SolutionStatus::DualInfeasibleCertificate;
            break;
        case ClpStatus::StoppedOnLimit:
            d.status = SolutionStatus::Unknown;
            response = Response::Stalled;
            d.logLine("The simplex reached its iteration limit without settling the program\n");
            break;
        default:
            d.status = SolutionStatus::Unknown;
            response = Response::Stalled;
            break;
        }
        return response;
    } catch (const CoinError& e) {
        d.logLine("Solver failure: " + e.message() + " in " + e.methodName() + "\n");
        d.forget();
        return Response::SolverFailure;
    } catch (const std::bad_alloc&) {
        d.logLine("Solver failure: out of memory\n");
        d.forget();
        return Response::OutOfMemory;
    } catch (...) {
        // Anything else goes to the caller. The model may be half way through a solve and the
        // task keeps no other copy of the program: it forgets the program, to be given again.
        d.forget();
        throw;
    }
}

Response Task::solutionStatus(SolutionKind kind, SolutionStatus& status) const {
    if (kind == SolutionKind::Integer || !d_->haveSolution)
        return Response::NoSolution;
    status = d_->status;
    return Response::Ok;
}

Response Task::primalObjective(SolutionKind kind, double& value) const {
    if (kind == SolutionKind::Integer || !d_->haveSolution)
        return Response::NoSolution;
    value = d_->objectiveValue;
    return Response::Ok;
}

Response Task::solutionInfo(SolutionKind kind, SolutionInfo& info) const {
    if (kind == SolutionKind::Integer || !d_->haveSolution)
        return Response::NoSolution;
    info = d_->info;
    return Response::Ok;
}

Response Task::primalValues(SolutionKind kind, int first, int last, double* values) const {
    if (kind == SolutionKind::Integer || !d_->haveSolution)
        return Response::NoSolution;
    if (first < 0 || last < first || last > static_cast<int>(d_->x.size()))
        return Response::IndexOutOfRange;
    std::copy(d_->x.begin() + first, d_->x.begin() + last, values);
    return Response::Ok;
}

Response Task::rowDuals(SolutionKind kind, double* lower, double* upper) const {
    if (kind == SolutionKind::Integer || !d_->haveSolution)
        return Response::NoSolution;
    for (std::size_t i = 0; i < d_->y.size(); ++i) {
        lower[i] = std::max(d_->y[i], 0.0);
        upper[i] = std::max(-d_->y[i], 0.0);
    }
    return Response::Ok;
}

Response Task::columnDuals(SolutionKind kind, double* lower, double* upper) const {
    if (kind == SolutionKind::Integer || !d_->haveSolution)
        return Response::NoSolution;
    for (std::size_t j = 0; j < d_->reduced.size(); ++j) {
        lower[j] = std::max(d_->reduced[j], 0.0);
        upper[j] = std::max(-d_->reduced[j], 0.0);
    }
    return Response::Ok;
}

void Task::failNext(const std::string& operation, Response response) {
    d_->failOperation = operation;
    d_->failResponse = response;
}

void Task::setWorkTeam(WorkTeam* team) { d_->team = team; }

void Task::setProgressCallback(std::function<bool()> callback) { d_->progress = std::move(callback); }

Response Task::setLogFile(const std::string& path, bool append) {
    if (d_->logFile.is_open())
        d_->logFile.close();
    if (path.empty())
        return Response::Ok;
    d_->logFile.open(path, std::ios::out | (append ? std::ios::app : std::ios::trunc));
    return d_->logFile.is_open() ? Response::Ok : Response::FileError;
}

void Task::setLogCallback(std::function<void(const std::string&)> callback) {
    d_->logCallback = std::move(callback);
}

void Task::log(const std::string& text) { d_->logLine(text); }

void Task::solutionSummary() {
    const Impl& d = *d_;
    static const char* const names[] = {
        "unknown",           "optimal",        "primal feasible", "dual feasible", "primal and dual feasible",
        "primal infeasible", "dual infeasible"};
    const int s = static_cast<int>(d.status);
    char line[512];
    std::snprintf(line, sizeof line,
                  "Solution summary\n  rows: %d, columns: %d\n  status: %s\n  primal objective: %.12g, "
                  "dual objective: %.12g\n  primal violations: rows %.3g, columns %.3g; dual violations: "
                  "rows %.3g, columns %.3g\n",
                  d.rows, d.columns, d.haveSolution && s >= 0 && s <= 6 ? names[s] : "none",
                  d.info.primalObjective, d.info.dualObjective, d.info.rowPrimalViolation,
                  d.info.columnPrimalViolation, d.info.rowDualViolation, d.info.columnDualViolation);
    d_->logLine(line);
}

void Task::optimizerSummary() {
    const Impl::Method& m = d_->method;
    if (!m.ran) {
        d_->logLine("Optimizer summary\n  no optimisation has run\n");
        return;
    }
    std::string optimizer;
    switch (m.options.algorithm) {
    case detail::Algorithm::Dual:
        optimizer = "dual simplex";
        break;
    case detail::Algorithm::Primal:
        optimizer = "primal simplex";
        break;
    case detail::Algorithm::Interior:
        optimizer = m.options.crossover ? "interior point with a crossover" : "interior point";
        break;
    }
    if (m.options.algorithm != detail::Algorithm::Interior)
        optimizer += m.options.coldStart ? ", cold start" : ", from the last basis";
    optimizer += m.options.scaling ? ", scaled" : ", unscaled";
    if (m.reduced)
        optimizer += m.chained ? ", chained elimination" : ", defined columns left out";
    std::string text = "Optimizer summary\n  optimizer: " + optimizer + "\n";
    if (m.barrierGaveUp)
        text += "  the barrier gave no checked optimum: a simplex finished\n";
    if (m.recovered)
        text += "  the first answer failed its check and was recovered\n";
    if (m.ownIterations >= 0)
        text += "  interior point steps: " + std::to_string(m.ownIterations) + ", " + m.ownStart + "\n";
    char line[64];
    std::snprintf(line, sizeof line, "  time: %.3f s\n", m.seconds);
    d_->logLine(text + line);
}

Response Task::writeProblem(const std::string& path) {
    try {
        const ProblemData data = d_->problemData();
        std::ofstream out(path, std::ios::out | std::ios::trunc);
        if (!out)
            return Response::FileError;
        const bool lp = path.size() >= 3 && path.compare(path.size() - 3, 3, ".lp") == 0;
        return (lp ? writeLp(data, out) : writeMps(data, out)) ? Response::Ok : Response::FileError;
    } catch (const CoinError&) {
        return Response::FileError;
    } catch (const std::bad_alloc&) {
        return Response::OutOfMemory;
    }
}

int Task::recoveryCount() const { return d_->recoveries; }

} // namespace mpl::task
