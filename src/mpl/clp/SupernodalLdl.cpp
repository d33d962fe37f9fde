#include "mpl/clp/SupernodalLdl.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace mpl::detail {

namespace {

/// Columns of a supernode that one thread takes at a time (gathering updates, or updating from a
/// panel). The slices are cut the same way for any number of threads, so every entry is computed
/// by the same instructions in the same order whichever thread computes it.
constexpr int sliceColumns = 16;
/// Target columns at most that gather an update from one source supernode together.
constexpr int gatherGroup = 4;

/// Two doubles that the compiler keeps in one vector register; each lane's arithmetic is the
/// scalar arithmetic, to the bit.
typedef double Pair __attribute__((vector_size(16)));

Pair loadPair(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void storePair(double* p, const Pair& v) { std::memcpy(p, &v, sizeof v); }
/// Columns of a supernode factorised together before they update the rest of it.
constexpr int panelColumns = 32;
/// The supernodes below the shared ones go to the threads in subtrees of at most this share of
/// their work (and one by one above those subtrees).
constexpr int subtreeTasks = 64;
/// Below about this many flops a step of a shared supernode runs on the calling thread alone.
constexpr double sharedStepFlops = 1e6;
/// A supernode whose own work (a flop estimate) is above this is shared among the threads, and so
/// is every supernode above it.
constexpr double sharedSupernodeFlops = 4e6;

/// A source supernode's block of L, its pivots and its rows.
struct Source {
    const double* block; ///< column-major, height rows per column
    const double* pivot;
    const int* rows;
    int columns;
    int height;
};

/// The supernode being gathered: its block, where each row of the factor lies in it, its first
/// column and its height.
struct Target {
    double* block;
    const int* map;
    int first;
    int height;
};

/// Subtracts from the G target columns that rows a..a+G-1 of the source name the update
/// L(rows a.., d) D(d) L(row a + g, d)' of their rows. Each entry of the update is summed over the
/// source's columns in ascending order from zero, the columns whose multiplier is zero for all G
/// left out, then subtracted: a multiplier of zero adds a zero, which leaves a sum that starts at
/// +0 as it is, so the bits are those of summing each column alone. The G columns share each load
/// of L, and their sums over four rows at a time stay in registers over all the source's columns.
/// work holds at least (G + 1) times the source's columns.
template <int G> void subtractUpdate(const Source& from, int a, const Target& into, double* work) {
    double* t = work;
    double* offsets = work + static_cast<std::size_t>(G) * from.columns;
    int used = 0;
    for (int k = 0; k < from.columns; ++k) {
        const std::int64_t offset = static_cast<std::int64_t>(k) * from.height;
        const double* l = from.block + offset;
        bool any = false;
        for (int g = 0; g < G; ++g) {
            const double v = from.pivot[k] * l[a + g];
            t[used * G + g] = v;
            any = any || v != 0.0;
        }
        if (any)
            std::memcpy(offsets + used++, &offset, sizeof offset);
    }
    double* target[G];
    for (int g = 0; g < G; ++g)
        target[g] = into.block + static_cast<std::int64_t>(from.rows[a + g] - into.first) * into.height;
    int r = a;
    for (; r + 4 <= from.height; r += 4) {
        Pair sum[G][2] = {};
        for (int q = 0; q < used; ++q) {
            std::int64_t offset;
            std::memcpy(&offset, offsets + q, sizeof offset);
            const Pair l0 = loadPair(from.block + offset + r);
            const Pair l1 = loadPair(from.block + offset + r + 2);
            const double* tq = t + q * G;
            for (int g = 0; g < G; ++g) {
                const Pair m = {tq[g], tq[g]};
                sum[g][0] += l0 * m;
                sum[g][1] += l1 * m;
            }
        }
        for (int g = 0; g < G; ++g)
            for (int b = 0; b < 4; ++b)
                if (r + b >= a + g)
                    target[g][into.map[from.rows[r + b]]] -= sum[g][b / 2][b % 2];
    }
    for (; r < from.height; ++r) {
        double sum[G] = {};
        for (int q = 0; q < used; ++q) {
            std::int64_t offset;
            std::memcpy(&offset, offsets + q, sizeof offset);
            const double l = from.block[offset + r];
            const double* tq = t + q * G;
            for (int g = 0; g < G; ++g)
                sum[g] += l * tq[g];
        }
        for (int g = 0; g < G; ++g)
            if (r >= a + g)
                target[g][into.map[from.rows[r]]] -= sum[g];
    }
}

/// The strictly upper and lower patterns of the matrix in one ordering, by columns.
struct Patterns {
    std::vector<std::int64_t> upperStart, lowerStart;
    std::vector<int> upperRow, lowerRow;
};

Patterns patterns(int n, const std::vector<std::int64_t>& patternStart, const std::vector<int>& patternRow,
                  const std::vector<int>& newOf) {
    Patterns p;
    p.upperStart.assign(n + 1, 0);
    p.lowerStart.assign(n + 1, 0);
    for (int i = 0; i < n; ++i)
        for (std::int64_t k = patternStart[i]; k < patternStart[i + 1]; ++k) {
            const int a = newOf[i];
            const int b = newOf[patternRow[k]];
            ++p.upperStart[std::max(a, b) + 1];
            ++p.lowerStart[std::min(a, b) + 1];
        }
    for (int i = 0; i < n; ++i) {
        p.upperStart[i + 1] += p.upperStart[i];
        p.lowerStart[i + 1] += p.lowerStart[i];
    }
    p.upperRow.resize(p.upperStart[n]);
    p.lowerRow.resize(p.lowerStart[n]);
    std::vector<std::int64_t> upperNext(p.upperStart.begin(), p.upperStart.end() - 1);
    std::vector<std::int64_t> lowerNext(p.lowerStart.begin(), p.lowerStart.end() - 1);
    for (int i = 0; i < n; ++i)
        for (std::int64_t k = patternStart[i]; k < patternStart[i + 1]; ++k) {
            const int a = newOf[i];
            const int b = newOf[patternRow[k]];
            p.upperRow[upperNext[std::max(a, b)]++] = std::min(a, b);
            p.lowerRow[lowerNext[std::min(a, b)]++] = std::max(a, b);
        }
    return p;
}

/// The elimination tree from the strictly upper pattern by columns (-1 at a root).
std::vector<int> eliminationTree(int n, const Patterns& p) {
    std::vector<int> parent(n, -1);
    std::vector<int> ancestor(n, -1);
    for (int k = 0; k < n; ++k)
        for (std::int64_t e = p.upperStart[k]; e < p.upperStart[k + 1]; ++e) {
            int i = p.upperRow[e];
            while (i != -1 && i < k) {
                const int next = ancestor[i];
                ancestor[i] = k;
                if (next == -1)
                    parent[i] = k;
                i = next;
            }
        }
    return parent;
}

} // namespace

struct SupernodalLdl::Team::Run {
    const std::function<void(int, int)>* job;
    int count;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    int users = 0; ///< threads holding the run (under the mutex)
};

SupernodalLdl::Team::Team(int threads) : threads_(std::max(1, threads)) {}

SupernodalLdl::Team::~Team() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    start_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void SupernodalLdl::Team::run(int count, const std::function<void(int, int)>& job) {
    if (count <= 0)
        return;
    if (threads_ == 1 || count == 1) {
        for (int i = 0; i < count; ++i)
            job(i, 0);
        return;
    }
    // The workers start with the first run that needs them: a solve whose programs are all
    // factorised on one thread (or not by this factorisation) starts none.
    if (workers_.empty())
        for (int t = 1; t < threads_; ++t)
            workers_.emplace_back([this, t] { loop(t); });
    Run run{&job, count};
    {
        const std::lock_guard lock(mutex_);
        current_ = &run;
        ++generation_;
    }
    start_.notify_all();
    work(run, 0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return run.done.load() == count && run.users == 0; });
    current_ = nullptr;
}

void SupernodalLdl::Team::work(Run& run, int thread) {
    for (;;) {
        const int i = run.next.fetch_add(1);
        if (i >= run.count)
            return;
        (*run.job)(i, thread);
        if (run.done.fetch_add(1) + 1 == run.count) {
            const std::lock_guard lock(mutex_);
            done_.notify_all();
        }
    }
}

void SupernodalLdl::Team::loop(int thread) {
    std::uint64_t seen = 0;
    for (;;) {
        Run* run = nullptr;
        {
            std::unique_lock lock(mutex_);
            start_.wait(lock, [&] { return quit_ || (current_ && generation_ != seen); });
            if (quit_)
                return;
            seen = generation_;
            run = current_;
            ++run->users;
        }
        work(*run, thread);
        const std::lock_guard lock(mutex_);
        if (--run->users == 0 && run->done.load() == run->count)
            done_.notify_all();
    }
}

void SupernodalLdl::analyse(int n, const std::vector<std::int64_t>& patternStart,
                            const std::vector<int>& patternRow, const std::vector<int>& order) {
    n_ = n;
    // The columns are eliminated in the given order as they stand (the order CLP's own
    // factorisation would eliminate them in, so that the same pivots meet the drop value).
    oldOf_ = order;
    newOf_.resize(n);
    for (int k = 0; k < n; ++k)
        newOf_[oldOf_[k]] = k;
    const Patterns p = patterns(n, patternStart, patternRow, newOf_);
    const std::vector<int> parent = eliminationTree(n, p);

    // The structure of each column of L below its diagonal: its own terms and its children's.
    std::vector<std::vector<int>> below(n);
    std::vector<int> mark(n, -1);
    std::vector<int> childHead(n, -1);
    std::vector<int> childNext(n, -1);
    for (int j = n - 1; j >= 0; --j)
        if (parent[j] >= 0) {
            childNext[j] = childHead[parent[j]];
            childHead[parent[j]] = j;
        }
    for (int j = 0; j < n; ++j) {
        std::vector<int>& rows = below[j];
        mark[j] = j;
        for (std::int64_t e = p.lowerStart[j]; e < p.lowerStart[j + 1]; ++e)
            if (mark[p.lowerRow[e]] != j) {
                mark[p.lowerRow[e]] = j;
                rows.push_back(p.lowerRow[e]);
            }
        for (int child = childHead[j]; child >= 0; child = childNext[child])
            for (const int r : below[child])
                if (mark[r] != j) {
                    mark[r] = j;
                    rows.push_back(r);
                }
    }
    // Supernodes: a column joins the one before when it is that column's parent and has the same
    // structure below it.
    superStart_.assign(1, 0);
    for (int j = 1; j < n; ++j)
        if (!(parent[j - 1] == j && below[j - 1].size() == below[j].size() + 1))
            superStart_.push_back(j);
    superStart_.push_back(n);
    const int count = supernodes();
    superOf_.resize(n);
    for (int s = 0; s < count; ++s)
        for (int j = superStart_[s]; j < superStart_[s + 1]; ++j)
            superOf_[j] = s;
    superParent_.assign(count, -1);
    rowStart_.assign(count + 1, 0);
    blockStart_.assign(count + 1, 0);
    rowIndex_.clear();
    work_.assign(count, 0.0);
    for (int s = 0; s < count; ++s) {
        const int f = superStart_[s];
        const int columns = superStart_[s + 1] - f;
        std::vector<int>& rows = below[f];
        std::sort(rows.begin(), rows.end());
        rowIndex_.push_back(f);
        rowIndex_.insert(rowIndex_.end(), rows.begin(), rows.end());
        rowStart_[s + 1] = static_cast<std::int64_t>(rowIndex_.size());
        const int height = static_cast<int>(rows.size()) + 1;
        blockStart_[s + 1] = blockStart_[s] + static_cast<std::int64_t>(height) * columns;
        const int last = superStart_[s + 1] - 1;
        if (parent[last] >= 0)
            superParent_[s] = superOf_[parent[last]];
        for (int c = 0; c < columns; ++c)
            work_[s] += static_cast<double>(height - c) * (height - c);
    }
    below = {};
    // The supernodes large enough to share among the threads, and every one above them: the
    // separators at the top of the tree, where most of the dense work is.
    shared_.assign(count, 0);
    for (int s = 0; s < count; ++s)
        if (work_[s] > sharedSupernodeFlops)
            shared_[s] = 1;
    for (int s = 0; s < count; ++s)
        if (shared_[s] && superParent_[s] >= 0)
            shared_[superParent_[s]] = 1;
    // The others in tasks for the threads: a subtree of little work goes to one thread whole,
    // and each supernode above such subtrees is a task of its own. Layouts give trees of a couple
    // of thousand supernodes of two or three columns each: handed out one by one, the locking and
    // the waking of threads took as long as their factorisation.
    std::vector<double> subtreeWork(count, 0.0);
    double privateWork = 0.0;
    for (int s = 0; s < count; ++s) {
        subtreeWork[s] += work_[s];
        if (superParent_[s] >= 0)
            subtreeWork[superParent_[s]] += subtreeWork[s];
        if (!shared_[s])
            privateWork += work_[s];
    }
    const double smallWork = privateWork / subtreeTasks;
    std::vector<int> rootOf(count, -1);
    for (int s = count - 1; s >= 0; --s) {
        if (shared_[s])
            continue;
        const int parent = superParent_[s];
        const bool inParentsTask = subtreeWork[s] <= smallWork && parent >= 0 && !shared_[parent] &&
                                   subtreeWork[parent] <= smallWork;
        rootOf[s] = inParentsTask ? rootOf[parent] : s;
    }
    taskOf_.assign(count, -1);
    taskRoot_.clear();
    for (int s = 0; s < count; ++s)
        if (rootOf[s] == s) {
            taskOf_[s] = static_cast<int>(taskRoot_.size());
            taskRoot_.push_back(s);
        }
    // Each task's supernodes in ascending order, which puts every one after those below it.
    taskStart_.assign(taskRoot_.size() + 1, 0);
    for (int s = 0; s < count; ++s)
        if (rootOf[s] >= 0)
            ++taskStart_[taskOf_[rootOf[s]] + 1];
    for (std::size_t t = 0; t < taskRoot_.size(); ++t)
        taskStart_[t + 1] += taskStart_[t];
    taskMember_.resize(taskStart_.back());
    {
        std::vector<int> next(taskStart_.begin(), taskStart_.end() - 1);
        for (int s = 0; s < count; ++s)
            if (rootOf[s] >= 0)
                taskMember_[next[taskOf_[rootOf[s]]]++] = s;
    }

    // Where the rows of the shared supernodes begin among each other supernode's rows: its rows lie
    // in the supernodes on its path to the root, and those above a shared one are shared.
    sharedRowsFrom_.assign(count, 0);
    for (int s = 0; s < count; ++s) {
        const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
        const int* rows = rowIndex_.data() + rowStart_[s];
        int i = superStart_[s + 1] - superStart_[s];
        if (!shared_[s])
            while (i < height && !shared_[superOf_[rows[i]]])
                ++i;
        sharedRowsFrom_[s] = i;
    }

    // Which supernodes update which: each supernode's rows below its own columns fall into runs
    // belonging to the supernodes above it.
    updateStart_.assign(count + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::int64_t> next;
        if (pass == 1) {
            for (int s = 0; s < count; ++s)
                updateStart_[s + 1] += updateStart_[s];
            updateSource_.resize(updateStart_[count]);
            updateFirst_.resize(updateStart_[count]);
            next.assign(updateStart_.begin(), updateStart_.end() - 1);
        }
        for (int d = 0; d < count; ++d) {
            const int columns = superStart_[d + 1] - superStart_[d];
            int target = -1;
            for (std::int64_t k = rowStart_[d] + columns; k < rowStart_[d + 1]; ++k) {
                const int t = superOf_[rowIndex_[k]];
                if (t == target)
                    continue;
                target = t;
                if (pass == 0) {
                    ++updateStart_[t + 1];
                } else {
                    updateSource_[next[t]] = d;
                    updateFirst_[next[t]++] = k;
                }
            }
        }
    }

    // Where each term of the matrix goes in the factor.
    entryPosition_.resize(patternRow.size());
    diagonalPosition_.resize(n);
    assemblyStart_.assign(n + 1, 0);
    const auto place = [&](int lo, int hi) {
        const int s = superOf_[lo];
        const int f = superStart_[s];
        const std::int64_t height = rowStart_[s + 1] - rowStart_[s];
        const int* rows = rowIndex_.data() + rowStart_[s];
        const std::int64_t local = std::lower_bound(rows, rows + height, hi) - rows;
        return blockStart_[s] + (lo - f) * height + local;
    };
    for (int i = 0; i < n; ++i) {
        diagonalPosition_[i] = place(newOf_[i], newOf_[i]);
        for (std::int64_t k = patternStart[i]; k < patternStart[i + 1]; ++k) {
            const int a = newOf_[i];
            const int b = newOf_[patternRow[k]];
            entryPosition_[k] = place(std::min(a, b), std::max(a, b));
            ++assemblyStart_[std::min(a, b) + 1];
        }
    }
    for (int j = 0; j < n; ++j)
        assemblyStart_[j + 1] += assemblyStart_[j];
    assemblyEntry_.resize(assemblyStart_[n]);
    std::vector<std::int64_t> next(assemblyStart_.begin(), assemblyStart_.end() - 1);
    for (int i = 0; i < n; ++i)
        for (std::int64_t k = patternStart[i]; k < patternStart[i + 1]; ++k)
            assemblyEntry_[next[std::min(newOf_[i], newOf_[patternRow[k]])]++] = k;

    values_.assign(blockStart_[count], 0.0);
    values_.shrink_to_fit();
    pivot_.assign(n, 0.0);
    inversePivot_.assign(n, 0.0);
}

SupernodalLdl::Pivots SupernodalLdl::factorize(const double* diagonal, const double* offDiagonal,
                                               double dropValue, char* dropped, Team& team) {
    diagonalIn_ = diagonal;
    offDiagonalIn_ = offDiagonal;
    dropValue_ = dropValue;
    const int count = supernodes();
    const int threads = team.size();

    if (threads == 1) {
        std::vector<int> map(n_);
        std::vector<double> work(n_);
        for (int s = 0; s < count; ++s)
            factorSupernode(s, nullptr, map, work);
    } else {
        // The tasks below the shared supernodes go to the threads as they become ready (when the
        // tasks below them are done); then the shared supernodes follow in order, each cut into
        // slices for all the threads. Which thread factorises what changes no result.
        std::vector<std::vector<int>> maps(threads, std::vector<int>(n_));
        std::vector<std::vector<double>> works(threads, std::vector<double>(n_));
        forTasks(true, team, [&](int t, int thread) {
            for (int m = taskStart_[t]; m < taskStart_[t + 1]; ++m)
                factorSupernode(taskMember_[m], nullptr, maps[thread], works[thread]);
        });
        for (int s = 0; s < count; ++s)
            if (shared_[s])
                factorSupernode(s, &team, maps[0], works[0]);
    }

    Pivots pivots;
    pivots.smallest = HUGE_VAL;
    for (int k = 0; k < n_; ++k) {
        const double d = pivot_[k];
        dropped[oldOf_[k]] = d == 0.0 ? 1 : 0;
        if (d == 0.0) {
            ++pivots.dropped;
        } else {
            pivots.largest = std::max(pivots.largest, d);
            pivots.smallest = std::min(pivots.smallest, d);
        }
    }
    return pivots;
}

void SupernodalLdl::forTasks(bool upward, Team& team, const std::function<void(int, int)>& job) const {
    const int tasks = static_cast<int>(taskRoot_.size());
    if (tasks == 0)
        return;
    // The task above each one (-1 at a root of the lower tree).
    std::vector<int> above(tasks, -1);
    for (int t = 0; t < tasks; ++t) {
        const int parent = superParent_[taskRoot_[t]];
        if (parent >= 0 && !shared_[parent])
            above[t] = taskOf_[parent];
    }
    std::vector<int> waiting(tasks, 0);
    std::vector<int> ready;
    std::vector<int> belowStart, below;
    if (upward) {
        for (int t = 0; t < tasks; ++t)
            if (above[t] >= 0)
                ++waiting[above[t]];
        for (int t = 0; t < tasks; ++t)
            if (waiting[t] == 0)
                ready.push_back(t);
    } else {
        belowStart.assign(tasks + 1, 0);
        for (int t = 0; t < tasks; ++t)
            if (above[t] >= 0)
                ++belowStart[above[t] + 1];
        for (int t = 0; t < tasks; ++t)
            belowStart[t + 1] += belowStart[t];
        below.resize(belowStart[tasks]);
        std::vector<int> next(belowStart.begin(), belowStart.end() - 1);
        for (int t = 0; t < tasks; ++t)
            if (above[t] >= 0)
                below[next[above[t]]++] = t;
        for (int t = 0; t < tasks; ++t)
            if (above[t] < 0)
                ready.push_back(t);
    }
    std::mutex mutex;
    std::condition_variable more;
    int finished = 0;
    team.run(team.size(), [&](int, int thread) {
        std::unique_lock lock(mutex);
        for (;;) {
            more.wait(lock, [&] { return !ready.empty() || finished == tasks; });
            if (ready.empty())
                return;
            const int t = ready.back();
            ready.pop_back();
            lock.unlock();
            job(t, thread);
            lock.lock();
            ++finished;
            int woken = 0;
            if (upward) {
                if (above[t] >= 0 && --waiting[above[t]] == 0) {
                    ready.push_back(above[t]);
                    ++woken;
                }
            } else {
                for (int b = belowStart[t]; b < belowStart[t + 1]; ++b) {
                    ready.push_back(below[b]);
                    ++woken;
                }
            }
            if (finished == tasks)
                more.notify_all();
            else if (woken > 1)
                more.notify_all();
            else if (woken == 1)
                more.notify_one();
        }
    });
}

void SupernodalLdl::factorSupernode(int s, Team* team, std::vector<int>& map, std::vector<double>& work) {
    const int f = superStart_[s];
    const int columns = superStart_[s + 1] - f;
    const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
    const int* rows = rowIndex_.data() + rowStart_[s];
    for (int i = 0; i < height; ++i)
        map[rows[i]] = i;
    const int slices = (columns + sliceColumns - 1) / sliceColumns;
    // Shared supernodes hand their slices to the team when a step is worth it; the slices and what
    // each computes are the same either way.
    const auto forSlices = [&](int sliceCount, double flops, const std::function<void(int, int)>& job) {
        if (team && flops > sharedStepFlops)
            team->run(sliceCount, job);
        else
            for (int i = 0; i < sliceCount; ++i)
                job(i, 0);
    };
    double gatherFlops = 0.0;
    if (team)
        for (std::int64_t u = updateStart_[s]; u < updateStart_[s + 1]; ++u) {
            const int d = updateSource_[u];
            gatherFlops += static_cast<double>(superStart_[d + 1] - superStart_[d]) *
                           static_cast<double>(rowStart_[d + 1] - updateFirst_[u]) * columns;
        }
    std::vector<std::vector<double>> teamWork;
    if (team && gatherFlops > sharedStepFlops)
        teamWork.assign(team->size(), std::vector<double>(height));
    forSlices(slices, gatherFlops, [&](int slice, int thread) {
        const int c0 = slice * sliceColumns;
        const int c1 = std::min(columns, c0 + sliceColumns);
        gatherColumns(s, c0, c1, map, teamWork.empty() ? work : teamWork[thread]);
    });
    for (int p0 = 0; p0 < columns; p0 += panelColumns) {
        const int p1 = std::min(columns, p0 + panelColumns);
        factorPanel(s, p0, p1);
        const int rest = columns - p1;
        if (rest <= 0)
            break;
        const int restSlices = (rest + sliceColumns - 1) / sliceColumns;
        const double flops = static_cast<double>(p1 - p0) * rest * (height - p1);
        forSlices(restSlices, flops, [&](int slice, int) {
            const int c0 = p1 + slice * sliceColumns;
            const int c1 = std::min(columns, c0 + sliceColumns);
            updatePanel(s, p0, p1, c0, c1);
        });
    }
}

SupernodalLdl::UpdateRows SupernodalLdl::updateRows(std::int64_t u, int r0, int r1) const {
    const int d = updateSource_[u];
    UpdateRows out;
    out.firstColumn = superStart_[d];
    out.columns = superStart_[d + 1] - out.firstColumn;
    out.height = static_cast<int>(rowStart_[d + 1] - rowStart_[d]);
    out.rows = rowIndex_.data() + rowStart_[d];
    out.block = values_.data() + blockStart_[d];
    const int first = static_cast<int>(updateFirst_[u] - rowStart_[d]);
    const int* end = out.rows + out.height;
    out.a0 = static_cast<int>(std::lower_bound(out.rows + first, end, r0) - out.rows);
    out.a1 = static_cast<int>(std::lower_bound(out.rows + out.a0, end, r1) - out.rows);
    return out;
}

void SupernodalLdl::gatherColumns(int s, int c0, int c1, const std::vector<int>& map,
                                  std::vector<double>& work) {
    const int f = superStart_[s];
    const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
    double* block = values_.data() + blockStart_[s];
    std::fill(block + static_cast<std::int64_t>(c0) * height, block + static_cast<std::int64_t>(c1) * height,
              0.0);
    for (int c = c0; c < c1; ++c) {
        const int column = f + c;
        block[static_cast<std::int64_t>(c) * height + c] = diagonalIn_[oldOf_[column]];
        for (std::int64_t e = assemblyStart_[column]; e < assemblyStart_[column + 1]; ++e) {
            const std::int64_t k = assemblyEntry_[e];
            values_[entryPosition_[k]] = offDiagonalIn_[k];
        }
    }
    for (std::int64_t u = updateStart_[s]; u < updateStart_[s + 1]; ++u) {
        const UpdateRows d = updateRows(u, f + c0, f + c1);
        // Columns rows[a0..a1) of this supernode less L(rows a.., d) D(d) L(row a, d)'.
        const std::size_t need = static_cast<std::size_t>(gatherGroup + 1) * d.columns;
        if (work.size() < need)
            work.resize(need);
        const Source from{d.block, pivot_.data() + d.firstColumn, d.rows, d.columns, d.height};
        const Target into{block, map.data(), f, height};
        int a = d.a0;
        for (; a + 4 <= d.a1; a += 4)
            subtractUpdate<4>(from, a, into, work.data());
        if (a + 2 <= d.a1) {
            subtractUpdate<2>(from, a, into, work.data());
            a += 2;
        }
        if (a < d.a1)
            subtractUpdate<1>(from, a, into, work.data());
    }
}

void SupernodalLdl::factorPanel(int s, int p0, int p1) {
    const int f = superStart_[s];
    const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
    double* block = values_.data() + blockStart_[s];
    for (int j = p0; j < p1; ++j) {
        // Column j less the panel's columns before it, as updatePanel subtracts them.
        updatePanel(s, p0, j, j, j + 1);
        double* column = block + static_cast<std::int64_t>(j) * height;
        // CLP's rule: a pivot below the drop value (or not a number) is left out.
        const double d = column[j];
        if (d >= dropValue_) {
            const double inverse = 1.0 / d;
            pivot_[f + j] = d;
            inversePivot_[f + j] = inverse;
            for (int i = j + 1; i < height; ++i)
                column[i] *= inverse;
        } else {
            pivot_[f + j] = 0.0;
            inversePivot_[f + j] = 0.0;
            std::fill(column + j + 1, column + height, 0.0);
        }
    }
}

void SupernodalLdl::updatePanel(int s, int p0, int p1, int c0, int c1) {
    const int f = superStart_[s];
    const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
    double* block = values_.data() + blockStart_[s];
    int j = c0;
    // Four columns at a time (each L column read once for them); the groups start at c0, which
    // does not depend on the threads. Each entry takes its terms one after the other in the order
    // of the panel's columns, a column whose four multipliers are all zero left out, over chunks of
    // four rows held in registers.
    for (; j + 4 <= c1; j += 4) {
        double* x[4];
        for (int g = 0; g < 4; ++g)
            x[g] = block + static_cast<std::int64_t>(j + g) * height;
        double t[panelColumns][4];
        const double* l[panelColumns];
        int used = 0;
        for (int k = p0; k < p1; ++k) {
            const double* column = block + static_cast<std::int64_t>(k) * height;
            const double d = pivot_[f + k];
            bool any = false;
            for (int g = 0; g < 4; ++g) {
                t[used][g] = d * column[j + g];
                any = any || t[used][g] != 0.0;
            }
            if (any)
                l[used++] = column;
        }
        if (used == 0)
            continue;
        int i = j;
        for (; i + 4 <= height; i += 4) {
            Pair v[4][2];
            for (int g = 0; g < 4; ++g) {
                v[g][0] = loadPair(x[g] + i);
                v[g][1] = loadPair(x[g] + i + 2);
            }
            for (int q = 0; q < used; ++q) {
                const Pair l0 = loadPair(l[q] + i);
                const Pair l1 = loadPair(l[q] + i + 2);
                for (int g = 0; g < 4; ++g) {
                    const Pair m = {t[q][g], t[q][g]};
                    v[g][0] -= l0 * m;
                    v[g][1] -= l1 * m;
                }
            }
            for (int g = 0; g < 4; ++g) {
                storePair(x[g] + i, v[g][0]);
                storePair(x[g] + i + 2, v[g][1]);
            }
        }
        for (; i < height; ++i)
            for (int q = 0; q < used; ++q) {
                const double li = l[q][i];
                for (int g = 0; g < 4; ++g)
                    x[g][i] -= li * t[q][g];
            }
    }
    for (; j < c1; ++j) {
        double* x = block + static_cast<std::int64_t>(j) * height;
        for (int k = p0; k < p1; ++k) {
            const double* l = block + static_cast<std::int64_t>(k) * height;
            const double t = pivot_[f + k] * l[j];
            if (t == 0.0)
                continue;
            for (int i = j; i < height; ++i)
                x[i] -= l[i] * t;
        }
    }
}

void SupernodalLdl::solve(double* region) const {
    std::vector<double> y(n_);
    for (int k = 0; k < n_; ++k)
        y[k] = region[oldOf_[k]];
    const int count = supernodes();
    for (int s = 0; s < count; ++s) {
        const int f = superStart_[s];
        const int columns = superStart_[s + 1] - f;
        const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
        const int* rows = rowIndex_.data() + rowStart_[s];
        const double* block = values_.data() + blockStart_[s];
        for (int j = 0; j < columns; ++j) {
            const double x = y[f + j];
            if (x == 0.0)
                continue;
            const double* l = block + static_cast<std::int64_t>(j) * height;
            for (int i = j + 1; i < height; ++i)
                y[rows[i]] -= l[i] * x;
        }
    }
    for (int k = 0; k < n_; ++k)
        y[k] *= inversePivot_[k];
    for (int s = count - 1; s >= 0; --s)
        backSubstitute(s, y.data());
    for (int k = 0; k < n_; ++k)
        region[oldOf_[k]] = y[k];
}

void SupernodalLdl::backSubstitute(int s, double* y) const {
    const int f = superStart_[s];
    const int columns = superStart_[s + 1] - f;
    const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
    const int* rows = rowIndex_.data() + rowStart_[s];
    const double* block = values_.data() + blockStart_[s];
    for (int j = columns - 1; j >= 0; --j) {
        const double* l = block + static_cast<std::int64_t>(j) * height;
        double v = y[f + j];
        for (int i = j + 1; i < height; ++i)
            v -= l[i] * y[rows[i]];
        y[f + j] = v;
    }
}

void SupernodalLdl::gatherSolve(int s, int r0, int r1, double* y) const {
    // Each entry of y takes the terms of the supernodes below in ascending order, each one's
    // columns in order: the order in which the serial solve scatters them.
    for (std::int64_t u = updateStart_[s]; u < updateStart_[s + 1]; ++u) {
        const UpdateRows d = updateRows(u, r0, r1);
        if (d.a0 == d.a1)
            continue;
        for (int j = 0; j < d.columns; ++j) {
            const double x = y[d.firstColumn + j];
            if (x == 0.0)
                continue;
            const double* l = d.block + static_cast<std::int64_t>(j) * d.height;
            for (int a = d.a0; a < d.a1; ++a)
                y[d.rows[a]] -= l[a] * x;
        }
    }
}

void SupernodalLdl::solve(double* region, Team& team) const {
    if (team.size() == 1) {
        solve(region);
        return;
    }
    std::vector<double> y(n_);
    for (int k = 0; k < n_; ++k)
        y[k] = region[oldOf_[k]];
    const int count = supernodes();
    // A supernode's own columns, after what the supernodes below gave them.
    const auto ownForward = [&](int s) {
        const int f = superStart_[s];
        const int columns = superStart_[s + 1] - f;
        const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
        const double* block = values_.data() + blockStart_[s];
        for (int j = 0; j < columns; ++j) {
            const double x = y[f + j];
            if (x == 0.0)
                continue;
            const double* l = block + static_cast<std::int64_t>(j) * height;
            for (int i = j + 1; i < columns; ++i)
                y[f + i] -= l[i] * x;
        }
    };
    // The rows of the lower tree gather on the threads what the supernodes below them give
    // them; then, in order, each supernode scatters into the rows of the shared ones, which only
    // the supernodes below them reach.
    forTasks(true, team, [&](int t, int) {
        for (int m = taskStart_[t]; m < taskStart_[t + 1]; ++m) {
            const int s = taskMember_[m];
            gatherSolve(s, superStart_[s], superStart_[s + 1], y.data());
            ownForward(s);
        }
    });
    for (int s = 0; s < count; ++s) {
        const int f = superStart_[s];
        const int columns = superStart_[s + 1] - f;
        const int height = static_cast<int>(rowStart_[s + 1] - rowStart_[s]);
        const int* rows = rowIndex_.data() + rowStart_[s];
        const double* block = values_.data() + blockStart_[s];
        const int split = sharedRowsFrom_[s];
        if (!shared_[s] && split == height)
            continue;
        for (int j = 0; j < columns; ++j) {
            const double x = y[f + j];
            if (x == 0.0)
                continue;
            const double* l = block + static_cast<std::int64_t>(j) * height;
            for (int i = shared_[s] ? j + 1 : split; i < height; ++i)
                y[rows[i]] -= l[i] * x;
        }
    }
    for (int k = 0; k < n_; ++k)
        y[k] *= inversePivot_[k];
    for (int s = count - 1; s >= 0; --s)
        if (shared_[s])
            backSubstitute(s, y.data());
    forTasks(false, team, [&](int t, int) {
        for (int m = taskStart_[t + 1] - 1; m >= taskStart_[t]; --m)
            backSubstitute(taskMember_[m], y.data());
    });
    for (int k = 0; k < n_; ++k)
        region[oldOf_[k]] = y[k];
}

} // namespace mpl::detail
