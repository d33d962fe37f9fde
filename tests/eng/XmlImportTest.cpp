/*
 * Writes small XML models into a temporary directory, imports them through eng::Project and checks
 * the zones, the materials and the reported problems. The in2d classes registered once for the
 * suite are candidates for the elements under MATERIALS: the material is accepted, the project
 * class refused. ImportingProject takes over each imported material, so a test can inspect it
 * after the import. Project and directory are new for each test.
 */
#include "EngFixture.h"

#include "kfx/object/Registration.h"

#include <QFile>
#include <QTemporaryDir>

// A stand-in for a material class of the plane layer, with one attribute.
namespace in2d {
class MaterialMohrCoulomb : public kfx::Object {
    KFX_OBJECT(MaterialMohrCoulomb, kfx::Object)
public:
    MaterialMohrCoulomb() = default;
    explicit MaterialMohrCoulomb(int prototype) : kfx::Object(prototype) {}
    MaterialMohrCoulomb* create() const override { return new MaterialMohrCoulomb(); }
    double cohesion() const { return cohesion_; }
    void setCohesion(const double& value) { cohesion_ = value; }

private:
    double cohesion_ = 0.0;
};
KFX_DEFINE_OBJECT(MaterialMohrCoulomb, kfx::Object)
void MaterialMohrCoulomb::describeAttributes(kfx::AttributeSet& lists) {
    // Ties the XML name "cohesion" to getter and setter; a name missing from this list, such as
    // friction, is reported as a problem.
    lists.xml.push_back(kfx::XmlAttribute<MaterialMohrCoulomb, double>::make(
        &MaterialMohrCoulomb::cohesion, &MaterialMohrCoulomb::setCohesion, "cohesion",
        "in2d_MaterialMohrCoulomb"));
}
// A class of the plane layer that a file must not be able to create.
class Project : public eng::Project {
    KFX_OBJECT(Project, eng::Project)
public:
    Project() = default;
    explicit Project(int) {}
    Project* create() const override { return new Project(); }
};
KFX_DEFINE_OBJECT(Project, eng::Project)
void Project::describeAttributes(kfx::AttributeSet&) {}
} // namespace in2d

namespace {

/// Keeps the materials the import made.
class ImportingProject : public eng::Project {
public:
    std::vector<std::unique_ptr<kfx::Object>> materials;

protected:
    // Takes ownership: a material lives as long as this project, so raw pointers taken from the
    // vector must not outlast it.
    void adoptImportedMaterial(std::unique_ptr<kfx::Object> material) override {
        materials.push_back(std::move(material));
    }
};

class XmlImportTest : public engtest::EngTest {
protected:
    static void SetUpTestSuite() {
        // The names carry the in2d:: prefix under which the importer looks up a tag: a
        // MaterialVoid element is reported as in2d::MaterialVoid.
        static const kfx::ClassRegistration rows[] = {
            {"in2d::MaterialMohrCoulomb", &kfx::makePrototype<in2d::MaterialMohrCoulomb>},
            {"in2d::Project", &kfx::makePrototype<in2d::Project>},
        };
        kfx::registerClasses(rows);
    }
    void SetUp() override {
        EngTest::SetUp();
        importing = new ImportingProject();
        app->setProject(importing);
        // Both pointers name one project: importing gives access to the materials, project is the
        // one the inherited fixture uses.
        project = importing;
    }
    // Each call writes a new file, model1.xml, model2.xml and so on. The QFile closes on return,
    // so the text is complete on disk before an import opens it.
    QString file(const QString& text) {
        const QString path = dir.filePath(QString("model%1.xml").arg(++files));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        return path;
    }
    // Any dimension other than 0 or 1 is answered with the number of 2D zones.
    unsigned int zones(int dimension) {
        switch (dimension) {
        case 0:
            return project->numberOf0DZones();
        case 1:
            return project->numberOf1DZones();
        default:
            return project->numberOf2DZones();
        }
    }

    QTemporaryDir dir;
    int files = 0;
    ImportingProject* importing = nullptr;
};

TEST_F(XmlImportTest, MaterialsAndSolids) {
    const QString path = file(R"(<file><SETTINGS/><MATERIALS>
        <MaterialMohrCoulomb cohesion="35.5"/>
      </MATERIALS>
      <SOLID name="s1" materials="m"><v x="0" y="0"/><v x="2" y="0"/><v x="0" y="1"/></SOLID>
      <group><SOLID name="s2"><v x="2" y="0"/><v x="2" y="1"/><v x="0" y="1"/></SOLID></group>
    </file>)");
    EXPECT_TRUE(project->importXmlModel(path)) << project->xmlImportProblems().join("; ").toStdString();
    ASSERT_EQ(importing->materials.size(), 1u);
    auto* material = dynamic_cast<in2d::MaterialMohrCoulomb*>(importing->materials[0].get());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->cohesion(), 35.5);
    EXPECT_EQ(zones(2), 2u) << "a nested solid is read too";
    // Two triangles have six corners and six edges. They share (2, 0), (0, 1) and the edge between
    // them, which leaves 4 vertices and 5 boundaries.
    EXPECT_EQ(zones(0), 4u) << "the shared corners are shared";
    EXPECT_EQ(zones(1), 5u);
    EXPECT_EQ(app->project(), project);
}

TEST_F(XmlImportTest, ForeignClassesAndUnknownAttributesAreRefusedAndReported) {
    const QString path = file(R"(<file><MATERIALS>
        <Project/>
        <Zone/>
        <MaterialVoid/>
        <MaterialMohrCoulomb cohesion="1" friction="30"/>
      </MATERIALS></file>)");
    // False means that something was reported, not that nothing was imported: the last material is
    // still adopted.
    EXPECT_FALSE(project->importXmlModel(path));
    EXPECT_EQ(app->project(), project) << "no project was made from the file";
    const QStringList& problems = project->xmlImportProblems();
    // One entry per problem, in file order. Neither Zone nor MaterialVoid is in this suite's
    // table, yet the first is refused as no material class and the second as not available.
    ASSERT_EQ(problems.size(), 4);
    EXPECT_EQ(problems[0], "in2d::Project is not a material class; the entry was skipped");
    EXPECT_EQ(problems[1], "in2d::Zone is not a material class; the entry was skipped");
    EXPECT_EQ(problems[2], "in2d::MaterialVoid is not available; the entry was skipped");
    EXPECT_EQ(problems[3], "Cannot find friction in in2d::MaterialMohrCoulomb");
    ASSERT_EQ(importing->materials.size(), 1u) << "the known attributes of a material are still taken";
    EXPECT_EQ(recorder.lines.size(), 4) << "each problem reaches the log";
    EXPECT_TRUE(recorder.boxes.isEmpty());
}

TEST_F(XmlImportTest, AnXmlFileOpenedAsAProjectIsImported) {
    // The capitals check that openDocument() recognises the ending whatever its case.
    const QString path = dir.filePath("MODEL.XML");
    QFile::rename(file(R"(<file><SOLID><v x="0" y="0"/><v x="1" y="0"/><v x="0" y="1"/></SOLID></file>)"),
                  path);
    EXPECT_TRUE(project->openDocument(path));
    EXPECT_EQ(zones(2), 1u);
}

TEST_F(XmlImportTest, UnreadableFilesAndShortOutlines) {
    EXPECT_FALSE(project->importXmlModel(QString()));
    // Each unreadable file says why; 30,000 nested elements ended the program in the XML
    // reader's recursion before its depth was checked.
    const struct {
        QString text;
        // Start of the reason that follows the path; any further detail after it is not compared.
        const char* why;
    } unreadable[] = {
        {"<file><MATERIALS>", "it is not well-formed XML"},
        {QString("<file>") + QString("<a>").repeated(30000), "its elements are nested more than 200 deep"},
        {R"(<!DOCTYPE file [<!ENTITY e "aaaa">]><file>&e;</file>)", "it declares an entity"},
    };
    // The nested text has no closing tags either, but is reported for its depth, so the depth
    // limit takes effect before the missing ends are noticed.
    for (const auto& u : unreadable) {
        const QString path = file(u.text);
        EXPECT_FALSE(project->importXmlModel(path));
        // Two entries on each turn: the list starts afresh with every import, or the second file
        // would show four.
        ASSERT_EQ(project->xmlImportProblems().size(), 2);
        EXPECT_EQ(project->xmlImportProblems()[0], "Cannot read xml file");
        EXPECT_TRUE(project->xmlImportProblems()[1].startsWith(path + ": " + u.why))
            << project->xmlImportProblems()[1].toStdString();
    }
    EXPECT_FALSE(project->importXmlModel(dir.filePath("missing.xml")));
    EXPECT_TRUE(recorder.boxes.isEmpty());

    // Only solids, no "file" element; a vertex without y lies on y = 0; two vertices make nothing.
    EXPECT_FALSE(project->importXmlModel(file(R"(<model>
        <SOLID name="line"><v x="0" y="0"/><v x="1" y="0"/></SOLID>
        <SOLID name="t"><v x="0" y="0"/><v x="1"/><v x="0" y="1"/></SOLID></model>)")));
    // The import returns false and reports one problem, yet the triangle is made.
    EXPECT_EQ(project->xmlImportProblems().size(), 1);
    EXPECT_EQ(zones(2), 1u);
    // The vertex with x="1" alone becomes (1, 0), so the triangle has the corners (0, 0), (1, 0)
    // and (0, 1) and three edges.
    EXPECT_EQ(zones(0), 3u);
    EXPECT_EQ(zones(1), 3u);
}

} // namespace
