#include "mpl/WorkTeam.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace mpl {

/// One loop: its items, the next chunk to take and how many items are done. A helper that wakes
/// late holds the loop only to find no chunk left; the body is reached only through a chunk taken,
/// and none is taken once the caller has returned.
struct WorkTeam::Loop {
    const std::function<void(int, int, int)>* body = nullptr;
    int n = 0;
    int chunk = 1;
    int workers = 1;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
};

WorkTeam::WorkTeam(int helpers) {
    threads_.reserve(static_cast<std::size_t>(std::max(0, helpers)));
    for (int k = 1; k <= helpers; ++k)
        threads_.emplace_back([this, k] { help(k); });
}

WorkTeam::~WorkTeam() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void WorkTeam::work(Loop& loop, int worker) {
    for (;;) {
        const int begin = loop.next.fetch_add(loop.chunk, std::memory_order_relaxed);
        if (begin >= loop.n)
            return;
        const int end = std::min(loop.n, begin + loop.chunk);
        if (!loop.failed.load(std::memory_order_relaxed)) {
            try {
                (*loop.body)(worker, begin, end);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(loop.errorMutex);
                if (!loop.error)
                    loop.error = std::current_exception();
                loop.failed.store(true, std::memory_order_relaxed);
            }
        }
        // Release: what the chunk wrote is seen by the caller once it sees the count.
        if (loop.done.fetch_add(end - begin, std::memory_order_release) + (end - begin) == loop.n)
            loop.done.notify_all();
    }
}

void WorkTeam::help(int worker) {
    std::uint64_t seen = 0;
    for (;;) {
        std::shared_ptr<Loop> loop;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
            loop = current_;
        }
        if (loop && worker < loop->workers)
            work(*loop, worker);
    }
}

void WorkTeam::forChunks(int n, int chunk, int workers, const std::function<void(int, int, int)>& body) {
    if (n <= 0)
        return;
    auto loop = std::make_shared<Loop>();
    loop->body = &body;
    loop->n = n;
    loop->chunk = std::max(1, chunk);
    loop->workers = std::clamp(workers, 1, this->workers());
    const bool shared = loop->workers > 1 && n > loop->chunk;
    if (shared) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            current_ = loop;
            ++generation_;
        }
        wake_.notify_all();
    }
    work(*loop, 0);
    // Every chunk is taken: wait only for those under way on a helper.
    for (int done = loop->done.load(std::memory_order_acquire); done != n;
         done = loop->done.load(std::memory_order_acquire))
        loop->done.wait(done, std::memory_order_acquire);
    if (shared) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (current_ == loop)
            current_.reset();
    }
    if (loop->error)
        std::rethrow_exception(loop->error);
}

void forChunks(WorkTeam* team, int n, int chunk, int workers,
               const std::function<void(int, int, int)>& body) {
    if (team && workers > 1) {
        team->forChunks(n, chunk, workers, body);
        return;
    }
    const int step = std::max(1, chunk);
    for (int begin = 0; begin < n; begin += step)
        body(0, begin, std::min(n, begin + step));
}

} // namespace mpl
