/*
 * Checks the masonry material through the columns and coefficients it adds to a linear program,
 * and then through its log line, its table import and its XML form. The program tests build a
 * Solve, join the material to it, hand buildLP a Line whose layout decides which rows exist, and
 * read coefficients back by variable and row. New columns and rows are found by their offset from
 * the counts taken just before buildLP, so the order in which the material creates them is part of
 * what is checked.
 */
#include "MaterialFixture.h"
#include "common/XmlTrees.h"

#include "in2d/MaterialDeBuhan.h"
#include "in2d/MaterialTable.h"
#include "kfxcore/Color.h"

namespace {

using in2d::MaterialDeBuhan;
using in2dtest::Line;
using in2dtest::MaterialTest;
using in2dtest::Solve;

/// The coefficient of v in row, 0 when there is none.
double at(Solve& solve, mpl::Variable* v, const mpl::Constraint* row) { return solve.value(v, row, 0); }

// fh = 0.7, fv = 0.4, a = 0.3, m = 0.5, ch = 10, cv = 6 on a slip-line of length 2.
TEST_F(MaterialTest, MasonryTermsOfAHorizontalAndAVerticalSlipLine) {
    // A length of 2 makes L / 2 equal to 1, so the normal jump at the two ends is un - w and un +
    // w.
    const double fh = 0.7, fv = 0.4, a = 0.3, m = 0.5, ch = 10, cv = 6, L = 2;
    struct Case {
        const char* name;
        // c and s are the cosine and sine of the line's direction. The diagonal ends at (√2, √2),
        // which keeps its length at 2 like the other two cases.
        double x2, y2, c, s;
    } cases[] = {{"horizontal", 2, 0, 1, 0},
                 {"vertical up", 0, 2, 0, 1},
                 {"diagonal", std::sqrt(2.0), std::sqrt(2.0), std::sqrt(0.5), std::sqrt(0.5)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Solve solve(2);
        MaterialDeBuhan masonry(fh, fv, a, m, ch, cv);
        solve.join(masonry);
        EXPECT_EQ(masonry.variableTypes(nullptr, false), 35);
        // Layout 35 has the bits 32, 2 and 1, and Line creates a row for each code whose bit is
        // set. Layout 3, used in the next test, lacks the rotation row.
        Line line(solve.lp(), 0, 0, k.x2, k.y2, 35);
        // Counted after Line is built, because its constructor already adds rows to the same
        // matrix, as Solve does for its work equations.
        const std::size_t columns = solve.lp().variables().size();
        const std::size_t rows = solve.lp().constraints().size();
        masonry.buildLP(&line);
        const auto& v = solve.lp().variables();
        const auto& r = solve.lp().constraints();
        ASSERT_EQ(v.size() - columns, 15u) << "the masonry's jump and twelve multipliers";
        ASSERT_EQ(r.size() - rows, 10u) << "six strain rows and four consistency rows";
        mpl::Variable* us = v[columns];
        mpl::Variable* un = v[columns + 1];
        mpl::Variable* w = v[columns + 2];
        // The index starts at 1: g(1) is the fourth new column, after the three jump variables,
        // and g(12) is the fifteenth and last.
        const auto g = [&](int i) { return v[columns + 2 + static_cast<std::size_t>(i)]; }; // g(1) … g(12)

        // The slip-line's own rows keep their other terms: the masonry adds its jump, nothing else.
        const int codes[3] = {in2d::Shear, in2d::Normal, in2d::Rotation};
        // Line adds no columns of its own, so the single variable found in each row must be the
        // masonry's, created in the order shear, normal, rotation.
        for (int i = 0; i < 3; ++i) {
            const std::vector<mpl::Variable*> in = line.columnsIn(codes[i]);
            ASSERT_EQ(in.size(), 1u);
            EXPECT_EQ(in.front(), v[columns + static_cast<std::size_t>(i)]);
            EXPECT_EQ(at(solve, in.front(), line.constraint(codes[i])), -1.0);
        }
        const double c = k.c, s = k.s;
        // End 0 is the start of the line and end 1 its end. The rotation enters with opposite
        // signs there, and each end has its own three strain rows and six multipliers.
        for (int end = 0; end < 2; ++end) {
            const double sense = end == 0 ? -1.0 : 1.0;
            const mpl::Constraint* X = r[rows + 3 * static_cast<std::size_t>(end)];
            const mpl::Constraint* Y = r[rows + 3 * static_cast<std::size_t>(end) + 1];
            const mpl::Constraint* S = r[rows + 3 * static_cast<std::size_t>(end) + 2];
            const int o = 6 * end;
            // With the normal (-s, c) and the jump us(c, s) + un(-s, c), X and Y are the products
            // of like components, and S is the sum of the cross products with its sign reversed.
            // On the diagonal, us, un and w therefore get -0.5, 0.5 and ±0.5 in X.
            EXPECT_NEAR(at(solve, us, X), -c * s, 1e-12);
            EXPECT_NEAR(at(solve, un, X), s * s, 1e-12);
            EXPECT_NEAR(at(solve, w, X), sense * (L / 2) * s * s, 1e-12);
            EXPECT_NEAR(at(solve, us, Y), c * s, 1e-12);
            EXPECT_NEAR(at(solve, un, Y), c * c, 1e-12);
            EXPECT_NEAR(at(solve, w, Y), sense * (L / 2) * c * c, 1e-12);
            EXPECT_NEAR(at(solve, us, S), s * s - c * c, 1e-12);
            EXPECT_NEAR(at(solve, un, S), 2 * c * s, 1e-12);
            EXPECT_NEAR(at(solve, w, S), sense * L * c * s, 1e-12);
            EXPECT_EQ(at(solve, g(o + 1), X), fv);
            EXPECT_EQ(at(solve, g(o + 3), X), 0.0);
            EXPECT_EQ(at(solve, g(o + 2), Y), -m * a);
            EXPECT_EQ(at(solve, g(o + 4), Y), fh);
            // With these numbers the coefficient is -(0.5 · 0.3 · 0.4 + 1) = -1.06. The multiplier
            // terms do not depend on the line's direction, so they are compared exactly.
            EXPECT_EQ(at(solve, g(o + 1), S), -(m * a * fv + 1));
            EXPECT_EQ(at(solve, g(o + 4), S), -1.0);
            EXPECT_EQ(at(solve, g(o + 5), S), 0.0) << "g5, g6 only in the consistency rows";
            // The consistency rows follow all six strain rows: offsets 6 and 7 belong to the
            // start, 8 and 9 to the end.
            const mpl::Constraint* Q1 = r[rows + 6 + 2 * static_cast<std::size_t>(end)];
            const mpl::Constraint* Q2 = r[rows + 7 + 2 * static_cast<std::size_t>(end)];
            const double q1[6] = {a, -a, fh, fh, -fh, -fh};
            const double q2[6] = {fv * a, fv * a, -1, 1, 1, -1};
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(at(solve, g(o + i + 1), Q1), q1[i]);
                EXPECT_EQ(at(solve, g(o + i + 1), Q2), q2[i]);
                // 6 - o picks the opposite group: g(7) to g(12) for the start, g(1) to g(6) for
                // the end.
                EXPECT_EQ(at(solve, g(6 - o + i + 1), Q1), 0.0) << "the other end's multipliers";
            }
        }
        // The first two entries are 1 · 6 = 6 and the other four 0.5 · 1 · 10 = 5. Both ends share
        // the list through i % 6, and every problem's work row must carry it.
        const double work[6] = {(L / 2) * cv,           (L / 2) * cv,     (1 - m) * (L / 2) * ch,
                                (1 - m) * (L / 2) * ch, m * (L / 2) * ch, m * (L / 2) * ch};
        for (int problem = 0; problem < 2; ++problem)
            for (int i = 0; i < 12; ++i)
                EXPECT_NEAR(solve.value(g(i + 1), solve.work(problem), problem), work[i % 6], 1e-12)
                    << "g" << i + 1 << " in problem " << problem;
        EXPECT_EQ(masonry.potentialViolation(nullptr), 1.0);
    }
}

// Beside a soil in the same zone the slip-line's rows still add up every material's share: the
// soil's multipliers keep their coefficients and the masonry adds only its own jump.
TEST_F(MaterialTest, MasonryKeepsTheRowsOfTheOtherMaterialsOfItsZone) {
    Solve solve(1);
    Line line(solve.lp(), 0, 0, 3, 1, 35);
    in2d::MaterialMohrCoulomb soil(5.0, 30.0);
    solve.join(soil).setupProblemFactors();
    soil.buildLP(&line);
    std::map<int, std::vector<std::pair<mpl::Variable*, double>>> before;
    for (int code : {in2d::Shear, in2d::Normal, in2d::Rotation})
        for (mpl::Variable* v : line.columnsIn(code))
            before[code].emplace_back(v, solve.value(v, line.constraint(code), 0));
    // Without this check an empty record would let the comparisons below pass without comparing
    // anything.
    ASSERT_FALSE(before[in2d::Shear].empty());
    MaterialDeBuhan masonry;
    solve.join(masonry);
    masonry.buildLP(&line);
    for (int code : {in2d::Shear, in2d::Normal, in2d::Rotation}) {
        for (const auto& [v, value] : before[code])
            EXPECT_EQ(solve.value(v, line.constraint(code), 0), value) << code;
        EXPECT_EQ(line.columnsIn(code).size(), before[code].size() + 1) << code;
    }
    Line bare(solve.lp(), 0, 0, 3, 1, 3);
    EXPECT_THROW(masonry.buildLP(&bare), kfx::Exception) << "no rotation row";
}

TEST_F(MaterialTest, MasonryIsReportedUnfactoredAndHasNoTableRow) {
    Solve solve(1);
    auto* entry = new in2d::PhysicalDefinition(std::make_unique<MaterialDeBuhan>());
    entry->setName("Brick");
    project->addDefaultPhysicalDefinition(entry);
    solve.join(*entry->material());
    EXPECT_EQ(entry->materialTypeText(), "Masonry");
    entry->material()->setupProblemFactors();
    EXPECT_TRUE(recorder.lines.isEmpty()) << "factor on loads: nothing to say";
    // The material holds a borrowed context, so changing solve's fields takes effect without
    // joining again.
    solve.type = 1;
    dynamic_cast<in2d::Material*>(entry->material())->setupProblemFactors();
    ASSERT_EQ(recorder.lines.size(), 1);
    EXPECT_TRUE(recorder.lines.front().contains("Brick"));
    solve.iterations = 3;
    dynamic_cast<in2d::Material*>(entry->material())->setupProblemFactors();
    EXPECT_EQ(recorder.lines.size(), 1) << "once per solver run";

    EXPECT_TRUE(entry->material()->exportCsvRows(true).isEmpty());
    // A Masonry row is reported as a problem, not silently passed over, although the type name is
    // known. Calling the row import on the material directly throws instead.
    const auto result = in2d::MaterialTable::importText(
        "1.0 version\nName,Type,Dry Unit Weight,Saturated Unit Weight,Color\nWall,Masonry,22,22,1_2_3\n",
        *project);
    EXPECT_EQ(result.added, 0);
    ASSERT_EQ(result.problems.size(), 1);
    EXPECT_TRUE(result.problems.front().contains("no row format"));
    MaterialDeBuhan loose;
    EXPECT_THROW(loose.importCsvRow({"Wall", "Masonry"}, {"name", "type"}), kfx::Exception);
}

TEST_F(MaterialTest, MasonryParametersRoundTripAndAMissingOneKeepsItsDefault) {
    auto* entry =
        new in2d::PhysicalDefinition(std::make_unique<MaterialDeBuhan>(0.5, 0.4, 0.25, 0.75, 12.0, 8.0));
    entry->setName("Brick");
    project->addDefaultPhysicalDefinition(entry);
    QDomDocument document = vireo_test::writeTree(*entry);
    QDomElement element =
        document.documentElement().firstChildElement().firstChildElement("in2d_MaterialDeBuhan");
    ASSERT_FALSE(element.isNull()) << document.toString().toStdString();
    const char* names[] = {"frictionHorizontal", "frictionVertical",   "aspectRatio",
                           "interlockRatio",     "cohesionHorizontal", "cohesionVertical"};
    // 0.4 has no exact binary form, so the exact comparison also requires its text to read back to
    // the same double.
    const double values[] = {0.5, 0.4, 0.25, 0.75, 12.0, 8.0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(element.attribute(names[i]).toDouble(), values[i]) << names[i];
    // The stored ratio was 0.25 and the default is 0.3, so the value read below shows which of the
    // two was used.
    element.removeAttribute("aspectRatio");
    std::unique_ptr<in2d::PhysicalDefinition> read(vireo_test::readTree<in2d::PhysicalDefinition>(document));
    ASSERT_NE(read, nullptr);
    const auto* masonry = dynamic_cast<const MaterialDeBuhan*>(read->material());
    ASSERT_NE(masonry, nullptr);
    EXPECT_EQ(masonry->frictionHorizontal(), 0.5);
    EXPECT_EQ(masonry->cohesionVertical(), 8.0);
    EXPECT_EQ(masonry->aspectRatio(), 0.3);

    MaterialDeBuhan copy;
    copy.copyValues(*entry->material());
    EXPECT_EQ(copy.interlockRatio(), 0.75);
    EXPECT_EQ(copy.cohesionHorizontal(), 12.0);
}

} // namespace
