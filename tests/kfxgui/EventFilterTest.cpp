/*
 * Clicks keys on a focused line edit while key filters are installed on the application object,
 * then compares what the filters' callbacks counted with the text that reached the edit. Two tests
 * install a single filter from the stack and take it off again at their end. The last one has
 * installApplicationKeyFilters make a whole set and follows the calls through kfx::Application to
 * a form, which is also the messenger and so records message boxes.
 */
#include "kfx/gui/EventFilter.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// A focused line edit that receives what the filters let through.
class KeyFilters : public ::testing::Test {
protected:
    void SetUp() override {
        edit.show();
        edit.activateWindow();
        edit.setFocus();
    }
    // QTest marks these events as spontaneous, as if the window system had sent them. The sequence
    // filter ignores events without that mark, so a plain sendEvent cannot replace keyClick here.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&edit, key, modifiers);
    }
    void typeAll(std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers modifiers) {
        for (Qt::Key key : keys)
            type(key, modifiers);
    }
    QLineEdit edit;
};

TEST_F(KeyFilters, ASequenceIsConsumedKeyByKeyAndCallsOnceWhenComplete) {
    int calls = 0;
    kfx::MultiKeyEventFilter crash(Qt::ShiftModifier,
                                   {Qt::Key_Delete, Qt::Key_C, Qt::Key_R, Qt::Key_A, Qt::Key_S, Qt::Key_H},
                                   [&calls] { ++calls; });
    qApp->installEventFilter(&crash);
    const auto sequence = {Qt::Key_Delete, Qt::Key_C, Qt::Key_R, Qt::Key_A, Qt::Key_S, Qt::Key_H};

    typeAll(sequence, Qt::ShiftModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edit.text(), "") << "none of the six keys reaches the widget";

    // A wrong key starts the sequence again and goes on to the widget.
    typeAll({Qt::Key_Delete, Qt::Key_C}, Qt::ShiftModifier);
    // Delete and C have moved the position to 2. X is not the R that is due, so the position falls
    // back to 0.
    type(Qt::Key_X, Qt::ShiftModifier);
    EXPECT_EQ(crash.position(), 0);
    typeAll(sequence, Qt::ShiftModifier);
    EXPECT_EQ(calls, 2);
    // Upper case keeps the check independent of the letter case that the click produces. A lone X
    // also shows that the C before it was swallowed.
    EXPECT_EQ(edit.text().toUpper(), "X") << "the key that broke the sequence reaches the widget";

    // Without Shift, or with the keypad's Delete, nothing matches.
    typeAll({Qt::Key_Delete, Qt::Key_C, Qt::Key_R, Qt::Key_A, Qt::Key_S, Qt::Key_H}, Qt::NoModifier);
    // The modifiers must be Shift alone: with the keypad flag added the first key does not match,
    // so the five keys after it cannot complete the sequence.
    type(Qt::Key_Delete, Qt::ShiftModifier | Qt::KeypadModifier);
    typeAll({Qt::Key_C, Qt::Key_R, Qt::Key_A, Qt::Key_S, Qt::Key_H}, Qt::ShiftModifier);
    EXPECT_EQ(calls, 2);

    // Key presses that the program sends itself are not looked at.
    QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&edit, &synthetic);
    EXPECT_EQ(crash.position(), 0);
    qApp->removeEventFilter(&crash);
}

TEST_F(KeyFilters, SingleKeysCallAndStillReachTheirWidget) {
    int calls = 0;
    kfx::SingleKeyEventFilter enter({Qt::Key_Return, Qt::Key_Enter}, [&calls] { ++calls; });
    qApp->installEventFilter(&enter);
    QSignalSpy returned(&edit, &QLineEdit::returnPressed);
    type(Qt::Key_Return);
    // Unlike in the sequence test, the keypad flag does not stop the match here.
    type(Qt::Key_Enter, Qt::KeypadModifier);
    type(Qt::Key_A);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(returned.count(), 2);
    EXPECT_EQ(edit.text(), "a");
    qApp->removeEventFilter(&enter);
}

/// A main form that counts the keys passed to it.
class Form : public kfx::MainForm, public kfx::Messenger {
public:
    bool openProject(const QString&) override { return false; }
    int runEventLoop() override { return 0; }
    void callEnter() override { ++enter; }
    void callEsc() override { ++escape; }
    void showTestInformation() override { ++testInformation; }
    void showTestInformationAgain() override { ++shownAgain; }
    int messageBox(const QString&, const QString& text, int, int, int defaultButton) override {
        boxes << text;
        return defaultButton;
    }
    int enter = 0, escape = 0, testInformation = 0, shownAgain = 0;
    QStringList boxes;
};

TEST_F(KeyFilters, TheApplicationsFiltersReachTheMainForm) {
    Form form;
    auto app = std::make_unique<kfx::Application>();
    kfx::Application::setMessenger(&form);
    ASSERT_TRUE(app->form(&form));
    {
        // The returned container owns the filters. The end of this block destroys them, which
        // uninstalls them before the last Return is typed.
        const auto filters = kfx::installApplicationKeyFilters(qApp);
        ASSERT_EQ(filters.size(), 4u);
        type(Qt::Key_Return);
        type(Qt::Key_Escape);
        EXPECT_EQ(form.enter, 1);
        EXPECT_EQ(form.escape, 1);
        EXPECT_EQ(form.shownAgain, 1);

        // The same five keys have two outcomes: a message box while there is no project, and
        // showTestInformation on the form once one is set.
        typeAll({Qt::Key_Insert, Qt::Key_T, Qt::Key_E, Qt::Key_S, Qt::Key_T}, Qt::ShiftModifier);
        EXPECT_EQ(form.boxes, QStringList{"You need to create a project first!"});
        app->setProject(new kfx::Project());
        typeAll({Qt::Key_Insert, Qt::Key_T, Qt::Key_E, Qt::Key_S, Qt::Key_T}, Qt::ShiftModifier);
        EXPECT_EQ(form.testInformation, 1);
        EXPECT_EQ(edit.text(), "");
    }
    type(Qt::Key_Return);
    EXPECT_EQ(form.enter, 1) << "filters that are gone are no longer installed";
    // The application is destroyed while the form it was given still exists and is still the
    // messenger.
    app.reset();
    kfx::Application::setMessenger(nullptr);
}

} // namespace
