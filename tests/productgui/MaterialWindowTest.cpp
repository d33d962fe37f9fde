// A Mohr-Coulomb material in the program's window: the linear increase of cu and the strength grid
// sit under the "Advanced" group of its properties, and the grid opens from there.

#include "WindowFixture.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "kfx/gui/ShownSelection.h"
#include "kfxcore/Color.h"
#include "kfx/model/GridValues.h"
#include "ovk/GridInterpolationDialog.h"
#include "ovk/ListDelegate.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/PropertyEditor.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <QTest>
#include <QToolButton>

namespace {

using productguitest::answerNextModal;
using productguitest::Window;

class MaterialWindow : public Window {
protected:
    /// The property editor showing the object alone.
    ovk::PropertyEditor* editorOn(kfx::Object* object) {
        kfx::shownSelection().clear();
        kfx::shownSelection().select(object);
        auto* editor = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
        if (editor)
            editor->update();
        return editor;
    }
};

TEST_F(MaterialWindow, TheStrengthGridOfAMaterialOpensFromItsAdvancedProperties) {
    start();
    auto made = std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 0.0);
    in2d::MaterialMohrCoulomb& soil = *made;
    made->setName("Clay");
    auto* entry = new vireo::PhysicalDefinition(std::move(made));
    entry->setColor(std::make_unique<kfx::Color>(10, 20, 30, 255));
    dynamic_cast<vireo::Project&>(*form->project()).addDefaultPhysicalDefinition(entry);

    ovk::PropertyEditor* editor = editorOn(entry);
    ASSERT_NE(editor, nullptr);
    const QModelIndex grid = editor->findProperty(QStringLiteral("Override Strength"));
    ASSERT_TRUE(grid.isValid());
    ASSERT_TRUE(grid.parent().isValid());
    EXPECT_EQ(editor->model()->item(grid.parent())->displayName(), "Advanced");
    const QModelIndex datum = editor->findProperty(QStringLiteral("Datum c<sub>u</sub> Elevation (m)"));
    ASSERT_TRUE(datum.isValid());
    EXPECT_EQ(datum.parent(), grid.parent());
    const QModelIndex value = grid.sibling(grid.row(), 1);
    EXPECT_EQ(value.data().toString(), "False");

    // "Change..." opens a new grid of value 1; OK gives the material its grid. The row used to be
    // a read-only group row, which the editor shows without its button.
    QWidget host;
    auto* functionEditor = qobject_cast<ovk::ObjectFunctionEditor*>(
        editor->delegate()->createEditor(&host, QStyleOptionViewItem(), value));
    ASSERT_NE(functionEditor, nullptr);
    EXPECT_EQ(functionEditor->button()->text(), "Change...");
    EXPECT_TRUE(functionEditor->button()->isEnabled());
    auto accepted = answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::GridInterpolationDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
    functionEditor->button()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(*accepted);
    ASSERT_NE(soil.ownSpatialValues(), nullptr);
    EXPECT_EQ(soil.strengthGridText(), "True (user-defined grid)");
}

} // namespace
