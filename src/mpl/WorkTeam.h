#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mpl {

/// Threads that help the calling thread through a loop when the machine has a processor for them.
/// The caller works through the loop's chunks itself and never waits for a helper that has not
/// begun one: a helper the system holds back finds the loop done when it wakes and sleeps again.
/// A team of OpenMP's waits at the end of each loop for all its threads, also for those the
/// system has not yet run, and on a busy machine a Coarse footing's scans took many times longer
/// with eight threads than with one; here a loop ends at most one chunk after its last item was
/// taken. Helpers sleep between loops, spending no processor time.
///
/// A team is used by one thread at a time; the loops it runs are given their items in chunks in
/// increasing order, each to one worker: 0 is the calling thread, 1 to helpers() the helpers.
class WorkTeam {
public:
    /// A team of `helpers` threads besides the caller (none for 0 or less).
    explicit WorkTeam(int helpers);
    /// Ends the helpers once they are asleep or done with their chunk.
    ~WorkTeam();
    WorkTeam(const WorkTeam&) = delete;
    WorkTeam& operator=(const WorkTeam&) = delete;

    int helpers() const { return static_cast<int>(threads_.size()); }
    /// Workers that can take part in a loop, the caller's thread included.
    int workers() const { return helpers() + 1; }

    /// Runs body(worker, begin, end) over the items [0, n) in chunks of `chunk` items (at least
    /// one), on the calling thread and on the helpers below `workers` that are free, and returns
    /// when every item is done. The first exception a chunk throws is thrown here once the chunks
    /// under way are done; chunks not yet begun then are not run.
    void forChunks(int n, int chunk, int workers,
                   const std::function<void(int worker, int begin, int end)>& body);

private:
    struct Loop;
    void help(int worker);
    static void work(Loop& loop, int worker);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Loop> current_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

/// Runs body(worker, begin, end) over [0, n) in chunks on at most `workers` workers of the team,
/// or all on the calling thread as worker 0 (in chunks all the same) when there is no team.
void forChunks(WorkTeam* team, int n, int chunk, int workers,
               const std::function<void(int worker, int begin, int end)>& body);

} // namespace mpl
