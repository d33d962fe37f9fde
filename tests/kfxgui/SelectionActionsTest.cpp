/*
 * Drives a selection through its three actions: they are created as its children, looked up again
 * from the selection, and triggered to save, clear and load one selected point.
 */
#include "kfx/gui/SelectionActions.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/gui/ShownSelection.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SelectionActions, TheActionsSaveLoadAndClearTheSelection) {
    const auto app = std::make_unique<kfx::Application>();
    app->setProject(new kfx::Project());
    // The selection is not owned by this test, so it is emptied before use and again at the end.
    kfx::Selection& selection = kfx::shownSelection();
    selection.reset();
    kfx::SelectionActions::create(selection);
    kfx::SelectionActions::create(selection); // once only
    EXPECT_EQ(selection.findChildren<QAction*>().size(), 3);
    kfx::SelectionActions::retranslate(selection);
    QAction* save = kfx::SelectionActions::saveAction(selection);
    QAction* load = kfx::SelectionActions::loadAction(selection);
    QAction* clear = kfx::SelectionActions::clearAction(selection);
    ASSERT_TRUE(save && load && clear);
    EXPECT_EQ(save->text(), "Save Selection");
    EXPECT_EQ(load->whatsThis(), "Load a previous selection of object(s).");
    EXPECT_EQ(clear->text(), "Clear All");

    kfx::Point p;
    p.parent(app->project());
    // select returns 0 when the point was taken into the selection.
    ASSERT_EQ(p.select(), 0);
    save->trigger();
    clear->trigger();
    EXPECT_TRUE(selection.isEmpty());
    load->trigger();
    EXPECT_TRUE(selection.contains(&p));
    // Takes the point out of the selection before the local object p is destroyed.
    selection.reset();
}

} // namespace
