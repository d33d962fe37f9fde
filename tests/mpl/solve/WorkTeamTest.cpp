#include "mpl/WorkTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Every item of a loop is done exactly once, in chunks of the size asked (the last one shorter),
// by workers below the number asked; with no team, all of it on worker 0. The same team serves
// loop after loop, so that a helper that wakes for one loop never takes items of the next.
TEST(WorkTeam, EveryItemIsDoneOnceByAWorkerAskedFor) {
    struct Case {
        int helpers, n, chunk, workers;
    };
    const Case cases[] = {{3, 1000, 7, 4}, {3, 1000, 7, 2}, {3, 5, 10, 4}, {7, 1, 1, 8},
                          {2, 0, 4, 3},    {2, 100, 0, 3},  {0, 50, 8, 4}, {5, 997, 1, 6}};
    for (const bool withTeam : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (withTeam ? "team of " : "no team, ") << c.helpers << " helpers, " << c.n
                         << " items in chunks of " << c.chunk << ", " << c.workers << " workers");
            mpl::WorkTeam team(c.helpers);
            EXPECT_EQ(team.workers(), std::max(0, c.helpers) + 1);
            for (int round = 0; round < 20; ++round) {
                std::vector<std::atomic<int>> done(static_cast<std::size_t>(c.n));
                std::atomic<bool> badChunk{false}, badWorker{false};
                const int allowed = withTeam ? std::min(c.workers, team.workers()) : 1;
                mpl::forChunks(withTeam ? &team : nullptr, c.n, c.chunk, c.workers,
                               [&](int worker, int begin, int end) {
                                   if (worker < 0 || worker >= allowed)
                                       badWorker = true;
                                   if (begin % std::max(1, c.chunk) != 0 ||
                                       end != std::min(c.n, begin + std::max(1, c.chunk)))
                                       badChunk = true;
                                   for (int i = begin; i < end; ++i)
                                       ++done[static_cast<std::size_t>(i)];
                               });
                for (int i = 0; i < c.n; ++i)
                    ASSERT_EQ(done[static_cast<std::size_t>(i)].load(), 1)
                        << "item " << i << ", round " << round;
                EXPECT_FALSE(badChunk);
                EXPECT_FALSE(badWorker);
            }
        }
}

// A chunk that throws ends the loop with its exception once the chunks under way are done, and the
// team runs the next loop whole.
TEST(WorkTeam, AnExceptionOfAChunkReachesTheCallerAndTheTeamGoesOn) {
    mpl::WorkTeam team(3);
    std::atomic<int> running{0};
    std::atomic<bool> overlapAfterReturn{false};
    try {
        team.forChunks(10000, 10, 4, [&](int, int begin, int) {
            ++running;
            if (begin == 5000)
                throw std::runtime_error("chunk 500 failed");
            --running;
        });
        FAIL() << "the loop returned without its chunk's exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "chunk 500 failed");
        // Only the chunk that threw is left counted: no chunk runs on after the loop ended.
        overlapAfterReturn = running.load() != 1;
    }
    EXPECT_FALSE(overlapAfterReturn);
    std::atomic<int> items{0};
    team.forChunks(1000, 3, 4, [&](int, int begin, int end) { items += end - begin; });
    EXPECT_EQ(items.load(), 1000);
}

} // namespace
