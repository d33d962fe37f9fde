// A water regime in the program's window: an interpolated-grid regime's grid opens from its
// properties and from a double click on its icon, and a regime's values are shown and typed in
// the units of the user's system.

#include "WindowFixture.h"

#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfx/gui/ShownSelection.h"
#include "kfxcore/Color.h"
#include "kfx/model/GridValues.h"
#include "ovk/GridInterpolationDialog.h"
#include "ovk/ListDelegate.h"
#include "ovk/ListItem.h"
#include "ovk/ListModel.h"
#include "ovk/NumericEditor.h"
#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"
#include "ovk/PropertyEditor.h"
#include "product/Project.h"
#include "product/gui/WaterExplorer.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using productguitest::answerNextModal;
using productguitest::Window;

class WaterRegimeWindow : public Window {
protected:
    template <class R> R& addRegime(const QString& name) {
        auto regime = std::make_unique<R>();
        R& kept = *regime;
        regime->setName(name);
        auto* entry = new in2d::WaterPhysicalDefinition(std::move(regime));
        entry->setColor(std::make_unique<kfx::Color>(10, 20, 30, 255));
        dynamic_cast<vireo::Project&>(*form->project()).addDefaultPhysicalDefinition(entry);
        return kept;
    }
    /// The property editor showing the entry alone.
    ovk::PropertyEditor* editorOn(kfx::Object* entry) {
        kfx::shownSelection().clear();
        kfx::shownSelection().select(entry);
        auto* editor = qobject_cast<ovk::PropertyEditor*>(form->propertyEditor());
        if (editor)
            editor->update();
        return editor;
    }
    /// The value cell of the editor's row whose label starts with the text, at any depth.
    static QModelIndex cell(ovk::PropertyEditor& editor, const QString& label,
                            const QModelIndex& parent = QModelIndex()) {
        ovk::ListModel* model = editor.model();
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (model->item(index)->displayName().startsWith(label))
                return model->index(r, 1, parent);
            const QModelIndex inner = cell(editor, label, index);
            if (inner.isValid())
                return inner;
        }
        return {};
    }
    /// The icon of the entry in the water explorer's current view.
    QModelIndex iconOf(ovk::ObjectsListView& view, const QString& name) {
        auto* model = dynamic_cast<ovk::ObjectsModel*>(view.model());
        for (int r = 0; model && r < model->rowCount(); ++r)
            if (model->objectAt(r) && model->objectAt(r)->name() == name)
                return model->index(r, 0);
        return {};
    }
};

TEST_F(WaterRegimeWindow, AGridRegimesGridOpensFromItsPropertiesAndFromADoubleClick) {
    start();
    auto& north = addRegime<in2d::WaterObjectSpatialFunction>("North");
    auto* grid = new kfx::GridValues(true, 5.0);
    form->project()->spatialValues.add(grid);
    north.setSpatialValues(grid);
    vireo::WaterExplorer* explorer = form->waterExplorer();
    ASSERT_NE(explorer, nullptr);
    explorer->show();
    explorer->raise();
    explorer->update();
    ovk::ObjectsListView* view = explorer->objectsViewer()->currentView();
    ASSERT_NE(view, nullptr);
    view->doItemsLayout();
    QCoreApplication::processEvents();

    // A double click on the grid regime opens its grid; Cancel leaves it as it was, and no
    // rename starts.
    const QModelIndex northIcon = iconOf(*view, "North");
    ASSERT_TRUE(northIcon.isValid());
    QString shownOrigin;
    auto cancelled = answerNextModal([&shownOrigin](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::GridInterpolationDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shownOrigin = dialog->lineEditOriginX->text();
        dialog->reject();
    });
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(northIcon).center());
    // The window's event loop deletes the dialog, which records its undo step as it goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(*cancelled);
    EXPECT_EQ(shownOrigin, "0");
    EXPECT_EQ(north.spatialValues(), grid);
    EXPECT_DOUBLE_EQ(grid->xOrigin(), 0.0);

    // Another regime's double click is left to the view (which renames it).
    auto& artesian = addRegime<in2d::WaterObjectConstantPressure>("Artesian");
    EXPECT_FALSE(explorer->editRegimeGrid(artesian.waterPhysicalDefinition()));
    EXPECT_FALSE(explorer->editRegimeGrid(nullptr));

    // The properties' "Function" row: " Change..." opens the same grid, and OK keeps the edit
    // as one undo step.
    ovk::PropertyEditor* editor = editorOn(north.waterPhysicalDefinition());
    ASSERT_NE(editor, nullptr);
    const QModelIndex function = cell(*editor, "Function");
    ASSERT_TRUE(function.isValid());
    EXPECT_EQ(function.data().toString(), "Interpolated grid (bilinear interpolation)");
    QWidget host;
    auto* functionEditor = qobject_cast<ovk::ObjectFunctionEditor*>(
        editor->delegate()->createEditor(&host, QStyleOptionViewItem(), function));
    ASSERT_NE(functionEditor, nullptr);
    EXPECT_EQ(functionEditor->button()->text(), " Change...");
    EXPECT_TRUE(functionEditor->button()->isEnabled());
    const int steps = kfx::ActionsStack::instance().undoCount();
    auto accepted = answerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ovk::GridInterpolationDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->lineEditOriginX->setText("2");
        dialog->accept();
    });
    functionEditor->button()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(*accepted);
    EXPECT_EQ(north.spatialValues(), grid);
    EXPECT_DOUBLE_EQ(grid->xOrigin(), 2.0);
    EXPECT_EQ(kfx::ActionsStack::instance().undoCount(), steps + 1);
}

// A constant pressure was shown and read as kPa whatever the user's units: in imperial units
// 10 kPa shows as 208.854 psf, and 100 typed there is 100 psf.
TEST_F(WaterRegimeWindow, ARegimesPressureIsShownAndTypedInTheUsersUnits) {
    start();
    auto& wet = addRegime<in2d::WaterObjectConstantPressure>("Wet");
    wet.setConstantPressure(10.0);
    struct Metric {
        ~Metric() { kfx::Settings::instance()->setImperialUnits(false); }
    } restore;
    kfx::Settings::instance()->setImperialUnits(true);
    ovk::PropertyEditor* editor = editorOn(wet.waterPhysicalDefinition());
    ASSERT_NE(editor, nullptr);
    const QModelIndex pressure = cell(*editor, "Constant Pore Pressure (");
    ASSERT_TRUE(pressure.isValid());
    QWidget host;
    auto* numeric = qobject_cast<ovk::NumericEditor*>(
        editor->delegate()->createEditor(&host, QStyleOptionViewItem(), pressure));
    ASSERT_NE(numeric, nullptr);
    editor->delegate()->setEditorData(numeric, pressure);
    EXPECT_EQ(numeric->text(), "208.854");
    numeric->editor()->setText("100");
    editor->delegate()->setModelData(numeric, editor->model(), pressure);
    EXPECT_NEAR(wet.constantPressure(), 4.788026, 1e-9);
    // The row holds what was typed, so no "the value was refused" follows.
    ovk::ListItem* row = editor->model()->item(pressure);
    EXPECT_TRUE(row->holds(kfx::Variant(wet.constantPressure())));
    EXPECT_EQ(row->displayValue().toDisplayString().toQString(), "100");
}

} // namespace
