/*
 * Pins the wording, the numbers and the row layout of the text that explains a result. The row
 * functions produce lists of cell texts, which htmlTable turns into markup, and explanation places
 * a finished table between the verdict and the notes. From index 2 a value row holds the
 * characteristic, design and collapse values: partial factors lead to the design value, and the
 * adequacy factor leads on to collapse. Loads are multiplied by these factors, strengths are
 * divided by them. Only the strength test needs the product fixture, as it reads a real material.
 */
#include "ProductFixture.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "kfxcore/Compare.h"
#include "product/Explanation.h"
#include "product/PhysicalDefinition.h"

#include <cmath>

namespace {

using namespace vireo::explanation;
using producttest::ProductTest;

TEST(Explanation, TheSentenceComparesWithOneWithinTheTolerance) {
    // The cases are built from the library's own tolerance, so they stay on the intended side of
    // the limit if it changes: half of it still counts as one, ten times it does not.
    const double t = kfx::tolerance;
    struct Case {
        int type;
        double x;
        const char* start;
        // True only for the stable verdict on strength.
        bool endsWithBlank;
    } cases[] = {
        {0, 1.0, "The problem as specified is almost exactly", false},
        {0, 1.0 + t / 2, "The problem as specified is almost exactly", false},
        {0, 1.0 + 10 * t, "The problem as specified is stable.", false},
        {0, 0.5, "The problem as specified is unstable.", false},
        {factorOnStrength, 1.5, "The problem as specified is stable.", true},
        {factorOnStrength, 0.8, "The problem as specified is unstable.", false},
        {factorOnStrength, 1.0 - t / 2, "The problem as specified is almost exactly", false},
    };
    for (const Case& c : cases) {
        const QString text = sentence(c.type, c.x);
        EXPECT_TRUE(text.startsWith(c.start)) << c.type << " " << c.x << ": " << text.toStdString();
        EXPECT_EQ(text.endsWith(' '), c.endsWithBlank) << text.toStdString();
    }
    // The blank after 1.25 in the searched text makes sure that the number ends there, without
    // further digits.
    EXPECT_TRUE(sentence(0, 1.25).contains("multiplied by the adequacy factor 1.25 "));
    EXPECT_TRUE(sentence(factorOnStrength, 1.25).contains("divided by the adequacy factor 1.25 "));

    const QString whole = explanation(0, 2.0, "<table/>", true);
    EXPECT_TRUE(whole.contains("<br><table/><br><br><b>Notes</b>"));
    EXPECT_TRUE(whole.contains("below the water table.<br><br>For more information"));
    EXPECT_FALSE(explanation(0, 2.0, "<table/>", false).contains("water table"));
    EXPECT_TRUE(explanation(factorOnStrength, 2.0, "", false).contains("Factor on Strength mode."));
}

TEST(Explanation, TablesWriteTwentyFiveRowsAtMost) {
    Rows rows = actionsHeader();
    // The header takes two rows, so 24 loads make 26 rows, one over the limit. S23 is the last one
    // written and S24 gives way to the cut row.
    for (int i = 0; i < 24; ++i)
        rows.push_back(selfWeightRow(QStringLiteral("<a href= S%1>S%1</a>").arg(i + 1), 20.0, 1.0, 2.0));
    const QString html = htmlTable(rows);
    EXPECT_TRUE(html.startsWith("<table width=\"500\"><tr><td></td><td></td><td>CHARACTERISTIC</td>"));
    EXPECT_EQ(html.count("<tr>"), 26) << "25 rows and the cut row";
    EXPECT_TRUE(html.contains("S23</a>"));
    EXPECT_FALSE(html.contains("S24</a>"));
    EXPECT_TRUE(html.endsWith("<tr><td>and more...</td></tr></table>"));

    // Exactly 25 rows remain, which still fit, so the cut row must not appear.
    rows.resize(25);
    EXPECT_FALSE(htmlTable(rows).contains("and more"));
}

TEST(Explanation, LoadRowsUseTheFactorOfTheirDirectionAndCategory) {
    // Two groups of three, read at 3 * direction + category: direction 1 with category 1 gives
    // index 4, which is 1.5.
    const double factors[6] = {0.9, 0.0, 0.1, 1.35, 1.5, 1.1};
    EXPECT_EQ(loadFactor(0, 0, factors), 0.9);
    EXPECT_EQ(loadFactor(1, 1, factors), 1.5);
    EXPECT_EQ(loadFactor(1, 2, factors), 1.1);
    // The neutral factor 1 also keeps the lookup inside the array, as direction 2 would give index
    // 6 and category 7 index 10.
    EXPECT_EQ(loadFactor(2, 0, factors), 1.0) << "neutral loading";
    EXPECT_EQ(loadFactor(1, 7, factors), 1.0) << "unknown category";
    const QStringList row = loadRow("Variable Load", "S1", 10.0, 1.5, 2.0);
    EXPECT_EQ(row.mid(2), (QStringList{"10", "15", "30"}));
    Rows rows;
    addAccelerationRow(rows, true, 0.0, 2.0);
    EXPECT_TRUE(rows.empty());
    // No partial factor applies to an acceleration, so its design cell is a dash and collapse is
    // 0.1 * 2 = 0.2.
    addAccelerationRow(rows, false, 0.1, 2.0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (QStringList{"Vertical acceleration (g)", "-", "0.1", "-", "0.2"}));
}

TEST_F(ProductTest, StrengthRowsDependOnDrainageAndEscapeTheName) {
    auto entry =
        std::make_unique<vireo::PhysicalDefinition>(std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 30.0));
    // Borrowed from the entry, which must outlive it.
    auto* m = dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material());
    m->setName("Clay <b>&</b>");
    m->setUndrainedCohesion(50.0);
    m->setUndrainedPhi(0.0);
    m->setCohesionGradient(2.0);
    // With behaviour 1 the long-term flag picks the strengths: drained when true, undrained when
    // false.
    m->setDrainageBehaviour(1);
    const StrengthFactors factors{1.25, 1.25, 1.4};

    Rows longTerm;
    addStrengthRows(longTerm, *m, true, factors, 2.0);
    ASSERT_EQ(longTerm.size(), 2u) << "drained: cohesion and friction, never a gradient";
    EXPECT_EQ(longTerm[0][0], "Clay &lt;b&gt;&amp;&lt;/b&gt;");
    EXPECT_EQ(longTerm[0].mid(2), (QStringList{"10", "8", "4"}));
    // The factors divide the tangent, not the angle: 30 degrees becomes about 24.8 at 1.25 and
    // about 13.0 after the further 2, where dividing the angle would give 24 and 12.
    const double design = std::atan(std::tan(30.0 * M_PI / 180.0) / 1.25) * 180.0 / M_PI;
    const double collapse = std::atan(std::tan(30.0 * M_PI / 180.0) / 1.25 / 2.0) * 180.0 / M_PI;
    EXPECT_EQ(longTerm[1][2], "30");
    EXPECT_EQ(longTerm[1][3], number(design));
    EXPECT_EQ(longTerm[1][4], number(collapse));

    Rows shortTerm;
    addStrengthRows(shortTerm, *m, false, factors, 2.0);
    ASSERT_EQ(shortTerm.size(), 2u) << "undrained: cu and its gradient; no friction at 0 degrees";
    EXPECT_TRUE(shortTerm[0][1].startsWith("c<sub>u</sub> ("));
    EXPECT_EQ(shortTerm[0].mid(2), (QStringList{"50", number(50 / 1.4), number(50 / 1.4 / 2)}));
    EXPECT_TRUE(shortTerm[1][1].startsWith("c<sub>u</sub> Gradient"));

    m->setCohesionGradient(0.0);
    // Behaviour 2 overrides the long-term flag, so even true gives the undrained row.
    m->setDrainageBehaviour(2);
    Rows noGradient;
    addStrengthRows(noGradient, *m, true, factors, 2.0);
    EXPECT_EQ(noGradient.size(), 1u) << "always undrained, no gradient";
}

} // namespace
