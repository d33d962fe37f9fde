/*
 * Checks how the material records of a wizard become entries of a project. A record brings its new
 * entry in a unique_ptr, a build call adds it to the project, and the tests find it again by name.
 * Order matters: layers and structure are built first, because each interface is derived from a
 * layer's entry, scaled by the structure's factors and named after both.
 */
#include "ProductFixture.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "product/FootingBuilder.h"
#include "product/PhysicalDefinition.h"

namespace {

using producttest::ProductTest;
using vireo::FootingBuilder;
using vireo::PhysicalDefinition;
using vireo::WizardMaterial;

/// A record that creates a new Mohr-Coulomb entry.
WizardMaterial soilRecord(const QString& name, double c, double phi) {
    WizardMaterial record;
    auto material = std::make_unique<in2d::MaterialMohrCoulomb>(c, phi);
    material->setName(name);
    // The interface test looks for this weight of 19 again in the derived material.
    material->setDryUnitWeight(19.0);
    record.entry = std::make_unique<PhysicalDefinition>(std::move(material));
    record.createNew = true;
    return record;
}

// One factor serves both cohesion and tan phi. The entry holds a plain Material, so the strength
// of an interface comes from the layer and the structure only reduces it.
WizardMaterial structureRecord(const QString& name, double multiplier) {
    WizardMaterial record;
    auto material = std::make_unique<in2d::Material>();
    material->setName(name);
    record.entry = std::make_unique<PhysicalDefinition>(std::move(material));
    record.createNew = true;
    record.cohesionMultiplier = multiplier;
    record.tanPhiMultiplier = multiplier;
    return record;
}

// Meant for entries known to hold a Mohr-Coulomb material, such as the interfaces derived from
// soil layers.
in2d::MaterialMohrCoulomb& soil(PhysicalDefinition* entry) {
    return *dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material());
}

TEST_F(ProductTest, InterfacesAreDerivedFromTheLayersWithTheStructuresFactors) {
    WizardMaterial a = soilRecord("Soil A", 10.0, 30.0);
    WizardMaterial b = soilRecord("Soil B", 4.0, 20.0);
    WizardMaterial c = soilRecord("Soil C", 1.0, 10.0);
    WizardMaterial wall = structureRecord("Wall", 0.5);
    std::vector<WizardMaterial*> layers{&a, &b, &c};

    // With the flag false, a third record is left out even though the list holds one.
    FootingBuilder::buildLayerMaterial(*project, layers, false);
    FootingBuilder::buildFootingMaterial(*project, wall);
    EXPECT_TRUE(c.entry) << "the third record stays out of the model";
    PhysicalDefinition* e0 = FootingBuilder::findByName(*project, "Soil A");
    PhysicalDefinition* e1 = FootingBuilder::findByName(*project, "Soil B");
    ASSERT_TRUE(e0 && e1);
    EXPECT_EQ(FootingBuilder::findByName(*project, "Soil C"), nullptr);
    ASSERT_TRUE(FootingBuilder::findByName(*project, "Wall"));

    PhysicalDefinition *i0 = nullptr, *i1 = nullptr, *i2 = nullptr;
    FootingBuilder::buildInterfaceMaterials(*project, layers, wall, e0, e1, nullptr, i0, i1, i2, false);
    ASSERT_TRUE(i0 && i1);
    EXPECT_EQ(i2, nullptr);
    EXPECT_EQ(i0->name(), "Soil A-Wall Interface");
    EXPECT_EQ(i1->name(), "Soil B-Wall Interface");
    EXPECT_EQ(i0->master(), e0);
    EXPECT_DOUBLE_EQ(soil(i0).cPrime(), 5.0);
    // The factor works on the tangent and not on the angle: half of tan 30 is about 0.289, which
    // is an angle of about 16.1 degrees rather than 15.
    EXPECT_NEAR(soil(i0).tanPhiPrime(), 0.5 * std::tan(30.0 * M_PI / 180.0), 1e-12);
    EXPECT_DOUBLE_EQ(soil(i0).dryUnitWeight(), 19.0) << "a derived material weighs as its source";
    // The derived material stores no weight of its own, so the getter gives 19 while the stored
    // value stays 0. Code that needs the weight of a derived entry must use the getter.
    EXPECT_DOUBLE_EQ(soil(i0).storedDryUnitWeight(), 0.0);
    EXPECT_EQ(i0->colorString(), "185, 160, 205, 255");
    EXPECT_EQ(i1->colorString(), "145, 175, 215, 255");
}

TEST_F(ProductTest, TwoLayersOfOneMaterialShareTheirInterface) {
    WizardMaterial a = soilRecord("Clay", 10.0, 25.0);
    WizardMaterial b;
    // This record brings no entry of its own, so Clay's entry is passed for both layers further
    // down.
    b.useLayer = true;
    WizardMaterial footing = structureRecord("Footing", 2.0);
    std::vector<WizardMaterial*> layers{&a, &b};
    FootingBuilder::buildLayerMaterial(*project, layers, false);
    FootingBuilder::buildFootingMaterial(*project, footing);
    PhysicalDefinition* e0 = FootingBuilder::findByName(*project, "Clay");
    const int before = project->defaultPhysicalDefinitions().count();
    PhysicalDefinition *i0 = nullptr, *i1 = nullptr, *i2 = nullptr;
    FootingBuilder::buildInterfaceMaterials(*project, layers, footing, e0, e0, nullptr, i0, i1, i2, false);
    EXPECT_EQ(i0, i1);
    // Both layers lead to the same interface name and the same master, so one entry is added and
    // both pointers receive it.
    EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before + 1);
    EXPECT_EQ(soil(i0).cohesionMultiplier(), 1.0) << "a multiplier above 1 is stored as 1";
}

TEST_F(ProductTest, NamesStayUniqueWithinTheProject) {
    PhysicalDefinition::addDefaultMaterials(project->defaultPhysicalDefinitions());
    // The library must be in the list first, so that the name Concrete is already taken. The
    // interface name below is then built from the changed name, Concrete (2).
    WizardMaterial concrete = structureRecord("Concrete", 1.0);
    FootingBuilder::buildFootingMaterial(*project, concrete);
    EXPECT_EQ(concrete.name(), "Concrete (2)") << "the library holds Concrete already";
    EXPECT_EQ(FootingBuilder::findByName(*project, "Concrete (2)"), concrete.definition());

    // A layer whose interface name is taken by an entry made otherwise gets an interface of its own.
    WizardMaterial a = soilRecord("Sand", 0.0, 35.0);
    std::vector<WizardMaterial*> layers{&a};
    FootingBuilder::buildLayerMaterial(*project, layers, false);
    PhysicalDefinition* e0 = FootingBuilder::findByName(*project, "Sand");
    // This entry has the name the interface would get but does not have the layer as its master. A
    // matching name alone is therefore not enough for sharing, and the new interface takes a
    // further suffix.
    auto stray = std::make_unique<in2d::MaterialMohrCoulomb>(1.0, 1.0);
    stray->setName("Sand-Concrete (2) Interface");
    project->addDefaultPhysicalDefinition(new PhysicalDefinition(std::move(stray)));
    PhysicalDefinition *i0 = nullptr, *i1 = nullptr, *i2 = nullptr;
    FootingBuilder::buildInterfaceMaterials(*project, layers, concrete, e0, nullptr, nullptr, i0, i1, i2,
                                            false);
    ASSERT_TRUE(i0);
    EXPECT_EQ(i0->name(), "Sand-Concrete (2) Interface (2)");
    EXPECT_EQ(i0->master(), e0);

    QStringList names;
    for (eng::PhysicalDefinition* d : project->defaultPhysicalDefinitions().elements())
        names << d->name();
    // removeDuplicates returns how many strings it removed, so 0 means that no name occurs twice.
    EXPECT_EQ(names.removeDuplicates(), 0) << names.join(", ").toStdString();
}

TEST_F(ProductTest, RecordsWithoutAChoiceAddNothingAndOnlyAnEmptyListIsRefused) {
    // The helper turns createNew on, so it is switched off again here. This record then has
    // neither choice set, while the next one asks for a layer's material; neither may change the
    // count.
    WizardMaterial none = structureRecord("Nothing", 1.0);
    none.createNew = false;
    const int before = project->defaultPhysicalDefinitions().count();
    FootingBuilder::buildFootingMaterial(*project, none);
    WizardMaterial layerChoice = structureRecord("Layer", 1.0);
    layerChoice.createNew = false;
    layerChoice.useLayer = true;
    FootingBuilder::buildReinforcementMaterial(*project, layerChoice);
    EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before);

    // The third-layer flag only leaves out a third record: a list without one (the propped wall's
    // two layers, built with the flag set) gives the records it holds. No list at all is refused.
    WizardMaterial a = soilRecord("A", 1.0, 1.0);
    WizardMaterial b = soilRecord("B", 2.0, 2.0);
    std::vector<WizardMaterial*> two{&a, &b};
    EXPECT_NO_THROW(FootingBuilder::buildLayerMaterial(*project, two, true));
    EXPECT_TRUE(FootingBuilder::findByName(*project, "A") && FootingBuilder::findByName(*project, "B"));
    EXPECT_EQ(project->defaultPhysicalDefinitions().count(), before + 2);
    std::vector<WizardMaterial*> empty;
    EXPECT_THROW(FootingBuilder::buildLayerMaterial(*project, empty, true), std::out_of_range);
}

} // namespace
