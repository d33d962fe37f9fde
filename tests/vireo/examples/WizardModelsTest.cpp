#include "kfx/app/Messenger.h"
#include "kfxcore/Diagnostic.h"
#include "lo/GeometryManager.h"
#include "lo/GeometryValidator.h"
#include "product/Application.h"
#include "product/Examples.h"
#include "product/Project.h"
#include "product/WizardInput.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class WizardBoxes : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString&) override {}
    QStringList boxes;
};

/// The file's bytes.
QByteArray savedBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The product's application, as the program runs.
class WizardModels : public ::testing::Test {
protected:
    void SetUp() override {
        kfx::Application::setMessenger(&quiet);
        vireo::Application::prepare();
        app = std::make_unique<vireo::Application>(QStringList{"vireo"});
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    WizardBoxes quiet;
    std::unique_ptr<vireo::Application> app;
    QTemporaryDir folder;
};

// Every kind, built from its wizard's defaults into a new project as a user would: sound
// geometry with no solids overlapping, no warning, and a file that opens into the same model.
TEST_F(WizardModels, EveryKindBuildsSoundGeometryAndReopensUnchanged) {
    const QStringList& names = vireo::projectKindNames();
    ASSERT_EQ(names.size(), 11);
    for (int kind = 0; kind < names.size(); ++kind) {
        SCOPED_TRACE(names[kind].toStdString());
        app->setProject(nullptr);
        auto* project = new vireo::Project();
        app->setProject(project);
        vireo::WizardInput input(kind);
        input.build(*project);
        EXPECT_TRUE(quiet.boxes.isEmpty()) << quiet.boxes.join('\n').toStdString();

        lo::GeometryManager* manager = project->geometryManager();
        ASSERT_TRUE(manager);
        lo::GeometryValidator validator;
        EXPECT_EQ(validator.validateAll(*manager), -1);

        const QString first = folder.filePath(names[kind] + ".vireo");
        const QString second = folder.filePath(names[kind] + "-again.vireo");
        // Every entry that should have a colour has one: saving and reopening print no
        // developer diagnostic (a spacer's missing colour is no fault).
        const int diagnostics = kfx::diagnosticCount();
        ASSERT_TRUE(project->save(first, false));
        ASSERT_TRUE(app->openProjectFile(first));
        auto* reopened = dynamic_cast<vireo::Project*>(app->project());
        ASSERT_TRUE(reopened);
        ASSERT_TRUE(reopened->save(second, false));
        EXPECT_EQ(kfx::diagnosticCount(), diagnostics);
        const QByteArray written = savedBytes(first);
        EXPECT_FALSE(written.isEmpty());
        // Byte for byte: the parent links of what was read, and a spacer's lack of a colour
        // ("NULL color"), come back as they were written.
        EXPECT_TRUE(written == savedBytes(second)) << "the file keeps the whole model";
        // As a solve does: the adjacency of the zones made again, then the geometry judged.
        EXPECT_NO_THROW(reopened->geometryManager()->validate());
    }
}

} // namespace
