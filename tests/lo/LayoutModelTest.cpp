// The classes of the layout-optimisation model that a project file holds: physical definitions
// with their materials, scenarios, and their registration by class name.
#include "LayoutFixture.h"

#include "eng/PartialSafetyFactors.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ReadContext.h"
#include "kfx/shapes/Point.h"
#include "kfxcore/Exception.h"
#include "lo/Connection.h"
#include "lo/Material.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PotentialConnection.h"
#include "lo/Scenario.h"
#include "ult/Material.h"

#include <QDomDocument>

namespace {

using lotest::LayoutTest;

/// A definition of the project owning a plain material of that name.
lo::PhysicalDefinition* addDefinition(lo::Project& project, const QString& name) {
    // The name goes on the material because a definition reports its material's name and holds
    // none of its own; a definition without a material has an empty name.
    auto material = std::make_unique<lo::Material>();
    material->setName(name);
    auto* definition = project.createPhysicalDefinition(std::move(material));
    // Creating a definition does not yet list it among the project's defaults; this second step
    // does. Copy naming depends on it, as a definition that was not added keeps its plain name
    // when cloned.
    project.addDefaultPhysicalDefinition(definition);
    return definition;
}

TEST_F(LayoutTest, TheLayersClassesAreCreatedByNameAndMembersAreNot) {
    for (const char* name : {"lo::PhysicalDefinition", "lo::Zone", "lo::Scenario", "lo::Material", "lo::Node",
                             "ult::Material"}) {
        // The registry hands back a raw pointer to a new object, so the unique_ptr takes it over
        // and frees it at the end of each round.
        std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(QString::fromLatin1(name)));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->className().toQString(), QString::fromLatin1(name));
    }
    for (const char* name : {"lo::Connection", "lo::Project", "lo::PotentialConnection"})
        EXPECT_EQ(kfx::Prototype::instance().create(QString::fromLatin1(name)), nullptr) << name;
    // A member answers that its class is not registered: it is written into no project file.
    struct PlainMember : lo::Connection {
        // Both ends are null because this member is asked nothing but whether its class is
        // registered.
        PlainMember() : lo::Connection(nullptr, nullptr) {}
        void addLPTerms() override {}
        bool isActive(bool, bool) const override { return true; }
    };
    EXPECT_FALSE(PlainMember().isRegistered());

    // A definition element with a nested "lo_Material" makes an lo::Material through the registry.
    QDomDocument document;
    // The nested material carries no key of its own, so the 7 in the outer attribute matches
    // nothing here. The definition still ends up with the material, which it gets from the nested
    // element.
    document.setContent(QStringLiteral("<lo_PhysicalDefinition material=\"7\"><eng_PhysicalDefinition/>"
                                       "<lo_Material><ult_Material uW=\"18.5\"/></lo_Material>"
                                       "</lo_PhysicalDefinition>"));
    auto definition = read<lo::PhysicalDefinition>(document);
    ASSERT_NE(definition, nullptr);
    ASSERT_NE(definition->material(), nullptr);
    EXPECT_EQ(definition->material()->className().toQString(), "lo::Material");
    EXPECT_EQ(definition->material()->unitWeight(), 18.5);
    // Reading has to set the link back to the definition as well, since a material asks its
    // definition for its read-only state and its key owner.
    EXPECT_EQ(definition->material()->physicalDefinition(), definition.get());
}

// The name search starts at "Copy of" and then counts up from 2 until a name is free in the
// project. With "Copy of Clay" and "Copy (3) of Clay" present, the gap at 2 is taken rather than
// 4.
TEST_F(LayoutTest, CopiesOfADefinitionTakeTheFirstFreeCopyName) {
    struct Case {
        QStringList present; // names of the project's definitions besides the source
        const char* source;
        const char* expected;
    } cases[] = {
        {{}, "Clay", "Copy of Clay"},
        {{"Copy of Clay"}, "Clay", "Copy (2) of Clay"},
        {{"Copy of Clay", "Copy (2) of Clay"}, "Clay", "Copy (3) of Clay"},
        {{"Copy of Clay", "Copy (3) of Clay"}, "Clay", "Copy (2) of Clay"},
    };
    for (const Case& c : cases) {
        // Definitions left from the previous case would count as names in use and shift the
        // expected number, so every case starts from an emptied project. Pointers from the round
        // before must not be used after this.
        project->cleanUp();
        lo::PhysicalDefinition* source = addDefinition(*project, QString::fromLatin1(c.source));
        source->material()->setUnitWeight(19.0);
        for (const QString& name : c.present)
            addDefinition(*project, name);
        // The clone belongs to the caller and is not listed in the project. In the third case the
        // source and two present names make 3 definitions, and the count is still 3 after cloning.
        std::unique_ptr<lo::PhysicalDefinition> copy(source->clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), QString::fromLatin1(c.expected)) << c.present.join(", ").toStdString();
        ASSERT_NE(copy->material(), nullptr);
        // The copy is deep: it has a material of its own with the same unit weight, and that
        // material points to the copy, not to the source.
        EXPECT_NE(copy->material(), source->material());
        EXPECT_EQ(copy->material()->unitWeight(), 19.0);
        EXPECT_EQ(copy->material()->physicalDefinition(), copy.get());
        EXPECT_EQ(project->defaultPhysicalDefinitions().count(), 1u + c.present.size()) << "not added";
    }

    // A definition that was never added keeps its name in the copy.
    auto loose = std::make_unique<lo::PhysicalDefinition>(std::make_unique<lo::Material>());
    loose->material()->setName(QStringLiteral("Sand"));
    std::unique_ptr<lo::PhysicalDefinition> copy(loose->clone());
    EXPECT_EQ(copy->name(), "Sand");

    // A duplicate keeps the master and is never read-only.
    lo::PhysicalDefinition* master = addDefinition(*project, QStringLiteral("Rock"));
    lo::PhysicalDefinition* child = addDefinition(*project, QStringLiteral("Weak rock"));
    child->setMaster(master);
    // The mark is set on the definition and read through its material. Setting it before
    // duplicating shows that the duplicate drops it while the source keeps it.
    child->setReadOnly(true);
    std::unique_ptr<lo::PhysicalDefinition> duplicate(child->duplicate());
    EXPECT_EQ(duplicate->master(), master);
    EXPECT_FALSE(duplicate->isReadOnly());
    EXPECT_FALSE(duplicate->material()->isReadOnly());
    EXPECT_TRUE(child->material()->isReadOnly());
    // Through the object's lock the property editor and the explorers open a read-only
    // material's values read-only, and the duplicate's for editing.
    const kfx::Object& locked = *child->material();
    const kfx::Object& free = *duplicate->material();
    EXPECT_TRUE(locked.isLocked());
    EXPECT_FALSE(free.isLocked());
    // The reference taken earlier now answers differently, so a material's lock follows the
    // present mark of its definition and is not fixed when the mark is first set.
    child->setReadOnly(false);
    EXPECT_FALSE(locked.isLocked());
    EXPECT_EQ(duplicate->name(), "Copy of Weak rock");
}

TEST_F(LayoutTest, ANameInUseIsRefusedExceptWhileAFileIsRead) {
    lo::PhysicalDefinition* clay = addDefinition(*project, QStringLiteral("Clay"));
    lo::PhysicalDefinition* sand = addDefinition(*project, QStringLiteral("Sand"));
    const QString inUse = "The chosen material name is already being used - please amend.";

    // A refused name leaves the old one in place and shows one warning box; the caller gets no
    // other sign of the refusal here.
    sand->setName(QStringLiteral("Clay"));
    EXPECT_EQ(sand->name(), "Sand");
    clay->setName(QStringLiteral("Clay"));
    EXPECT_EQ(recorder.boxes, QStringList({inUse, inUse})) << "its own name counts as in use";
    EXPECT_EQ(recorder.kinds.value(0), kfx::WarningMessage);
    sand->setName(QStringLiteral("Gravel"));
    EXPECT_EQ(sand->name(), "Gravel");
    EXPECT_EQ(project->physicalDefinition(QStringLiteral("Gravel")), sand);
    EXPECT_EQ(project->physicalDefinition(QStringLiteral("gravel")), nullptr) << "case-sensitive";
    EXPECT_FALSE(project->isNewPhysicalDefinitionName(QStringLiteral("Clay")));

    {
        // The guard lasts until the closing brace. While it lives, the check for names in use is
        // suspended, so a file holding two equal names can be read without a box.
        const kfx::ReadingPass reading;
        sand->setName(QStringLiteral("Clay"));
    }
    // Two definitions of the project are now both called "Clay", a state that the check prevents
    // outside reading.
    EXPECT_EQ(sand->name(), "Clay");
    EXPECT_EQ(recorder.boxes.size(), 2);

    lo::PhysicalDefinition empty;
    empty.setName(QStringLiteral("Loam"));
    EXPECT_EQ(empty.name(), QString()) << "without a material nothing is kept";
}

TEST_F(LayoutTest, ADefinitionWritesItsMaterialInsideItselfAndReadsItBack) {
    lo::PhysicalDefinition* definition = addDefinition(*project, QStringLiteral("Clay"));
    // One call gives keys to the definition and to its material. Both must be non-zero because in
    // the file the two refer to each other by key.
    definition->registerKeys();
    lo::Material* material = definition->material();
    ASSERT_NE(definition->key(), 0);
    ASSERT_NE(material->key(), 0);
    material->setUnitWeight(17.5);
    // The definition passes the value on to its material. 3 combines 1 for Normal and 2 for Shear,
    // hence both names in the text.
    definition->setDiagramAfterClick(3);
    EXPECT_EQ(material->diagramAfterClick(), 3);
    EXPECT_EQ(material->diagramOptionsText(), "Click: Normal, Shear");
    definition->setReadOnly(true);

    // A second material replaces the first: only the new one is written.
    auto second = std::make_unique<lo::Material>();
    second->setName(QStringLiteral("Clay"));
    second->setUnitWeight(20.0);
    // This material did not exist when the definition registered its keys, so it needs a key of
    // its own before the definition is written.
    second->registerKey();
    // The move below empties the unique_ptr, so the raw pointer is kept for the later comparisons.
    lo::Material* secondRaw = second.get();
    // The replaced material is handed back to the caller. Holding it in a variable keeps it alive,
    // so the older raw pointer to it stays valid for the comparison.
    std::unique_ptr<lo::Material> first = definition->setMaterial(std::move(second));
    EXPECT_EQ(first.get(), material);
    EXPECT_EQ(definition->childObjects()->size(), 1u);
    EXPECT_EQ(definition->childObjects()->front(), secondRaw);

    const QDomDocument document = write(*definition);
    const QDomElement top = document.documentElement();
    EXPECT_EQ(top.tagName(), "lo_PhysicalDefinition");
    EXPECT_EQ(top.attribute("material").toInt(), secondRaw->key());
    EXPECT_FALSE(top.hasAttribute("isReadOnly")) << "the mark is not kept at this level";
    // The search covers all depths below the definition, so a count of 1 also rules out a leftover
    // of the first material further down.
    EXPECT_EQ(top.elementsByTagName("lo_Material").size(), 1);
    const QDomElement materialElement = top.firstChildElement("lo_Material");
    ASSERT_FALSE(materialElement.isNull());
    EXPECT_EQ(materialElement.attribute("physicalDefinition").toInt(), definition->key());
    // Each class level writes its own element: the unit weight sits in the nested solve-level
    // element, not among the attributes of the outer material.
    const QDomElement solveLevel = materialElement.firstChildElement("ult_Material");
    EXPECT_EQ(solveLevel.attribute("uW"), "20");
    // The value 3 went to the first material, so the second one is still at its default.
    EXPECT_FALSE(solveLevel.hasAttribute("diagramAfterClick")) << "a default is not written";

    auto back = read<lo::PhysicalDefinition>(document);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->material(), nullptr);
    EXPECT_EQ(back->name(), "Clay");
    EXPECT_EQ(back->material()->unitWeight(), 20.0);
    EXPECT_EQ(back->material()->physicalDefinition(), back.get());
    EXPECT_FALSE(back->isReadOnly());
}

// A material without a definition answers with null owners, empty rows and not read-only. Once it
// has one, owner and read-only questions are passed on to the definition.
TEST_F(LayoutTest, AMaterialAnswersForItsDefinition) {
    lo::Material loose;
    EXPECT_FALSE(loose.isReadOnly());
    EXPECT_EQ(loose.keyOwner(), nullptr);
    EXPECT_EQ(loose.selectionOwner(), nullptr);
    EXPECT_FALSE(loose.showKeyAttribute());
    EXPECT_TRUE(loose.exportCsvRows(true).isEmpty());
    EXPECT_TRUE(loose.exportCsvRows(false).isEmpty());
    EXPECT_EQ(loose.importCsvRow({"Clay", "Rigid"}, lo::Material::csvColumnNames()), 1);
    EXPECT_EQ(lo::Material::csvColumnNames(), QStringList({"Name", "Type"}));

    lo::PhysicalDefinition* definition = addDefinition(*project, QStringLiteral("Clay"));
    lo::Material* material = definition->material();
    EXPECT_EQ(material->keyOwner(), definition);
    EXPECT_EQ(material->selectionOwner(), definition);
    definition->setReadOnly(true);
    EXPECT_TRUE(material->isReadOnly());
    EXPECT_TRUE(definition->isLocked());
    definition->setReadOnly(false);
    EXPECT_FALSE(material->isReadOnly());
}

TEST_F(LayoutTest, TheLinearProgramHooksOfThePlainDefinitionAnswerNeutrallyAndSayOnce) {
    lo::PhysicalDefinition definition;
    const lo::PotentialConnection candidate(nullptr, nullptr);
    // Capturing has to begin before the first check, because the message is printed then and not
    // repeated by the second call.
    testing::internal::CaptureStdout();
    EXPECT_EQ(definition.check(candidate), 0.0);
    EXPECT_EQ(definition.check(candidate), 0.0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Use derived PhysicalDefinition class instead!"), std::string::npos);
    // The first and the last occurrence coincide when the text appears once; the line above rules
    // out that it is missing altogether.
    EXPECT_EQ(out.find("Use derived"), out.rfind("Use derived")) << "once per definition";
    EXPECT_EQ(definition.localMultiplier(), 1.0);
    EXPECT_EQ(definition.diagramAfterSolve(), 0);
}

TEST_F(LayoutTest, DiagramTextsOfTheSolveLevelMaterial) {
    struct Case {
        int click, solve;
        const char* text;
    } cases[] = {{0, 0, "None"},          {3, 0, "Click: Normal, Shear"},
                 {0, 1, "Solve: Normal"}, {1, 2, "Click: Normal; Solve: Shear"},
                 {4, 0, "Click: "},       {8, 0, "Click:"}};
    // Both numbers are sums of flags. Click 1 with solve 2 gives "Click: Normal; Solve: Shear",
    // and a side at 0 is left out. A click of 4 adds no name but leaves the space after the colon,
    // while 8 leaves the bare colon.
    for (const Case& c : cases) {
        ult::Material m;
        m.setDiagramAfterClick(c.click);
        m.setDiagramAfterSolve(c.solve);
        EXPECT_EQ(m.diagramOptionsText(), QString::fromLatin1(c.text)) << c.click << " " << c.solve;
    }
    ult::Material m;
    EXPECT_EQ(m.stressComponentName(3, false), "Unknown type");
    EXPECT_EQ(m.stressComponentName(4, false), QString());
}

/// A point that counts how many of its kind are alive.
class CountedPoint : public kfx::Point {
public:
    // This constructor alone counts up, so points must be made through it for the count to return
    // to zero.
    CountedPoint() { ++alive; }
    ~CountedPoint() override { --alive; }
    static int alive;
};
int CountedPoint::alive = 0;

TEST_F(LayoutTest, AScenarioKeepsItsSetIndexAndDropsItsLinesOnReset) {
    // The project's factory returns its load case through a more general type; the cast proves
    // that a scenario was made. The new scenario joins the project with the separate add below.
    auto* scenario = dynamic_cast<lo::Scenario*>(project->createLoadCase());
    ASSERT_NE(scenario, nullptr);
    project->loadCases().add(scenario);
    EXPECT_EQ(scenario->psfIndex(), 0u);
    ASSERT_NE(scenario->lines(), nullptr);
    EXPECT_EQ(scenario->lines()->count(), 0u);
    EXPECT_EQ(scenario->linesPart()->parent(), scenario);

    for (int i = 0; i < 3; ++i)
        scenario->lines()->add(new CountedPoint());
    EXPECT_EQ(CountedPoint::alive, 3);
    // The container owns its points: resetting must delete them as well as empty the list, which
    // the count of living points falling from 3 to 0 shows.
    scenario->reset();
    EXPECT_EQ(scenario->lines()->count(), 0u);
    EXPECT_EQ(CountedPoint::alive, 0);

    // The set at the index; one past the list is out of range.
    const unsigned int sets = project->partialSafetyFactors().count();
    // The count is unsigned, so with no sets the subtraction for the last index would wrap round;
    // the assertion stops the test first.
    ASSERT_GT(sets, 0u);
    scenario->setPsfIndex(static_cast<int>(sets) - 1);
    EXPECT_EQ(scenario->partialSafetyFactors(), project->partialSafetyFactorsAt(sets - 1));
    // The setter takes an index past the end without complaint. The range is checked when the set
    // is looked up, so the exception comes from the getter.
    scenario->setPsfIndex(static_cast<int>(sets));
    try {
        scenario->partialSafetyFactors();
        ADD_FAILURE() << "no exception";
    } catch (const kfx::Exception& e) {
        EXPECT_TRUE(QString(e.what()).contains("Index out of range\n")) << e.what();
    }

    // The file keeps the index; the solution lines are never written.
    scenario->setPsfIndex(2);
    // A line is added again so that its absence from the file means it was left out, not that
    // there was none to write.
    scenario->lines()->add(new CountedPoint());
    const QDomDocument document = write(*scenario);
    const QDomElement top = document.documentElement();
    EXPECT_EQ(top.tagName(), "lo_Scenario");
    EXPECT_EQ(top.attribute("psfIndex"), "2");
    EXPECT_EQ(top.elementsByTagName("lines_container").size(), 0);
    auto back = read<lo::Scenario>(document);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->psfIndex(), 2u);
    EXPECT_EQ(back->lines()->count(), 0u);

    // Copies of a QDomDocument share their nodes, so a deep clone is needed to remove the
    // attribute without changing the document written above.
    QDomDocument bare = document.cloneNode(true).toDocument();
    bare.documentElement().removeAttribute("psfIndex");
    auto withoutIndex = read<lo::Scenario>(bare);
    ASSERT_NE(withoutIndex, nullptr);
    EXPECT_EQ(withoutIndex->psfIndex(), 0u);

    scenario->setConnectionsVisible(false);
    EXPECT_FALSE(scenario->connectionsVisible());
    EXPECT_TRUE(back->connectionsVisible()) << "other scenarios keep their state";
}

} // namespace
