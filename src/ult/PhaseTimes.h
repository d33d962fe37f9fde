#pragma once

#include <chrono>
#include <ctime>

namespace ult {

/// Wall-clock seconds a solve spends in each of its phases, summed over a run, with the number of
/// passes and violation scans. Nothing is counted until a caller installs a record with
/// PhaseTimes::Recording on the thread that solves: without one a phase costs a single pointer test,
/// and a solve on another thread is never counted in it.
///
/// Beside the wall clock, the processor seconds of the solving thread itself: on a machine that
/// other work loads, wall time says more about the load than about the solve, while the LP (which
/// runs on that one thread) keeps its processor time. A scan on several threads counts only the
/// solving thread's share.
struct PhaseTimes {
    enum Phase {
        Build, ///< the zones filled, the nodes and the first members with their terms
        Lp,    ///< the linear program solves
        Scan,  ///< the violation search over candidates and members
        Add,   ///< the chosen violators made members, with their terms
        PhaseCount
    };

    double seconds[PhaseCount] = {};
    double cpuSeconds[PhaseCount] = {};
    int passes = 0;
    int scans = 0;

    double total() const {
        double t = 0.0;
        for (double s : seconds)
            t += s;
        return t;
    }

    /// Processor seconds the calling thread has used so far.
    static double threadCpuSeconds() {
        timespec t{};
        if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
            return 0.0;
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    /// The record being filled by the solves of the calling thread, or null.
    static PhaseTimes*& active() {
        thread_local PhaseTimes* record = nullptr;
        return record;
    }

    /// Installs a record for its lifetime (the previous one is restored after).
    class Recording {
    public:
        explicit Recording(PhaseTimes& record) : previous_(active()) { active() = &record; }
        ~Recording() { active() = previous_; }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        PhaseTimes* previous_;
    };
};

/// Adds the time of its own lifetime to one phase of the installed record, if any.
class PhaseScope {
public:
    explicit PhaseScope(PhaseTimes::Phase phase) : record_(PhaseTimes::active()), phase_(phase) {
        if (record_) {
            start_ = std::chrono::steady_clock::now();
            cpuStart_ = PhaseTimes::threadCpuSeconds();
        }
    }
    ~PhaseScope() {
        if (record_) {
            record_->seconds[phase_] +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
            record_->cpuSeconds[phase_] += PhaseTimes::threadCpuSeconds() - cpuStart_;
        }
    }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    PhaseTimes* record_;
    PhaseTimes::Phase phase_;
    std::chrono::steady_clock::time_point start_{};
    double cpuStart_ = 0.0;
};

} // namespace ult
