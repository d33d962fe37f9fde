// What the user sets in scenarios (their partial-factor sets, loads and water) is what the project
// file keeps: each case is saved, opened again and compared.

#include "SavedModel.h"
#include "eng/FreeLoad.h"
#include "eng/LoadInfo.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/PressureLoad.h"
#include "in2d/DesignFactors.h"
#include "in2d/Scenario.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "kfxcore/Color.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

/// The footing with two scenarios: "Unity", and a set that divides cu by 1.4 and multiplies the
/// variable footing pressure by 1.3.
void twoScenarios(in2d::Project& project) {
    project.setDesignFactorsCount(2);
    auto* unity = dynamic_cast<in2d::DesignFactors*>(project.designFactors(1));
    auto* factored = dynamic_cast<in2d::DesignFactors*>(project.designFactors(2));
    ASSERT_TRUE(unity && factored);
    unity->setName("Unity");
    factored->setName("EC7 DA1/2");
    factored->setUnfavourableVariable(1.3);
    factored->setPartialFactorUndrainedCohesion(1.4);
    project.setLoadCaseCount(2);
    project.loadCase(1)->setDesignFactors(unity);
    project.loadCase(2)->setDesignFactors(factored);
}

struct ScenarioState {
    QString name;
    QString set;
    double factor = 0.0;
};

std::vector<ScenarioState> scenariosOf(in2d::Project& project) {
    std::vector<ScenarioState> states;
    for (int n = 1; n <= project.loadCaseCount(); ++n) {
        ult::LoadCase* scenario = project.loadCase(static_cast<unsigned>(n));
        states.push_back({scenario->name(),
                          scenario->designFactors() ? scenario->designFactors()->name() : QString(),
                          scenario->solvedValue()});
    }
    return states;
}

// The solve makes each scenario current in turn and ends on the critical one; the scenarios that
// were not current were left out of the file (and out of the snapshots that undo reads back).
TEST(ScenarioFile, EveryScenarioIsSavedAfterASolveEndsOnAnotherOne) {
    vireo::registerProductClasses();
    planemodel::Session session(new vireo::Project());
    planemodel::Footing footing;
    planemodel::buildFooting(*session.project, footing);
    twoScenarios(*session.project);
    ASSERT_TRUE(planemodel::solve(*session.project, 60).answered) << session.messenger.transcript();
    const std::vector<ScenarioState> solved = scenariosOf(*session.project);
    ASSERT_EQ(solved.size(), 2u);
    ASSERT_GT(solved[0].factor, solved[1].factor * 1.5) << "the factored scenario is critical";
    session.project->setLocked(false);

    ASSERT_TRUE(planemodel::saveAndReopen(session));
    const std::vector<ScenarioState> read = scenariosOf(*session.project);
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, solved[i].name);
        EXPECT_EQ(read[i].set, solved[i].set);
    }
    ASSERT_TRUE(planemodel::solve(*session.project, 60).answered) << session.messenger.transcript();
    const std::vector<ScenarioState> again = scenariosOf(*session.project);
    ASSERT_EQ(again.size(), 2u);
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_NEAR(again[i].factor, solved[i].factor, 1e-6 * solved[i].factor) << "scenario " << i + 1;
}

const QStringList menuEntries{"<New...>",    "<Delete...>", "{Export...}",
                              "{Import...}", "{Manage...}", "<None>"};

/// The names of the project's partial safety factor sets and of its design-factor sets.
QStringList setNames(in2d::Project& project) {
    QStringList names;
    for (eng::PartialSafetyFactors* set : project.partialSafetyFactors().elements())
        names << set->factorSetName();
    for (int n = 1; n <= project.designFactorsCount(); ++n)
        names << project.designFactors(static_cast<unsigned>(n))->name();
    return names;
}

/// The project file's text as written (uncompressed).
QString savedText(in2d::Project& project) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("text.vireo"));
    if (!project.save(file, false))
        return QString();
    QFile read(file);
    if (!read.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(read.readAll());
}

QStringList entriesIn(const QString& text) {
    QStringList found;
    for (const QString& entry : menuEntries)
        if (text.contains(QStringLiteral("\"%1\"").arg(entry.toHtmlEscaped().replace("&gt;", ">"))))
            found << entry;
    return found;
}

// The scenario manager's selector commands and its "<None>" were written into the project file
// as partial-factor sets; a file written so drops them when read, and each scenario keeps the set
// it named.
TEST(ScenarioFile, MenuEntriesAreNeitherWrittenNorKeptAsFactorSets) {
    vireo::registerProductClasses();
    planemodel::Session session(new vireo::Project());
    planemodel::buildFooting(*session.project, planemodel::Footing{});
    EXPECT_EQ(entriesIn(savedText(*session.project)), QStringList()) << "a new project";

    // The form earlier versions wrote: the five commands after "Unity", then the user's own set,
    // which the scenario names by its position; "<None>" first among the design-factor sets.
    in2d::Project& older = *session.project;
    for (const QString& command : menuEntries.mid(0, 5)) {
        auto* entry = new eng::PartialSafetyFactors(command, -1.0, -1.0, -1.0);
        entry->setReadOnly(true);
        older.addPartialSafetyFactors(entry);
    }
    older.addPartialSafetyFactors(new eng::PartialSafetyFactors("Mine", 1.1, 1.2, 1.3));
    auto* scenario = dynamic_cast<in2d::Scenario*>(older.loadCase(1));
    ASSERT_TRUE(scenario);
    scenario->setPsfIndex(older.partialSafetyFactors().count() - 1);
    eng::DesignFactors* used = scenario->designFactors();
    older.setDesignFactorsCount(2);
    older.designFactors(2)->setName(used->name());
    used->setName("<None>");
    used->setUnfavourableVariable(-1.0);
    scenario->setDesignFactors(older.designFactors(2));
    ASSERT_EQ(entriesIn(savedText(older)), menuEntries) << "the form of an earlier version";

    ASSERT_TRUE(planemodel::saveAndReopen(session));
    in2d::Project& read = *session.project;
    const QStringList names = setNames(read);
    for (const QString& entry : menuEntries)
        EXPECT_FALSE(names.contains(entry))
            << entry.toStdString() << " in " << names.join(", ").toStdString();
    auto* again = dynamic_cast<in2d::Scenario*>(read.loadCase(1));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->partialSafetyFactors()->factorSetName(), "Mine");
    ASSERT_TRUE(again->designFactors());
    EXPECT_EQ(again->designFactors()->unfavourableVariable(), 1.0);
    EXPECT_EQ(read.designFactorsCount(), 1);
    EXPECT_EQ(entriesIn(savedText(read)), QStringList()) << "saved again";
}

/// The loads of a scenario as "class:name:downward value".
QStringList loadsOf(ult::LoadCase& scenario) {
    QStringList out;
    for (eng::Load* load : scenario.loads().elements())
        out << QStringLiteral("%1:%2:%3").arg(load->className().toQString(), load->name()).arg(-load->FZ());
    return out;
}

// A pressure and a line load added to the current scenario stay there through save and reopen.
// The pressure load acts in its own scenario only; the line load, which the solve takes no term
// from, stops the solve instead of leaving a factor that ignores it.
TEST(ScenarioFile, PointLineAndPressureLoadsStayInTheirScenarioAndActOrStopTheSolve) {
    vireo::registerProductClasses();
    planemodel::Session session(new vireo::Project());
    planemodel::Footing footing;
    footing.phiDegrees = 25.0;
    const planemodel::FootingModel model = planemodel::buildFooting(*session.project, footing);
    twoScenarios(*session.project);
    ASSERT_TRUE(planemodel::solve(*session.project, 60).answered) << session.messenger.transcript();
    const std::vector<ScenarioState> before = scenariosOf(*session.project);
    session.project->setLocked(false);
    session.project->loadCase(2)->makeCurrent();
    ult::LoadCase* current = session.project->currentLoadCase();
    ASSERT_EQ(current, session.project->loadCase(2));

    eng::LoadInfo* pressure = eng::LoadInfo::newLoadInfo(3, "Surcharge");
    pressure->setValue(10.0);
    session.project->loadInfos().add(pressure);
    auto* surcharge = new eng::PressureLoad(pressure, model.solid);
    surcharge->setDirection(kfx::BaseLoad::Unfavourable);
    current->loads().add(surcharge);
    eng::LoadInfo* line = eng::LoadInfo::newLoadInfo(2, "Strip");
    line->setValue(50.0);
    session.project->loadInfos().add(line);
    current->loads().add(new eng::LineLoad(line, geometry::Point(1, 0, 0), geometry::Point(2, 0, 0)));
    const QStringList added{"eng::PressureLoad:Surcharge:10", "eng::LineLoad:Strip:50"};
    ASSERT_EQ(loadsOf(*current), added);

    ASSERT_TRUE(planemodel::saveAndReopen(session));
    ASSERT_EQ(session.project->loadCaseCount(), 2);
    EXPECT_EQ(loadsOf(*session.project->loadCase(2)), added);
    EXPECT_EQ(loadsOf(*session.project->loadCase(1)), QStringList());

    session.messenger.boxes.clear();
    session.messenger.lines.clear();
    EXPECT_FALSE(planemodel::solve(*session.project, 60).answered) << session.messenger.transcript();
    const QString said = QString::fromStdString(session.messenger.transcript()) +
                         session.messenger.boxes.join(QStringLiteral("\n"));
    EXPECT_TRUE(said.contains("does not take in point or line loads")) << said.toStdString();
    EXPECT_TRUE(said.contains(": Strip (Scenario 2).")) << said.toStdString();

    // Without the line load the model solves; the permanent 10 kPa on the whole surface holds the
    // frictional soil down beside the footing: the second scenario's factor rises, the first
    // keeps its own.
    ult::LoadCase* second = session.project->loadCase(2);
    for (eng::Load* load : second->loads().elements())
        if (dynamic_cast<eng::LineLoad*>(load)) {
            second->loads().remove(load);
            delete load;
        }
    ASSERT_TRUE(planemodel::solve(*session.project, 60).answered) << session.messenger.transcript();
    const std::vector<ScenarioState> after = scenariosOf(*session.project);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[0].factor, before[0].factor, 1e-6 * before[0].factor);
    EXPECT_GT(after[1].factor, before[1].factor * 1.5);
}

/// The project's only solid.
in2d::Zone* onlySolid(in2d::Project& project) {
    in2d::Zone* found = nullptr;
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<in2d::Zone*>(part); zone && zone->is2D())
            found = zone;
    return found;
}

// A water regime chosen for a solid in the Solids table is the solid's regime, is kept in the file
// and acts: a suction of 10 kPa in a frictional soil raises the footing's factor, and "-" gives
// the dry factor back. The table's cell offered no regimes and changed nothing.
TEST(ScenarioFile, AWaterRegimeChosenForASolidIsKeptAndActs) {
    vireo::registerProductClasses();
    planemodel::Session session(new vireo::Project());
    planemodel::Footing footing;
    footing.phiDegrees = 25.0;
    footing.unitWeight = 18.0;
    footing.drainage = in2d::MaterialMohrCoulomb::AlwaysDrained;
    planemodel::buildFooting(*session.project, footing);
    session.project->setWaterTableActive(true);
    const planemodel::SolveResult dry = planemodel::solve(*session.project, 60);
    ASSERT_TRUE(dry.answered) << session.messenger.transcript();
    session.project->setLocked(false);

    auto regime = std::make_unique<in2d::WaterObjectConstantPressure>();
    regime->setName(QStringLiteral("Wet"));
    regime->setConstantPressure(-10.0);
    auto* entry = new in2d::WaterPhysicalDefinition(std::move(regime));
    entry->setColor(std::make_unique<kfx::Color>(100, 150, 250, 255));
    session.project->addDefaultPhysicalDefinition(entry);
    in2d::Zone* solid = onlySolid(*session.project);
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->waterRegimeChoices().contains("Wet"))
        << solid->waterRegimeChoices().join(", ").toStdString();
    EXPECT_EQ(solid->waterRegimeChoices().value(0), "-");
    solid->setWaterRegimeColumnText(kfx::String(QStringLiteral("Wet")));
    ASSERT_EQ(solid->waterRegimeColumnText().toQString(), "Wet");
    ASSERT_EQ(solid->numberOfWaterPhysicalDefinitions(), 1);

    ASSERT_TRUE(planemodel::saveAndReopen(session));
    session.project->setWaterTableActive(true);
    solid = onlySolid(*session.project);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->waterRegimeColumnText().toQString(), "Wet");
    const auto* held = dynamic_cast<const in2d::WaterObjectConstantPressure*>(
        solid->firstWaterPhysicalDefinition() ? solid->firstWaterPhysicalDefinition()->waterObject()
                                              : nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_DOUBLE_EQ(held->constantPressure(), -10.0);
    const planemodel::SolveResult wet = planemodel::solve(*session.project, 60);
    ASSERT_TRUE(wet.answered) << session.messenger.transcript();
    EXPECT_GT(wet.factor, 1.1 * dry.factor);
    session.project->setLocked(false);

    solid->setWaterRegimeColumnText(kfx::String(QStringLiteral("-")));
    EXPECT_EQ(solid->waterRegimeColumnText().toQString(), "-");
    const planemodel::SolveResult again = planemodel::solve(*session.project, 60);
    ASSERT_TRUE(again.answered) << session.messenger.transcript();
    EXPECT_NEAR(again.factor, dry.factor, 1e-6 * dry.factor);
}

} // namespace
