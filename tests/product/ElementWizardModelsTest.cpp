// The wizards' sheet pile wall and reinforced soil wall, whose engineered elements are subdivided
// at nodes: the solve splits their boundaries at every node inside them. What the user drew must
// stay as drawn in the report and in the checks while the solve's pieces stand, and unlocking
// must give back the project as it was saved, solve after solve.

#include "SavedModel.h"
#include "in2d/DrawnModel.h"
#include "in2d/ReportReader.h"
#include "kfx/app/ReportData.h"
#include "kfx/report/writers/ReportWriters.h"
#include "product/Examples.h"
#include "product/Project.h"
#include "product/Registration.h"
#include "ult/DiagnosticMessages.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class ElementWizardModels : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        vireo::registerProductClasses();
        kfx::ReportData::userDataFolder() = folder.path();
        kfx::registerReportWriters();
        session = std::make_unique<planemodel::Session>(new vireo::Project());
        const int kind = vireo::projectKindNames().indexOf(QString::fromLatin1(GetParam()));
        ASSERT_GE(kind, 0);
        const QString file = folder.filePath(QStringLiteral("wizard.vireo"));
        ASSERT_TRUE(vireo::saveWizardModel(*session->app, kind, file)) << session->messenger.transcript();
        ASSERT_TRUE(kfx::Project::openAsCurrent(file)) << session->messenger.transcript();
        project = dynamic_cast<in2d::Project*>(session->app->project());
        ASSERT_NE(project, nullptr);
        // Few nodes, so that the solves stay cheap under the sanitizers (the reinforced wall's
        // strips make even Coarse slow there); the scenario the solve would make is there before
        // it.
        project->setTargetNumberOfNodes(120);
        planemodel::firstScenario(*project);
    }
    void TearDown() override {
        session.reset();
        kfx::ReportData::userDataFolder().clear();
    }

    QByteArray saved(const QString& name) {
        const QString file = folder.filePath(name);
        EXPECT_TRUE(project->save(file, false));
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }
    std::vector<std::string> diagnostics() {
        DiagnosticMessages messages;
        project->checkBeforeSolve(messages);
        std::vector<std::string> list;
        for (int i = 0; i < messages.size(); ++i) {
            const DiagnosticMessages::Message m = messages.message(i);
            list.push_back(std::to_string(m.level()) + ' ' + m.text().toStdString());
        }
        return list;
    }
    /// The geometry tables of the report (counts, boundaries, solids' outlines), rows as text.
    std::vector<std::string> geometryTables() {
        const QString file = kfx::ReportData::formatPath(nullptr) + "wizard.html";
        EXPECT_TRUE(project->reportData()->writeReport(kfx::ReportData::Html, file, false));
        const in2dtest::Report report = in2dtest::readReport(file);
        std::vector<std::string> rows;
        const auto take = [&rows](const std::vector<QStringList>* table, int from) {
            if (!table)
                return;
            for (const QStringList& row : *table)
                rows.push_back(row.mid(from).join(QStringLiteral(" | ")).replace('\n', '/').toStdString());
        };
        take(report.table("No. of Vertices (V)"), 0);
        take(report.table("ID", 0), 0);
        take(report.table("ID", 1), 1);
        return rows;
    }

    QTemporaryDir folder;
    std::unique_ptr<planemodel::Session> session;
    in2d::Project* project = nullptr;
};

TEST_P(ElementWizardModels, TheSplitAtTheElementsNodesLeavesTheModelAsDrawnAndUnlockingGivesItBack) {
    const QByteArray unsolved = saved("before.vireo");
    const std::vector<in2dtest::DrawnBoundary> drawn = in2dtest::drawnBoundaries(*project);
    const std::vector<std::string> asDrawn = in2dtest::zoneList(*project);
    const std::vector<std::string> checked = diagnostics();
    const std::vector<std::string> tables = geometryTables();
    ASSERT_FALSE(tables.empty());

    const planemodel::SolveResult first = planemodel::solve(*project);
    ASSERT_TRUE(first.answered) << session->messenger.transcript();
    ASSERT_TRUE(project->engineeredElementPointsInserted());
    const std::vector<std::string> pieces = in2dtest::zoneList(*project);
    EXPECT_GT(pieces.size(), asDrawn.size()) << "the elements' boundaries are split";
    EXPECT_EQ(in2dtest::splitFaults(*project, drawn), std::vector<std::string>());
    EXPECT_EQ(geometryTables(), tables) << "the report lists the model as drawn";
    EXPECT_EQ(diagnostics(), checked);
    project->setLocked(false);
    EXPECT_EQ(in2dtest::zoneList(*project), asDrawn);
    EXPECT_EQ(planemodel::firstDifference(saved("first.vireo"), unsolved), "");

    const planemodel::SolveResult second = planemodel::solve(*project);
    EXPECT_EQ(in2dtest::zoneList(*project), pieces) << "the same pieces under the same names";
    EXPECT_EQ(second.factor, first.factor);
    project->setLocked(false);
    EXPECT_EQ(planemodel::firstDifference(saved("second.vireo"), unsolved), "");
}

INSTANTIATE_TEST_SUITE_P(Wizards, ElementWizardModels,
                         ::testing::Values("sheetPileWall", "reinforcedSoilWall"));

} // namespace
