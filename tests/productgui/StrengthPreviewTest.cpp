// The strength preview of a product project: one field per solid, uniform soils in one value with
// the strength their analysis uses, rigid solids unlimited, and solids that hold two soils of
// varying strength marked and named once.

#include "DialogFixture.h"
#include "WindowFixture.h"

#include "eng/Zone.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/units/Units.h"
#include "product/PhysicalDefinition.h"
#include "product/StrengthPreview.h"

#include <algorithm>

namespace {

using vireo::PreviewEntry;
using vireo::StrengthPreview;

class StrengthPreviewTest : public productguitest::ProductDialogTest {
protected:
    /// "(kPa)" as the current units write pressures.
    static QString pressureUnit() { return kfx::Units::replaceTags("(#P)"); }
    // The base fixture goes first, then the example replaces its project as the current one; the
    // tests therefore work on current(). A failed assertion here keeps the test body from running.
    void SetUp() override {
        ProductDialogTest::SetUp();
        ASSERT_TRUE(kfx::Project::openAsCurrent(productguitest::example("simpleGravityWall.vireo")));
        ASSERT_NE(current(), nullptr);
    }
    /// The middle of the entry's box, when the entry is the one found there.
    static bool middle(const StrengthPreview& preview, const PreviewEntry& entry, double& x, double& y) {
        // The centre of a bounding box can lie outside its shape, in an L-shaped solid for
        // instance, or inside a neighbour. The result is then false, though x and y are set all
        // the same. The comparison is by address, so the entry must be an element of this very
        // preview and not a copy.
        const auto box = entry.shape->boundingBox();
        x = (box.minX() + box.maxX()) / 2.0;
        y = (box.minY() + box.maxY()) / 2.0;
        return preview.entryAt(x, y) == &entry;
    }
    // Gives the first Mohr-Coulomb soil among the zone's definitions, or null when it has none, as
    // in a solid of rigid material only.
    static in2d::MaterialMohrCoulomb* soilOf(const PreviewEntry& entry) {
        for (eng::PhysicalDefinition* d : entry.zone->physicalDefinitions()->elements())
            if (auto* e = dynamic_cast<in2d::PhysicalDefinition*>(d))
                if (auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(e->material()))
                    return soil;
        return nullptr;
    }
};

TEST_F(StrengthPreviewTest, UniformSoilsShowTheStrengthOfTheirAnalysisAndRigidSolidsAreUnlimited) {
    // Kept outside the loop because the short-term pass makes this solid rigid at its end and the
    // long-term pass looks for it. The order of the two passes matters.
    eng::Zone* rigidSolid = nullptr;
    for (const bool longTerm : {false, true}) {
        const StrengthPreview preview = StrengthPreview::build(*current(), longTerm);
        ASSERT_FALSE(preview.entries.empty());
        int soils = 0, rigid = 0;
        for (const PreviewEntry& entry : preview.entries) {
            double x = 0.0, y = 0.0;
            // Solids that are not found at their own middle are passed over; the count of soils
            // after the loop makes sure that not all of them were.
            if (!middle(preview, entry, x, y))
                continue;
            const QString text = preview.pointText(x, y);
            EXPECT_TRUE(text.startsWith("Coordinate: (")) << text.toStdString();
            // A minimum of 1e30 stands for unlimited strength, and the point text then says
            // Infinity instead of the number.
            if (entry.minimum >= 1e30) {
                ++rigid;
                EXPECT_TRUE(text.endsWith("Strength: Infinity " + pressureUnit())) << text.toStdString();
                continue;
            }
            in2d::MaterialMohrCoulomb* soil = soilOf(entry);
            ASSERT_NE(soil, nullptr);
            ++soils;
            // The soil itself says which strength the analysis takes, and the label and the value
            // must both follow that one answer: cu with " cu", or c' with " c'".
            const bool undrained = soil->usesUndrainedStrength(longTerm);
            EXPECT_EQ(entry.label, undrained ? " cu" : " c'");
            const double strength = undrained ? soil->cu() : soil->cPrime();
            // A uniform soil is one colour: its range is its one value.
            EXPECT_DOUBLE_EQ(entry.minimum, strength);
            EXPECT_DOUBLE_EQ(entry.maximum, strength);
            EXPECT_TRUE(text.endsWith(
                QStringLiteral("Strength, %1: %2 ").arg(entry.label, QString::number(strength, 'g', 5)) +
                pressureUnit()))
                << text.toStdString();
        }
        EXPECT_GT(soils, 0) << longTerm;
        // The example's solids are all soils, until one is made rigid below.
        EXPECT_LE(rigid, longTerm ? 1 : 0);
        if (rigidSolid) {
            const auto made =
                std::find_if(preview.entries.begin(), preview.entries.end(),
                             [rigidSolid](const PreviewEntry& e) { return e.zone == rigidSolid; });
            ASSERT_NE(made, preview.entries.end());
            EXPECT_TRUE(made->label.isEmpty());
            EXPECT_DOUBLE_EQ(made->minimum, 1e30);
            // Read at the origin, which need not lie in the solid: the field itself is unlimited,
            // not just the range stored with the entry.
            EXPECT_DOUBLE_EQ(made->field->scaledValue(geometry::Point(0, 0, 0)), 1e30);
        }
        EXPECT_TRUE(preview.warnings.isEmpty());
        // A point far from every solid gives no text at all, not even its coordinates.
        EXPECT_TRUE(preview.pointText(-1e6, -1e6).isEmpty());
        if (!longTerm) {
            // A solid of rigid material only.
            eng::Zone* solid = rigidSolid = preview.entries.front().zone;
            auto* rigidEntry = new vireo::PhysicalDefinition(std::make_unique<in2d::Material>());
            current()->addDefaultPhysicalDefinition(rigidEntry);
            // The loop walks a copy of the list, since removing definitions from the list being
            // walked would upset the iteration.
            for (eng::PhysicalDefinition* d :
                 std::vector<eng::PhysicalDefinition*>(solid->physicalDefinitions()->elements()))
                solid->physicalDefinitions()->remove(d);
            solid->physicalDefinitions()->add(rigidEntry);
        }
    }
}

TEST_F(StrengthPreviewTest, TwoVaryingSoilsInOneSolidMarkItAndNameItOnce) {
    StrengthPreview before = StrengthPreview::build(*current(), false);
    const PreviewEntry* soilEntry = nullptr;
    // Only soils carry a label, as rigid solids have an empty one, so this finds a solid that
    // holds a soil. With several, the last one is taken.
    for (const PreviewEntry& entry : before.entries)
        if (!entry.label.isEmpty())
            soilEntry = &entry;
    ASSERT_NE(soilEntry, nullptr);
    eng::Zone* solid = soilEntry->zone;
    // Three varying soils, not two: a warning for each further soil or each pair would give more
    // than one, and the solid must still be named a single time.
    for (const char* name : {"Varying A", "Varying B", "Varying C"}) {
        auto soil = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 0.0);
        soil->setName(name);
        soil->setUndrainedCohesion(20.0);
        // The gradient is what makes the soil vary: 3 below the datum its cu would be 20 + 2 x 3 =
        // 26.
        soil->setCohesionGradient(2.0);
        auto* entry = new vireo::PhysicalDefinition(std::move(soil));
        current()->addDefaultPhysicalDefinition(entry);
        solid->physicalDefinitions()->add(entry);
    }
    // A preview shows the project as it was when built, so the added soils need a new one.
    const StrengthPreview preview = StrengthPreview::build(*current(), false);
    const PreviewEntry* marked = nullptr;
    for (const PreviewEntry& entry : preview.entries)
        if (entry.zone == solid)
            marked = &entry;
    ASSERT_NE(marked, nullptr);
    // With several varying soils there is no single field to draw, so the entry is marked invalid
    // and takes the colour kept for that.
    EXPECT_FALSE(marked->valid);
    EXPECT_EQ(marked->colour.toQColor(), StrengthPreview::invalidColour().toQColor());
    ASSERT_EQ(preview.warnings.size(), 1);
    EXPECT_TRUE(preview.warnings[0].startsWith("There is more than one material with non-uniform strength"));
    EXPECT_EQ(preview.warnings[0].count(solid->linkWithName()), 1);
    double x = 0.0, y = 0.0;
    // The text is checked only if the solid is found at its middle; it then has a dash in place of
    // a value.
    if (middle(preview, *marked, x, y)) {
        EXPECT_TRUE(preview.pointText(x, y).endsWith("Strength: - " + pressureUnit()));
    }
}

// The preview showed a soil whose cu is 0 at the datum and grows with depth as 0 everywhere, and
// showed the cohesion gradient on c' in a long-term analysis, where the solve takes c' alone: it
// now shows the strength the solve takes, cu + gradient x depth below the datum (never below 0),
// or c'.
TEST_F(StrengthPreviewTest, ASoilWithACohesionGradientShowsTheStrengthTheSolveTakes) {
    // The 4 is c', the value expected in each drained case below. The gradient of 3 counts from
    // the datum at y = 2.
    in2d::MaterialMohrCoulomb soil(4.0, 25.0);
    soil.setCohesionGradient(3.0);
    soil.setDatumDepthForCohesion(2.0);
    struct Case {
        const char* name;
        int drainage;
        bool longTerm;
        double cu;
        bool uniform;
        const char* label;
        double at2, at0, atMinus4, at10; // the strength at y = 2, 0, -4 and 10
    };
    // For cu 10 in the short term: at y = 2 the depth is 0 and the strength 10; at y = 0 it is 10
    // + 3 x 2 = 16; at y = -4 it is 10 + 3 x 6 = 28; at y = 10 the sum is 10 - 3 x 8 = -14, which
    // is held at 0. The drained cases ignore both cu and the gradient.
    const Case cases[] = {
        {"cu 0, undrained", in2d::MaterialMohrCoulomb::AlwaysUndrained, false, 0.0, false, " cu", 0, 6, 18,
         0},
        {"cu 10, short term", in2d::MaterialMohrCoulomb::DrainedUndrained, false, 10.0, false, " cu", 10, 16,
         28, 0},
        {"cu 10, long term", in2d::MaterialMohrCoulomb::DrainedUndrained, true, 10.0, true, " c'", 4, 4, 4,
         4},
        {"always drained", in2d::MaterialMohrCoulomb::AlwaysDrained, false, 10.0, true, " c'", 4, 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        soil.setDrainageBehaviour(c.drainage);
        soil.setUndrainedCohesion(c.cu);
        double base = -1.0;
        QString label;
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // it unset.
        bool uniform = !c.uniform;
        const auto field = StrengthPreview::strengthField(soil, c.longTerm, nullptr, base, label, uniform);
        EXPECT_EQ(uniform, c.uniform);
        EXPECT_EQ(label, c.label);
        const std::pair<double, double> expected[] = {
            {2.0, c.at2}, {0.0, c.at0}, {-4.0, c.atMinus4}, {10.0, c.at10}};
        for (const auto& [y, strength] : expected)
            EXPECT_NEAR(field->scaledValue(geometry::Point(1.0, y, 0.0)), strength, 1e-9) << "y = " << y;
    }
}

// A soil whose gradient the analysis does not use is one value in its solid, and two of them in
// one solid are no ambiguity.
TEST_F(StrengthPreviewTest, AGradientOnlyTheUndrainedStrengthUsesLeavesTheLongTermPreviewUniform) {
    StrengthPreview before = StrengthPreview::build(*current(), true);
    const PreviewEntry* soilEntry = nullptr;
    for (const PreviewEntry& entry : before.entries)
        if (!entry.label.isEmpty())
            soilEntry = &entry;
    ASSERT_NE(soilEntry, nullptr);
    eng::Zone* solid = soilEntry->zone;
    for (const char* name : {"Graded A", "Graded B"}) {
        auto soil = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 30.0);
        soil->setName(name);
        soil->setUndrainedCohesion(20.0);
        // Both soils have a gradient on cu, but the long-term analysis takes c', so for that
        // preview they count as uniform.
        soil->setCohesionGradient(2.0);
        auto* entry = new vireo::PhysicalDefinition(std::move(soil));
        current()->addDefaultPhysicalDefinition(entry);
        solid->physicalDefinitions()->add(entry);
    }
    const StrengthPreview longTerm = StrengthPreview::build(*current(), true);
    EXPECT_TRUE(longTerm.warnings.isEmpty()) << longTerm.warnings.join('\n').toStdString();
    for (const PreviewEntry& entry : longTerm.entries)
        if (entry.zone == solid) {
            EXPECT_TRUE(entry.valid);
            EXPECT_EQ(entry.label, " c'");
            EXPECT_EQ(entry.minimum, entry.maximum);
        }
    // The same solid with the same soils, now in the short term: the gradients count again and the
    // warning appears. Whether soils conflict depends on the analysis, not on the gradient alone.
    const StrengthPreview shortTerm = StrengthPreview::build(*current(), false);
    ASSERT_EQ(shortTerm.warnings.size(), 1);
    EXPECT_TRUE(
        shortTerm.warnings[0].startsWith("There is more than one material with non-uniform strength"));
}

} // namespace
