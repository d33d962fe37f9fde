#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/core/Diagnostic.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/Registration.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class Recorder : public kfx::Messenger {
public:
    int messageBox(const QString& title, const QString& text, int kind, int buttons, int) override {
        boxes << title + text;
        kinds << kind;
        return buttons;
    }
    void log(const QString& line) override { lines << line; }
    QStringList boxes;
    QList<int> kinds;
    QStringList lines;
};

// The start-up order matters here: key registration is suspended until the first application
// object exists, and the start-up check runs in its constructor.
TEST(Application, StartUpRegistersTheCoreAndReportsMissingClasses) {
    ASSERT_FALSE(kfx::Application::exists());
    if (kfx::Object::isKeyRegistrationSuspended()) { // the first application of the process
        kfx::Project early;
        EXPECT_EQ(early.keyField(), -1) << "no keys before the application exists";
        EXPECT_EQ(early.key(), 0);
    }
    EXPECT_EQ(kfx::Application::versionText(), "0");

    Recorder recorder;
    kfx::Application::setMessenger(&recorder);
    const int before = kfx::diagnosticCount();
    auto application = std::make_unique<kfx::Application>();
    EXPECT_TRUE(kfx::Application::exists());
    EXPECT_EQ(kfx::Application::instance(), application.get());

    // The core prototypes are registered by the constructor, not by the order of static
    // initialisers.
    EXPECT_TRUE(kfx::isClassRegistered("kfx::Part"));
    std::unique_ptr<kfx::Object> part(kfx::Prototype::instance().create("kfx::Part"));
    ASSERT_NE(part, nullptr);
    EXPECT_GT(part->key(), 0);
    part.reset();

    // Whatever is still missing is named by the start-up check.
    QStringList stillMissing;
    for (const QString& name : kfx::Application::requiredClasses())
        if (!kfx::isClassRegistered(name))
            stillMissing << name;
    EXPECT_EQ(kfx::diagnosticCount(), before + (stillMissing.isEmpty() ? 0 : 1));
    EXPECT_EQ(kfx::Application::checkClassRegistrations(kfx::Application::requiredClasses()), stillMissing);

    EXPECT_EQ(kfx::Application::splashVersionText(), "version: 0 (x64)");
    EXPECT_EQ(kfx::Application::ribbonStyleName(), "Ribbon");
    EXPECT_EQ(kfx::Application::splashColor().toHex(), 0x000000ffu);
    EXPECT_EQ(kfx::Project::fileFormatTemplate(), "kfx_file_V_XXX");
    EXPECT_EQ(kfx::Project::documentName(), "Corvane");

    // Message boxes go to the messenger with the display name as title; silent mode logs.
    kfx::Application::setDisplayName("Vireo");
    EXPECT_EQ(application->messageBox("text", 1, 1024), 1024);
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].startsWith("Vireo"));
    EXPECT_EQ(recorder.kinds[0], 1);

    // Unsaved changes are marked, except while a file is read.
    application->setProject(new kfx::Project());
    kfx::Project::setReading(true);
    kfx::Project::markModified();
    EXPECT_FALSE(application->project()->isModified());
    kfx::Project::setReading(false);
    kfx::Project::markModified();
    EXPECT_TRUE(application->project()->isModified());

    application.reset();
    EXPECT_FALSE(kfx::Application::exists());
    kfx::Application::setMessenger(nullptr);
    kfx::Application::setDisplayName(QString());
    kfx::List::instance().clear();
}

} // namespace
