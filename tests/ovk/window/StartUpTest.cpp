// The interactive start: the splash screen (shown only in an interactive run, gone two seconds
// on, carrying the version line) and the layout direction that the stored language gives.

#include "WidgetTestSupport.h"

#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "ovk/StartUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSplashScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds the application on cleared settings for each case, then checks the direction chosen for a
// language string, its effect on the application and on a widget, and when the splash is visible.
// The settings are cleared again once the application is gone, so a language stored by one case
// does not reach the next. The layout direction belongs to QApplication, which outlives the
// fixture, so the tear-down resets it separately.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Settings::qSettings().clear();
        app = std::make_unique<kfx::Application>();
    }
    void TearDown() override {
        QApplication::setLayoutDirection(Qt::LeftToRight);
        app.reset();
        kfx::Settings::qSettings().clear();
    }
    std::unique_ptr<kfx::Application> app;
};

// The match is on the whole string and its case: "ar" turns the direction, while "AR", "ar_EG" and
// the empty string stay left to right.
TEST_F(StartUpTest, OnlyArabicReadsRightToLeft) {
    const struct {
        const char* language;
        Qt::LayoutDirection direction;
    } cases[] = {{"ar", Qt::RightToLeft},
                 {"AR", Qt::LeftToRight},
                 {"ar_EG", Qt::LeftToRight},
                 {"en", Qt::LeftToRight},
                 {"", Qt::LeftToRight}};
    for (const auto& c : cases)
        EXPECT_EQ(ovk::languageDirection(QString::fromLatin1(c.language)), c.direction) << c.language;
}

TEST_F(StartUpTest, TheStoredLanguageTurnsTheApplicationAndItsWidgets) {
    // Made before the language is applied, so the checks cover a widget that already exists and
    // has no direction of its own.
    QLabel label(QStringLiteral("text"));
    kfx::Settings::instance()->setLanguage(QStringLiteral("ar"));
    ovk::applyLanguageDirection();
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(label.layoutDirection(), Qt::RightToLeft);

    kfx::Settings::instance()->setLanguage(QStringLiteral("en"));
    ovk::applyLanguageDirection();
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(label.layoutDirection(), Qt::LeftToRight);
}

TEST_F(StartUpTest, TheSplashShowsTheVersionOnlyInAnInteractiveRunAndClosesItself) {
    const QPixmap picture = ovk::splashPicture();
    ASSERT_FALSE(picture.isNull());

    // A run that is not interactive still gets a splash object, one that is not shown.
    const std::unique_ptr<QSplashScreen> quiet = ovk::makeSplash(picture, false);
    ASSERT_TRUE(quiet);
    EXPECT_FALSE(quiet->isVisible());

    const std::unique_ptr<QSplashScreen> splash = ovk::makeSplash(picture, true);
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), picture.size());
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash->message(), kfx::Application::splashVersionText());
    EXPECT_TRUE(splash->message().startsWith(QLatin1String("version: ")));
    // qWaitFor runs the event loop while it waits, which lets the splash's closing happen; it
    // returns as soon as the splash is hidden, or fails after 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash->isVisible(); }, 5000));
}

} // namespace
