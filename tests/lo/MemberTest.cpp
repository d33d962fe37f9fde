/*
 * Checks the layout of member variables, the blocks they form in a linear program, and the
 * geometry, splitting, filling and file output of zones. The fixture tests share one path:
 * rectangle() builds the zones, boundary() and vertex() look up those around it, prepareSolve ties
 * them to the run, and only then are nodes and members added or filled. Members made with a false
 * last argument put their terms into the program while connecting; those made with true do not.
 * Nodes from nodeAt belong to the fixture, so raw pointers to them stay valid until the test ends.
 */
#include "LoFixture.h"

#include "kfxcore/Exception.h"
#include "lo/Export.h"

#include "kfx/object/Prototype.h"
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

namespace {

using lotest::LoTest;
using lotest::TestConnection;
using lotest::TestZone;

/// A written text file's content; empty when it cannot be read.
QString memberTestText(const QString& path) {
    QFile f(path);
    // Text mode turns line ends into a bare \n on reading, so searches for strings with \n also
    // hold where files end lines with \r\n.
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

// A code's position is the number of smaller codes in the mask, and a code outside the mask has
// position -1. Mask 35 is 1 + 2 + 32, so code 32 takes position 2 directly after code 2, with no
// gap left for 4, 8 and 16.
TEST(VariableLayout, CodesInTheMaskTakeConsecutivePositions) {
    struct Case {
        int mask;
        std::array<int, 6> positions; // codes 1, 2, 4, 8, 16, 32
        int count;
    };
    const Case cases[] = {
        {35, {0, 1, -1, -1, -1, 2}, 3},   {34, {-1, 0, -1, -1, -1, 1}, 2}, {3, {0, 1, -1, -1, -1, -1}, 2},
        {0, {-1, -1, -1, -1, -1, -1}, 0}, {63, {0, 1, 2, 3, 4, 5}, 6},
    };
    for (const Case& c : cases) {
        lo::VariableLayout layout;
        layout.fill(c.mask);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(layout.position(lo::VariableLayout::codes[i]), c.positions[i]) << c.mask;
        EXPECT_EQ(layout.count(), c.count);
        // After a reset even code 1, which most of the masks held, must be unknown again, so a
        // layout can be filled anew without old positions showing through.
        layout.reset();
        EXPECT_EQ(layout.count(), 0);
        EXPECT_EQ(layout.position(1), -1);
    }
}

// Mode 1 makes variables only, mode 2 rows only, and mode 3 both plus the coefficients that join
// them. Modes 0 and 4 make nothing, so the mode is not read as a set of bits in which 4 would add
// something.
TEST(ConnectionLPBlock, ModesMakeVariablesRowsAndTheirLink) {
    lo::VariableLayout layout;
    // Mask 35 leaves a gap between codes 2 and 32, so the lookups below show that code 32 is found
    // at index 2 and that the absent code 4 gives null, whatever the mode.
    layout.fill(35);
    struct Case {
        int mode;
        std::size_t variables, rows;
    };
    for (const Case c : {Case{1, 3, 0}, Case{2, 0, 3}, Case{3, 3, 3}, Case{0, 0, 0}, Case{4, 0, 0}}) {
        // A new matrix for each case keeps the sizes below equal to what one block adds. Its
        // problem is made current before the block is created.
        mpl::Matrix matrix;
        matrix.setCurrentProblem(matrix.addProblem());
        lo::ConnectionLPBlock block;
        lo::createConnectionLPBlock(&matrix, block, layout, c.mode);
        EXPECT_EQ(matrix.variables().size(), c.variables) << c.mode;
        EXPECT_EQ(matrix.constraints().size(), c.rows) << c.mode;
        EXPECT_EQ(lo::connectionVariable(block, layout, 4), nullptr);
        if (c.variables) {
            EXPECT_EQ(lo::connectionVariable(block, layout, 1), matrix.variables()[0]);
            EXPECT_EQ(lo::connectionVariable(block, layout, 32), matrix.variables()[2]);
            // The lower bound is as far below zero as the upper is above it, so the variables may
            // take either sign.
            EXPECT_EQ(matrix.variables()[0]->lower(), -1e30);
            EXPECT_EQ(matrix.variables()[0]->upper(), 1e30);
        }
        if (c.rows) {
            EXPECT_EQ(lo::connectionConstraint(block, layout, 2), matrix.constraints()[1]);
            EXPECT_EQ(matrix.constraints()[1]->type(), 'E');
        }
        if (c.mode == 3) {
            // Variable i stands in row i with coefficient 1 and nowhere else.
            for (std::size_t i = 0; i < 3; ++i)
                for (std::size_t j = 0; j < 3; ++j) {
                    const mpl::Coefficient* k = matrix.variables()[i]->coefficient(matrix.constraints()[j]);
                    if (i == j) {
                        ASSERT_NE(k, nullptr);
                        EXPECT_EQ(k->value(), 1.0);
                    } else {
                        // Off the diagonal the coefficient must be absent, not present with the
                        // value zero.
                        EXPECT_EQ(k, nullptr);
                    }
                }
        }
    }
}

TEST_F(LoTest, MembersMeasureCrossAndReplaceTheirEnds) {
    TestZone* solid = rectangle(4, 4);
    define(*solid);
    // connectNodes may add a member's terms at once, and TestConnection takes the program for them
    // from its zone, so the zone is prepared first.
    solid->prepareSolve(*run);
    // a–b and c–d are the diagonals of the 4 × 4 square, and a–e is a piece of its bottom side,
    // one unit long.
    lo::Node* a = nodeAt(*solid, 0, 0);
    lo::Node* b = nodeAt(*solid, 4, 4);
    lo::Node* c = nodeAt(*solid, 0, 4);
    lo::Node* d = nodeAt(*solid, 4, 0);
    lo::Node* e = nodeAt(*solid, 1, 0);
    auto* ab = dynamic_cast<TestConnection*>(solid->connectNodes(a, b, false));
    auto* cd = dynamic_cast<TestConnection*>(solid->connectNodes(c, d, false));
    auto* ae = dynamic_cast<TestConnection*>(solid->connectNodes(a, e, true));
    ASSERT_TRUE(ab && cd && ae);
    // The true passed for a–e held back its terms, while a–b, made with false, has added its own
    // once, as the count of 1 further down shows.
    EXPECT_EQ(ae->termsAdded, 0);
    EXPECT_DOUBLE_EQ(ab->length(), 4 * std::sqrt(2.0));
    EXPECT_EQ(ab->midPoint(), geometry::Point(2, 2, 0));
    struct Case {
        lo::Connection* first;
        lo::Connection* second;
        bool crosses;
        geometry::Point at;
    };
    const Case cases[] = {
        {ab, cd, true, {2, 2, 0}},  // inside both
        {ab, ae, true, {0, 0, 0}},  // a shared end
        {cd, ae, false, {4, 0, 0}}, // the lines meet beyond ae
    };
    for (const Case& k : cases) {
        // The caller owns the returned intersection. It exists and carries a point even when the
        // members do not cross: c–d follows x + y = 4 and reaches y = 0 at (4, 0), past the end of
        // a–e at x = 1.
        std::unique_ptr<lo::Intersection> x(k.first->intersection(*k.second));
        EXPECT_EQ(x->crosses, k.crosses);
        EXPECT_EQ(static_cast<const geometry::Point&>(*x), k.at);
    }
    // c is not an end of a–b, so nothing is replaced and the terms are left untouched: the count
    // stays at 1.
    EXPECT_FALSE(ab->replaceNode(c, d));
    EXPECT_EQ(ab->termsAdded, 1);
    // Replacing a real end touches the terms twice, taking the count from 1 to 3. The member now
    // joins the same nodes as a–e, which is accepted.
    EXPECT_TRUE(ab->replaceNode(b, e));
    EXPECT_EQ(ab->endNode(), e);
    EXPECT_EQ(ab->termsAdded, 3); // once zeroed, once renewed
    // A node joined to itself gives no member but null, so callers must check the result.
    EXPECT_EQ(solid->connectNodes(a, a, false), nullptr);
    EXPECT_EQ(solid->connectNodes(b, b, false), nullptr);
    EXPECT_EQ(recorder.boxes.size(), 1); // the zero-length message is shown once
    EXPECT_EQ(ab->violation(), 1.0);
}

// All three members pass through (2, 2), but just the two active ones are cut there, and they
// share a single new node instead of getting one each.
TEST_F(LoTest, CrossingActiveMembersAreSplitAtOneNode) {
    TestZone* solid = rectangle(4, 4);
    define(*solid);
    solid->prepareSolve(*run);
    lo::Node* a = nodeAt(*solid, 0, 0);
    lo::Node* b = nodeAt(*solid, 4, 4);
    lo::Node* c = nodeAt(*solid, 0, 4);
    lo::Node* d = nodeAt(*solid, 4, 0);
    lo::Node* e = nodeAt(*solid, 0, 2);
    lo::Node* f = nodeAt(*solid, 4, 2);
    auto* ab = dynamic_cast<TestConnection*>(solid->connectNodes(a, b, false));
    auto* cd = dynamic_cast<TestConnection*>(solid->connectNodes(c, d, false));
    auto* ef = dynamic_cast<TestConnection*>(solid->connectNodes(e, f, false));
    ef->active = false; // inactive members are not split
    EXPECT_TRUE(solid->splitCrossingConnections());
    // The split members stay in the list: 3 old ones and 2 pieces for each of the 2 diagonals make
    // 7. The nodes go from 6 to 7.
    ASSERT_EQ(solid->numberOfConnections(), 7);
    EXPECT_EQ(solid->nodes().size(), 7u);
    lo::Node* middle = solid->nodes().back();
    EXPECT_EQ(geometry::Point(middle->x(), middle->y(), 0), geometry::Point(2, 2, 0));
    const std::vector<std::pair<lo::Node*, lo::Node*>> pieces = {
        {a, middle}, {middle, b}, {c, middle}, {middle, d}};
    // The pieces follow the three old members, from index 3 on. Each diagonal gives its start half
    // and then its end half, keeping its direction, and a–b comes before c–d.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(solid->connections()[3 + i]->startNode(), pieces[i].first);
        EXPECT_EQ(solid->connections()[3 + i]->endNode(), pieces[i].second);
    }
    // The old diagonals remain as objects, but their variables are switched off in the current
    // problem, so that they do not carry load beside their own pieces. The uncut e–f keeps its
    // variables.
    mpl::Problem* problem = matrix->currentProblem();
    EXPECT_FALSE(ab->variable(1)->isActive(problem));
    EXPECT_FALSE(cd->variable(2)->isActive(problem));
    EXPECT_TRUE(ef->variable(1)->isActive(problem));
}

// Two nodes lie on one boundary when a single side holds both home zones. The origin and (2, 0)
// are the ends of the bottom side, so they match; the bottom and left sides meet only in a corner,
// and the origin and (2, 1) are opposite corners, so they do not. Two nodes of the solid itself do
// not match either.
TEST_F(LoTest, NodesOnOneBoundaryOrVertex) {
    TestZone* solid = rectangle(2, 1);
    TestZone* bottom = boundary(0, 0, 2, 0);
    TestZone* left = boundary(0, 0, 0, 1);
    TestZone* origin = vertex(0, 0);
    TestZone* right = vertex(2, 0);
    TestZone* top = vertex(2, 1);
    ASSERT_TRUE(solid && bottom && left && origin && right && top);
    prepareAll();
    // These nodes get a home zone but no coordinates and are not added to a zone, so the answers
    // must come from the home zones. The fixture's list owns them; its growth moves the owning
    // pointers, not the nodes.
    const auto node = [&](TestZone* home) {
        points.push_back(std::make_unique<lo::Node>(static_cast<ult::CalculationPoint*>(nullptr)));
        points.back()->setHomeZone(home);
        return points.back().get();
    };
    struct Case {
        TestZone* a;
        TestZone* b;
        const lo::Zone* given;
        bool same;
    };
    const Case cases[] = {
        {bottom, bottom, solid, true},   {solid, solid, nullptr, false}, {origin, bottom, nullptr, true},
        {bottom, origin, nullptr, true}, {top, bottom, nullptr, false},  {origin, right, nullptr, true},
        {origin, right, solid, true},    {bottom, left, nullptr, false}, {origin, top, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(node(c.a)->onSameBoundary(*node(c.b), c.given), c.same)
            << c.a->objectIdText().toQString().toStdString() << " / "
            << c.b->objectIdText().toQString().toStdString();
    // A node without a home zone is on no boundary; the call answers false instead of failing.
    EXPECT_FALSE(node(nullptr)->onSameBoundary(*node(bottom), nullptr));
    // The cast selects the constructor that takes a point. Given null, the node makes its own
    // point at the origin, whereas the constructor used for lo::Node(1) leaves the node without
    // one.
    lo::Node own(static_cast<ult::CalculationPoint*>(nullptr));
    ASSERT_NE(own.calculationPoint(), nullptr);
    EXPECT_EQ(geometry::Point(own.x(), own.y(), own.z()), geometry::Point(0, 0, 0));
    EXPECT_EQ(lo::Node(1).calculationPoint(), nullptr);
}

TEST_F(LoTest, LPVariableExportAndZoneDumpFormats) {
    ASSERT_NE(rectangle(1, 1), nullptr);
    TestZone* edge = boundary(0, 0, 1, 0);
    ASSERT_NE(edge, nullptr);
    prepareAll();
    lo::Node* a = nodeAt(*edge, 0, 0);
    lo::Node* b = nodeAt(*edge, 0.5, 0);
    lo::Node* c = nodeAt(*edge, 1, 0);
    edge->connectNodes(a, b, true);
    edge->connectNodes(b, c, true);
    std::ostringstream text;
    lo::writeLPVariables(*project, text);
    QStringList lines = QString::fromStdString(text.str()).split('\n');
    // The text ends with a line break, so splitting leaves an empty last piece. Taking it off
    // makes lines.last() the end marker.
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines[0], "//exportLPVariables output file.");
    EXPECT_TRUE(lines[1].startsWith("//Creator: " + kfx::Application::displayName()))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("//Creation Date: ")) << lines[2].toStdString();
    EXPECT_TRUE(lines.contains("Zone:" + edge->objectIdText().toQString()));
    // The zone's heading stands between a row of 44 dashes and one line from each of its two
    // members, which wrote them although their terms were never added.
    const int at = lines.indexOf("Zone:" + edge->objectIdText().toQString());
    EXPECT_EQ(lines[at - 1], QString(44, '-'));
    EXPECT_EQ(lines[at + 1], "lo::Connection::exportLPVariables");
    EXPECT_EQ(lines[at + 2], "lo::Connection::exportLPVariables");
    EXPECT_EQ(lines.last(), "//End of file");
    EXPECT_EQ(lines.count(QString(44, '-')), 5); // four boundaries and the solid, not the vertices

    std::ostringstream dump;
    lo::writeZones(*project, dump);
    const QString expected = "Zone  ONE_D  " + edge->objectIdText().toQString() +
                             "\n connection  (0 , 0) - (0.5 , 0)\n connection  (0.5 , 0) - (1 , 0)\n";
    EXPECT_NE(QString::fromStdString(dump.str()).indexOf(expected), -1) << dump.str();

    // Both writers share one stream, so the member records come first and the script lines after
    // them.
    QString gsa;
    QTextStream out(&gsa);
    edge->writeGsaMembers(out);
    edge->writeScriptLines(out);
    out.flush();
    const auto& first = edge->connections().front();
    // The first arg call fills both places marked %1, so the member's key appears twice, followed
    // by the keys of its two end points.
    EXPECT_TRUE(gsa.startsWith(QStringLiteral("EL_BAR\t%1\t%1\t1\t%2\t%3\t0\t0.000000\n")
                                   .arg(first->key())
                                   .arg(a->calculationPoint()->key())
                                   .arg(b->calculationPoint()->key())))
        << gsa.toStdString();
    EXPECT_NE(gsa.indexOf("line\n0,0,0\n0.5,0,0\n\n"), -1);

    // The project's GSA and script-line exports write the same records: the zones answer them.
    QTemporaryDir exports;
    const QString members = exports.filePath(QStringLiteral("members.gsa"));
    const QString scriptLines = exports.filePath(QStringLiteral("lines.txt"));
    EXPECT_TRUE(project->exportGsa(members));
    EXPECT_TRUE(project->exportScriptLine(scriptLines));
    // Only the first record, up to and including its line break, is looked for, because the
    // project's file covers other zones as well.
    EXPECT_NE(memberTestText(members).indexOf(gsa.left(gsa.indexOf('\n') + 1)), -1);
    EXPECT_NE(memberTestText(scriptLines).indexOf("line\n0,0,0\n0.5,0,0\n\n"), -1);

    QTemporaryDir dir;
    // The name holds a space and two characters outside ASCII, so the path must reach the file
    // system without loss.
    const QString name = dir.filePath(QStringLiteral("variables \u00e9\u4e2d.txt"));
    lo::exportLPVariables(*project, name);
    QFile written(name);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().endsWith("//End of file\n"));
    // The exception is caught by hand because its code and text are checked, not just its type.
    // The folder does not exist, and opening a file for writing does not create it.
    try {
        lo::exportLPVariables(*project, dir.filePath("missing/folder/x.txt"));
        FAIL() << "an unusable file was accepted";
    } catch (const kfx::Exception& error) {
        EXPECT_EQ(error.code(), 1025);
        EXPECT_NE(
            QString(error.what())
                .indexOf(
                    "Could not open exportLPVariables file for writing. Please select a different location."),
            -1);
    }
    EXPECT_THROW(lo::printZones(*project, dir.filePath("missing/folder/y.txt")), kfx::Exception);
}

// Filling runs from the corner to the side it bounds, and each step also hands its nodes on to the
// neighbouring zones.
TEST_F(LoTest, FillingCopiesVertexAndBoundaryNodesIntoTheirNeighbours) {
    TestZone* solid = rectangle(2, 1);
    define(*solid);
    TestZone* bottom = boundary(0, 0, 2, 0);
    TestZone* left = boundary(0, 0, 0, 1);
    TestZone* origin = vertex(0, 0);
    ASSERT_TRUE(solid && bottom && left && origin);
    prepareAll();
    EXPECT_TRUE(origin->fill());
    ASSERT_EQ(origin->nodes().size(), 1u);
    lo::Node* own = origin->nodes().front();
    EXPECT_EQ(own->homeZone(), origin);
    EXPECT_TRUE(own->isShared());
    for (TestZone* neighbour : {bottom, left, solid}) {
        ASSERT_EQ(neighbour->nodes().size(), 1u) << neighbour->objectIdText().toQString().toStdString();
        lo::Node* copy = neighbour->nodes().front();
        // A copy is a node of its own in the neighbour's list but shares the calculation point, so
        // both stand for one place. Its home zone stays the zone that made it, while zone() names
        // the one holding it.
        EXPECT_EQ(copy->calculationPoint(), own->calculationPoint());
        EXPECT_EQ(copy->homeZone(), origin);
        EXPECT_EQ(copy->zone(), neighbour);
        EXPECT_TRUE(copy->isShared());
    }
    EXPECT_TRUE(own->calculationPoint()->name().endsWith(" with 2 nodes"))
        << own->calculationPoint()->name().toStdString();

    // The solid already holds the copy from the origin, so before is 1 and the copies from the
    // bottom side start at index 1, in the order the side made them.
    const std::size_t before = solid->nodes().size();
    EXPECT_TRUE(bottom->fill());
    const std::size_t made = bottom->nodes().size() - 1; // after the vertex copy
    EXPECT_GT(made, 0u);
    ASSERT_EQ(solid->nodes().size(), before + made);
    for (std::size_t i = 0; i < made; ++i) {
        EXPECT_EQ(solid->nodes()[before + i]->calculationPoint(), bottom->nodes()[1 + i]->calculationPoint());
        EXPECT_EQ(solid->nodes()[before + i]->homeZone(), bottom);
    }
    // A void solid, and a zone that takes no nodes, fill nothing.
    solid->clearPhysicalDefinitions();
    solid->prepareSolve(*run);
    // Having nothing to fill counts as success. The list ends up empty, so the copies received
    // earlier from the corner and the bottom side are gone too.
    EXPECT_TRUE(solid->fill());
    EXPECT_TRUE(solid->nodes().empty());
}

TEST_F(LoTest, ZoneFilesKeepTheThreeLimitsAndNoGroundStructure) {
    lo::Zone zone;
    zone.setMaxConnectionLength(2.5);
    zone.setAdjacentDistanceLocalMultiplier(1.75);
    zone.setCustomFilled(true);
    QDomDocument document;
    document.appendChild(kfx::Project::writeTree(zone, document));
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "lo_Zone");
    // 2.5 and 1.75 are exact in binary and short in decimal, so the values can be compared for
    // equality after passing through text.
    EXPECT_EQ(root.attribute("maxConnectionLength").toDouble(), 2.5);
    EXPECT_EQ(root.attribute("customFilled"), "true");
    EXPECT_TRUE(root.firstChildElement("nodes_container").isNull());

    // The zone is created from its class name through the prototype registry, and its limits are
    // then read from the tree.
    std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create("lo::Zone"));
    auto* read = dynamic_cast<lo::Zone*>(object.get());
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(kfx::Project::readTree(*read, root));
    EXPECT_EQ(read->maxConnectionLength(), 2.5);
    EXPECT_EQ(read->adjacentDistanceLocalMultiplier(), 1.75);
    EXPECT_TRUE(read->customFilled());
    EXPECT_EQ(read->numberOfPotentialConnections(), 0);

    // QDomElement copies share their data, so removing the attribute through the temporary changes
    // root as well. A file without the attribute reads as not custom filled, which a fresh object
    // shows without the true read before.
    root.toElement().removeAttribute("customFilled");
    std::unique_ptr<kfx::Object> other(kfx::Prototype::instance().create("lo::Zone"));
    ASSERT_TRUE(kfx::Project::readTree(*other, root));
    EXPECT_FALSE(dynamic_cast<lo::Zone*>(other.get())->customFilled());
}

} // namespace
