/*
 * Checks what a cutoff material adds to the linear program of a solve, how it measures a violated
 * limit, and how it and the void material behave as project entries. Solve supplies the program
 * and the rotation mode; a cutoff joins it before it builds variables or is asked for its types.
 * The tests then read single coefficients back from the program, or attributes from the written
 * XML tree.
 */
#include "MaterialFixture.h"
#include "common/XmlTrees.h"

#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialVoid.h"

namespace {

using in2d::MaterialCutoff;
using in2dtest::Candidate;
using in2dtest::Line;
using in2dtest::MaterialTest;
using in2dtest::Solve;

// A limit of 1e30 means no limit and yields no variable. Every variable that is added costs its
// limit times the boundary's length of 4 in each work row: 10 * 4 = 40 for opening and 50 * 4 =
// 200 for closing.
TEST_F(MaterialTest, CutoffMultipliersAndTheirWork) {
    Solve solve(2);
    struct Case {
        double tensile, compressive;
        int dimension, layout;
        std::size_t variables;
    } cases[] = {
        {0.0, 1e30, 3, 2, 1},   // created by name: free opening, no closing limit
        {1e30, 1e30, 3, 2, 0},  // nothing to add
        {10.0, 50.0, 3, 1, 0},  // no normal row
        {10.0, 50.0, 3, 2, 2},  // one opening, one closing multiplier
        {10.0, 50.0, 2, 34, 4}, // a boundary that rotates: a pair at its ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tensile << " " << c.compressive << " " << c.layout);
        MaterialCutoff cutoff(c.tensile, c.compressive);
        solve.join(cutoff);
        Line line(solve.lp(), 0, 0, 4, 0, c.layout, c.dimension);
        // All cases add to the same program, so only the variables from this index on belong to
        // the current one.
        const std::size_t before = solve.lp().variables().size();
        cutoff.buildLP(&line);
        ASSERT_EQ(solve.lp().variables().size() - before, c.variables);
        for (std::size_t k = before; k < solve.lp().variables().size(); ++k) {
            mpl::Variable* v = solve.lp().variables()[k];
            const double normal = solve.value(v, line.constraint(in2d::Normal), 0);
            // The sign in the normal row tells the kind of variable: positive opens and pays the
            // tensile limit, otherwise it closes and pays the compressive one.
            const double limit = normal > 0 ? c.tensile : c.compressive;
            for (int i = 0; i < 2; ++i)
                EXPECT_DOUBLE_EQ(solve.value(v, solve.work(i), i), limit * 4.0);
            if (c.variables == 4) {
                EXPECT_DOUBLE_EQ(std::fabs(solve.value(v, line.constraint(in2d::Rotation), 0)), 0.5);
            }
        }
        // The order within the pairs is fixed too: the first two variables have opposite rotation,
        // so equal amounts of them open the boundary without turning it.
        if (c.variables == 4) {
            const auto& v = solve.lp().variables();
            EXPECT_DOUBLE_EQ(solve.value(v[before], line.constraint(in2d::Rotation), 0), -0.5);
            EXPECT_DOUBLE_EQ(solve.value(v[before + 1], line.constraint(in2d::Rotation), 0), 0.5);
            EXPECT_DOUBLE_EQ(solve.value(v[before + 2], line.constraint(in2d::Rotation), 0), 0.5);
        }
    }
}

TEST_F(MaterialTest, CutoffLimitsVariablesAndViolations) {
    Solve solve(1);
    MaterialCutoff cutoff(2.0, 1e30);
    solve.join(cutoff);
    // A rejected value must leave the old limit in place, as the 2.0 read afterwards shows. Zero
    // is still a valid limit.
    EXPECT_THROW(cutoff.setLimitingTensileStress(-1.0), kfx::Exception)
        << "a negative limit pays the mechanism";
    EXPECT_THROW(cutoff.setLimitingCompressiveStress(-0.5), kfx::Exception);
    EXPECT_EQ(cutoff.limitingTensileStress(), 2.0);
    EXPECT_NO_THROW(cutoff.setLimitingTensileStress(0.0));
    cutoff.setLimitingTensileStress(2.0);

    Candidate candidate(0, 0, 5, 0); // tensile capacity 10
    // The violation is the ratio of the dual normal force to the capacity: 50 / (2 * 5) = 5.
    // Compression gives 0 because that side has no limit here.
    candidate.dual.normal = 50.0;
    EXPECT_DOUBLE_EQ(cutoff.potentialViolation(&candidate), 5.0);
    candidate.dual.normal = -50.0;
    EXPECT_EQ(cutoff.potentialViolation(&candidate), 0.0);
    // With a zero limit the capacity is zero as well; the divisor is then 1e-4, so a force of 3
    // gives 30000 rather than infinity.
    cutoff.setLimitingTensileStress(0.0);
    candidate.dual.normal = 3.0;
    EXPECT_DOUBLE_EQ(cutoff.potentialViolation(&candidate), 3.0 / 1e-4);
    // Without a candidate the answer is 1, not 0.
    EXPECT_EQ(cutoff.potentialViolation(nullptr), 1.0);

    struct Types {
        int mode;
        bool alongEdge;
        int expected;
    } types[] = {{0, true, 2}, {1, false, 2}, {1, true, 34}, {2, false, 34}, {3, false, 34}};
    // Mode 1 is the one where the edge flag decides: 34 along an edge, 2 elsewhere. Modes 2 and 3
    // give 34 even away from an edge. The mode is changed after the join, so the cutoff has to
    // look it up at each call rather than keep a copy.
    for (const Types& t : types) {
        solve.rotation = t.mode;
        EXPECT_EQ(cutoff.variableTypes(nullptr, t.alongEdge), t.expected) << t.mode << " " << t.alongEdge;
    }
}

TEST_F(MaterialTest, CutoffAndVoidEntriesRoundTrip) {
    auto* entry = new in2d::PhysicalDefinition(std::make_unique<MaterialCutoff>(0.0, 1e30));
    entry->setName("No-Tension Cutoff");
    project->addDefaultPhysicalDefinition(entry);
    EXPECT_EQ(entry->materialTypeText(), "Cutoff");
    QDomDocument document;
    document.appendChild(kfx::Project::writeTree(*entry, document));
    const QDomElement element =
        document.documentElement().firstChildElement().firstChildElement("in2d_MaterialCutoff");
    // This must stop the test: a null element has no attributes, and a missing attribute converts
    // to 0, which is just the tensile limit expected next.
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(element.attribute("limitingTensileStress").toDouble(), 0.0);
    EXPECT_EQ(element.attribute("limitingCompressiveStress").toDouble(), 1e30);

    in2d::PhysicalDefinition voidEntry(std::make_unique<in2d::MaterialVoid>());
    EXPECT_TRUE(voidEntry.isVoid());
    EXPECT_FALSE(voidEntry.isRigid());
    EXPECT_EQ(voidEntry.materialTypeText(), "Void");
    // Type 0 means the void asks for no variables, even along an edge.
    EXPECT_EQ(voidEntry.variableTypes(nullptr, true), 0);
    EXPECT_FALSE(voidEntry.material()->showsDiagramAfterSolve());
    // The factory takes the C++ class name with its colons, whereas the XML tag has an underscore.
    // A cutoff made this way opens freely and has no closing limit.
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create("in2d::MaterialCutoff"));
    auto* byName = dynamic_cast<MaterialCutoff*>(made.get());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->limitingTensileStress(), 0.0);
    EXPECT_EQ(byName->limitingCompressiveStress(), 1e30);
}

TEST_F(MaterialTest, ACutoffLimitMissingFromAFileKeepsTheValueOfACreatedMaterial) {
    // Neither limit equals that of a material created by name (0 and 1e30), so the values read
    // back show their source: 3 can only come from the file, 1e30 only from the default.
    auto* entry = new in2d::PhysicalDefinition(std::make_unique<MaterialCutoff>(3.0, 40.0));
    entry->setName("Cut");
    project->addDefaultPhysicalDefinition(entry);
    QDomDocument document = vireo_test::writeTree(*entry);
    QDomElement element =
        document.documentElement().firstChildElement().firstChildElement("in2d_MaterialCutoff");
    ASSERT_FALSE(element.isNull());
    element.removeAttribute("limitingCompressiveStress");
    // The material checked below belongs to this entry, so the entry has to outlive the pointer to
    // it.
    std::unique_ptr<in2d::PhysicalDefinition> read(vireo_test::readTree<in2d::PhysicalDefinition>(document));
    ASSERT_NE(read, nullptr);
    const auto* cutoff = dynamic_cast<const MaterialCutoff*>(read->material());
    ASSERT_NE(cutoff, nullptr);
    EXPECT_EQ(cutoff->limitingTensileStress(), 3.0);
    EXPECT_EQ(cutoff->limitingCompressiveStress(), 1e30) << "not reset to 0, which would forbid closing";
}

} // namespace
