#include "UltFixture.h"

#include "kfx/app/Project.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/ReadContext.h"
#include "mpl/Constraint.h"
#include "ult/ConstraintList.h"
#include "ult/Material.h"
#include "ult/YieldPoint.h"

namespace {

using ulttest::UltTest;

/// A material whose diagram dialog only counts how often it was opened.
class DialogMaterial : public ult::Material {
public:
    void showDiagramsDialog() override { ++opened; }
    int opened = 0;
};

/// A material that states its yield condition at a yield point as one row of the program.
class RowMaterial : public ult::Material {
public:
    explicit RowMaterial(ult::Matrix& program) : program_(program) {}
    ult::ConstraintList* elementConstraintList(ult::YieldPoint&) override {
        auto* list = new ult::ConstraintList();
        list->add(program_.addConstraint('E', 0.0));
        return list;
    }

private:
    ult::Matrix& program_;
};

// The editor had no row for the diagram choices: a material's post-solve diagrams could not be
// seen or changed once it was made. The row shows both choices as one text and its "Change..."
// opens the material's diagram dialog.
TEST_F(UltTest, TheEditorShowsAMaterialsPostSolveDisplayAndChangeOpensItsDialog) {
    DialogMaterial material;
    material.setDiagramAfterClick(3);
    material.setDiagramAfterSolve(2);
    kfx::PEAttributes rows;
    material.peAttributesFor(rows);
    kfx::PEAttrib* display = rows.find("Post-Solve Display");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->groupType(), kfx::PEAttrib::Group);
    EXPECT_TRUE(display->isReadOnly()) << "changed through its dialog, not in place";
    EXPECT_EQ(display->value(&material).toDisplayString().toQString(), "Click: Normal, Shear; Solve: Shear");
    EXPECT_TRUE(display->description().toQString().startsWith(
        "<p>The diagrams to dislay by default following solve.</p>"));

    kfx::BaseObjectFunction* change = display->objectFunction();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->name(), "Change...");
    EXPECT_TRUE(change->checkEnable(&material));
    change->run(&material);
    EXPECT_EQ(material.opened, 1);

    // The text follows the choices the dialog made.
    material.setDiagramAfterClick(0);
    material.setDiagramAfterSolve(0);
    EXPECT_EQ(display->value(&material).toDisplayString().toQString(), "None");
}

// Each check box of the diagram dialog is one bit of its set; the bits it does not show stay.
TEST_F(UltTest, TheDiagramBitsSetAndClearOneComponentEach) {
    ult::Material material;
    material.setDiagramAfterClick(8);
    material.setClickDiagram2(true);
    material.setClickDiagram4(true);
    EXPECT_EQ(material.diagramAfterClick(), 8 + 2 + 4);
    EXPECT_TRUE(material.clickDiagram2());
    EXPECT_FALSE(material.clickDiagram1());
    material.setClickDiagram2(false);
    EXPECT_EQ(material.diagramAfterClick(), 8 + 4);

    material.setSolveDiagram1(true);
    EXPECT_EQ(material.diagramAfterSolve(), 1);
    EXPECT_EQ(material.diagramAfterClick(), 8 + 4) << "the other set is left alone";
    EXPECT_TRUE(material.solveDiagram1());
    EXPECT_FALSE(material.solveDiagram4());
    material.setSolveDiagram1(false);
    EXPECT_EQ(material.diagramAfterSolve(), 0);
    EXPECT_EQ(material.postSolveDisplayGroupName(), "Post-Solve Display (Solids)");
}

// A material placed under a yield point attached nothing: the point held no list of its rows,
// so the yield envelope test of the material could never find its own rows. Placing it attaches
// its list with the material as creator, except while a file is read (the lists come from it).
TEST_F(UltTest, AMaterialPlacedUnderAYieldPointAttachesItsListThere) {
    ult::YieldPoint point;
    auto* material = new RowMaterial(matrix());
    point.materials().add(material);
    ASSERT_EQ(point.constraintLists().count(), 1u);
    ult::ConstraintList* list = point.constraintLists().at(0);
    EXPECT_EQ(list->creator(), material);
    EXPECT_EQ(list->parent(), static_cast<kfx::Parent*>(&point));
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_FALSE(material->yieldEnvelopeReached(point));
    list->rows().front()->setDual(-2e-8);
    EXPECT_TRUE(material->yieldEnvelopeReached(point));

    // A material that states no rows adds no list.
    point.materials().add(new ult::Material());
    EXPECT_EQ(point.constraintLists().count(), 1u);

    ult::YieldPoint readPoint;
    {
        const kfx::ReadingPass reading;
        readPoint.materials().add(new RowMaterial(matrix()));
    }
    EXPECT_EQ(readPoint.constraintLists().count(), 0u);
}

} // namespace
