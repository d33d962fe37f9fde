#include "ShapeFixture.h"

#include "kfx/object/List.h"

#include "common/PlainFacet.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/StraightLine.h"

#include <algorithm>

namespace {

using shapetest::ShapeTest;

/// Points held by a part, so that no line owns them.
class MergeTest : public ShapeTest {
protected:
    void TearDown() override {
        for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
            delete *it;
        shapes.clear();
        std::vector<kfx::Shape*> points = part.pointsContainer()->elements();
        for (kfx::Shape* p : points)
            p->remove(); // leaves the part, which must not keep it
        ShapeTest::TearDown();
    }
    kfx::Point* point(double x, double y) {
        auto* p = new kfx::Point(x, y, 0);
        part.addShape(p);
        return p;
    }
    template <class T> T* keep(T* shape) {
        shapes.push_back(shape);
        return shape;
    }
    kfx::StraightLine* line(kfx::Point* a, kfx::Point* b) { return keep(new kfx::StraightLine(a, b)); }

    kfx::Part part;
    std::vector<kfx::Shape*> shapes;
};

// Shared points moved once per shape in a transform.
TEST_F(MergeTest, PointSharedByTwoLinesAndAPolyLineIsMovedOnceAndMerged) {
    kfx::Point* a = point(0, 0);
    kfx::Point* p = point(1, 0);
    kfx::Point* b = point(2, 0);
    kfx::StraightLine* l1 = line(a, p);
    kfx::StraightLine* l2 = line(p, b);
    auto* poly = keep(new kfx::PolyLine());
    auto* c1 = new kfx::CurveLine(a, p, nullptr);
    auto* c2 = new kfx::CurveLine(p, b, nullptr);
    poly->appendLine(c1);
    poly->appendLine(c2);

    kfx::Shape::translateAll({l1, l2, poly}, 1.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(a->x(), 1.0);
    EXPECT_DOUBLE_EQ(p->x(), 2.0);
    EXPECT_DOUBLE_EQ(b->x(), 3.0);
    l1->rotate(0, 0, 0); // a lone transform still moves each of its points once
    EXPECT_DOUBLE_EQ(p->x(), 2.0);

    kfx::Point* r = point(2, 5);
    kfx::Point* q = point(3, 5);
    kfx::StraightLine* l3 = line(r, q);
    std::vector<kfx::Shape*> removed;
    ASSERT_TRUE(r->merge(p, removed));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(l1->lastPoint(), r);
    EXPECT_EQ(l2->firstPoint(), r);
    EXPECT_EQ(c1->lastPoint(), r);
    EXPECT_EQ(c2->firstPoint(), r);
    EXPECT_EQ(poly->pointList().front(), r);
    EXPECT_EQ(p->observers()->count(), 0u);
    EXPECT_DOUBLE_EQ(r->y(), 5.0); // the receiving point stays where it is
    for (kfx::Shape* s : std::initializer_list<kfx::Shape*>{l1, l2, l3, c1, c2, poly})
        EXPECT_TRUE(r->observers()->contains(s));
    const int key = p->key();
    const auto keys = p->sharedKeyList();
    p->remove(); // no longer used: it goes, and leaves its part
    EXPECT_EQ(keys->object(key), nullptr);
    EXPECT_EQ(part.pointsContainer()->count(), 4u);
}

TEST_F(MergeTest, RefusalsChangeNothing) {
    // Two corners of a triangle joined by one of its edges.
    kfx::Point* a = point(0, 0);
    kfx::Point* b = point(1, 0);
    kfx::Point* c = point(0, 1);
    kfx::StraightLine* ab = line(a, b);
    auto* triangle = keep(new vireo_test::PlainFacet());
    for (kfx::Point* x : {a, b, c})
        triangle->addPoint(x);
    for (kfx::StraightLine* l : {ab, line(b, c), line(c, a)})
        triangle->addLine(l);
    std::vector<kfx::Shape*> removed;
    EXPECT_FALSE(a->merge(b, removed));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(ab->firstPoint(), a);
    EXPECT_EQ(triangle->numPoints(), 3);

    // Two points joined by a line that is their only user.
    kfx::Point* d = point(5, 0);
    kfx::Point* e = point(6, 0);
    kfx::StraightLine* de = line(d, e);
    EXPECT_FALSE(d->merge(e, removed));
    EXPECT_EQ(de->lastPoint(), e);

    // Opposite corners of a quadrilateral without a diagonal.
    kfx::Point* q[4] = {point(10, 0), point(11, 0), point(11, 1), point(10, 1)};
    auto* quad = keep(new vireo_test::PlainFacet());
    for (int i = 0; i < 4; ++i) {
        quad->addPoint(q[i]);
        quad->addLine(line(q[i], q[(i + 1) % 4]));
    }
    EXPECT_FALSE(q[0]->merge(q[2], removed));
    EXPECT_TRUE(removed.empty());
}

TEST_F(MergeTest, CornerMergedAlongItsEdgeLeavesTheFacet) {
    kfx::Point* A = point(0, 0);
    kfx::Point* R = point(1, 0);
    kfx::Point* C = point(1, 1);
    kfx::Point* E = point(0, 1);
    kfx::StraightLine* J = line(A, R);
    kfx::StraightLine* RC = line(R, C);
    kfx::StraightLine* CE = line(C, E);
    kfx::StraightLine* EA = line(E, A);
    auto* facet = keep(new vireo_test::PlainFacet());
    for (kfx::Point* p : {A, R, C, E})
        facet->addPoint(p);
    for (kfx::StraightLine* l : {J, RC, CE, EA})
        facet->addLine(l);
    std::vector<kfx::Shape*> removed;
    ASSERT_TRUE(R->merge(A, removed));
    EXPECT_EQ(removed, (std::vector<kfx::Shape*>{J}));
    EXPECT_EQ(facet->numPoints(), 3);
    EXPECT_EQ(facet->pointIndex(A), -1);
    EXPECT_EQ(facet->point(0), R);
    EXPECT_EQ(facet->lineIndex(J), -1);
    EXPECT_EQ(facet->numLines(), 3);
    EXPECT_EQ(EA->lastPoint(), R);
    EXPECT_EQ(J->firstPoint(), A); // the caller removes it
}

TEST_F(MergeTest, DoubledLineIsHandedBackOnce) {
    kfx::Point* A = point(0, 0);
    kfx::Point* R = point(0, 1);
    kfx::Point* C = point(2, 0);
    kfx::StraightLine* AC = line(A, C);
    kfx::StraightLine* RC = line(R, C);
    auto* below = keep(new vireo_test::PlainFacet());
    auto* above = keep(new vireo_test::PlainFacet());
    below->addLine(AC);
    above->addLine(AC);
    std::vector<kfx::Shape*> removed;
    ASSERT_TRUE(R->merge(A, removed));
    EXPECT_EQ(removed, (std::vector<kfx::Shape*>{AC}));
    EXPECT_EQ(below->lines().front(), RC);
    EXPECT_EQ(above->lines().front(), RC);
    EXPECT_EQ(AC->firstPoint(), A);
    EXPECT_EQ(AC->observers()->count(), 0u);
}

// An arc went on using the absorbed point (so its end came loose from the merged point), and an
// arc or curve line through the absorbed point was taken for a doubled line and handed back for
// removal.
TEST_F(MergeTest, ArcsAndCurveLinesFollowAMergedPointAndAreNeverDoubles) {
    kfx::Point* P = point(4, 0);
    kfx::Point* M = point(0, 4);
    kfx::Point* Q = point(-4, 0);
    kfx::Point* R = point(4, 0); // drawn twice at the arc's start
    kfx::Point* C = point(8, 0);
    auto* arc = keep(new kfx::SingleArc());
    arc->setPoints(Q, P, M);
    kfx::StraightLine* RC = line(R, C);
    kfx::StraightLine* PC = line(P, C); // a true double of RC
    std::vector<kfx::Shape*> removed;
    ASSERT_TRUE(R->merge(P, removed));
    EXPECT_EQ(removed, (std::vector<kfx::Shape*>{PC}));
    EXPECT_EQ(arc->firstPoint(), R);
    EXPECT_EQ(arc->middlePoint(), M);
    EXPECT_NEAR(arc->radius(), 4.0, 1e-12);
    EXPECT_TRUE(R->observers()->contains(arc));
    EXPECT_FALSE(P->observers()->contains(arc));
    EXPECT_EQ(RC->firstPoint(), R);

    // A point merged into the middle point of an arc and of a curve line, both of which end at a
    // point that a line of the receiving point also ends at.
    kfx::Point* S = point(0, 4);
    kfx::Point* K = point(-8, 0);
    kfx::StraightLine* SQ = line(S, Q);
    auto* curve = keep(new kfx::CurveLine(Q, M, K));
    removed.clear();
    ASSERT_TRUE(S->merge(M, removed));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(arc->middlePoint(), S);
    EXPECT_EQ(curve->point(1), S);
    EXPECT_EQ(SQ->firstPoint(), S);
    EXPECT_EQ(M->observers()->count(), 0u);

    // The caller then takes the absorbed points and the doubles out of the model.
    const int keyP = P->key(), keyM = M->key();
    const auto keysP = P->sharedKeyList(), keysM = M->sharedKeyList();
    shapes.erase(std::remove(shapes.begin(), shapes.end(), PC), shapes.end());
    PC->remove();
    for (const auto& [keys, key] : {std::pair{keysP, keyP}, std::pair{keysM, keyM}})
        if (auto* gone = dynamic_cast<kfx::Point*>(keys->object(key)))
            gone->remove();
    EXPECT_EQ(keysP->object(keyP), nullptr);
    EXPECT_EQ(keysM->object(keyM), nullptr);
    EXPECT_NEAR(arc->radius(), 4.0, 1e-12);
    EXPECT_EQ(RC->lastPoint(), C);
    EXPECT_EQ(part.pointsContainer()->count(), 5u); // R, Q, C, S, K
    const QDomDocument doc = write(part);
    EXPECT_EQ(doc.documentElement().elementsByTagName("kfx_Point").size(), 5);
}

// Merging along a joining line reduced only the last doubled pair it found: with the absorbed
// point joined to two points that the receiving point is joined to as well, one of its lines was
// moved over and the receiving point came out joined to that point twice.
TEST_F(MergeTest, EveryDoubledLineGoesWhenMergingAlongAJoiningLine) {
    kfx::Point* A = point(0, 0);
    kfx::Point* R = point(1, 0);
    kfx::Point* C = point(0, 2);
    kfx::Point* D = point(1, -2);
    kfx::StraightLine* J = line(A, R);
    kfx::StraightLine* RC = line(R, C);
    kfx::StraightLine* RD = line(D, R);
    kfx::StraightLine* AC = line(C, A);
    kfx::StraightLine* AD = line(A, D);
    auto* left = keep(new vireo_test::PlainFacet());
    left->addLine(AC);
    auto* right = keep(new vireo_test::PlainFacet());
    right->addLine(AD);
    std::vector<kfx::Shape*> removed;
    ASSERT_TRUE(R->merge(A, removed));
    EXPECT_EQ(removed, (std::vector<kfx::Shape*>{J, AC, AD}));
    EXPECT_EQ(left->lines().front(), RC);
    EXPECT_EQ(right->lines().front(), RD);
    // No line of the receiving point was rewired onto a point it already reaches.
    for (kfx::StraightLine* l : {RC, RD})
        EXPECT_TRUE(l->firstPoint() == R || l->lastPoint() == R);
    EXPECT_EQ(AC->lastPoint(), A); // the caller removes the doubles
    EXPECT_EQ(AD->firstPoint(), A);

    // A line of the absorbed point whose far end no line of the receiving point reaches is moved
    // over, however its ends are ordered.
    kfx::Point* S = point(5, 0);
    kfx::Point* B = point(6, 0);
    kfx::Point* E = point(6, 3);
    kfx::Point* F = point(5, 3);
    kfx::StraightLine* SB = line(S, B);
    kfx::StraightLine* SF = line(F, S);
    kfx::StraightLine* BE = line(E, B);
    removed.clear();
    ASSERT_TRUE(S->merge(B, removed));
    EXPECT_EQ(removed, (std::vector<kfx::Shape*>{SB}));
    EXPECT_EQ(BE->lastPoint(), S);
    EXPECT_EQ(SF->lastPoint(), S);
}

} // namespace
