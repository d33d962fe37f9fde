#include "kfx/app/Messenger.h"
#include "product/Application.h"
#include "product/Project.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class QuietMessenger : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int buttons, int) override { return buttons; }
    void log(const QString&) override {}
};

QString waterRegime() { return QCoreApplication::translate("vireo::Application", "Water regime"); }

/// The product's application, and folders to put translations in.
class Translation : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&quiet);
        vireo::Application::prepare();
        app = std::make_unique<vireo::Application>(QStringList{"vireo"});
        ASSERT_TRUE(folders.isValid());
        for (const char* name : {"user", "program"})
            ASSERT_TRUE(QDir(folders.path()).mkdir(name));
    }
    void TearDown() override {
        app->unloadTranslation();
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    QString folder(const char* name) const { return folders.filePath(name); }
    /// Puts the test translation (built from tests/data/translations) into a folder.
    void install(const char* name) const {
        ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_TEST_TRANSLATIONS)).filePath("vireo_it.qm"),
                                QDir(folder(name)).filePath("vireo_it.qm")));
    }
    /// The library name of a new project's concrete and frictionless materials.
    QStringList libraryNames() {
        app->setProject(nullptr);
        auto* project = new vireo::Project();
        app->setProject(project);
        QStringList names;
        for (const char* name : {"Concrete", "Calcestruzzo", "Frictionless"})
            if (project->productDefinition(QString::fromLatin1(name)))
                names << QString::fromLatin1(name);
        return names;
    }

    QuietMessenger quiet;
    std::unique_ptr<vireo::Application> app;
    QTemporaryDir folders;
};

// The setting names a file, so only a language code reaches the file system; English needs none.
TEST_F(Translation, OnlyALanguageCodeOtherThanEnglishNamesAFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"it", "vireo_it"},
        {"it_CH", "vireo_it_CH"},
        {"deu", "vireo_deu"},
        {"en", ""},
        {"EN", ""},
        {"en_GB", ""},
        {"", ""},
        {"i", ""},
        {"../../etc/x", ""},
        {"it/../x", ""},
        {"it_", ""},
        {"it_CH_x", ""},
        {"/tmp/vireo", ""},
        {"it.qm", ""},
    };
    for (const auto& [language, file] : cases) {
        SCOPED_TRACE(language);
        EXPECT_EQ(vireo::Application::translationFileName(QString::fromLatin1(language)),
                  QString::fromLatin1(file));
    }
    const QStringList searched = app->translationFolders();
    ASSERT_EQ(searched.size(), 3);
    EXPECT_EQ(searched[0], QDir(app->userDataPath()).filePath("translations"));
    EXPECT_TRUE(searched[0].endsWith("Corvane/VIREO/translations"));
    EXPECT_EQ(searched[1], QDir(QCoreApplication::applicationDirPath()).filePath("translations"));
    EXPECT_EQ(searched[2], ":/languages/applications/vireo");
}

// With no translation file anywhere the program runs in English, and says nothing of it.
TEST_F(Translation, WithoutAFileTheTextsStayEnglish) {
    EXPECT_EQ(app->loadInterfaceTranslation("it", {folder("user"), folder("program"), "/no/such/folder"}),
              QString());
    EXPECT_EQ(waterRegime(), "Water regime");
    EXPECT_EQ(libraryNames(), (QStringList{"Concrete", "Frictionless"}));
}

// The first folder that holds a readable file gives the translation; a damaged file is passed
// over; English, or a language without a file, takes the translation away again.
TEST_F(Translation, TheFirstReadableFileIsLoadedAndEnglishRemovesIt) {
    install("program");
    const QStringList searched{folder("user"), folder("program")};
    EXPECT_EQ(app->loadInterfaceTranslation("it", searched), folder("program"));
    EXPECT_EQ(waterRegime(), "Regime idraulico");
    EXPECT_EQ(libraryNames(), (QStringList{"Calcestruzzo", "Frictionless"})) << "Frictionless stays English";

    EXPECT_EQ(app->loadInterfaceTranslation("en", searched), QString());
    EXPECT_EQ(waterRegime(), "Water regime");
    EXPECT_EQ(app->loadInterfaceTranslation("it", searched), folder("program"));
    EXPECT_EQ(app->loadInterfaceTranslation("fr", searched), QString()) << "no French file";
    EXPECT_EQ(waterRegime(), "Water regime");

    QFile damaged(QDir(folder("user")).filePath("vireo_it.qm"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a translation");
    damaged.close();
    EXPECT_EQ(app->loadInterfaceTranslation("it", searched), folder("program"));
    EXPECT_EQ(waterRegime(), "Regime idraulico");
    EXPECT_EQ(app->loadInterfaceTranslation("it", {folder("user")}), QString());
    EXPECT_EQ(waterRegime(), "Water regime");
}

} // namespace
