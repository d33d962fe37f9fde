#include "ModelBuilderFixture.h"

#include "kfxcore/Exception.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"

namespace {

using producttest::BuilderTest;
using vireo::FootingBuilder;
using vireo::WizardInput;
using vireo::WizardMaterial;

/// A record that names a material the project does not hold.
void missing(WizardMaterial& record) {
    record.createNew = false;
    record.useExisting = true;
    record.entry->material()->setName("No such material");
}

/// A record without a material choice.
void unchosen(WizardMaterial& record) { record.createNew = false; }

struct Refusal {
    int kind;
    void (*spoil)(WizardInput&);
    int code;
};

/// The project holds a slope with its water table before each build is tried.
class Rollback : public BuilderTest {
protected:
    void SetUp() override {
        BuilderTest::SetUp();
        WizardInput slope(vireo::Slope);
        slope.slope.modelWaterTable = true;
        slope.build(*project);
        ASSERT_TRUE(project->waterTable());
        before = saved();
    }
    /// The records that create new materials hold their entries again under their own names.
    static void expectRecordsRestored(const WizardInput& in, const QStringList& names) {
        const WizardMaterial* records[] = {&in.a, &in.b, &in.c, &in.structure, &in.reinforcement};
        for (int i = 0; i < 5; ++i) {
            if (!records[i]->createNew)
                continue;
            EXPECT_TRUE(records[i]->entry) << names[i].toStdString();
            EXPECT_EQ(records[i]->name(), names[i]);
        }
    }
    QByteArray before;
};

// Each kind refused half-way: the materials its records add before the refusal are taken back
// with the rest, and the records keep them.
TEST_F(Rollback, ARefusedBuildLeavesTheSavedProjectAsItWas) {
    const Refusal cases[] = {
        {vireo::VerticallyLoadedFooting, [](WizardInput& in) { unchosen(in.structure); }, 9009},
        {vireo::LaterallyLoadedFooting, [](WizardInput& in) { missing(in.b); }, 9009},
        {vireo::SimpleFooting, [](WizardInput& in) { missing(in.structure); }, 9009},
        {vireo::GravityWall, [](WizardInput& in) { missing(in.c); }, 9009},
        {vireo::StemWall, [](WizardInput& in) { unchosen(in.structure); }, 9009},
        {vireo::Pipeline, [](WizardInput& in) { missing(in.structure); }, 9009},
        {vireo::ProppedWall, [](WizardInput& in) { missing(in.b); }, 9009},
        {vireo::Slope, [](WizardInput& in) { in.slope.hs = 0; }, 9003},
        {vireo::GabionWall, [](WizardInput& in) { missing(in.structure); }, 9009},
        {vireo::ReinforcedSoilWall, [](WizardInput& in) { missing(in.reinforcement); }, 9009},
        {vireo::SheetPileWall, [](WizardInput& in) { missing(in.reinforcement); }, 9009},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.kind);
        WizardInput in(c.kind);
        const QStringList names{in.a.name(), in.b.name(), in.c.name(), in.structure.name(),
                                in.reinforcement.name()};
        c.spoil(in);
        try {
            in.build(*project);
            ADD_FAILURE() << "built";
        } catch (const kfx::Exception& refused) {
            EXPECT_EQ(refused.code(), c.code);
        }
        EXPECT_TRUE(saved() == before);
        expectRecordsRestored(in, names);
    }

    // The records of a refused build build the model once the fault is mended.
    WizardInput in(vireo::ReinforcedSoilWall);
    missing(in.reinforcement);
    EXPECT_THROW(in.build(*project), kfx::Exception);
    in.reinforcement.createNew = true;
    in.reinforcement.useExisting = false;
    in.reinforcement.entry->material()->setName("Reinforcement");
    in.build(*project);
    EXPECT_EQ(FootingBuilder::findByName(*project, "Soil A (2)"), in.a.definition())
        << "the project's own Soil A keeps its name";
}

// Each kind's whole model, its geometry made, taken back: zones, shapes, parts, materials and
// the spacers of elements go, and the project's water table stays.
TEST_F(Rollback, AModelTakenBackAfterItsGeometryLeavesTheProjectAsItWas) {
    for (int kind = 0; kind <= vireo::SheetPileWall; ++kind) {
        SCOPED_TRACE(kind);
        WizardInput in(kind);
        const QStringList names{in.a.name(), in.b.name(), in.c.name(), in.structure.name(),
                                in.reinforcement.name()};
        const int parts = project->parts.count();
        {
            vireo::ModelBuild build(*project, {&in.a, &in.b, &in.c, &in.structure, &in.reinforcement});
            in.build(*project);
            EXPECT_GT(project->parts.count(), parts);
        }
        EXPECT_EQ(project->parts.count(), parts);
        EXPECT_TRUE(saved() == before);
        expectRecordsRestored(in, names);
    }
}

} // namespace
