// The preferences dialog: what it shows of the stored settings, what OK stores (the update check
// and its proxy, the unit system for the next start, the recent-files request), the preview size
// of report images; and the island warning, which only informs.

#include "WidgetTestSupport.h"

#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "ovk/IslandWarningDialog.h"
#include "ovk/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the preferences dialog against an empty settings store and a fresh Application for each
// case, with the messages recorded instead of shown. The settings are reached through static
// functions, so cases stay independent only because SetUp and TearDown both clear the store.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Settings::qSettings().clear();
        // The messenger is a raw pointer to a member of the fixture, so TearDown takes it back
        // before the fixture goes. There the Application is destroyed first, while the recorder is
        // still registered and can take a message.
        kfx::Application::setMessenger(&messages);
        app = std::make_unique<kfx::Application>();
        // An empty Variant leaves no unit system chosen for the run; the unit case relies on this
        // showing as metric.
        settings()->isImperialUnits = kfx::Variant();
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
        kfx::Settings::qSettings().clear();
    }
    static kfx::Settings* settings() { return kfx::Settings::instance(); }
    // Reads the stored entry itself, past the accessors of Settings. An entry that does not exist
    // gives an invalid QVariant, which reads as false or 0.
    static QVariant stored(const char* name) {
        return kfx::Settings::qSettings().value(kfx::Settings::key(QString::fromLatin1(name)));
    }
    /// Loads the dialog, lets the case change it, presses OK.
    void okWith(ovk::Preferences& dialog, const std::function<void()>& change) {
        // Loading comes before the change because it fills the controls from the settings and
        // would undo what the case has set.
        dialog.loadSettings();
        change();
        // The click runs the connected slots before it returns, so the dialog needs neither show()
        // nor exec() and its result can be checked at once.
        dialog.okButton->click();
    }

    ovktest::RecordingMessenger messages;
    std::unique_ptr<kfx::Application> app;
};

// A proxy is stored only if the update check is on, the proxy group is ticked and both server and
// port are given. Each later row breaks one of these conditions, and then server and port are
// stored empty rather than in part.
TEST_F(PreferencesTest, TheUpdateCheckAndItsProxyAreStoredOnlyWhenComplete) {
    const struct {
        const char* what;
        bool check;
        bool proxy;
        const char* server;
        const char* port;
        // The days between checks, or -1 for never: the spin box holds 3 in every row, but the row
        // with the check off expects -1.
        int period;
        bool useProxy;
        const char* storedServer;
        const char* storedPort;
    } cases[] = {
        {"a full proxy", true, true, "proxy.example", "8080", 3, true, "proxy.example", "8080"},
        {"a server without a port", true, true, "proxy.example", "", 3, false, "", ""},
        {"the proxy unticked", true, false, "proxy.example", "8080", 3, false, "", ""},
        {"no update check", false, true, "proxy.example", "8080", -1, false, "", ""},
    };
    // The store is not cleared between rows. The first leaves a full proxy behind, so the second
    // also shows that an incomplete one erases what was stored before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ovk::Preferences dialog;
        okWith(dialog, [&] {
            dialog.autoUpdategroupBox->setChecked(c.check);
            dialog.daysSpinBox->setValue(3);
            dialog.proxyGroupBox->setChecked(c.proxy);
            dialog.proxyServerNameLineEdit->setText(c.server);
            dialog.proxyPortNumberLineEdit->setText(c.port);
        });
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(settings()->checkForUpdatePeriod(), c.period);
        EXPECT_EQ(settings()->useProxy(), c.useProxy);
        EXPECT_EQ(settings()->proxyServerName(), c.storedServer);
        EXPECT_EQ(settings()->proxyPortNumber(), c.storedPort);
    }
    // A stored "never" shows the group unticked, the other controls as they were.
    ovk::Preferences dialog;
    // This relies on the last row having stored -1. The 12 is set before loading, so it survives
    // only if loading a "never" leaves the spin box alone.
    dialog.daysSpinBox->setValue(12);
    dialog.loadSettings();
    EXPECT_FALSE(dialog.autoUpdategroupBox->isChecked());
    EXPECT_EQ(dialog.daysSpinBox->value(), 12);
}

TEST_F(PreferencesTest, AnotherUnitSystemIsSwitchedAtTheNextStartAndTheRoundingFollowsImperial) {
    ovk::Preferences dialog;
    dialog.loadSettings();
    EXPECT_TRUE(dialog.radioButtonUseMetricUnits->isChecked());
    EXPECT_FALSE(dialog.checkBoxRoundedUnitValues->isEnabled());
    // Checking the button by code emits the same toggled signal as a user's click, and that is
    // what enables and ticks the rounding box.
    dialog.radioButtonUseImperialUnits->setChecked(true);
    EXPECT_TRUE(dialog.checkBoxRoundedUnitValues->isEnabled());
    EXPECT_TRUE(dialog.checkBoxRoundedUnitValues->isChecked());
    dialog.okButton->click();
    // OK records only a request to switch, while imperialUnits() goes on giving the units of the
    // running session.
    EXPECT_TRUE(settings()->isSwitchUnitsOnStartup());
    EXPECT_FALSE(settings()->imperialUnits()) << "this run keeps its units";
    // An assertion rather than an expectation, because the next line reads the first message and
    // must not run on an empty list.
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].contains("Imperial"));

    // Back to metric before a restart: nothing to switch, nothing said, no rounding.
    messages.boxes.clear();
    // The dialog shows the units in use, not the pending request, so metric is chosen again here
    // and OK withdraws the switch.
    dialog.loadSettings();
    EXPECT_TRUE(dialog.radioButtonUseMetricUnits->isChecked());
    dialog.okButton->click();
    EXPECT_FALSE(settings()->isSwitchUnitsOnStartup());
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_FALSE(stored("isRoundedUnitValues").toBool());
}

TEST_F(PreferencesTest, ClearingTheRecentFilesWaitsForOkAndIsForgottenOnCancel) {
    QStringList files{"/a.vireo", "/b.vireo"};
    settings()->setPhysicalRecentFiles(files);
    ovk::Preferences dialog;
    dialog.loadSettings();
    // The button only marks a request inside the dialog; the list itself is emptied by OK.
    dialog.pushButtonClearRecFiles->click();
    dialog.cancelButton->click();
    EXPECT_EQ(settings()->physicalRecentFiles().size(), 2);

    dialog.loadSettings(); // the unapplied request is forgotten
    // The dialog is the same one that was cancelled, so a request kept past loadSettings() would
    // empty the list here.
    dialog.okButton->click();
    EXPECT_EQ(settings()->physicalRecentFiles().size(), 2);

    dialog.loadSettings();
    dialog.pushButtonClearRecFiles->click();
    dialog.okButton->click();
    EXPECT_TRUE(settings()->physicalRecentFiles().isEmpty());
}

TEST_F(PreferencesTest, StartUpChoicesAndTheKeyAttributeAreStoredAndShownAgain) {
    ovk::Preferences dialog;
    okWith(dialog, [&] {
        dialog.checkBoxShowStart->setChecked(false);
        dialog.showNewProjectCheckBox->setChecked(false);
        dialog.tipCheckBox->setChecked(false);
        dialog.checkBoxKey->setChecked(true);
        dialog.comboBoxViewerResolution->setCurrentIndex(2);
    });
    EXPECT_FALSE(settings()->showStartUpDialog());
    EXPECT_FALSE(settings()->showTip());
    EXPECT_FALSE(stored("showNewProjectDialog").toBool());
    EXPECT_TRUE(settings()->showKeys());
    EXPECT_EQ(stored("displayStillStyle").toInt(), 2);
    // A second dialog has no state from the first, so what it shows must come from the settings.
    ovk::Preferences again;
    again.loadSettings();
    EXPECT_FALSE(again.checkBoxShowStart->isChecked());
    EXPECT_FALSE(again.showNewProjectCheckBox->isChecked());
    EXPECT_TRUE(again.checkBoxKey->isChecked());
    EXPECT_EQ(again.comboBoxViewerResolution->currentIndex(), 2);
    // The style in use is chosen again: nothing is asked.
    again.okButton->click();
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(PreferencesTest, AReportImageIsPreviewedAtMost250WideAndThen100High) {
    QTemporaryDir folder;
    // Proportions are kept. A picture over 100 high is brought to 100, even if it stays wider than
    // 250: 1000 by 200 is halved to 500 by 100. One that is low enough but too wide is brought to
    // 250: 400 by 80 becomes 250 by 50. A picture within both limits, 120 by 60, is not enlarged.
    const struct {
        int w, h, shownW, shownH;
    } sizes[] = {{1000, 200, 500, 100}, {400, 80, 250, 50}, {120, 60, 120, 60}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.w);
        const QString file = folder.filePath(QStringLiteral("%1.png").arg(s.w));
        QImage image(s.w, s.h, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(file));
        const QPixmap shown = ovk::Preferences::previewPicture(file);
        EXPECT_EQ(shown.size(), QSize(s.shownW, s.shownH));
    }
    // A file that cannot be loaded gives a null pixmap, which a caller can test for.
    EXPECT_TRUE(ovk::Preferences::previewPicture(folder.filePath(QStringLiteral("none.png"))).isNull());
}

// A report image was removed before its new picture was copied: choosing the image itself (the
// file dialog opens on it), or a file that could not be read, left reports without their image.
TEST_F(PreferencesTest, AReportImageIsReplacedOnlyByAPictureThatWasRead) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("header.png"));
    const QString other = folder.filePath(QStringLiteral("logo.png"));
    // WriteOnly truncates the old content, and the QFile closes when the lambda returns, so the
    // bytes are on file before anything reads them.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The word "missing" tells a target that was deleted from one that is merely empty.
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    };
    const struct {
        const char* what;
        QString chosen;
        bool replaced;
        QByteArray after;
    } cases[] = {
        {"another picture", other, true, "new"},
        {"the report image itself", target, true, "old"},
        {"a file that is not there", folder.filePath(QStringLiteral("gone.png")), false, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew for each row, since the first row leaves "new" in the
        // target. The contents are plain words, so replacing depends on the bytes being read, not
        // on their being a valid image.
        ASSERT_TRUE(write(target, "old"));
        ASSERT_TRUE(write(other, "new"));
        QString problem;
        EXPECT_EQ(ovk::Preferences::replaceReportImage(c.chosen, target, &problem), c.replaced);
        EXPECT_EQ(read(target), c.after);
        // A problem is reported exactly when nothing was replaced; choosing the target itself
        // counts as success and leaves its bytes as they were.
        EXPECT_EQ(problem.isEmpty(), c.replaced);
    }
}

TEST(IslandWarningDialog, ShowsTheDrawingMendedByLinesAndOkOnlyCloses) {
    ovk::IslandWarningDialog dialog;
    EXPECT_EQ(dialog.objectName(), "IslandWarningDialog");
    EXPECT_TRUE(dialog.label_2->text().startsWith("Detected isolated islands in the DXF."));
    const QImage picture = ovk::IslandWarningDialog::islandsPicture().toImage();
    // The size must hold before pixels are compared: outside the image pixelColor() gives an
    // invalid colour, which would pass as "not white" below.
    ASSERT_EQ(picture.size(), QSize(340, 240));
    // Along the top of the square the right panel has a joining line, the left one does not.
    EXPECT_EQ(picture.pixelColor(30, 45), QColor(Qt::white));
    // The picture is two panels of 170 pixels side by side, so x = 200 is the same spot in the
    // right panel as x = 30 in the left.
    EXPECT_NE(picture.pixelColor(170 + 30, 45), QColor(Qt::white));
    dialog.show();
    dialog.pushButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
