#include "kfx/app/InteractionModeGuard.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Settings.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

/// A main window that remembers the last state of every switch and the cursor's depth.
class Window : public kfx::MainForm, public kfx::Messenger {
public:
    bool openProject(const QString&) override { return false; }
    int runEventLoop() override { return 0; }
    void enableFileActions(bool on) override { state["file"] = on; }
    void enableEditActions(bool on) override { state["edit"] = on; }
    void enableDrawingTools(bool on) override { state["drawing"] = on; }
    void enableSolveActions(bool on) override { state["solve"] = on; }
    void enableSolvedActions(bool on) override { state["solved"] = on; }
    void enableDeleteAction(bool on) override { state["delete"] = on; }
    void enable3dViewActions(bool on) override { state["3d"] = on; }
    void enableReportAction(bool on) override { state["report"] = on; }
    void setSolvingState(bool on) override { state["solving"] = on; }
    void showStatusMessage(const QString& text, int) override { status = text; }
    bool isSolved() override { return solved; }
    bool is3dViewChecked() override { return true; }
    void perspectiveView() override { ++perspective; }
    void setWaitCursor() override { ++cursorDepth; }
    void restoreOverrideCursor() override { --cursorDepth; }

    std::map<QString, bool> state;
    QString status;
    bool solved = false;
    int perspective = 0;
    int cursorDepth = 0;
};

class Guard : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<kfx::Application>();
        kfx::Application::setMessenger(&window);
        ASSERT_TRUE(app->form(&window));
        kfx::Settings::instance()->enable3dViewValue = kfx::Variant(true);
    }
    void TearDown() override {
        kfx::Settings::instance()->enable3dViewValue = kfx::Variant();
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    /// The switches that are on, in name order.
    QStringList on() const {
        QStringList names;
        for (const auto& [name, enabled] : window.state)
            if (enabled)
                names << name;
        return names;
    }
    Window window;
    std::unique_ptr<kfx::Application> app;
};

TEST_F(Guard, EachModeLeavesTheWindowAsItsOutcomeRequires) {
    struct Case {
        int mode;
        bool solved;
        QStringList during;
        QStringList after;
        int perspective;
    };
    const Case cases[] = {
        {kfx::InteractionModeGuard::autoSave, false, {}, {"drawing", "edit", "file", "solve"}, 0},
        {kfx::InteractionModeGuard::preview, false, {"solving"}, {"edit", "file", "solved"}, 0},
        {kfx::InteractionModeGuard::solve, true, {"solving"}, {"3d", "edit", "file", "report"}, 1},
        {kfx::InteractionModeGuard::solve, false, {"solving"}, {"drawing", "edit", "file", "solve"}, 0},
        {kfx::InteractionModeGuard::wholeWindow,
         false,
         {},
         {"delete", "drawing", "edit", "file", "report", "solve"},
         0},
        {99, false, {}, {"drawing", "edit", "file", "solve"}, 0},
    };
    for (const Case& c : cases) {
        window.state.clear();
        window.solved = c.solved;
        window.perspective = 0;
        {
            kfx::InteractionModeGuard guard(c.mode, QStringLiteral("Working"));
            EXPECT_EQ(on(), c.during) << c.mode;
            EXPECT_EQ(window.status, "Working");
            EXPECT_EQ(window.cursorDepth, c.mode == kfx::InteractionModeGuard::wholeWindow ? 0 : 1) << c.mode;
        }
        EXPECT_EQ(on(), c.after) << c.mode << " solved " << c.solved;
        EXPECT_EQ(window.status, "");
        EXPECT_EQ(window.cursorDepth, 0) << c.mode;
        EXPECT_EQ(window.perspective, c.perspective) << c.mode;
    }
}

TEST_F(Guard, AnOperationThatThrowsStillRestoresTheWindow) {
    window.solved = false;
    try {
        kfx::InteractionModeGuard guard(kfx::InteractionModeGuard::solve, QStringLiteral("Solving"));
        throw std::runtime_error("solve failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(on(), (QStringList{"drawing", "edit", "file", "solve"}));
    EXPECT_EQ(window.cursorDepth, 0);
}

} // namespace
