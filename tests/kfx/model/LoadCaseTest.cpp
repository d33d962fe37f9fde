/*
 * Exercises what load cases keep for themselves and what they share, using a minimal subclass. The
 * deformation scale has one value per case and one global value, and a static switch decides which
 * is read. Both statics outlive a test, so the fixture puts them back. The other tests follow the
 * two containers of a case, solids and visual parts, through reset and the XML round trip.
 */
#include "ModelFixture.h"

#include "kfx/model/LoadCase.h"
#include "kfx/object/Registration.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Point.h"

namespace {

using kfx::LoadCase;

/// The least concrete case.
class Case : public LoadCase {
public:
    Case() = default;
    double solutionValue() override { return 0.0; }
    void makeCurrent() override {}
};

class LoadCaseTest : public modeltest::ModelTest {
protected:
    // Both functions return references to static state. The values set here are those that the
    // tests expect to start from.
    void TearDown() override {
        LoadCase::perCaseView() = true;
        LoadCase::globalDeformationScale() = 0.0;
        ModelTest::TearDown();
    }
};

TEST_F(LoadCaseTest, EachCaseKeepsItsScaleOnlyWhileCasesAreShown) {
    Case a;
    Case b;
    EXPECT_EQ(a.name(), "");
    EXPECT_EQ(a.status(), 0);
    EXPECT_EQ(a.deformationScale(), 0.0);

    b.setDeformationScale(2);
    a.setDeformationScale(5);
    EXPECT_EQ(a.deformationScale(), 5);
    EXPECT_EQ(b.deformationScale(), 2);
    EXPECT_EQ(LoadCase::globalDeformationScale(), 0.0);

    // With the shared view on, reading gives the global 0 although the case itself holds 5.
    LoadCase::perCaseView() = false;
    EXPECT_EQ(a.deformationScale(), 0.0);
    // While shared, setting writes the global scale and the case's own, so a's earlier 5 is lost
    // while b's own 2 is untouched.
    a.setDeformationScale(7);
    EXPECT_EQ(a.deformationScale(), 7);
    EXPECT_EQ(b.deformationScale(), 7);

    LoadCase::perCaseView() = true;
    EXPECT_EQ(a.deformationScale(), 7) << "the value stored while shared is the case's own too";
    EXPECT_EQ(b.deformationScale(), 2);

    // Reset clears the global scale even while each case shows its own, together with the scale of
    // the case it is called on; a keeps its 7.
    LoadCase::globalDeformationScale() = 3;
    b.reset();
    EXPECT_EQ(LoadCase::globalDeformationScale(), 0.0);
    EXPECT_EQ(b.deformationScale(), 0.0);
    EXPECT_EQ(a.deformationScale(), 7);
}

TEST_F(LoadCaseTest, ResetRemovesTheSolidsAndLetsGoOfTheVisualParts) {
    Case c;
    // Lives on the stack, so reset must only let go of it; deleting it would be an error. The
    // point added to the solids comes from new and goes with the case.
    kfx::Part part;
    c.visualParts()->add(&part);
    c.solids()->add(new kfx::Point(1, 2, 0));
    c.reset();
    EXPECT_EQ(c.solids()->count(), 0u);
    EXPECT_EQ(c.visualParts()->count(), 0u);
    EXPECT_TRUE(part.isActive()) << "the visual part lives on";
    // Cuts any remaining tie before the part is destroyed, which happens before c because it was
    // declared later.
    part.clearParent();
}

TEST_F(LoadCaseTest, RoundTripWritesTheNameAndTheNonEmptyContainers) {
    Case c;
    c.setName("Storm");
    const QDomDocument empty = write(c);
    const QDomElement element = empty.documentElement();
    // The subclass adds no level of its own, so the outermost element is that of LoadCase.
    EXPECT_EQ(element.tagName(), "kfx_LoadCase");
    EXPECT_EQ(element.attribute("name"), "Storm");
    EXPECT_EQ(element.childNodes().size(), 1) << "only the object level for empty containers";

    c.solids()->add(new kfx::Point(1, 2, 0));
    const QDomDocument full = write(c);
    EXPECT_FALSE(full.documentElement().firstChildElement("solids_container").isNull());
    EXPECT_TRUE(full.documentElement().firstChildElement("visualParts_container").isNull());

    Case back;
    // A name given beforehand shows that reading replaces it. Without the attribute, as further
    // below, the earlier name stays.
    back.setName("Before");
    readInto(back, full);
    EXPECT_EQ(back.name(), "Storm");
    ASSERT_EQ(back.solids()->count(), 1u);
    auto* point = dynamic_cast<kfx::Point*>(back.solids()->at(0));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x(), 1);

    QDomDocument unnamed = write(c);
    unnamed.documentElement().removeAttribute("name");
    Case kept;
    kept.setName("Kept");
    readInto(kept, unnamed);
    EXPECT_EQ(kept.name(), "Kept");
}

} // namespace
