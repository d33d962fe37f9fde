// The solid display menu of a solved project: which presses open it, the block texts it exports
// (the clicked block first, each block once), and the file it writes or the reason it could not.

#include "DialogFixture.h"

#include "dlo/Solid.h"
#include "product/gui/SolidDisplayMenu.h"

#include <QAction>
#include <QFile>

namespace {

/// A block whose face table names it.
class NamedBlock : public dlo::Solid {
public:
    // The typed null fixes the argument as a zone pointer: the block belongs to no zone, and its
    // face table needs nothing but the name.
    explicit NamedBlock(const char* name) : dlo::Solid(static_cast<dlo::Zone*>(nullptr)), name_(name) {}
    // Ends in one newline, while the expected exports have two after each block: the blank line
    // between tables comes from the export, not from the block.
    QString facesCsv() const override { return QStringLiteral("Face table of %1\n").arg(name_); }

private:
    QString name_;
};

class SolidDisplayMenuTest : public productguitest::ProductDialogTest {};

TEST_F(SolidDisplayMenuTest, TheClickedBlockComesFirstAndEveryBlockOnce) {
    NamedBlock a("A"), b("B"), c("C"), clicked("D");
    const struct {
        const dlo::Solid* clicked;
        std::vector<kfx::Object*> selection;
        QStringList order;
    } cases[] = {
        {&clicked, {&a, &b, &c}, {"D", "A", "B", "C"}},
        {&clicked, {&a, &clicked, &b}, {"D", "A", "B"}},
        {nullptr, {&c, &a}, {"C", "A"}},
        {nullptr, {}, {}},
    };
    // In the second case D stands between A and B in the selection, yet it moves to the front and
    // is not repeated: D, A, B. With no clicked block the selection keeps its own order, and with
    // nothing at all the text is empty.
    for (const auto& c : cases) {
        QString expected;
        for (const QString& name : c.order)
            expected += QStringLiteral("Face table of %1\n\n").arg(name);
        EXPECT_EQ(vireo::SolidDisplayMenu::blockForcesText(c.clicked, c.selection), expected)
            << c.order.join(',').toStdString();
    }
}

TEST_F(SolidDisplayMenuTest, NoMenuBeforeASolveAndNoElementTextWithoutElements) {
    vireo::SolidDisplayMenu menu;
    NamedBlock block("A");
    // The project is not locked yet, so the menu refuses the press and keeps no zone from it.
    EXPECT_FALSE(menu.prepare(&block, &block));
    EXPECT_EQ(menu.contextZone, nullptr);
    // Nothing to write: the export asks for no file.
    EXPECT_TRUE(vireo::SolidDisplayMenu::engineeredElementForcesText(*project).isEmpty());
    EXPECT_TRUE(menu.forcesText().isEmpty());
}

TEST_F(SolidDisplayMenuTest, TheForcesAreWrittenWholeOrTheReasonIsGiven) {
    const QString good = folder.filePath("forces.csv");
    QString error;
    ASSERT_TRUE(vireo::SolidDisplayMenu::writeForces(good, "Face table of A\n\n", error));
    QFile written(good);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "Face table of A\n\n");

    // Missing folders are not created for the caller; the write fails and fills in the reason.
    EXPECT_FALSE(
        vireo::SolidDisplayMenu::writeForces(folder.filePath("no/such/folder/forces.csv"), "x", error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(SolidDisplayMenuTest, TheExportOfASolvedProjectWritesTheClickedBlockOrSaysWhyNot) {
    NamedBlock clicked("D");
    vireo::SolidDisplayMenu menu;
    // Set directly instead of through prepare(), so the export can run without a press on the
    // drawing.
    menu.contextObject = &clicked;
    const QString file = folder.filePath("forces.csv");
    EXPECT_FALSE(menu.exportForcesTo(file)) << "nothing before a solve";
    EXPECT_FALSE(QFile::exists(file));

    // The lock is what marks the project as solved here: the same call that was refused above now
    // writes the file.
    project->setLocked(true);
    ASSERT_TRUE(menu.exportForcesTo(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "Face table of D\n\n");
    // Neither the refusal before the solve nor the successful export shows a box, so the single
    // box counted below belongs to the failed write.
    EXPECT_TRUE(messages.boxes.isEmpty());

    EXPECT_FALSE(menu.exportForcesTo(folder.filePath("no/such/folder/forces.csv")));
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].startsWith("The forces could not be written to "));
    project->setLocked(false);
}

} // namespace
