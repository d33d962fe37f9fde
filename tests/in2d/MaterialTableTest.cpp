/*
 * Exercises two text tables of materials, MaterialTable and lo::PhysicalDefinitionTable, by
 * exporting a project's entries, importing text and inspecting the entries that result. The usual
 * path is add, exportText, clearEntries, importText, entries. Clearing in between matters, because
 * an import skips a row the project already holds and renames one that has the same name but other
 * values. A refused file must leave the project unchanged, which is checked through both the
 * reported count and the list itself. On import, MaterialTable expects display names such as
 * Cutoff in the Type column, while the base table expects class names such as
 * in2d::MaterialCutoff.
 */
#include "MaterialFixture.h"

#include "common/TestSupport.h"

#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/MaterialTable.h"
#include "in2d/MaterialVoid.h"
#include "kfx/model/GridValues.h"
#include "kfxcore/Color.h"
#include "lo/PhysicalDefinitionTable.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using in2d::MaterialCutoff;
using in2d::MaterialMohrCoulomb;
using in2d::MaterialTable;
using in2d::PhysicalDefinition;
using in2dtest::MaterialTest;

// The helpers work directly on the project's list of default definitions. Entries stay in the
// order they were added, and the tests rely on this when they address them by index.
class MaterialTableTest : public MaterialTest {
protected:
    // Takes over the material and copies the colour. The returned pointer is for further setup
    // only: clearEntries deletes the entry behind it.
    PhysicalDefinition* add(std::unique_ptr<in2d::Material> material, const QString& name,
                            const kfx::Color& colour) {
        auto* entry = new PhysicalDefinition(std::move(material));
        entry->setName(name);
        entry->setColor(std::make_unique<kfx::Color>(colour));
        project->addDefaultPhysicalDefinition(entry);
        return entry;
    }
    // Returns a snapshot of raw pointers, leaving out list members that are not in2d definitions.
    // The pointers are dead after clearEntries, so call this again after each clearing.
    std::vector<PhysicalDefinition*> entries() const {
        std::vector<PhysicalDefinition*> found;
        auto& list = project->defaultPhysicalDefinitions();
        for (unsigned int i = 0; i < list.count(); ++i)
            if (auto* e = dynamic_cast<PhysicalDefinition*>(list.at(i)))
                found.push_back(e);
        return found;
    }
    // Takes the first entry out of the list before deleting it, so the list never holds a freed
    // pointer. Grids in the project's spatialValues are left alone.
    void clearEntries() {
        auto& list = project->defaultPhysicalDefinitions();
        while (list.count() > 0) {
            eng::PhysicalDefinition* e = list.at(0);
            list.remove(e);
            delete e;
        }
    }
};

TEST_F(MaterialTableTest, ACutoffRowAsTheTableWritesIt) {
    auto cutoff = std::make_unique<MaterialCutoff>(0.0, 1e30);
    cutoff->setDryUnitWeight(18.0);
    cutoff->setSaturatedUnitWeight(20.0);
    // The fourth component, 255, does not appear in the row: the colour is written as red, green
    // and blue joined by underscores.
    auto* entry = add(std::move(cutoff), "Clay", kfx::Color(164, 253, 253, 255));
    EXPECT_EQ(
        entry->material()->exportCsvRows(true),
        (QStringList{"Name,Type,Dry Unit Weight,Saturated Unit Weight,Color,Limiting Tensile Stress,Limiting "
                     "Compressive",
                     "Clay,Cutoff,18,20,164_253_253,0,1e+30"}));
}

TEST_F(MaterialTableTest, EveryKindWithARowRoundTripsWithCommasAndQuotesInNames) {
    auto soilMaterial = std::make_unique<MaterialMohrCoulomb>(12.5, 28.0);
    soilMaterial->setUndrainedCohesion(60.0);
    soilMaterial->setCohesionGradient(1.5);
    soilMaterial->setDrainageBehaviour(MaterialMohrCoulomb::AlwaysDrained);
    soilMaterial->setDryUnitWeight(17.25);
    auto* parent = add(std::move(soilMaterial), "Clay, \"stiff\"", kfx::Color(10, 20, 30, 255));
    // Copying the entry makes the parent its master, a link that has to survive the table. The
    // multiplier of 0.5 set below turns the parent's cohesion of 12.5 into 12.5 · 0.5 = 6.25.
    auto* child = new PhysicalDefinition(*parent);
    child->setName("Clay, weathered");
    child->setColor(std::make_unique<kfx::Color>(1, 2, 3, 255));
    project->addDefaultPhysicalDefinition(child);
    mc(child).setCohesionMultiplier(0.5);
    add(std::make_unique<MaterialCutoff>(5.0, 1e30), "Tension, cut", kfx::Color(4, 5, 6, 255));
    // A material of the plain base class stands for the rigid kind and is recognised after the
    // import through isRigid.
    add(std::make_unique<in2d::Material>(), "Rigid \"block\"", kfx::Color(7, 8, 9, 255));
    add(std::make_unique<in2d::MaterialVoid>(), "Empty", kfx::Color(0, 0, 0, 255));
    auto nail = std::make_unique<in2d::MaterialSoilNail>();
    nail->setSlipFactor(5.0);
    nail->setBearingFactor(7.0);
    nail->setSlipFactorStressMultiplier(0.25);
    nail->setTensileLimit(120.0);
    nail->setFailureBetweenVertices(true);
    add(std::move(nail), "Nail, \"long\"", kfx::Color(11, 12, 13, 255));
    const QString text = MaterialTable::exportText(*project, "3.6.1.26217");

    // With the entries still present the import would find every row already there and add
    // nothing, so the round trip would go untested.
    clearEntries();
    const MaterialTable::Result result = MaterialTable::importText(text, *project);
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join("\n").toStdString();
    EXPECT_EQ(result.added, 6);
    EXPECT_TRUE(result.notice.isEmpty());
    const auto back = entries();
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(back[0]->name(), "Clay, \"stiff\"");
    const auto& soil = *dynamic_cast<MaterialMohrCoulomb*>(back[0]->material());
    EXPECT_EQ(soil.drainedCohesion(), 12.5);
    EXPECT_EQ(soil.drainedPhi(), 28.0);
    EXPECT_EQ(soil.undrainedCohesion(), 60.0);
    EXPECT_EQ(soil.storedCohesionGradient(), 1.5);
    EXPECT_EQ(soil.drainageBehaviour(), MaterialMohrCoulomb::AlwaysDrained);
    EXPECT_EQ(soil.dryUnitWeight(), 17.25);
    EXPECT_EQ(back[0]->color()->blue(), 30);
    EXPECT_EQ(back[1]->name(), "Clay, weathered");
    // Both sides are newly imported entries, so the link has been rebuilt between them and does
    // not point to the deleted parent.
    EXPECT_EQ(back[1]->master(), back[0]);
    EXPECT_EQ(dynamic_cast<MaterialMohrCoulomb*>(back[1]->material())->cPrime(), 6.25);
    EXPECT_EQ(back[2]->materialTypeText(), "Cutoff");
    EXPECT_EQ(dynamic_cast<MaterialCutoff*>(back[2]->material())->limitingTensileStress(), 5.0);
    EXPECT_TRUE(back[3]->isRigid());
    EXPECT_EQ(back[3]->name(), "Rigid \"block\"");
    EXPECT_TRUE(back[4]->isVoid());
    EXPECT_EQ(back[5]->name(), "Nail, \"long\"");
    const auto& nailBack = *dynamic_cast<in2d::MaterialSoilNail*>(back[5]->material());
    EXPECT_EQ(nailBack.slipFactor(), 5.0);
    EXPECT_EQ(nailBack.bearingFactor(), 7.0);
    EXPECT_EQ(nailBack.slipFactorStressMultiplier(), 0.25);
    EXPECT_EQ(nailBack.tensileLimit(), 120.0);
    // The compression limit and mp were never set on the nail. Their value of 1e30 passes through
    // the text as 1e+30.
    EXPECT_EQ(nailBack.compLimit(), 1e30);
    EXPECT_EQ(nailBack.mp(), 1e30);
    EXPECT_TRUE(nailBack.isFailureBetweenVertices());

    // The same file again: everything is present already, nothing is added.
    EXPECT_EQ(MaterialTable::importText(text, *project).added, 0);
    // The count is checked as well as the result, so an entry added without being reported would
    // show.
    EXPECT_EQ(entries().size(), 6u);
}

TEST_F(MaterialTableTest, AnEngineeredElementRowAsTheTableWritesItAndTheExchangedColumnsOfVersionOne) {
    auto nail = std::make_unique<in2d::MaterialSoilNail>();
    // The two factors differ on purpose: with equal values an exchange of their columns could not
    // be seen.
    nail->setSlipFactor(5.0);
    nail->setBearingFactor(7.0);
    auto* entry = add(std::move(nail), "Nail", kfx::Color(1, 2, 3, 255));
    EXPECT_EQ(entry->material()->exportCsvRows(true),
              (QStringList{"Name,Type,Color,Pullout Resistance,Pullout Stress Multiplier,Lateral Resistance,"
                           "Lateral Stress Multiplier,Moment Of Resistance,Maximum Tensile Force,Maximum "
                           "Compression Force,Allow Failure Between Vertices",
                           "Nail,Engineered Element (1D),1_2_3,5,0,7,0,1e+30,1e+30,1e+30,0"}));
    clearEntries();
    const QString rows = "Name,Type,Color,Pullout Resistance,Pullout Stress Multiplier,Lateral Resistance,"
                         "Lateral Stress Multiplier,Moment Of Resistance,Maximum Tensile Force,Maximum "
                         "Compression Force,Allow Failure Between Vertices\n"
                         "Nail,Engineered Element (1D),1_2_3,5,0,7,0,1e+30,1e+30,1e+30,0\n"
                         "Even,Engineered Element (1D),1_2_4,5,0,5,0,1e+30,1e+30,1e+30,0\n";
    // Under version 1.0e the pullout and lateral resistances are read exchanged: Nail's 5 and 7
    // come back as a slip factor of 7 and a bearing factor of 5. The notice tells the user so.
    const MaterialTable::Result old = MaterialTable::importText("1.0e\n" + rows, *project);
    ASSERT_TRUE(old.problems.isEmpty()) << old.problems.join("\n").toStdString();
    EXPECT_EQ(old.added, 2);
    EXPECT_TRUE(old.notice.startsWith("In Version 1.0e"));
    const auto& swapped = *dynamic_cast<in2d::MaterialSoilNail*>(entries()[0]->material());
    EXPECT_EQ(swapped.slipFactor(), 7.0);
    EXPECT_EQ(swapped.bearingFactor(), 5.0);

    clearEntries();
    const MaterialTable::Result even = MaterialTable::importText(
        "1.0e\n" + rows.section('\n', 0, 0) + "\n" + rows.section('\n', 2, 2) + "\n", *project);
    EXPECT_EQ(even.added, 1);
    EXPECT_TRUE(even.notice.isEmpty()) << "equal values: nothing to point out";
    clearEntries();
    // The same rows under 3.6.1 are read as their headings say, so the slip factor is 5 again and
    // no notice appears.
    const MaterialTable::Result recent = MaterialTable::importText("3.6.1\n" + rows, *project);
    EXPECT_TRUE(recent.notice.isEmpty());
    EXPECT_EQ(dynamic_cast<in2d::MaterialSoilNail*>(entries()[0]->material())->slipFactor(), 5.0);
}

TEST_F(MaterialTableTest, PresentRowsRenamedRowsAndRefusedFiles) {
    auto cutoff = std::make_unique<MaterialCutoff>(0.0, 1e30);
    cutoff->setDryUnitWeight(18.0);
    cutoff->setSaturatedUnitWeight(20.0);
    add(std::move(cutoff), "Clay", kfx::Color(164, 253, 253, 255));
    const QString header =
        "1.0\nName,Type,Dry Unit Weight,Saturated Unit Weight,Color,Limiting Tensile Stress,"
        "Limiting Compressive\n";
    EXPECT_EQ(MaterialTable::importText(header + "Clay,Cutoff,18,20,164_253_253,0,1e+30\n", *project).added,
              0);
    // Only the red component differs from the stored entry, 1 against 164. That is enough to make
    // it another material, which comes in under a new name and leaves the old one in place.
    EXPECT_EQ(MaterialTable::importText(header + "Clay,Cutoff,18,20,1_253_253,0,1e+30\n", *project).added, 1);
    EXPECT_EQ(entries().back()->name(), "Clay_modified1");
    EXPECT_EQ(MaterialTable::importText(header + "Unnamed,Cutoff,18,20,1_1_1,0,1e+30\n", *project).added, 1)
        << "a name holding the word name is a row, not a header";

    // In order: an unreadable number after a good row, a negative limiting stress, a colour
    // component above 255, a kind without a row format, an unknown kind, a row one field short,
    // and a quote that is never closed. The first case matters most for the count, since its good
    // Sand row must not stay either.
    struct Bad {
        const char* rows;
    } bad[] = {{"Sand,Cutoff,18,20,1_2_3,0,1e+30\nSilt,Cutoff,eighteen,20,1_2_3,0,1e+30\n"},
               {"Sand,Cutoff,18,20,1_2_3,-5,1e+30\n"},
               {"Sand,Cutoff,18,20,1_2_300,0,1e+30\n"},
               {"Sand,Masonry,18,20,1_2_3,0,1e+30\n"},
               {"Sand,Granite,18,20,1_2_3,0,1e+30\n"},
               {"Sand,Cutoff,18,20,1_2_3,0\n"},
               {"\"Sand,Cutoff,18,20,1_2_3,0,1e+30\n"}};
    // Three entries exist by now: Clay, Clay_modified1 and Unnamed. They stay throughout the loop,
    // so the count also shows that a refused file removes nothing.
    const std::size_t before = entries().size();
    for (const Bad& b : bad) {
        const MaterialTable::Result r = MaterialTable::importText(header + b.rows, *project);
        EXPECT_FALSE(r.problems.isEmpty()) << b.rows;
        EXPECT_EQ(r.added, 0) << b.rows;
        EXPECT_EQ(entries().size(), before) << "nothing partial stays: " << b.rows;
    }
}

// Before any header the columns are the Mohr-Coulomb ones: a second line that is no header is
// read as such a row when it names that kind, and passed over otherwise (a line of the first
// tables under their version).
TEST_F(MaterialTableTest, TheSecondLineIsReadOnlyWhenItIsAMohrCoulombRow) {
    const QString cutoffs = "Name,Type,Dry Unit Weight,Saturated Unit Weight,Color,Limiting Tensile Stress,"
                            "Limiting Compressive\nClay,Cutoff,18,20,1_2_3,0,1e+30\n";
    // The added names tell the cases apart: a Mohr-Coulomb second line yields its own entry,
    // whatever the case of its letters, while "Units: metric" yields neither an entry nor a
    // problem and the rows after the header are still read.
    const struct {
        const char* name;
        QString text;
        std::vector<QString> added;
    } cases[] = {
        {"a Mohr-Coulomb row without a header",
         "3.6.1\nSand,Mohr-Coulomb,18,20,1_2_3,5,0,0,0,30,0,Drained/undrained,None\n",
         {"Sand"}},
        {"its kind in another case",
         "3.6.1\nSilt,mohr-coulomb,18,20,1_2_3,5,0,0,0,30,0,Drained/undrained,None\n",
         {"Silt"}},
        {"a line of its own before the first header", "1.0\nUnits: metric\n" + cutoffs, {"Clay"}},
        {"a header as the second line", "3.6.1\n" + cutoffs, {"Clay"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases bring in the same Clay row. Without clearing, the later one would count as
        // present and add nothing.
        clearEntries();
        const MaterialTable::Result r = MaterialTable::importText(c.text, *project);
        EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('|').toStdString();
        EXPECT_EQ(r.added, static_cast<int>(c.added.size()));
        std::vector<QString> names;
        for (const PhysicalDefinition* e : entries())
            names.push_back(e->name());
        EXPECT_EQ(names, c.added);
    }
    // Imports the first case afresh and returns its material, which belongs to the project's entry
    // and lives until the next clearing. at(0) throws if nothing was imported, so the test fails
    // there and does not read past an empty list.
    const auto* sand = [&] {
        clearEntries();
        MaterialTable::importText(cases[0].text, *project);
        return dynamic_cast<const MaterialMohrCoulomb*>(entries().at(0)->material());
    }();
    ASSERT_NE(sand, nullptr);
    // Without a header the sixth field is the drained cohesion, 5, and the tenth the drained
    // angle, 30. This shows that the values landed in the right columns, not just that a row was
    // accepted.
    EXPECT_DOUBLE_EQ(sand->drainedCohesion(), 5.0);
    EXPECT_DOUBLE_EQ(sand->drainedPhi(), 30.0);
}

TEST_F(MaterialTableTest, RegressionNotANumberOrInfinityIsRefusedByLineAndColumn) {
    // "nan" and "inf" read as numbers: a row holding them was taken in, and exported back as such.
    QFile file(vireo::test::dataPath("csv/csv-non-finite.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString found = QString::fromUtf8(file.readAll());
    const std::size_t before = entries().size();
    // Its row stands second, under no header, and names no Mohr-Coulomb kind: it is passed over.
    const MaterialTable::Result r = MaterialTable::importText(found, *project);
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join("\n").toStdString();
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(entries().size(), before);
    // Read as a Mohr-Coulomb row, its "nan" is refused by line and column.
    QString named = found;
    // Changing the kind makes the importer read the row it has just passed over. If the
    // replacement matched nothing, there would be no problem to report and the next check would
    // stop the test.
    named.replace(QStringLiteral("O,-b,"), QStringLiteral("O,Mohr-Coulomb,"));
    const MaterialTable::Result refused = MaterialTable::importText(named, *project);
    ASSERT_EQ(refused.problems.size(), 1) << refused.problems.join("\n").toStdString();
    EXPECT_EQ(refused.problems[0],
              "Line 2: The column \"Dry Unit Weight\" does not hold a finite number: \"nan\".");
    EXPECT_EQ(refused.added, 0);
    EXPECT_EQ(entries().size(), before);

    // Each number column alike, in any spelling the reader takes for a number.
    const QString header =
        "1.0\nName,Type,Dry Unit Weight,Saturated Unit Weight,Color,c,c_u,Datum c_u Elevation ,"
        "c_u Gradient,Drained Phi,Undrained Phi,Drainage Behaviour,Function Key\n";
    const QString good = "Sand,Mohr-Coulomb,18,20,1_2_3,5,0,0,0,30,0,Drained/undrained,None";
    // Shows that the row is accepted as it stands, so the refusals below come from the one field
    // that is replaced. It also leaves Sand in the project.
    ASSERT_EQ(MaterialTable::importText(header + good + "\n", *project).added, 1) << "the row as a control";
    // The numbers are field indices from 0: 2 and 3 are the unit weights, 5 is c and 9 the drained
    // angle. 1e999 is written as an ordinary number but exceeds the range of a double.
    for (const auto& [column, text] :
         {std::pair{2, "nan"}, {3, "inf"}, {5, "-inf"}, {5, "NaN"}, {9, "1e999"}}) {
        QStringList fields = good.split(',');
        fields[column] = text;
        // A name not yet in the project keeps the row apart from the Sand entry left by the
        // control import.
        fields[0] = "Silt";
        const MaterialTable::Result bad =
            MaterialTable::importText(header + fields.join(',') + "\n", *project);
        ASSERT_EQ(bad.problems.size(), 1) << text;
        EXPECT_TRUE(bad.problems[0].startsWith("Line 3: The column")) << bad.problems[0].toStdString();
        EXPECT_TRUE(bad.problems[0].endsWith(QString("does not hold a finite number: \"%1\".").arg(text)))
            << bad.problems[0].toStdString();
        EXPECT_EQ(bad.added, 0);
    }
}

// Two materials named one grid: the numbering gave the grid a new number at the second row, so
// the first row named a grid the file did not hold and came back without its grid.
TEST_F(MaterialTableTest, RegressionTwoMaterialsOfOneGridBothComeBackWithIt) {
    auto* grid = new kfx::GridValues(true, 3.0);
    // The grid is held by the project, not by the entries, so it outlives clearEntries. The
    // comparison with the imported grid below is therefore between two live objects.
    project->spatialValues.add(grid);
    mc(add(std::make_unique<MaterialMohrCoulomb>(10.0, 30.0), "Sand", kfx::Color(1, 2, 3, 255)))
        .setSpatialValues(grid);
    mc(add(std::make_unique<MaterialMohrCoulomb>(5.0, 25.0), "Silt", kfx::Color(7, 8, 9, 255)))
        .setSpatialValues(grid);
    const QString text = MaterialTable::exportText(*project, "3.6.1");
    clearEntries();
    const MaterialTable::Result result = MaterialTable::importText(text, *project);
    ASSERT_TRUE(result.problems.isEmpty()) << result.problems.join("\n").toStdString();
    ASSERT_EQ(result.added, 2);
    const auto back = entries();
    const kfx::SpatialValues* first = mc(back[0]).ownSpatialValues();
    ASSERT_NE(first, nullptr) << text.toStdString();
    EXPECT_NE(first, grid) << "the file's grid, read anew";
    // Comparing pointers requires both rows to share one imported grid; two grids with equal
    // contents would fail.
    EXPECT_EQ(mc(back[1]).ownSpatialValues(), first);
}

// The explorer's own table, for kinds that write their rows alone: a header before every change of
// material class, the grids the rows name once each with the file's numbers.
TEST_F(MaterialTableTest, TheBaseTableRepeatsTheHeaderAtEachChangeOfClassAndWritesANamedGridOnce) {
    auto* grid = new kfx::GridValues(true, 3.0);
    project->spatialValues.add(grid);
    // The order Sand, Clay, Silt, Peat changes class twice, which gives three headers. Peat
    // follows another Mohr-Coulomb entry and gets none of its own; it also has no grid, unlike
    // Sand and Silt.
    auto* first = add(std::make_unique<MaterialMohrCoulomb>(10.0, 30.0), "Sand", kfx::Color(1, 2, 3, 255));
    mc(first).setSpatialValues(grid);
    add(std::make_unique<MaterialCutoff>(0.0, 1e30), "Clay", kfx::Color(4, 5, 6, 255));
    auto* third = add(std::make_unique<MaterialMohrCoulomb>(5.0, 25.0), "Silt", kfx::Color(7, 8, 9, 255));
    mc(third).setSpatialValues(grid);
    add(std::make_unique<MaterialMohrCoulomb>(1.0, 20.0), "Peat", kfx::Color(7, 8, 10, 255));

    const QStringList lines = lo::PhysicalDefinitionTable::exportText(*project, "3.6.1").split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "3.6.1 **If editing this file by hand note that all units are metric. And all grids "
                        "are at the end of the file. ** ");
    const QStringList expectedStarts{"Name,",
                                     "Sand,Mohr-Coulomb,",
                                     "Name,",
                                     "Clay,Cutoff,",
                                     "Name,",
                                     "Silt,Mohr-Coulomb,",
                                     "Peat,Mohr-Coulomb,"};
    for (int i = 0; i < expectedStarts.size(); ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(expectedStarts[i])) << i << ": " << lines[i + 1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(",1")) << "the grid's number in the file: " << lines[2].toStdString();
    EXPECT_TRUE(lines[6].endsWith(",1")) << lines[6].toStdString();
    // An entry without a grid writes the word None where the others write the grid's number.
    EXPECT_TRUE(lines[7].endsWith(",None")) << lines[7].toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^1,Bilinear Grid,")).size(), 1) << "one grid, written once";
    // Splitting a text that ends in a line break leaves an empty last element.
    EXPECT_EQ(lines.back(), "") << "every line ends with a line break";
}

// Rows are made by the class their Type names; what names no material class (the grid section
// too) is passed over, and a row that cannot be read refuses the file without leaving any of it.
TEST_F(MaterialTableTest, TheBaseTableReadsRowsByClassPassesOverOthersAndRefusesBadFilesWhole) {
    const QString header = "3.6.1\nName,Type,Dry Unit Weight,Saturated Unit Weight,Color,Limiting Tensile "
                           "Stress,Limiting Compressive\n";
    // The Type field holds the class name here, where MaterialTable's rows say Cutoff.
    const QString sand = "Sand,in2d::MaterialCutoff,18,20,1_2_3,0,1e+30\n";
    // added and refused are separate because 0 added has two meanings: rows that were passed over
    // leave no problem, while a refused file must report one.
    struct Case {
        const char* what;
        QString text;
        int added;
        bool refused;
    } cases[] = {
        {"a row of a material class", header + sand, 1, false},
        {"a name holding the word name is a row, not a header",
         header + "Unnamed,in2d::MaterialCutoff,18,20,1_2_3,0,1e+30\n" + sand, 2, false},
        {"a row naming no class, a row naming a class that is no material, and the grid section",
         header + "Sand,Granite,18,20,1_2_3,0,1e+30\nZone,in2d::Zone,18,20,1_2_3,0,1e+30\n" +
             "Function Key,Type,xOrigin,yOrigin,dx,dy,nx,ny\n1,Bilinear Grid,0,0,1,1,2,2\n",
         0, false},
        {"a row before any header, and under a header without Type",
         "3.6.1\n" + sand + "Name,Kind,Color\nSilt,in2d::MaterialCutoff,1_2_3\n", 0, false},
        {"the same row again, then a bad number",
         header + sand + sand.left(sand.size() - 1) + "\nSilt," +
             "in2d::MaterialCutoff,eighteen,20,1_2_3,0,1e+30\n",
         0, true},
        {"a row shorter than its header", header + "Sand,in2d::MaterialCutoff,18,20,1_2_3,0\n", 0, true},
        {"a value out of its range", header + "Sand,in2d::MaterialCutoff,18,20,1_2_3,-5,1e+30\n", 0, true},
    };
    // In the case with the repeated row, Sand stands twice before the bad Silt row. The expected
    // count of 0 shows that rows already read are dropped when a later one fails.
    for (const Case& c : cases) {
        clearEntries();
        const lo::PhysicalDefinitionTable::Result r =
            lo::PhysicalDefinitionTable::importText(c.text, *project);
        EXPECT_EQ(r.added, c.added) << c.what;
        EXPECT_EQ(!r.problems.isEmpty(), c.refused) << c.what << ": " << r.problems.join("\n").toStdString();
        EXPECT_EQ(entries().size(), static_cast<std::size_t>(c.added)) << "nothing partial stays: " << c.what;
    }

    // Read into a project that holds the row already, the row adds nothing; with other values it
    // comes in renamed.
    clearEntries();
    ASSERT_EQ(lo::PhysicalDefinitionTable::importText(header + sand, *project).added, 1);
    EXPECT_EQ(lo::PhysicalDefinitionTable::importText(header + sand, *project).added, 0);
    // Only the dry unit weight differs, 19 against 18, so the row is taken as a new material and
    // not as the one present.
    EXPECT_EQ(lo::PhysicalDefinitionTable::importText(
                  header + "Sand,in2d::MaterialCutoff,19,20,1_2_3,0,1e+30\n", *project)
                  .added,
              1);
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries().back()->name(), "Sand_modified1");
    // The row named the class, yet the entry shows the display name of its kind.
    EXPECT_EQ(entries().back()->materialTypeText(), "Cutoff");
}

} // namespace
