// A pressure load given to a solid acts on the solve: it presses on the solid's free boundaries
// that face up, as the same surcharge given to those boundaries does, in the scenarios that hold it.

#include "PlaneModel.h"
#include "eng/LoadInfo.h"
#include "eng/PressureLoad.h"
#include "ult/LoadCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

/// A strong block of width 1 on a weightless undrained soil (cu = 1), as a half model: the centre
/// line is a symmetry boundary, the soil's base and far side are fixed. The block's top runs from
/// (0, 0.5) to (1, 0.5 + rise).
struct BlockOnSoil {
    in2d::Zone* block = nullptr;
    in2d::Zone* top = nullptr;
};

BlockOnSoil buildBlockOnSoil(in2d::Project& project, double rise) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* soil = builder.mohrCoulomb(QStringLiteral("Soil"), 1.0, 0.0, 0.0);
    in2d::PhysicalDefinition* strong = builder.mohrCoulomb(QStringLiteral("Block"), 1000.0, 0.0, 0.0);
    builder.solid({{0, -2}, {4, -2}, {4, 0}, {1, 0}, {0, 0}}, soil);
    BlockOnSoil model;
    model.block = builder.solid({{0, 0}, {1, 0}, {1, 0.5 + rise}, {0, 0.5}}, strong);
    builder.support(0, -2, 0, 0, eng::Zone::SymmetrySupport);
    builder.support(0, 0, 0, 0.5, eng::Zone::SymmetrySupport);
    builder.support(0, -2, 4, -2, eng::Zone::FixedSupport);
    builder.support(4, -2, 4, 0, eng::Zone::FixedSupport);
    model.top = builder.boundary(0, 0.5, 1, 0.5 + rise);
    return model;
}

struct Case {
    const char* name;
    double rise;
};

// The same downward pressure of 1 kPa, scaled by the adequacy factor, given once to the block's top
// boundary as a surcharge (a normal stress q cos t and a shear -q sin t on a top rising at angle t)
// and once to the block as a pressure load: the factors agree. The pressure load alone was left
// out of the solve, which then had nothing to scale.
TEST(PressureLoadSolve, APressureLoadOnASolidActsAsTheSameSurchargeOnItsTop) {
    const Case cases[] = {
        {"flat top", 0.0}, {"top rising away from the centre", 0.25}, {"top falling", -0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double t = std::atan(c.rise);
        double surcharged = 0.0;
        {
            planemodel::Session session;
            const BlockOnSoil model = buildBlockOnSoil(*session.project, c.rise);
            ASSERT_TRUE(model.block && model.top);
            model.top->setLoadComponent(true, planemodel::Builder::variableLoad, 1, std::cos(t));
            model.top->setLoadComponent(true, planemodel::Builder::variableLoad, 0, -std::sin(t));
            model.top->setLoadingDirection(eng::Zone::Unfavourable);
            const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
            ASSERT_TRUE(r.answered) << session.messenger.transcript();
            surcharged = r.factor;
        }
        planemodel::Session session;
        const BlockOnSoil model = buildBlockOnSoil(*session.project, c.rise);
        ASSERT_TRUE(model.block && model.top);
        std::unique_ptr<eng::LoadInfo> info(eng::LoadInfo::newLoadInfo(3, "Surcharge"));
        info->setValue(1.0);
        auto* load = new eng::PressureLoad(info.get(), model.block);
        load->setAdequacy(true);
        load->setDirection(kfx::BaseLoad::Unfavourable);
        session.project->loadCase(1)->loads().add(load);
        const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        EXPECT_NEAR(r.factor, surcharged, 1e-6 * surcharged);
        EXPECT_GT(r.factor, 2.0) << "a bearing failure of the soil, not of the block";
        session.project->loadCase(1)->loads().remove(load);
        delete load;
    }
}

/// A pressure load definition of the project (which deletes it after the loads bound to it).
eng::LoadInfo* surcharge(in2d::Project& project, const char* name, double value) {
    eng::LoadInfo* info = eng::LoadInfo::newLoadInfo(3, QString::fromLatin1(name));
    info->setValue(value);
    project.loadInfos().add(info);
    return info;
}

// Two scenarios of the same set: the surcharge scaled by the adequacy factor is put into every
// scenario, and a fixed 0.5 kPa beside it into the second only. The first collapses as the
// model alone does; the second at 0.5 kPa less of the scaled surcharge (the soil is weightless
// and undrained, so the collapse pressure is the same sum).
TEST(PressureLoadSolve, EachScenarioSolvesWithTheLoadsPutIntoIt) {
    double alone = 0.0;
    {
        planemodel::Session session;
        const BlockOnSoil model = buildBlockOnSoil(*session.project, 0.0);
        eng::LoadInfo* info = surcharge(*session.project, "Surcharge", 1.0);
        session.project->addLoad(ult::Project::allLoadCases, [&] {
            auto load = std::make_unique<eng::PressureLoad>(info, model.block);
            load->setAdequacy(true);
            load->setDirection(kfx::BaseLoad::Unfavourable);
            return load;
        });
        const planemodel::SolveResult r = planemodel::solve(*session.project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        alone = r.factor;
    }
    planemodel::Session session;
    in2d::Project& project = *session.project;
    const BlockOnSoil model = buildBlockOnSoil(project, 0.0);
    project.setLoadCaseCount(2);
    project.loadCase(2)->setDesignFactors(project.designFactors(1));
    eng::LoadInfo* scaled = surcharge(project, "Surcharge", 1.0);
    eng::LoadInfo* fixed = surcharge(project, "Fixed", 0.5);
    const auto pressure = [&model](eng::LoadInfo* info, bool adequacy) {
        return [&model, info, adequacy] {
            auto load = std::make_unique<eng::PressureLoad>(info, model.block);
            load->setAdequacy(adequacy);
            load->setDirection(kfx::BaseLoad::Unfavourable);
            return load;
        };
    };
    ASSERT_EQ(project.addLoad(ult::Project::allLoadCases, pressure(scaled, true)).size(), 2u);
    ASSERT_EQ(project.addLoad(2, pressure(fixed, false)).size(), 1u);
    const planemodel::SolveResult r = planemodel::solve(project, 60);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    const double first = project.loadCase(1)->solvedValue(), second = project.loadCase(2)->solvedValue();
    EXPECT_NEAR(first, alone, 1e-6 * alone);
    EXPECT_NEAR(second, alone - 0.5, 0.01 * alone) << "the fixed surcharge acts in the second only";
    EXPECT_NEAR(r.factor, second, 1e-9 * second) << "the second is critical";
}

} // namespace
