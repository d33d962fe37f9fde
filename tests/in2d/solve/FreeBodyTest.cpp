// The free-body diagrams of a solved mechanism: every moving block is held in equilibrium by the
// forces on its faces, its weight and its seismic forces, as the dual values of the solve give them.

#include "PlaneModel.h"

#include "dlo/Solid.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/Shape.h"

#include <gtest/gtest.h>

namespace {

bool isMovingBlock(const dlo::Solid& solid) {
    const kfx::Transformation& d = solid.displacement();
    return solid.signedArea() > 0.0 && (!d.isZero() || d.rotationZ() != 0.0);
}

double reportNumber(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

// The faces of a block on the soil's outline (under the loaded footing, on the fixed base and
// sides, on the symmetry line) carry what the load and the supports exert. They used to show no
// force, so the block under the footing and every heavy block failed its check and the report
// showed "unavailable" in place of its terms and sums. Checked on a weightless clay and on a heavy
// frictional soil, with rotations along edges and with full rotations. Under full rotations the
// clay's slip-lines cross between their nodes (11 of the 14 blocks of its 59-node fan have a
// piece of a crossed slip-line on a face); each piece used to take a share of its slip-line's
// forces by length, and every such block failed its checks.
TEST(FreeBody, EveryMovingBlockOfASolvedFootingBalances) {
    struct Case {
        const char* name;
        double phiDegrees, unitWeight;
        int rotation;
    } cases[] = {{"weightless clay", 0.0, 0.0, in2d::Project::RotationAlongEdges},
                 {"heavy sand", 30.0, 18.0, in2d::Project::RotationAlongEdges},
                 {"heavy clay, full rotations", 0.0, 18.0, in2d::Project::RotationFull},
                 {"heavy sand, full rotations", 30.0, 18.0, in2d::Project::RotationFull}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        planemodel::Session session;
        planemodel::Footing footing;
        footing.phiDegrees = c.phiDegrees;
        footing.unitWeight = c.unitWeight;
        footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
        planemodel::buildFooting(*session.project, footing);
        session.project->setRotationFlag(c.rotation);
        const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        ult::LoadCase* lc = session.project->loadCase(1);
        ASSERT_TRUE(lc && lc->solids());
        lc->updateStatus();
        int blocks = 0;
        double loadedFaces = 0.0;
        for (kfx::Shape* shape : lc->solids()->elements()) {
            const auto* solid = dynamic_cast<const dlo::Solid*>(shape);
            if (!solid || !isMovingBlock(*solid))
                continue;
            ++blocks;
            dlo::SolidReportData report;
            solid->getReportData(report);
            const QStringList all = report.horizontalTerms + report.verticalTerms +
                                    QStringList{report.selfWeight, report.horizontalSum, report.verticalSum};
            ASSERT_FALSE(all.contains(QStringLiteral("unavailable"))) << "block " << blocks;
            double sumH = 0.0, sumV = reportNumber(report.selfWeight), size = std::fabs(sumV);
            for (int i = 0; i < report.horizontalTerms.size(); ++i) {
                const double h = reportNumber(report.horizontalTerms[i]);
                const double v = reportNumber(report.verticalTerms[i]);
                sumH += h;
                sumV += v;
                size += std::fabs(h) + std::fabs(v);
                const dlo::FaceStress face = solid->faceStresses(i, (i + 1) % solid->numPoints(), false);
                if (face.start.y() == 0.0 && face.end.y() == 0.0)
                    loadedFaces += std::fabs(v);
            }
            // The terms are printed to six digits.
            EXPECT_NEAR(sumH, 0.0, 1e-5 * size) << "block " << blocks;
            EXPECT_NEAR(sumV, 0.0, 1e-5 * size) << "block " << blocks;
        }
        EXPECT_GT(blocks, 0);
        EXPECT_GT(loadedFaces, 0.0) << "a block carries the footing's load on its face at the surface";
    }
}

} // namespace

// Unlocking a solved project takes its solution away: the blocks of the mechanism went on being
// drawn and picked over the model being edited, and a file saved after the unlock kept them.
TEST(FreeBody, UnlockingASolvedProjectTakesItsBlocksAway) {
    planemodel::Session session;
    planemodel::buildFooting(*session.project, planemodel::Footing{});
    const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    ult::LoadCase* lc = session.project->loadCase(1);
    ASSERT_TRUE(lc && lc->solids());
    lc->updateStatus();
    ASSERT_FALSE(lc->solids()->elements().empty());
    session.project->setLocked(false);
    EXPECT_TRUE(!lc->solids() || lc->solids()->elements().empty());
    // Solved again, it answers as before.
    const planemodel::SolveResult again = planemodel::solve(*session.project, 60);
    ASSERT_TRUE(again.answered) << session.messenger.transcript();
    EXPECT_DOUBLE_EQ(again.factor, r.factor);
}

// A project solved beside the one the window shows reports its blocks as it does when it is the
// one shown: their seismic forces come from its own accelerations and load case. They used to be
// taken from the project the window showed, so the report of the project beside gave no seismic
// force and sums that did not add up.
TEST(FreeBody, AProjectSolvedBesideTheOpenOneReportsItsOwnSeismicForces) {
    for (bool adequacy : {false, true}) {
        SCOPED_TRACE(adequacy ? "the factor scales the accelerations" : "fixed accelerations");
        planemodel::Session session;
        planemodel::buildFooting(*session.project, planemodel::Footing{});
        auto* beside = new in2d::Project();
        planemodel::Footing heavy;
        heavy.phiDegrees = 30.0;
        heavy.unitWeight = 18.0;
        heavy.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
        planemodel::buildFooting(*beside, heavy);
        beside->setSeismicHorizAccel(0.1);
        beside->setSeismicHorizAccelAdequacy(adequacy);
        const planemodel::SolveResult r = planemodel::solve(*beside, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        ASSERT_EQ(session.app->project(), session.project) << "the window still shows the first project";
        ult::LoadCase* lc = beside->loadCase(1);
        ASSERT_TRUE(lc && lc->solids());
        lc->updateStatus();
        std::vector<const dlo::Solid*> blocks;
        std::vector<QStringList> besideReports;
        for (kfx::Shape* shape : lc->solids()->elements())
            if (const auto* solid = dynamic_cast<const dlo::Solid*>(shape); solid && isMovingBlock(*solid)) {
                dlo::SolidReportData report;
                solid->getReportData(report);
                blocks.push_back(solid);
                besideReports.push_back(QStringList{report.selfWeight, report.seismicHorizontal,
                                                    report.seismicVertical, report.horizontalSum,
                                                    report.verticalSum} +
                                        report.horizontalTerms + report.verticalTerms);
            }
        ASSERT_FALSE(blocks.empty());
        int seismic = 0;
        for (const QStringList& report : besideReports)
            if (report[1] != QStringLiteral("0") && report[1] != QStringLiteral("unavailable"))
                ++seismic;
        if (!adequacy) {
            EXPECT_GT(seismic, 0) << "the blocks of the project beside carry its seismic forces";
        }

        // The same blocks reported with their project shown.
        kfx::Project* first = session.app->exchangeProject(beside);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            dlo::SolidReportData report;
            blocks[i]->getReportData(report);
            const QStringList shown =
                QStringList{report.selfWeight, report.seismicHorizontal, report.seismicVertical,
                            report.horizontalSum, report.verticalSum} +
                report.horizontalTerms + report.verticalTerms;
            EXPECT_EQ(besideReports[i].join(' ').toStdString(), shown.join(' ').toStdString())
                << "block " << i + 1;
        }
        session.app->exchangeProject(first);
        delete beside;
    }
}
