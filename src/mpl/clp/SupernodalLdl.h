#pragma once

// Internal to the solver back ends.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mpl::detail {

/// A supernodal LDL' factorisation of a symmetric positive semi-definite matrix (the barrier's
/// normal equations) that runs on several threads and gives the same bits for any number of them.
///
/// The columns are grouped into supernodes (runs of columns with the same structure below them)
/// along the elimination tree. A supernode gathers the updates of the supernodes below it in
/// ascending order, each entry summed in a fixed order, and its dense block is factorised in
/// panels of a fixed width; the work is cut into slices of a fixed number of columns, and the
/// threads only choose which slice they take. The supernodes of the lower tree go to the threads
/// as they become ready; the large ones at the top (the separators of a nested dissection) and
/// those above them share the threads column slice by column slice.
///
/// A pivot below the drop value is left out as it is met: its column of L becomes zero and its
/// inverse pivot zero, so the solve leaves that row's part of every solution at zero.
class SupernodalLdl {
public:
    class Team;

    /// What a factorisation found of the pivots.
    struct Pivots {
        int dropped = 0;       ///< pivots left out
        double largest = 0.0;  ///< largest pivot kept
        double smallest = 0.0; ///< smallest pivot kept (HUGE_VAL when none)
    };

    /// Analyses the structure of the matrix in the order `order` (new position to row of the
    /// caller's numbering). The pattern gives, for each row i of the caller's numbering, the rows
    /// j > i with a term at (i, j) (no duplicates, any order); factorize() takes its values in the
    /// same order.
    void analyse(int n, const std::vector<std::int64_t>& patternStart, const std::vector<int>& patternRow,
                 const std::vector<int>& order);

    /// Factorises the matrix with these diagonal terms (n, caller's numbering) and off-diagonal
    /// terms (in the pattern's order) on the team's threads. dropped[i] (caller's numbering)
    /// becomes 1 where the pivot of row i was left out, else 0. The team may be shared by any
    /// number of factorisations, one at a time.
    Pivots factorize(const double* diagonal, const double* offDiagonal, double dropValue, char* dropped,
                     Team& team);

    /// Solves L D L' x = b in place (caller's numbering), the rows left out giving zero.
    void solve(double* region) const;
    /// The same on the team's threads, with the same bits: each entry takes its terms in the order
    /// of the solve above. The supernodes of independent subtrees below the shared ones go to
    /// different threads, the forward substitution gathering into each what those below it scatter
    /// there; the shared supernodes are solved in order on the calling thread.
    void solve(double* region, Team& team) const;

    /// Entries of L (its diagonal included) as stored.
    std::int64_t factorEntries() const { return static_cast<std::int64_t>(values_.size()); }
    int supernodes() const { return static_cast<int>(superStart_.size()) - 1; }
    /// The factor's entries as stored, for comparing two factorisations bit for bit.
    const std::vector<double>& factorValues() const { return values_; }

private:
    /// Update u's source supernode as stored, and the range [a0, a1) of its rows (from the update's
    /// first) that fall in [r0, r1), positions in the factor.
    struct UpdateRows {
        int firstColumn;
        int columns;
        int height;
        const int* rows;
        const double* block;
        int a0;
        int a1;
    };
    UpdateRows updateRows(std::int64_t u, int r0, int r1) const;
    void factorSupernode(int s, Team* team, std::vector<int>& map, std::vector<double>& work);
    void gatherColumns(int s, int c0, int c1, const std::vector<int>& map, std::vector<double>& work);
    void updatePanel(int s, int p0, int p1, int c0, int c1);
    void factorPanel(int s, int p0, int p1);
    /// Runs job(task, thread) for every task of the lower tree, each once the tasks below it are
    /// done (upward) or the task above it is (downward), on the team's threads.
    void forTasks(bool upward, Team& team, const std::function<void(int, int)>& job) const;
    /// Forward substitution into supernode s's rows in [r0, r1) (positions in the factor) of what
    /// the supernodes below it scatter there, in their order.
    void gatherSolve(int s, int r0, int r1, double* y) const;
    /// Back substitution into supernode s's own columns (positions in the factor) of the rows
    /// below them, solved already.
    void backSubstitute(int s, double* y) const;

    int n_ = 0;
    std::vector<int> newOf_;               ///< caller's row to position in the factor
    std::vector<int> oldOf_;               ///< position in the factor to caller's row
    std::vector<int> superStart_;          ///< first column of each supernode, and n at the end
    std::vector<int> superOf_;             ///< column to its supernode
    std::vector<int> superParent_;         ///< supernode's parent, -1 at a root
    std::vector<std::int64_t> rowStart_;   ///< each supernode's rows in rowIndex_
    std::vector<int> rowIndex_;            ///< rows of each supernode, its own columns first
    std::vector<std::int64_t> blockStart_; ///< each supernode's block (rows by columns, column-major)
    std::vector<double> values_;
    std::vector<std::int64_t> updateStart_; ///< each supernode's list of supernodes updating it
    std::vector<int> updateSource_;         ///< ascending within a list
    std::vector<std::int64_t>
        updateFirst_; ///< first row (index in rowIndex_) of the source at or after the target
    std::vector<std::int64_t> entryPosition_;    ///< each off-diagonal term's place in values_
    std::vector<std::int64_t> diagonalPosition_; ///< each caller's row's diagonal place in values_
    std::vector<std::int64_t> assemblyStart_;    ///< per supernode, its terms in assemblyEntry_
    std::vector<std::int64_t> assemblyEntry_;    ///< off-diagonal term indices, grouped by supernode
    std::vector<double> work_;                   ///< work of each supernode (flop estimate of its updates)
    std::vector<char> shared_;                   ///< supernodes factorised by all threads together
    std::vector<int> taskRoot_;                  ///< the top supernode of each task of the others
    std::vector<int> taskOf_;                    ///< the task a supernode is the top of, else -1
    std::vector<int> taskStart_;                 ///< each task's supernodes in taskMember_
    std::vector<int> taskMember_;                ///< ascending within a task
    std::vector<int> sharedRowsFrom_;            ///< first of a supernode's rows in a shared one
    std::vector<double> pivot_;                  ///< d of each column (0 when left out)
    std::vector<double> inversePivot_;
    const double* diagonalIn_ = nullptr;
    const double* offDiagonalIn_ = nullptr;
    double dropValue_ = 0.0;
};

/// The threads of a solve's factorisations, started at its first factorisation that uses them and
/// kept until the team is destroyed; between factorisations they wait on a condition variable and
/// use no processor time. Each run hands out numbered slices of work until none is left, the
/// calling thread taking part; a thread that wakes late (on a busy machine) finds none left and is
/// not waited for. One run at a time: the team is not to be used from two threads at once.
class SupernodalLdl::Team {
public:
    /// threads: how many threads take part in a run, the calling one included (at least 1).
    explicit Team(int threads);
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;
    /// Wakes the waiting threads and joins them.
    ~Team();

    int size() const { return threads_; }
    /// Threads started so far (none before the first run that needs them).
    int started() const { return static_cast<int>(workers_.size()); }

    /// Runs job(slice, thread) for every slice in [0, count) and returns when all are done;
    /// thread is in [0, size()), 0 the calling thread. job must not throw.
    void run(int count, const std::function<void(int, int)>& job);

private:
    struct Run;

    void work(Run& run, int thread);
    void loop(int thread);

    const int threads_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    std::uint64_t generation_ = 0;
    bool quit_ = false;
    Run* current_ = nullptr;
};

} // namespace mpl::detail
