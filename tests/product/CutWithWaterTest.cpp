// A cut in soft over stiff clay with a water table and two scenarios, as a user saved it: the
// water line runs along the top of the stiff clay, through the toe of the cut and along its floor
// to the fixed side. The solve splits the stiff clay at the water line. What the user drew must
// stay as drawn in the model, in the report and in the checks, solve after solve.

#include "SavedModel.h"
#include "common/TestSupport.h"
#include "in2d/DesignFactors.h"
#include "in2d/DrawnModel.h"
#include "in2d/GeometryManager.h"
#include "in2d/ReportReader.h"
#include "kfx/app/ReportData.h"
#include "kfx/report/writers/ReportWriters.h"
#include "product/Project.h"
#include "product/Registration.h"
#include "ult/DiagnosticMessages.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

using in2dtest::Report;

class CutWithWater : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        vireo::registerProductClasses();
        kfx::ReportData::userDataFolder() = folder.path();
        kfx::registerReportWriters();
        session = std::make_unique<planemodel::Session>(new vireo::Project());
        ASSERT_TRUE(
            kfx::Project::openAsCurrent(vireo::test::dataPath("model/cut-with-water-two-scenarios.vireo")))
            << session->messenger.transcript();
        project = dynamic_cast<in2d::Project*>(session->app->project());
        ASSERT_NE(project, nullptr);
        // Coarse, so that the solves stay cheap under the sanitizers.
        project->setNodalDensity(QStringLiteral("Coarse"));
    }
    void TearDown() override {
        session.reset();
        kfx::ReportData::userDataFolder().clear();
    }

    planemodel::SolveResult solve() {
        planemodel::SolveResult r = planemodel::solve(*project);
        EXPECT_TRUE(r.answered) << session->messenger.transcript();
        return r;
    }
    /// The project as its file holds it.
    QByteArray saved(const QString& name) {
        const QString file = folder.filePath(name);
        EXPECT_TRUE(project->save(file, false));
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }
    /// The pre-solve check's messages, each as its level and text.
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
    Report report() {
        const QString file = kfx::ReportData::formatPath(nullptr) + "cut.html";
        EXPECT_TRUE(project->reportData()->writeReport(kfx::ReportData::Html, file, false));
        return in2dtest::readReport(file);
    }

    QTemporaryDir folder;
    std::unique_ptr<planemodel::Session> session;
    in2d::Project* project = nullptr;
};

/// The geometry and load tables of a report (each table's rows after its header).
struct Tables {
    std::vector<QStringList> counts, boundaries, solids, boundaryLoads, solidLoads;
};

/// Rows as text, their cells joined by " | " (the lines of a cell by "/"), from the column given.
std::vector<std::string> text(const std::vector<QStringList>& rows, int from = 0) {
    std::vector<std::string> out;
    for (const QStringList& row : rows)
        out.push_back(row.mid(from).join(QStringLiteral(" | ")).replace('\n', '/').toStdString());
    return out;
}

Tables tablesOf(const Report& r) {
    Tables t;
    const auto rows = [](const std::vector<QStringList>* table) {
        return table && !table->empty() ? std::vector<QStringList>(table->begin() + 1, table->end())
                                        : std::vector<QStringList>();
    };
    t.counts = rows(r.table("No. of Vertices (V)"));
    t.boundaries = rows(r.table("ID", 0));
    t.solids = rows(r.table("ID", 1));
    t.boundaryLoads = rows(r.table("Loaded Object", 0));
    t.solidLoads = rows(r.table("Loaded Object", 1));
    return t;
}

/// What in the report's tables disagrees: a name at two places or two names at one place, a
/// boundary over another, a name in one table that another does not list, a count that is not
/// the number of objects listed.
std::vector<std::string> disagreements(const Tables& t) {
    std::vector<std::string> found;
    const QRegularExpression vertex(QStringLiteral("^(V\\d+) \\(([-\\d.e]+), ?([-\\d.e]+)\\)$"));
    std::map<QString, std::pair<double, double>> places;
    const auto take = [&](const QString& text) {
        const QRegularExpressionMatch m = vertex.match(text.trimmed());
        if (!m.hasMatch()) {
            found.push_back("not a vertex: " + text.toStdString());
            return std::pair<double, double>();
        }
        const std::pair<double, double> at{m.captured(2).toDouble(), m.captured(3).toDouble()};
        const auto [it, added] = places.emplace(m.captured(1), at);
        if (!added && it->second != at)
            found.push_back(m.captured(1).toStdString() + " is at two places");
        return at;
    };
    const auto bare = [](QString id) { return id.remove('*'); };
    std::set<QString> boundaryIds, solidIds;
    std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> segments;
    for (const QStringList& row : t.boundaries) {
        boundaryIds.insert(bare(row[0]));
        segments.push_back({take(row[1]), take(row[2])});
    }
    for (const QStringList& row : t.solids) {
        solidIds.insert(bare(row[0]));
        for (const QString& v : row[1].split('\n'))
            take(v);
        for (const QString& b : row[2].split('\n'))
            if (!boundaryIds.count(b))
                found.push_back(bare(row[0]).toStdString() + " names " + b.toStdString() +
                                ", not in the boundaries");
    }
    for (auto a = places.begin(); a != places.end(); ++a)
        for (auto b = std::next(a); b != places.end(); ++b)
            if (a->second == b->second)
                found.push_back(a->first.toStdString() + " and " + b->first.toStdString() +
                                " are at one place");
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const auto [p, q] = segments[i];
            const auto [r, s] = segments[j];
            const double dx = q.first - p.first, dy = q.second - p.second;
            const auto cross = [&](std::pair<double, double> u) {
                return dx * (u.second - p.second) - dy * (u.first - p.first);
            };
            const auto param = [&](std::pair<double, double> u) {
                return (dx * (u.first - p.first) + dy * (u.second - p.second)) / (dx * dx + dy * dy);
            };
            if (std::fabs(cross(r)) > 1e-9 || std::fabs(cross(s)) > 1e-9)
                continue;
            const double lo = std::min(param(r), param(s)), hi = std::max(param(r), param(s));
            if (std::min(hi, 1.0) - std::max(lo, 0.0) > 1e-9)
                found.push_back(t.boundaries[i][0].toStdString() + " lies over " +
                                t.boundaries[j][0].toStdString());
        }
    for (const QStringList& row : t.boundaryLoads)
        if (!boundaryIds.count(row[0]))
            found.push_back("loaded " + row[0].toStdString() + " is not in the boundaries");
    for (const QStringList& row : t.solidLoads)
        if (!solidIds.count(row[0]))
            found.push_back("loaded " + row[0].toStdString() + " is not in the solids");
    if (t.counts.empty() ||
        t.counts[0] != QStringList{QString::number(places.size()), QString::number(boundaryIds.size()),
                                   QString::number(solidIds.size())})
        found.push_back("the counts are not those of the objects listed");
    return found;
}

// After the solve the model holds no two vertices at one place and no boundary over another, and
// every piece of a boundary or solid carries what the one it was cut from carries: the fixed side
// under the floor of the cut stays fixed. The report lists the model as drawn, with one name for
// each object in every table, and the checks give the verdict they gave before the solve.
TEST_F(CutWithWater, TheSolveLeavesTheModelTheReportAndTheChecksAsDrawn) {
    const std::vector<in2dtest::DrawnBoundary> drawn = in2dtest::drawnBoundaries(*project);
    const auto checked = diagnostics();
    const Tables before = tablesOf(report());

    solve();
    ASSERT_TRUE(project->waterTableGeometryInserted());
    ASSERT_FALSE(project->waterTableSplit()->crossedSolids().empty()) << "the water line cuts the stiff clay";
    EXPECT_EQ(in2dtest::splitFaults(*project, drawn), std::vector<std::string>());

    const Tables after = tablesOf(report());
    EXPECT_EQ(disagreements(after), std::vector<std::string>());
    EXPECT_EQ(text(after.counts), text(before.counts));
    EXPECT_EQ(text(after.boundaries), text(before.boundaries));
    // The outlines as drawn (the solids' names are marked as loaded once the solve weighed them).
    EXPECT_EQ(text(after.solids, 1), text(before.solids, 1));
    EXPECT_EQ(text(after.boundaryLoads), text(before.boundaryLoads));
    ASSERT_EQ(after.solidLoads.size(), 2u);
    EXPECT_EQ(after.solidLoads[0][0], "S2");
    EXPECT_EQ(after.solidLoads[1][0], "S1");
    EXPECT_EQ(after.solidLoads[1][1], "Permanent (unfactored self weight: 19 kN/m\u00b3)");

    EXPECT_EQ(diagnostics(), checked);
}

// Solve, unlock, solve: the second solve cuts the same pieces under the same names and finds the
// same factor, and each unlock gives back the project exactly as it was saved before the solve.
TEST_F(CutWithWater, EverySolveCutsTheSamePiecesAndUnlockingGivesBackTheSavedProject) {
    const QByteArray unsolved = saved("before.vireo");

    const planemodel::SolveResult first = solve();
    const std::vector<std::string> pieces = in2dtest::zoneList(*project);
    project->setLocked(false);
    EXPECT_EQ(planemodel::firstDifference(saved("first.vireo"), unsolved), "");

    const planemodel::SolveResult second = solve();
    EXPECT_EQ(in2dtest::zoneList(*project), pieces);
    EXPECT_EQ(second.factor, first.factor);
    project->setLocked(false);
    EXPECT_EQ(planemodel::firstDifference(saved("second.vireo"), unsolved), "");
}

// A scenario whose undrained strength is divided by 20 collapses under its own weight: its
// program is unbounded. The barrier ran off on it and the crossover from that point ground on for
// minutes (at Coarse it never ended); the dual simplex says "unstable" in a second, and the other
// scenario keeps its answer.
TEST_F(CutWithWater, AScenarioThatCollapsesUnderItsOwnWeightIsUnstableAndTheOtherKeepsItsAnswer) {
    const planemodel::SolveResult alone = solve();
    project->setLocked(false);
    auto* weak = dynamic_cast<in2d::DesignFactors*>(project->loadCase(2)->designFactors());
    ASSERT_NE(weak, nullptr);
    weak->setPartialFactorUndrainedCohesion(20.0);
    const planemodel::SolveResult r = solve();
    EXPECT_EQ(project->loadCase(2)->solvedStatus(), mpl::Unbounded);
    EXPECT_EQ(project->loadCase(2)->noResultText(), QStringLiteral("unstable"));
    EXPECT_EQ(project->loadCase(1)->solvedStatus(), mpl::Optimal);
    EXPECT_GT(r.factor, alone.factor) << "the critical scenario is now the first";
}

} // namespace
