/*
 * Checks the product's project class on its own: its starting materials, the zones it makes, how
 * it is written, how file tags set up conversion, the explanation text and one built example. The
 * fixture opens a vireo::Project in an application without a view and catches messages in a local
 * messenger. File tag checks work on small documents held in memory, while the example is judged
 * by counting the parts it leaves in the project.
 */
#include "common/XmlTrees.h"

#include "eng/Application.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/ReadContext.h"
#include "product/Examples.h"
#include "product/FileTags.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"
#include "product/XmlIOConverter.h"
#include "product/Zone.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Quiet : public kfx::Messenger {
public:
    // Hands the offered buttons value back as the answer, so code that asks a question carries on
    // without a user.
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString&) override {}
    QStringList boxes;
};

/// A product project open in an application without a view layer.
class ProductProject : public ::testing::Test {
protected:
    void SetUp() override {
        // The messenger is set before the application and project exist, so messages raised while
        // they are constructed are caught too.
        kfx::Application::setMessenger(&quiet);
        app = std::make_unique<eng::Application>();
        project = new vireo::Project();
        app->setProject(project);
    }
    void TearDown() override {
        // The application goes first, while the messenger is still in place. The global pointer is
        // then cleared because quiet dies with the fixture and the pointer would be left dangling.
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    Quiet quiet;
    std::unique_ptr<eng::Application> app;
    // Handed to the application through setProject and not deleted here. A test that opens another
    // project has to repoint this member too.
    vireo::Project* project = nullptr;
};

TEST_F(ProductProject, ANewProjectHoldsTheLibraryAndMakesProductZones) {
    QStringList names;
    // Only entries of the product's own class are collected, and the comparison also fixes their
    // order.
    for (eng::PhysicalDefinition* d : project->defaultPhysicalDefinitions().elements())
        if (dynamic_cast<vireo::PhysicalDefinition*>(d))
            names << d->name();
    EXPECT_EQ(names, vireo::PhysicalDefinition::defaultMaterialNames());
    EXPECT_FALSE(project->filterPassAddsMembers());

    eng::Zone* zone = project->newZone();
    ASSERT_TRUE(dynamic_cast<vireo::Zone*>(zone));
    // newZone both creates the zone and enters it in the project's parts, so callers need not add
    // it themselves.
    EXPECT_TRUE(project->parts.contains(zone));

    EXPECT_TRUE(project->productDefinition("Dense Sand"));
    EXPECT_EQ(project->productDefinition("No such material"), nullptr);
    auto plain = std::make_unique<in2d::Material>();
    plain->setName("Plain entry");
    // The name matches, but the entry is a plain in2d::PhysicalDefinition. productDefinition must
    // check the class as well as the name and answer null here.
    project->addDefaultPhysicalDefinition(new in2d::PhysicalDefinition(std::move(plain)));
    EXPECT_EQ(project->productDefinition("Plain entry"), nullptr) << "an entry of another class";

    auto made = project->createPhysicalDefinition(std::make_unique<in2d::Material>());
    EXPECT_TRUE(made && made->material());
}

TEST_F(ProductProject, TheProjectIsWrittenWithItsTagsAndThePlaneProjectInside) {
    const QDomDocument document = vireo_test::writeTree(*project);
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), "vireo_Project");
    EXPECT_TRUE(root.hasAttribute("tags")) << "written also when empty";
    // The plane project is nested as the first child element instead of being merged into the
    // root, so its own data stays apart from the product's attributes.
    EXPECT_EQ(root.firstChildElement().tagName(), "in2d_Project");
}

TEST_F(ProductProject, AnOlderFileIsMarkedForConversionAndANewOneIsNot) {
    QDomDocument document;
    document.setContent(QStringLiteral("<VIREO_file_V_3_0_0/>"));
    kfx::ReadContext older;
    EXPECT_TRUE(project->checkFileTag(document.documentElement(), QString(), older));
    EXPECT_EQ(project->converter().flags(), vireo::ConvertPlaneModel | vireo::ConvertMaterials);
    EXPECT_TRUE(project->conversionPending());

    // Conversion flags are held by the project's converter, so a project that has not yet seen an
    // older tag is needed to show that a current file sets none.
    auto* fresh = new vireo::Project();
    app->setProject(fresh);
    project = fresh;
    document.setContent(QStringLiteral("<VIREO_file_V_3_5_a/>"));
    kfx::ReadContext newer;
    EXPECT_TRUE(project->checkFileTag(document.documentElement(), QString(), newer));
    EXPECT_FALSE(newer.olderFileFormat());
    EXPECT_EQ(project->converter().flags(), 0);
    EXPECT_FALSE(project->conversionPending());
    document.setContent(QStringLiteral("<VIREO_file_V_1_0/>"));
    kfx::ReadContext first;
    // The same project now reads a version 1 tag. The older-format flag belongs to the ReadContext
    // of that read, whereas the version 1 mark is kept by the project.
    project->checkFileTag(document.documentElement(), QString(), first);
    EXPECT_TRUE(first.olderFileFormat()) << "the flag is the read's";
    EXPECT_TRUE(project->createdByVersion1());
}

TEST_F(ProductProject, TheExplanationListsEachMohrCoulombMaterialOnce) {
    auto* zone = dynamic_cast<vireo::Zone*>(project->newZone());
    auto* other = dynamic_cast<vireo::Zone*>(project->newZone());
    ASSERT_TRUE(zone && other);
    auto* clay = project->productDefinition("Firm Clay");
    ASSERT_TRUE(clay);
    // Both zones hold the same definition, so an explanation that walks the zones without removing
    // repeats would print the clay's row twice.
    zone->physicalDefinitions()->add(clay);
    other->physicalDefinitions()->add(clay);
    project->setSolveType(vireo::explanation::factorOnStrength);
    // A result of 1.5 with the factor applied to strength is above 1, hence the wording for a
    // stable problem.
    const QString text = project->solutionExplanation(1.5);
    EXPECT_TRUE(text.startsWith("The problem as specified is stable.")) << text.toStdString();
    EXPECT_EQ(text.count("<td>Firm Clay</td>"), 1) << "undrained without a scenario: its cu row, listed once";
    EXPECT_TRUE(text.contains("sec:modellingGuideAdequacyFactor"));
}

TEST_F(ProductProject, TheSimpleGravityWallExample) {
    // Taken before the build, as the example's own materials are recognised only by their position
    // after the library's entries.
    const int libraryCount = project->defaultPhysicalDefinitions().count();
    vireo::buildSimpleGravityWallExample(*project, 1.0, 0.5, 2.0, 0.0);
    QStringList added;
    const auto& all = project->defaultPhysicalDefinitions().elements();
    for (std::size_t i = static_cast<std::size_t>(libraryCount); i < all.size(); ++i)
        added << all[i]->name();
    // A name already in the library is not reused or overwritten: the example's concrete joins as
    // a separate entry with a number added.
    EXPECT_EQ(added, (QStringList{"Weightless cohesive soil", "Concrete (2)", "Interface"}))
        << "the library holds Concrete already";

    int vertices = 0, boundaries = 0, solids = 0, supported = 0;
    eng::Zone* front = nullptr;
    for (kfx::Part* part : project->parts.elements()) {
        auto* zone = dynamic_cast<eng::Zone*>(part);
        // Fatal, so it also guards the zone pointer used below: a part that is no zone ends the
        // test here.
        ASSERT_TRUE(dynamic_cast<vireo::Zone*>(part));
        vertices += zone->is0D();
        boundaries += zone->is1D();
        solids += zone->is2D();
        if (zone->is1D() && zone->supportTypeCode() != 0)
            ++supported;
        // Direction 1 marks an unfavourable boundary. If several matched, the last would be kept,
        // so this shows that there is one, not that it is the only one.
        if (zone->is1D() && zone->loadingDirection() == 1)
            front = zone;
    }
    // The counts fit two four-sided solids sharing one edge: 8 corners less 2 shared give 6
    // vertices, and 8 edges less 1 shared give 7 boundaries.
    EXPECT_EQ(solids, 2);
    EXPECT_EQ(vertices, 6);
    EXPECT_EQ(boundaries, 7);
    EXPECT_EQ(supported, 3);
    ASSERT_TRUE(front) << "the front face is unfavourable";
}

} // namespace
