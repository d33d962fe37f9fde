#include "LoFixture.h"

#include "kfxcore/Exception.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using lotest::LoTest;
using lotest::TestConnection;
using lotest::TestZone;

/// A solid 7 × 7 grid with every candidate waiting (nothing turned into a member).
class SearchTest : public LoTest {
protected:
    void SetUp() override {
        LoTest::SetUp();
        solid = rectangle(6, 6);
        solid->region()->setResolution(geometry::Vector(1, 1, 0));
        definition = define(*solid);
        solid->prepareSolve(*run);
        nodes = grid(*solid, 7, 7);
        solid->createPotentialConnectionList();
        // Every thread asked for takes part, however few the candidates.
        solid->options().candidatesPerThread = 1;
    }
    /// The violators of one search with the given team: (value, candidate, kind).
    std::vector<std::tuple<double, const void*, int>> search(int threads) {
        solid->options().searchThreads = threads;
        run->violators().clear();
        run->setThreshold(ult::Violator::minimumThreshold);
        run->search().maxViolation = 1.0;
        solid->updateViolationList();
        run->sortViolators();
        std::vector<std::tuple<double, const void*, int>> out;
        for (const auto& v : run->violators()) {
            if (auto* p = dynamic_cast<lo::PCViolator*>(v.get()))
                out.emplace_back(v->value(), p->candidate(), 0);
            else if (auto* c = dynamic_cast<lo::CViolator*>(v.get()))
                out.emplace_back(v->value(), c->candidate(), 1);
        }
        return out;
    }

    TestZone* solid = nullptr;
    lotest::TestDefinition* definition = nullptr;
    std::vector<lo::Node*> nodes;
};

TEST_F(SearchTest, OneAndSeveralThreadsListTheSameViolatorsInTheSameOrder) {
    // Violation by length class only: many candidates tie, and ties must come out by key.
    definition->rule = [](const lo::PotentialConnection& p) { return 0.9 + 0.05 * std::floor(p.length()); };
    ASSERT_GT(solid->numberOfPotentialConnections(), 500);
    const auto one = search(1);
    ASSERT_FALSE(one.empty());
    const double maxOne = run->search().maxViolation;
    for (int threads : {2, 4, 7}) {
        EXPECT_EQ(search(threads), one) << threads << " threads";
        EXPECT_EQ(run->search().maxViolation, maxOne);
    }
    // Largest first; each value is the violation × 1000; nothing at or below the threshold.
    double longest = 0; // (6, 5): the diagonal (6, 6) repeats (1, 1) and is no candidate
    for (int i = 0; i < solid->pcl().size(); ++i)
        longest = std::max(longest, solid->pcl().at(i)->length());
    EXPECT_DOUBLE_EQ(longest, std::sqrt(61.0));
    EXPECT_DOUBLE_EQ(std::get<0>(one.front()), (0.9 + 0.05 * std::floor(longest)) * 1000.0);
    EXPECT_DOUBLE_EQ(maxOne, 0.9 + 0.05 * std::floor(longest));
    for (const auto& v : one)
        EXPECT_GT(std::get<0>(v), run->threshold() * 1000.0);
    // Among equal values the candidates keep their list order.
    for (std::size_t i = 1; i < one.size(); ++i)
        if (std::get<0>(one[i]) == std::get<0>(one[i - 1])) {
            const auto position = [&](const void* p) {
                for (int k = 0; k < solid->pcl().size(); ++k)
                    if (solid->pcl().at(k) == p)
                        return k;
                return -1;
            };
            EXPECT_LT(position(std::get<1>(one[i - 1])), position(std::get<1>(one[i])));
        }
}

TEST_F(SearchTest, TheSearchTeamFollowsTheNumberOfCandidates) {
    struct Case {
        int threads, perThread, candidates, team;
    };
    for (const Case c : {Case{4, 100, 500, 4}, Case{4, 200, 500, 2}, Case{4, 1000, 500, 1},
                         Case{8, 100, 0, 1}, Case{1, 1, 500, 1}, Case{3, 0, 500, 3}}) {
        solid->options().searchThreads = c.threads;
        solid->options().candidatesPerThread = c.perThread;
        EXPECT_EQ(solid->searchTeam(c.candidates), c.team)
            << c.threads << " threads, " << c.perThread << " per thread, " << c.candidates << " candidates";
    }

    // A list too short to share: every candidate is judged on the searching thread.
    solid->options().candidatesPerThread = lo::Zone::Options().candidatesPerThread;
    ASSERT_LT(solid->numberOfPotentialConnections(), solid->options().candidatesPerThread);
    std::mutex lock;
    std::set<std::thread::id> seen;
    definition->rule = [&](const lo::PotentialConnection&) {
        const std::lock_guard<std::mutex> hold(lock);
        seen.insert(std::this_thread::get_id());
        return 1.5;
    };
    EXPECT_FALSE(search(4).empty());
    EXPECT_EQ(seen, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(SearchTest, ThresholdAndMaximumAreStrictAndMembersFollowCandidates) {
    // Candidates at 1.2 (violators of value 1200) and exactly at the threshold (none).
    definition->rule = [](const lo::PotentialConnection& p) {
        return p.length() > 5.0 ? 1.2 : ult::Violator::minimumThreshold;
    };
    solid->pcl().at(0)->clearNodes(); // a member already: violation 0, never listed
    auto* member = new TestConnection(nodes[0], nodes[1]);
    member->value = 1.5;
    solid->appendConnection(member);
    auto* quiet = new TestConnection(nodes[1], nodes[2]);
    solid->appendConnection(quiet); // violation 1.0
    const auto found = search(3);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), std::make_tuple(1500.0, static_cast<const void*>(member), 1));
    for (std::size_t i = 1; i < found.size(); ++i) {
        EXPECT_EQ(std::get<0>(found[i]), 1200.0);
        EXPECT_EQ(std::get<2>(found[i]), 0);
        EXPECT_NE(std::get<1>(found[i]), solid->pcl().at(0));
    }
    EXPECT_EQ(run->search().maxViolation, 1.5);

    // Every violation at or below 1: nothing listed, the pass keeps the 1.0 it started with.
    definition->rule = [](const lo::PotentialConnection&) { return 1.0; };
    member->value = 0.5;
    EXPECT_TRUE(search(4).empty());
    EXPECT_EQ(run->search().maxViolation, 1.0);
}

TEST_F(SearchTest, AFailingCandidateIsReportedAfterEveryOtherIsEvaluated) {
    std::atomic<int> evaluated{0};
    definition->rule = [&](const lo::PotentialConnection& p) -> double {
        ++evaluated;
        if (p.startNode() == nodes[3] || p.startNode() == nodes[40])
            throw std::runtime_error(p.startNode() == nodes[3] ? "first failure" : "last failure");
        return 2.0;
    };
    run->search().maxViolation = 1.25;
    solid->options().searchThreads = 4;
    for (bool listing : {false, true}) {
        evaluated = 0;
        try {
            if (listing)
                solid->updateViolationList();
            else
                solid->maxViolation();
            FAIL() << "the failure was not reported";
        } catch (const kfx::Exception& error) {
            // The failure of the candidate last in the list, whatever the threads did.
            EXPECT_NE(QString(error.what()).indexOf("last failure"), -1) << error.what();
        }
        EXPECT_EQ(evaluated.load(), solid->numberOfPotentialConnections());
        EXPECT_EQ(run->search().maxViolation, 1.25);
    }
}

TEST_F(SearchTest, MaximumSearchLooksAtSolidCandidatesOnlyWhileTheListIsUsed) {
    definition->rule = [](const lo::PotentialConnection&) { return 3.0; };
    run->search().maxViolation = 1.0;
    EXPECT_EQ(solid->maxViolation(), 3.0);
    run->search().maxViolation = 1.0;
    run->search().useConnectivityList = false;
    EXPECT_EQ(solid->maxViolation(), 1.0);
    solid->updateViolationList();
    EXPECT_TRUE(run->violators().empty());
}

TEST_F(SearchTest, AddingViolatorsMakesMembersOnceAndUpdatesExistingOnes) {
    definition->rule = [](const lo::PotentialConnection&) { return 2.0; };
    lo::PotentialConnection* candidate = solid->pcl().at(7);
    lo::Node* a = candidate->startNode();
    lo::Node* b = candidate->endNode();
    lo::PCViolator violator(candidate, 1.2);
    EXPECT_DOUBLE_EQ(violator.value(), 1200.0);
    EXPECT_TRUE(violator.isViolated());
    violator.add();
    ASSERT_EQ(solid->numberOfConnections(), 1);
    const auto* made = dynamic_cast<const TestConnection*>(solid->connections().front().get());
    EXPECT_EQ(made->startNode(), a);
    EXPECT_EQ(made->endNode(), b);
    EXPECT_EQ(made->termsAdded, 1);
    EXPECT_EQ(candidate->violation(*solid), 0.0);
    EXPECT_EQ(candidate->length(), 1e30);
    violator.add();
    EXPECT_EQ(solid->numberOfConnections(), 1);

    auto* member = const_cast<TestConnection*>(made);
    lo::CViolator update(member, 1.5);
    update.add();
    EXPECT_EQ(member->updates, 1);
}

TEST_F(SearchTest, AListedCandidateBecomesAMemberOnceAndItsEntryStopsWaiting) {
    // Violators of a search stand for list entries; adding one clears the entry, the list's own
    // object for it included, and no later search lists it again.
    definition->rule = [](const lo::PotentialConnection& p) { return p.length() > 5.0 ? 1.2 : 1.0; };
    const auto found = search(2);
    ASSERT_GE(found.size(), 2u);
    auto* first = dynamic_cast<lo::PCViolator*>(run->violators().front().get());
    ASSERT_NE(first, nullptr);
    const lo::PotentialConnection* object = first->candidate();
    ASSERT_NE(object, nullptr);
    int index = -1;
    for (int k = 0; k < solid->pcl().size(); ++k)
        if (solid->pcl().at(k) == object)
            index = k;
    ASSERT_GE(index, 0);
    EXPECT_EQ(solid->pcl().at(index), object) << "one object per entry";
    lo::Node* a = object->startNode();
    lo::Node* b = object->endNode();
    first->add();
    ASSERT_EQ(solid->numberOfConnections(), 1);
    EXPECT_EQ(solid->connections().front()->startNode(), a);
    EXPECT_EQ(solid->connections().front()->endNode(), b);
    EXPECT_FALSE(solid->pcl().isWaiting(index));
    EXPECT_EQ(object->startNode(), nullptr);
    first->add();
    EXPECT_EQ(solid->numberOfConnections(), 1) << "a candidate becomes a member once";
    const auto after = search(3);
    EXPECT_EQ(after.size(), found.size() - 1);
    for (const auto& v : after)
        EXPECT_NE(std::get<1>(v), object);
    // An entry never asked for becomes a member without an object of its own being kept.
    auto* second = dynamic_cast<lo::PCViolator*>(run->violators().back().get());
    ASSERT_NE(second, nullptr);
    second->add();
    EXPECT_EQ(solid->numberOfConnections(), 2);
    EXPECT_EQ(search(1).size(), found.size() - 2);
}

TEST_F(SearchTest, SearchesOfOneSolutionReuseTheValuesOfTheFirst) {
    // While the solve loop marks the searches as seeing one solution, a zone takes its
    // candidates' values from its previous search; entries made members since count as 0.
    std::atomic<int> evaluated{0};
    double level = 1.2;
    definition->rule = [&](const lo::PotentialConnection& p) {
        ++evaluated;
        return p.length() > 5.0 ? level : 1.0;
    };
    const int n = solid->numberOfPotentialConnections();
    struct Case {
        bool same;
        int evaluations;
        double listed; ///< the value of every violator
    };
    const auto first = search(2);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(evaluated.load(), n);
    dynamic_cast<lo::PCViolator*>(run->violators().front().get())->add();
    level = 1.5; // what a new solution would give
    for (const Case c : {Case{true, 0, 1200.0}, Case{false, n - 1, 1500.0}}) {
        SCOPED_TRACE(c.same);
        evaluated = 0;
        run->search().sameSolution = c.same;
        const auto again = search(3);
        run->search().sameSolution = false;
        EXPECT_EQ(evaluated.load(), c.evaluations);
        EXPECT_EQ(again.size(), first.size() - 1);
        for (const auto& v : again)
            EXPECT_EQ(std::get<0>(v), c.listed);
        EXPECT_DOUBLE_EQ(run->search().maxViolation, c.listed / 1000.0);
    }
}

TEST_F(SearchTest, ARunTheScanCannotJudgeWholeIsJudgedEntryByEntry) {
    // The scan and the candidate objects agree where the scan judges; the search asks the scan a
    // run of entries at a time, and a run it cannot judge whole, or whose check throws, is
    // judged again entry by entry: the scan where it can, the candidate object elsewhere.
    std::atomic<int> evaluated{0};
    const auto value = [](const lo::Node* a, const lo::Node* b) {
        return 0.9 + 0.05 * std::floor(lo::PotentialConnection(const_cast<lo::Node*>(a), const_cast<lo::Node*>(b)).length());
    };
    definition->rule = [&](const lo::PotentialConnection& p) {
        ++evaluated;
        return value(p.startNode(), p.endNode());
    };
    const auto plain = search(1);
    ASSERT_FALSE(plain.empty());
    std::map<const lo::Node*, int> index;
    for (std::size_t k = 0; k < nodes.size(); ++k)
        index[nodes[k]] = static_cast<int>(k);
    const lo::PCL& list = solid->pcl();
    int fromOdd = 0;
    for (int i = 0; i < list.size(); ++i)
        fromOdd += index.at(list.startNode(i)) % 2;
    ASSERT_GT(fromOdd, 0);
    ASSERT_LT(fromOdd, list.size());
    const struct {
        const char* name;
        bool judgesOdd; ///< whether the scan judges pairs from a node of odd index
        int evaluations;
    } cases[] = {{"the scan judges every pair", true, 0}, {"the scan leaves out the odd nodes' pairs", false, fromOdd}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        solid->scanRule = [&](const lo::Node* a, const lo::Node* b, double& v) {
            if (!c.judgesOdd && index.at(a) % 2 != 0)
                return false;
            v = value(a, b);
            return true;
        };
        for (int threads : {1, 3}) {
            evaluated = 0;
            EXPECT_EQ(search(threads), plain) << threads << " threads";
            EXPECT_EQ(evaluated.load(), c.evaluations) << threads << " threads";
        }
    }
    // A throwing check: the failure of the entry last in the list is reported, as without runs.
    solid->scanRule = [&](const lo::Node* a, const lo::Node* b, double& v) -> bool {
        if (a == nodes[3] || a == nodes[40])
            throw std::runtime_error(a == nodes[3] ? "first failure" : "last failure");
        v = value(a, b);
        return true;
    };
    solid->options().searchThreads = 3;
    try {
        solid->updateViolationList();
        FAIL() << "the failure was not reported";
    } catch (const kfx::Exception& error) {
        EXPECT_NE(QString(error.what()).indexOf("last failure"), -1) << error.what();
    }
    solid->scanRule = nullptr;
}

TEST(PotentialConnection, ViolationIsTheLargestDefinitionCheckAndNeverNegative) {
    lo::Node a(static_cast<ult::CalculationPoint*>(nullptr)), b(static_cast<ult::CalculationPoint*>(nullptr));
    b.setX(3);
    b.setY(4);
    lo::PotentialConnection p(&a, &b);
    lotest::TestDefinition low, high;
    struct Case {
        double first, second, expected;
    };
    for (const Case c : {Case{-0.5, 0.8, 0.8}, Case{-0.5, -0.1, 0.0}, Case{1.3, 0.2, 1.3}}) {
        low.rule = [&](const lo::PotentialConnection&) { return c.first; };
        high.rule = [&](const lo::PotentialConnection&) { return c.second; };
        const lo::PhysicalDefinition* defs[] = {&low, &high};
        EXPECT_EQ(p.violation(defs, 2), c.expected);
    }
    EXPECT_DOUBLE_EQ(p.length(), 5.0);
    EXPECT_DOUBLE_EQ(p.directionX(a.calculationPoint()), 0.6);
    EXPECT_DOUBLE_EQ(p.directionX(b.calculationPoint()), -0.6);
    EXPECT_DOUBLE_EQ(p.directionX(nullptr), 0.6);
    EXPECT_DOUBLE_EQ(p.directionY(a.calculationPoint()), 0.8);
    const geometry::Point other(1, 1, 0);
    EXPECT_EQ(p.directionX(&other), 0.0);
    EXPECT_TRUE(p.isWithinLength(5.0));
    EXPECT_TRUE(p.isWithinLength(5.0 - 5e-7));
}

} // namespace
