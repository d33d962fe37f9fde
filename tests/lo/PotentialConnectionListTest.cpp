#include "LoFixture.h"

#include "kfx/report/GreatestCommonDivisor.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using lotest::LoTest;
using lotest::TestZone;

// The grid filter keeps a pair of grid nodes only when their step counts share no divisor: a
// divisor d means d - 1 grid positions on the line between them.
TEST(GreatestCommonDivisor, DivisorsOfStepCountsInEitherOrder) {
    struct Case {
        int a, b, divisor;
    };
    const Case cases[] = {
        {0, 0, 0},  {0, 7, 7},   {0, 1, 1},     {0, 2, 2},        {1, 1, 1},
        {6, 6, 6},  {3, 4, 1},   {12, 18, 6},   {1024, 768, 256}, {INT_MAX, 1, 1},
        {9, 27, 9}, {35, 49, 7}, {48, 180, 12}, {2, 1 << 30, 2},  {-12, 18, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(kfx::greatestCommonDivisor(c.a, c.b), c.divisor);
        EXPECT_EQ(kfx::greatestCommonDivisor(c.b, c.a), c.divisor);
    }
}

TEST(DirectionBucket, BucketsOfDirectionsAndTheirSquaredLengths) {
    // 6283 buckets over a turn; the single-precision step of the computation is part of the
    // answer: (100, 0.3) lands in 3145 although the double value is just below it.
    struct Case {
        double dx, dy;
        int bucket;
    };
    const Case cases[] = {
        {-1, 0, 0},    // +pi: 6283 wraps to 0
        {-1, -0.0, 0}, // -pi
        {1, 0, 3142},  {0, 1, 4712},     {0, -1, 1571},   {1, 1, 3927},    {-1, 1, 5498},
        {2, 1, 3605},  {100, 0.3, 3145}, {99, 0.3, 3145}, {-100, -0.3, 3}, {-1, -0.0001, 0},
    };
    const geometry::Point origin(5, 7, 3);
    for (const Case& c : cases) {
        int bucket = -1;
        double squared = -1;
        lo::Zone::directionBucket(origin, geometry::Point(5 + c.dx, 7 + c.dy, -20), bucket, squared);
        EXPECT_EQ(bucket, c.bucket) << c.dx << ", " << c.dy;
        EXPECT_DOUBLE_EQ(squared, c.dx * c.dx + c.dy * c.dy);
    }
    EXPECT_EQ(lo::Zone::bucketCount, 6283);
    EXPECT_DOUBLE_EQ(6283 / (M_PI * 2000), 0.9999705074463785);
}

TEST(DirectionBucket, DirectionsCalledApartNeverShareABucket) {
    // The link filter skips its bucket comparisons for directions found apart: a pair found apart
    // that shared a bucket would change the candidates. Pairs of directions all round the turn
    // (across the wrap from +pi to -pi too), a fraction of a bucket to many buckets apart, from a
    // point off the origin and at lengths far from one.
    const geometry::Point from(3.25, -1.5, 0);
    const double width = 2.0 * M_PI / lo::Zone::bucketCount;
    int apart = 0, near = 0;
    for (int k = 0; k < 2000; ++k) {
        const double angle = -M_PI + 2.0 * M_PI * k / 2000.0 + 1e-7;
        for (double step : {0.1, 0.5, 0.99, 1.5, 3.0, 4.5, 6.0, 50.0, 1500.0}) {
            const double lengthP = 0.01 + (k % 7), lengthQ = 200.0 / (1 + (k % 5));
            const geometry::Point p(from.x() + lengthP * std::cos(angle),
                                    from.y() + lengthP * std::sin(angle), 0);
            const double other = angle + step * width;
            const geometry::Point q(from.x() + lengthQ * std::cos(other),
                                    from.y() + lengthQ * std::sin(other), 0);
            int bp = -1, bq = -1;
            double sp = 0, sq = 0;
            lo::Zone::directionBucket(from, p, bp, sp);
            lo::Zone::directionBucket(from, q, bq, sq);
            if (lo::Zone::directionsApart(from, p, q)) {
                ++apart;
                EXPECT_NE(bp, bq) << angle << " " << step;
                EXPECT_GT(step, 4.0) << angle;
            } else {
                ++near;
                EXPECT_LT(step, 4.6) << angle;
            }
        }
    }
    EXPECT_GT(apart, 0);
    EXPECT_GT(near, 0);
    // A point at `from` itself has no direction: never apart.
    EXPECT_FALSE(lo::Zone::directionsApart(from, from, geometry::Point(0, 0, 0)));
}

TEST(DirectionBucket, LinkFilterDropsTheDirectionThatPassesThroughANearerNode) {
    const geometry::Point pi(0, 0, 0), b(1, 0, 0), a(100, 0.3, 0), far(0, 50, 0);
    const auto mapOf = [&](std::vector<const geometry::Point*> others) {
        lo::DirectionMap map(lo::Zone::bucketCount);
        for (const geometry::Point* q : others) {
            int bucket;
            double squared;
            lo::Zone::directionBucket(pi, *q, bucket, squared);
            map[static_cast<std::size_t>(bucket)] = {squared, &pi, q};
        }
        return map;
    };
    const auto kept = [](const lo::DirectionMap& map) {
        std::vector<int> out;
        for (int i = 0; i < lo::Zone::bucketCount; ++i)
            if (map[static_cast<std::size_t>(i)].squaredDistance >= 0)
                out.push_back(i);
        return out;
    };
    lo::DirectionMap map = mapOf({&b, &a, &far});
    lo::Zone::filterDirectionMap(map, pi, true);
    EXPECT_EQ(kept(map), (std::vector<int>{3142, 4712})); // a (bucket 3145) passes through b

    map = mapOf({&b, &a});
    lo::Zone::filterDirectionMap(map, pi, false);
    EXPECT_EQ(kept(map), (std::vector<int>{3142, 3145}));

    const geometry::Point steep(100, 1.2, 0); // 12 buckets away from b: not compared
    map = mapOf({&b, &steep});
    lo::Zone::filterDirectionMap(map, pi, true);
    EXPECT_EQ(kept(map).size(), 2u);
}

/// Unordered pairs of node indexes in the PCL, and the number of entries.
std::multiset<std::pair<int, int>> pairsOf(const lo::Zone& zone, const std::vector<lo::Node*>& nodes) {
    std::multiset<std::pair<int, int>> out;
    const auto index = [&](const lo::Node* n) {
        return static_cast<int>(std::find(nodes.begin(), nodes.end(), n) - nodes.begin());
    };
    for (int i = 0; i < zone.pcl().size(); ++i) {
        const int a = index(zone.pcl().at(i)->startNode());
        const int b = index(zone.pcl().at(i)->endNode());
        out.insert({std::min(a, b), std::max(a, b)});
    }
    return out;
}

TEST_F(LoTest, ThreeByThreeGridGivesTheHandCountedCandidates) {
    // 36 pairs on a 3 × 3 grid; 6 at offsets (2, 0) or (0, 2) and 2 at (2, 2) are made of
    // shorter members in the same direction: 28 remain. The grid filter stores each twice.
    TestZone* solid = rectangle(2, 2);
    ASSERT_NE(solid, nullptr);
    define(*solid); // a solid without material takes no nodes of its own
    solid->region()->setResolution(geometry::Vector(1, 1, 0));
    solid->prepareSolve(*run);
    ASSERT_EQ(solid->dimension(), 3);
    const std::vector<lo::Node*> nodes = grid(*solid, 3, 3);
    struct Case {
        bool gcd;
        bool filterLinks;
        int entries;
    };
    for (const Case c : {Case{true, true, 56}, Case{false, true, 28}, Case{false, false, 28}}) {
        SCOPED_TRACE(testing::Message() << "gcd " << c.gcd << " filter " << c.filterLinks);
        solid->options().useGCD = c.gcd;
        solid->options().filterLinks = c.filterLinks;
        solid->pcl().clear();
        solid->createPotentialConnectionList();
        EXPECT_EQ(solid->numberOfPotentialConnections(), c.entries);
        const auto pairs = pairsOf(*solid, nodes);
        std::set<std::pair<int, int>> distinct(pairs.begin(), pairs.end());
        EXPECT_EQ(distinct.size(), 28u);
        EXPECT_EQ(distinct.count({0, 2}), 0u); // (2, 0)
        EXPECT_EQ(distinct.count({0, 8}), 0u); // (2, 2)
        EXPECT_EQ(distinct.count({0, 5}), 1u); // (2, 1)
        EXPECT_EQ(distinct.count({0, 4}), 1u); // (1, 1)
        for (const auto& p : distinct)
            EXPECT_EQ(pairs.count(p), c.gcd ? 2u : 1u);
    }
}

TEST_F(LoTest, MaximumLengthAndCollinearNodesLimitTheCandidates) {
    TestZone* solid = rectangle(4, 1);
    define(*solid);
    solid->region()->setResolution(geometry::Vector(1, 1, 0));
    solid->prepareSolve(*run);
    const std::vector<lo::Node*> line = grid(*solid, 5, 1);
    solid->createPotentialConnectionList();
    // Only neighbours along the line: four pairs, each offered once by its later node.
    EXPECT_EQ(pairsOf(*solid, line), (std::multiset<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
    for (int i = 0; i < solid->pcl().size(); ++i) {
        const lo::PotentialConnection* p = solid->pcl().at(i);
        EXPECT_GT(std::find(line.begin(), line.end(), p->startNode()),
                  std::find(line.begin(), line.end(), p->endNode()));
    }

    // A limit of 2 keeps pairs closer than 2: on a 3 × 1 grid with spacing 1 the pair at
    // distance 2 would be dropped by the direction filter anyway, so test the diagonal instead.
    solid->pcl().clear();
    solid->prepareSolve(*run);
    points.clear();
    const std::vector<lo::Node*> square = grid(*solid, 2, 2);
    solid->setMaxConnectionLength(std::sqrt(2.0));
    solid->createPotentialConnectionList();
    EXPECT_EQ(solid->numberOfPotentialConnections(), 4); // the diagonals are not shorter than the limit
    solid->pcl().clear();
    solid->setMaxConnectionLength(1.5);
    solid->createPotentialConnectionList();
    EXPECT_EQ(solid->numberOfPotentialConnections(), 6);
}

// From node I, B lies nearly on the way to A two buckets off, and the link filter empties A's
// bucket. A pair in an emptied bucket is still nearest when its squared distance is within the
// framework's tolerance (1e-6) of 0: I and A 0.81 mm apart stay linked, 0.81 m apart they do not.
// In either node order the pair is offered once.
TEST_F(LoTest, APairInADirectionTheLinkFilterDroppedStaysOnlyWithinTheTolerance) {
    TestZone* solid = rectangle(4, 4);
    define(*solid);
    solid->region()->setResolution(geometry::Vector(1, 1, 0));
    solid->options().useGCD = false;
    solid->options().filterLinks = true;
    struct Case {
        double size;
        bool aFirst;
        bool linked;
    };
    const Case cases[] = {{9e-4, false, true}, {9e-4, true, true}, {1.0, false, false}, {1.0, true, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << (c.aFirst ? ", A first" : ", I first"));
        solid->pcl().clear();
        solid->prepareSolve(*run);
        points.clear();
        // I, B and A along a line turned by 0.7 rad about (1, 2), scaled by the case's size.
        const auto at = [&](double x, double y) {
            const double ca = std::cos(0.7), sa = std::sin(0.7);
            return std::pair<double, double>{(x * ca - y * sa) * c.size + 1.0, (x * sa + y * ca) * c.size + 2.0};
        };
        const auto [ix, iy] = at(0.0, 0.0);
        const auto [bx, by] = at(0.1, 2e-4);
        const auto [ax, ay] = at(0.9, 0.0);
        std::vector<lo::Node*> nodes;
        lo::Node* a = nullptr;
        lo::Node* i = nullptr;
        if (c.aFirst)
            a = nodeAt(*solid, ax, ay);
        else
            i = nodeAt(*solid, ix, iy);
        lo::Node* b = nodeAt(*solid, bx, by);
        if (c.aFirst)
            i = nodeAt(*solid, ix, iy);
        else
            a = nodeAt(*solid, ax, ay);
        nodes = {i, b, a};
        // The filter drops A's direction from I: A's bucket lies two off B's, and from A the
        // directions to B and to I share a bucket.
        int bucketB, bucketA, fromAToI, fromAToB;
        double q;
        lo::Zone::directionBucket(*i->calculationPoint(), *b->calculationPoint(), bucketB, q);
        lo::Zone::directionBucket(*i->calculationPoint(), *a->calculationPoint(), bucketA, q);
        lo::Zone::directionBucket(*a->calculationPoint(), *i->calculationPoint(), fromAToI, q);
        lo::Zone::directionBucket(*a->calculationPoint(), *b->calculationPoint(), fromAToB, q);
        ASSERT_NE(bucketA, bucketB);
        ASSERT_LT(std::abs(bucketA - bucketB), 10);
        ASSERT_EQ(fromAToI, fromAToB);

        solid->createPotentialConnectionList();
        std::multiset<std::pair<int, int>> expected = {{0, 1}, {1, 2}}; // I-B, B-A
        if (c.linked)
            expected.insert({0, 2}); // I-A
        EXPECT_EQ(pairsOf(*solid, nodes), expected);
    }
}

TEST_F(LoTest, AdjacentDistanceIsAScaledCellDiagonal) {
    TestZone* solid = rectangle(2, 2);
    TestZone* edge = boundary(0, 0, 2, 0);
    TestZone* corner = vertex(0, 0);
    prepareAll();
    solid->region()->setResolution(geometry::Vector(1, 1, 0));
    EXPECT_DOUBLE_EQ(solid->adjacentDistance(), 1.01 * std::sqrt(2.0));
    lotest::TestDefinition* d = define(*solid);
    d->multiplier = 2.5;
    solid->region()->setResolutionMultiplier(2.0);
    EXPECT_DOUBLE_EQ(solid->adjacentDistance(), 1.01 * std::sqrt(2.0) * 2.5 / 2.0);
    d->multiplier = 0.5; // never below 1
    EXPECT_DOUBLE_EQ(solid->adjacentDistance(), 1.01 * std::sqrt(2.0) / 2.0);
    EXPECT_EQ(edge->adjacentDistance(), 1e30);
    EXPECT_EQ(corner->adjacentDistance(), 1e30);
}

TEST_F(LoTest, TheListIsTheSameEntryForEntryOnAnyThreadsAndInAnyBlocks) {
    // 300 nodes of a 20 × 15 grid, every third moved off it by up to half a cell: directions from
    // a node both tie and differ by less than a bucket, and nearness is not symmetric.
    TestZone* solid = rectangle(20, 15);
    define(*solid);
    solid->region()->setResolution(geometry::Vector(1, 1, 0));
    solid->prepareSolve(*run);
    std::vector<lo::Node*> nodes;
    unsigned seed = 2024;
    const auto jitter = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 16) % 1000) / 2000.0;
    };
    for (int j = 0; j < 15; ++j)
        for (int i = 0; i < 20; ++i) {
            const bool moved = (i + 2 * j) % 3 == 0;
            const double x = i + (moved ? jitter() : 0.0);
            const double y = j + (moved ? jitter() : 0.0);
            nodes.push_back(nodeAt(*solid, x, y));
        }
    const auto entries = [&] {
        std::vector<std::pair<int, int>> out;
        const auto index = [&](const lo::Node* n) {
            return static_cast<int>(std::find(nodes.begin(), nodes.end(), n) - nodes.begin());
        };
        for (int i = 0; i < solid->pcl().size(); ++i)
            out.emplace_back(index(solid->pcl().startNode(i)), index(solid->pcl().endNode(i)));
        return out;
    };
    struct Split {
        int threads;
        int pairsPerThread;
        long long pairsPerBlock;
    };
    for (const bool gcd : {false, true})
        for (const bool filterLinks : {true, false}) {
            SCOPED_TRACE(testing::Message() << "gcd " << gcd << " filter " << filterLinks);
            solid->options().useGCD = gcd;
            solid->options().filterLinks = filterLinks;
            std::vector<std::pair<int, int>> alone;
            // One thread over all nodes at once; then several, over blocks of 64 nodes (the
            // fewest), so that candidates left pending by one block are entered in a later one.
            for (const Split split :
                 {Split{1, 1, 1LL << 40}, Split{4, 1, 1LL << 40}, Split{3, 1, 1}, Split{1, 1, 1}}) {
                SCOPED_TRACE(testing::Message()
                             << split.threads << " threads, " << split.pairsPerBlock << " pairs a block");
                solid->options().searchThreads = split.threads;
                solid->options().pairsPerThread = split.pairsPerThread;
                solid->options().pairsPerBlock = split.pairsPerBlock;
                solid->pcl().clear();
                solid->createPotentialConnectionList();
                if (alone.empty()) {
                    alone = entries();
                    ASSERT_GT(alone.size(), 5000u);
                } else {
                    EXPECT_EQ(entries(), alone);
                }
            }
        }
}

TEST_F(LoTest, RunningOutOfMemoryFailsInsteadOfTruncatingTheList) {
    TestZone* solid = rectangle(2, 2);
    define(*solid);
    solid->region()->setResolution(geometry::Vector(1, 1, 0));
    solid->prepareSolve(*run);
    grid(*solid, 3, 3);
    solid->failAfter = 5;
    try {
        solid->createPotentialConnectionList();
        FAIL() << "a truncated list was accepted";
    } catch (const kfx::Exception& error) {
        EXPECT_NE(QString(error.what()).indexOf("cannot store more than 5 potential connections"), -1)
            << error.what();
    }
    EXPECT_EQ(solid->numberOfPotentialConnections(), 5);
}

TEST_F(LoTest, ShortCandidatesBecomeMembersAndTheRestWait) {
    // 3 × 3 grid of spacing 1: 28 candidates; 12 sides and 8 cell diagonals lie within
    // 1.01·√2, the 8 pairs at offsets (2, 1) wait for the violation search.
    TestZone* solid = rectangle(2, 2);
    define(*solid);
    solid->region()->setResolution(geometry::Vector(1, 1, 0));
    solid->prepareSolve(*run);
    grid(*solid, 3, 3);
    struct Case {
        bool adaptive;
        int members;
        int waiting;
    };
    for (const Case c : {Case{true, 20, 8}, Case{false, 28, 0}}) {
        SCOPED_TRACE(c.adaptive);
        solid->options().adaptiveConnectionAdding = c.adaptive;
        solid->pcl().clear();
        solid->createConnections();
        ASSERT_EQ(solid->numberOfPotentialConnections(), 28);
        int waiting = 0;
        for (int i = 0; i < 28; ++i)
            if (solid->pcl().at(i)->startNode()) {
                ++waiting;
                EXPECT_GT(solid->pcl().at(i)->length(), 2.0);
            }
        EXPECT_EQ(solid->numberOfConnections(), c.members);
        EXPECT_EQ(waiting, c.waiting);
        for (const auto& m : solid->connections()) {
            EXPECT_EQ(m->zone(), solid);
            EXPECT_NE(m->variable(1), nullptr);
            EXPECT_NE(m->variable(2), nullptr);
            EXPECT_EQ(m->variable(4), nullptr);
        }
    }
}

// A member that cannot be made ends the solve with its own failure, and the cause is shown to the
// user: the cause's own exception used to pass straight through as if it were the solve's.
TEST_F(LoTest, AMemberThatCannotBeMadeEndsTheSolveAndItsCauseIsShown) {
    TestZone* solid = rectangle(2, 2);
    define(*solid);
    solid->region()->setResolution(geometry::Vector(1, 1, 0));
    solid->prepareSolve(*run);
    grid(*solid, 3, 3);
    solid->connectionFailure = "Missing concave handler.";
    recorder.boxes.clear();
    try {
        solid->createConnections();
        FAIL() << "the failure was not reported";
    } catch (const kfx::Exception& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("Solver terminated due to error!"), std::string::npos) << text;
        EXPECT_EQ(text.find("Missing concave handler."), std::string::npos) << text;
    }
    EXPECT_TRUE(recorder.boxes.join("\n").contains("Missing concave handler."))
        << recorder.boxes.join("\n").toStdString();
    EXPECT_EQ(solid->numberOfConnections(), 0);
}

TEST_F(LoTest, BoundaryMembersMustCoverTheBoundary) {
    ASSERT_NE(rectangle(2, 1), nullptr);
    TestZone* bottom = boundary(0, 0, 2, 0);
    TestZone* top = boundary(0, 1, 2, 1);
    TestZone* left = boundary(0, 0, 0, 1);
    prepareAll();
    const std::vector<lo::Node*> chain = {nodeAt(*bottom, 0, 0), nodeAt(*bottom, 0.5, 0),
                                          nodeAt(*bottom, 2, 0), nodeAt(*bottom, 1.25, 0)};
    bottom->createConnections();
    EXPECT_EQ(bottom->numberOfConnections(), 3);
    double sum = 0;
    for (const auto& m : bottom->connections())
        sum += m->length();
    EXPECT_DOUBLE_EQ(sum, 2.0);
    EXPECT_TRUE(run->search().connectionsSucceeded);

    nodeAt(*top, 0, 1);
    nodeAt(*top, 1, 1);
    struct Case {
        TestZone* zone;
        int code;
    };
    for (const Case c : {Case{top, 11004}, Case{left, 11003}}) {
        run->search().connectionsSucceeded = true;
        try {
            c.zone->createConnections();
            FAIL() << "a boundary without members covering it was accepted";
        } catch (const kfx::Exception& error) {
            EXPECT_EQ(error.code(), c.code) << error.what();
        }
        EXPECT_FALSE(run->search().connectionsSucceeded) << "the run is told";
    }

    // A stopped solve makes no more members and checks no boundary: the stop is no failure.
    run->feedback().cancel();
    for (TestZone* zone : {bottom, top, left}) {
        run->search().connectionsSucceeded = true;
        EXPECT_NO_THROW(zone->createConnections());
        EXPECT_EQ(zone->numberOfConnections(), 0);
        EXPECT_TRUE(run->search().connectionsSucceeded);
    }
}

} // namespace
