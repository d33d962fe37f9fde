#include "kfx/app/CommandLineOptions.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

/// What the handler saw: how often it ran and the last value.
struct Seen {
    int calls = 0;
    QString value;
};

void record(void* context, const QString& value) {
    auto* seen = static_cast<Seen*>(context);
    ++seen->calls;
    seen->value = value;
}

TEST(OptionMatcher, MatchesNamesInAnyCaseAndHandsOnTheValueAfterTheFirstColon) {
    struct Case {
        const char* argument;
        bool matches;
        const char* value;
    };
    const Case cases[] = {
        {"open", true, ""},
        {"O", true, ""},
        {"OpEn:C:\\Models\\Dam.vireo", true, "C:\\Models\\Dam.vireo"},
        {"o:/home/Ann/x:y.vireo", true, "/home/Ann/x:y.vireo"},
        {"open:", true, ""},
        {"opener", false, ""},
        {"op", false, ""},
        {"", false, ""},
        {":open", false, ""},
        {"x:open", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Seen seen;
        bool handled = !c.matches;
        const bool quit = false;
        kfx::matchCommandLineOption(QString::fromUtf8(c.argument), "open", "o", record, &seen, &quit,
                                    &handled);
        EXPECT_EQ(handled, c.matches);
        EXPECT_EQ(seen.calls, c.matches ? 1 : 0);
        EXPECT_EQ(seen.value, QString::fromUtf8(c.value));
    }
    // The handled flag is optional, and upper-case names of the option match too.
    Seen seen;
    const bool quit = false;
    kfx::matchCommandLineOption("solutionfile:Out.csv", "solutionFile", "sf", record, &seen, &quit, nullptr);
    EXPECT_EQ(seen.value, "Out.csv");
}

TEST(OptionMatcherDeathTest, AQuittingOptionEndsTheProgramWithStatusZeroAfterItsHandler) {
    const auto run = [] {
        const bool quit = true;
        bool handled = false;
        kfx::matchCommandLineOption(
            "version", "version", "v", [](void*, const QString&) { std::fputs("handler ran\n", stderr); },
            nullptr, &quit, &handled);
        std::fputs("not reached\n", stderr);
        std::abort();
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "handler ran");

    // A quitting option that does not match leaves the program running.
    const bool quit = true;
    bool handled = true;
    Seen seen;
    kfx::matchCommandLineOption("help", "version", "v", record, &seen, &quit, &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(seen.calls, 0);
}

} // namespace
