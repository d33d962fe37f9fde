/*
 * Checks the product's material library, its wizard presets and the way a material entry is
 * stored, copied and named. The expected library is a table in list order, and two tests compare
 * the entries built in a project with it row by row or by count. Most material values are read
 * through their file attributes, so one helper serves several material classes and the attribute
 * names are checked along with the numbers. The presets have a table of their own, keyed by a
 * letter and a wizard kind.
 */
#include "ProductFixture.h"
#include "common/XmlTrees.h"

#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfxcore/Color.h"
#include "lo/PhysicalDefinition.h"
#include "product/PhysicalDefinition.h"

#include <QDomDocument>

namespace {

using producttest::ProductTest;
using vireo::PhysicalDefinition;

/// A value of the material's file form, as a number.
double value(const in2d::Material& material, const char* name) {
    // Drainage behaviour is taken from the getter instead of the attributes. The cast is to a
    // reference, so asking a material of another class for it throws std::bad_cast.
    if (QLatin1String(name) == QLatin1String("drainageBehaviour"))
        return dynamic_cast<const in2d::MaterialMohrCoulomb&>(material).drainageBehaviour();
    kfx::XmlAttributes attributes;
    material.xmlAttributes(attributes);
    kfx::XmlAttrib* attribute = attributes.find(kfx::String(QString::fromUtf8(name)));
    // ADD_FAILURE records the missing attribute without ending the test, so the remaining values
    // are still checked. The -1 only gives the caller something to compare; no table row expects
    // it.
    if (!attribute) {
        ADD_FAILURE() << material.name().toStdString() << " has no " << name;
        return -1.0;
    }
    const QString text = attribute->value(&material).toQString();
    // Booleans are written as words and become 1 or 0 here, which lets the table hold them as
    // numbers, as with isFailureBetweenVertices.
    if (text == QLatin1String("true"))
        return 1.0;
    if (text == QLatin1String("false"))
        return 0.0;
    return text.toDouble();
}

// Keeps the order of the project's list and leaves out entries that are not of the product's
// class. The pointers are borrowed from the project, so they must not outlive it.
std::vector<PhysicalDefinition*> library(eng::Project& project) {
    std::vector<PhysicalDefinition*> entries;
    for (eng::PhysicalDefinition* d : project.defaultPhysicalDefinitions().elements())
        if (auto* entry = dynamic_cast<PhysicalDefinition*>(d))
            entries.push_back(entry);
    return entries;
}

struct Expected {
    const char* name;
    const char* className;
    // A row names just the values worth checking, by attribute name. Firm Clay, for example, lists
    // its unit weight and undrained cohesion, and its other values go unchecked.
    std::vector<std::pair<const char*, double>> values;
    int red, green, blue;
    // True for every row but Masonry.
    bool readOnly;
    int diagram; // post-solve diagrams after solve and after click; -1 not checked
};

const std::vector<Expected>& expectedLibrary() {
    // The rows must stay in the order in which the library adds its materials, since they are
    // matched by position. The table is static, so pointers to its rows stay valid after the call.
    // A value of 1e30 stands for no limit, which the unit conversion test relies on.
    static const std::vector<Expected> rows = {
        {"Very Stiff Clay",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 22},
          {"saturatedUnitWeight", 22},
          {"drainedCohesion", 5},
          {"drainedPhi", 25},
          {"undrainedCohesion", 150},
          {"undrainedPhi", 0},
          {"drainageBehaviour", 1}},
         122,
         99,
         88,
         true,
         -1},
        {"Stiff Clay",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 21}, {"drainedCohesion", 4}, {"drainedPhi", 22}, {"undrainedCohesion", 120}},
         154,
         125,
         111,
         true,
         -1},
        {"Firm Clay",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 20}, {"undrainedCohesion", 60}},
         173,
         134,
         115,
         true,
         -1},
        {"Soft Clay",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 19}, {"undrainedCohesion", 30}},
         199,
         162,
         144,
         true,
         -1},
        {"Very Soft Clay",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 18}, {"drainedPhi", 16}, {"undrainedCohesion", 10}},
         222,
         181,
         161,
         true,
         -1},
        {"Dense Sand",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 18},
          {"saturatedUnitWeight", 21},
          {"drainedCohesion", 0},
          {"drainedPhi", 45},
          {"undrainedCohesion", 0},
          {"drainageBehaviour", 0}},
         130,
         123,
         78,
         true,
         -1},
        {"Medium-Dense Sand",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 16}, {"drainedPhi", 37.5}},
         165,
         156,
         99,
         true,
         -1},
        {"Loose Sand",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 14}, {"saturatedUnitWeight", 19}},
         200,
         190,
         120,
         true,
         -1},
        {"Concrete",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 23}, {"undrainedCohesion", 10000}, {"drainageBehaviour", 2}},
         170,
         170,
         170,
         true,
         -1},
        {"Steel",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 78}, {"undrainedCohesion", 125000}},
         137,
         151,
         152,
         true,
         -1},
        {"Weightless Cohesive Soil",
         "in2d::MaterialMohrCoulomb",
         {{"uW", 0}, {"undrainedCohesion", 1}},
         180,
         150,
         155,
         true,
         -1},
        {"Weightless Concrete",
         "in2d::MaterialMohrCoulomb",
         {{"drainedCohesion", 10000}, {"undrainedCohesion", 10000}},
         200,
         200,
         200,
         true,
         -1},
        {"Frictionless",
         "in2d::MaterialMohrCoulomb",
         {{"drainedCohesion", 0}, {"undrainedCohesion", 0}, {"drainageBehaviour", 0}},
         190,
         215,
         215,
         true,
         -1},
        {"No-Tension Cutoff",
         "in2d::MaterialCutoff",
         {{"uW", 0}, {"limitingTensileStress", 0}, {"limitingCompressiveStress", 1e30}},
         30,
         30,
         30,
         true,
         -1},
        {"Rigid", "in2d::Material", {{"uW", 0}, {"saturatedUnitWeight", 0}}, 120, 120, 120, true, -1},
        {"Soil Nail (Rigid)",
         "in2d::MaterialSoilNail",
         {{"slipFactor", 50}, {"bearingFactor", 5}, {"isFailureBetweenVertices", 1}, {"tensileLimit", 1e30}},
         180,
         0,
         5,
         true,
         1},
        {"Sheet Pile Wall (Rigid)",
         "in2d::MaterialSoilNail",
         {{"slipFactor", 1e30}, {"bearingFactor", 1e30}, {"mp", 1e30}},
         170,
         40,
         80,
         true,
         4},
        {"Geotextile",
         "in2d::MaterialSoilNail",
         {{"slipFactor", 1e30}, {"mp", 0}, {"tensileLimit", 100}, {"compLimit", 0}},
         103,
         24,
         49,
         true,
         1},
        {"Masonry",
         "in2d::MaterialDeBuhan",
         {{"uW", 20},
          {"saturatedUnitWeight", 0},
          {"frictionHorizontal", 0.6},
          {"frictionVertical", 0.6},
          {"aspectRatio", 0.3},
          {"interlockRatio", 0.5},
          {"cohesionHorizontal", 0},
          {"cohesionVertical", 0}},
         30,
         100,
         30,
         false,
         -1},
    };
    return rows;
}

TEST_F(ProductTest, TheLibraryFollowsTheListAfterWhatTheListHeld) {
    // An entry placed before the library is added shows that the library is appended: the list is
    // neither cleared nor reordered.
    auto* first = new PhysicalDefinition(std::make_unique<in2d::Material>());
    first->setName("Already there");
    project->addDefaultPhysicalDefinition(first);
    PhysicalDefinition::addDefaultMaterials(project->defaultPhysicalDefinitions());

    std::vector<const Expected*> present;
    for (const Expected& e : expectedLibrary()) {
        // Registration is checked before the entries are compared, so a missing class is named
        // here instead of showing up as a row that does not match.
        ASSERT_TRUE(hasClass(e.className)) << e.className << " is not registered";
        present.push_back(&e);
    }
    const std::vector<PhysicalDefinition*> entries = library(*project);
    ASSERT_EQ(entries.size(), present.size() + 1);
    EXPECT_EQ(entries.front(), first) << "the library does not look at what the list holds";
    // Library entries start at index 1 because the entry added beforehand holds index 0. Row 0,
    // Very Stiff Clay, is thus compared with entries[1].
    for (std::size_t i = 0; i < present.size(); ++i) {
        const Expected& e = *present[i];
        PhysicalDefinition* entry = entries[i + 1];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(entry->name(), e.name);
        ASSERT_NE(entry->material(), nullptr);
        // The class is compared by name, so rows can expect classes such as in2d::MaterialSoilNail
        // whose headers are not included here.
        EXPECT_EQ(QString(entry->material()->className()), e.className);
        for (const auto& [key, expected] : e.values)
            EXPECT_DOUBLE_EQ(value(*entry->material(), key), expected) << key;
        ASSERT_NE(entry->color(), nullptr);
        // The colour text carries four numbers, the last being a fixed 255: Very Stiff Clay gives
        // "122, 99, 88, 255".
        EXPECT_EQ(entry->colorString(),
                  QStringLiteral("%1, %2, %3, 255").arg(e.red).arg(e.green).arg(e.blue));
        EXPECT_EQ(entry->isReadOnly(), e.readOnly);
        // Rows with -1 skip this check; the others expect the same diagram after solving and after
        // a click.
        if (e.diagram >= 0) {
            EXPECT_EQ(entry->material()->diagramAfterSolve(), e.diagram);
            EXPECT_EQ(entry->material()->diagramAfterClick(), e.diagram);
        }
    }
}

TEST_F(ProductTest, TheLibraryHoldsNineteenMaterials) {
    // Every material class of the library is registered: a registration lost (once through the
    // linker dropping a registering object file) fails here rather than shortening the library.
    for (const Expected& e : expectedLibrary())
        ASSERT_TRUE(hasClass(e.className)) << e.className << " is not registered";
    PhysicalDefinition::addDefaultMaterials(project->defaultPhysicalDefinitions());
    const std::vector<PhysicalDefinition*> entries = library(*project);
    ASSERT_EQ(entries.size(), 19u);
    EXPECT_EQ(entries.front()->name(), "Very Stiff Clay");
    EXPECT_EQ(entries.back()->name(), "Masonry");
    QStringList names;
    for (PhysicalDefinition* entry : entries)
        names << entry->name();
    // The lists are compared element by element, so defaultMaterialNames has to follow the same
    // order as the entries, not just hold the same names. Adding a material means changing both,
    // along with the table above.
    EXPECT_EQ(names, PhysicalDefinition::defaultMaterialNames());
}

TEST_F(ProductTest, UnlimitedLibraryValuesSurviveUnitConversion) {
    PhysicalDefinition::addDefaultMaterials(project->defaultPhysicalDefinitions());
    for (PhysicalDefinition* entry : library(*project)) {
        const QString name = entry->name();
        // The conversion changes the project's own entry in place. A limit of 1e30 must come
        // through untouched, because once multiplied by a unit factor it would no longer equal the
        // value that stands for no limit.
        entry->material()->convertToImperial();
        if (name == "No-Tension Cutoff") {
            // An exact comparison is right here, since the number must not be recalculated at all.
            EXPECT_EQ(value(*entry->material(), "limitingCompressiveStress"), 1e30);
        } else if (name == "Sheet Pile Wall (Rigid)" || name == "Geotextile") {
            EXPECT_EQ(value(*entry->material(), "slipFactor"), 1e30) << name.toStdString();
        } else if (name == "Soil Nail (Rigid)") {
            EXPECT_EQ(value(*entry->material(), "tensileLimit"), 1e30);
        }
    }
}

TEST_F(ProductTest, AnEntryIsWrittenAsItsOwnLevelAroundThePlaneModelsEntry) {
    // Without a material the name is empty, and the outer element is written without attributes.
    // The nested plane model element is written even so, which keeps the layout the same for empty
    // and filled entries.
    PhysicalDefinition empty;
    EXPECT_EQ(empty.name(), "");
    QDomDocument emptyDocument = vireo_test::writeTree(empty);
    const QDomElement emptyRoot = emptyDocument.documentElement();
    EXPECT_EQ(emptyRoot.tagName(), "vireo_PhysicalDefinition");
    EXPECT_EQ(emptyRoot.attributes().count(), 0);
    EXPECT_EQ(emptyRoot.firstChildElement().tagName(), "in2d_PhysicalDefinition");

    auto soil = std::make_unique<in2d::MaterialMohrCoulomb>(12.0, 27.0);
    soil->setName("Clay fill");
    PhysicalDefinition entry(std::move(soil));
    entry.setColor(std::make_unique<kfx::Color>(1, 2, 3, 255));
    QDomDocument document = vireo_test::writeTree(entry);
    // An attribute the class does not know is added before reading back, to show that it does not
    // stop the entry from being read.
    document.documentElement().setAttribute("stray", "1");
    // readTree gives a raw pointer that the test has to own, hence the unique_ptr.
    std::unique_ptr<PhysicalDefinition> back(vireo_test::readTree<PhysicalDefinition>(document));
    ASSERT_TRUE(back);
    // The material must come back as its own class and not as the plain base, or its strength
    // values would be lost.
    ASSERT_TRUE(dynamic_cast<in2d::MaterialMohrCoulomb*>(back->material()));
    EXPECT_EQ(back->name(), "Clay fill");
    EXPECT_DOUBLE_EQ(dynamic_cast<in2d::MaterialMohrCoulomb*>(back->material())->drainedPhi(), 27.0);
    EXPECT_EQ(back->colorString(), "1, 2, 3, 255");
}

TEST_F(ProductTest, DerivedEntriesCloneTheSourceAndCopiesGetAFreeName) {
    PhysicalDefinition::addDefaultMaterials(project->defaultPhysicalDefinitions());
    PhysicalDefinition* clay = library(*project).front();
    // The copy constructor derives an entry and does not make a plain duplicate: the new entry has
    // the source as its master, yet holds a material object of its own.
    PhysicalDefinition derived(*clay);
    EXPECT_EQ(derived.master(), clay);
    ASSERT_TRUE(derived.material());
    EXPECT_NE(derived.material(), clay->material());

    // clone is the way to an ordinary copy, and it puts "Copy of" before the name so that the
    // source's name is not used twice. It returns the base type, so the cast checks that the
    // product's class survives.
    std::unique_ptr<lo::PhysicalDefinition> copy(clay->clone());
    ASSERT_TRUE(dynamic_cast<PhysicalDefinition*>(copy.get())) << "a copy is of the product's class";
    EXPECT_EQ(copy->name(), "Copy of Very Stiff Clay");

    PhysicalDefinition* other = library(*project).at(1);
    // A refused rename leaves the old name in place and tells the user through a message box,
    // which the recorder catches here.
    other->setName("Very Stiff Clay");
    EXPECT_EQ(other->name(), "Stiff Clay") << "a name another entry uses is refused";
    EXPECT_FALSE(recorder.boxes.isEmpty());
}

// ---- wizard presets ----

struct Preset {
    // The letter selects the role: F gives a structure, A to C give soils and R gives a
    // reinforcement. The kind then selects the wizard whose numbers are used.
    char letter;
    int kind;
    const char* className;
    const char* name;
    std::vector<std::pair<const char*, double>> values;
    int red, green, blue;
};

TEST_F(ProductTest, WizardPresetsByRoleAndWizard) {
    // One letter gives different results by kind. F weighs 24 in each kind listed except 2, where
    // it weighs 0, and its name turns to Wall, Pipe, Gabion Wall or Facing-Block for kinds 4, 5, 8
    // and 9. A has an undrained cohesion of 50 for kind 2, 25 for kind 8 and 0 for kind 9.
    const Preset presets[] = {
        {'F', 2, "in2d::Material", "Footing", {{"uW", 0}, {"saturatedUnitWeight", 0}}, 121, 121, 121},
        {'F', 0, "in2d::Material", "Footing", {{"uW", 24}, {"saturatedUnitWeight", 24}}, 121, 121, 121},
        {'F', 7, "in2d::Material", "Footing", {{"uW", 24}}, 121, 121, 121},
        {'F', 10, "in2d::Material", "Footing", {{"uW", 24}}, 121, 121, 121},
        {'F', 4, "in2d::Material", "Wall", {{"uW", 24}}, 121, 121, 121},
        {'F', 5, "in2d::Material", "Pipe", {{"uW", 24}}, 121, 121, 121},
        {'F', 8, "in2d::Material", "Gabion Wall", {{"uW", 24}}, 121, 121, 121},
        {'F', 9, "in2d::Material", "Facing-Block", {{"uW", 24}}, 121, 121, 121},
        {'A',
         2,
         "in2d::MaterialMohrCoulomb",
         "Footing Soil",
         {{"uW", 20}, {"drainedPhi", 30}, {"undrainedCohesion", 50}, {"drainageBehaviour", 2}},
         110,
         128,
         71},
        {'A', 8, "in2d::MaterialMohrCoulomb", "Soil A", {{"undrainedCohesion", 25}}, 110, 128, 71},
        {'B', 8, "in2d::MaterialMohrCoulomb", "Soil B", {{"undrainedCohesion", 50}}, 170, 200, 110},
        {'C', 8, "in2d::MaterialMohrCoulomb", "Soil C", {{"undrainedCohesion", 20}}, 108, 90, 59},
        {'A',
         9,
         "in2d::MaterialMohrCoulomb",
         "Soil A",
         {{"uW", 19},
          {"saturatedUnitWeight", 21},
          {"drainedPhi", 28},
          {"undrainedCohesion", 0},
          {"drainageBehaviour", 0}},
         180,
         165,
         125},
        {'B', 9, "in2d::MaterialMohrCoulomb", "Soil B", {{"uW", 19}, {"drainedPhi", 28}}, 148, 122, 80},
        {'C', 9, "in2d::MaterialMohrCoulomb", "Soil C", {{"uW", 18}, {"drainedPhi", 32}}, 160, 150, 110},
        {'B', 10, "in2d::MaterialMohrCoulomb", "Soil B", {{"undrainedCohesion", 20}}, 170, 200, 110},
        {'C', 10, "in2d::MaterialMohrCoulomb", "Soil C", {{"undrainedCohesion", 50}}, 108, 90, 59},
        {'A',
         3,
         "in2d::MaterialMohrCoulomb",
         "Soil A",
         {{"uW", 20}, {"drainedCohesion", 0}, {"drainedPhi", 30}, {"undrainedCohesion", 50}},
         110,
         128,
         71},
        {'R',
         9,
         "in2d::MaterialSoilNail",
         "Reinforcement",
         {{"tensileLimit", 100},
          {"compLimit", 0},
          {"mp", 0},
          {"slipFactorStressMultiplier", 0.25},
          {"bearingFactor", 0.1}},
         190,
         0,
         0},
        {'R', 10, "in2d::MaterialSoilNail", "Sheet Pile", {{"mp", 150}, {"tensileLimit", 1e30}}, 190, 0, 0},
        {'R',
         3,
         "in2d::MaterialSoilNail",
         "Reinforcement",
         {{"slipFactor", 1e30}, {"mp", 1e30}, {"tensileLimit", 1e30}, {"compLimit", 1e30}},
         190,
         0,
         0},
    };
    for (const Preset& p : presets) {
        SCOPED_TRACE(std::string(1, p.letter) + " kind " + std::to_string(p.kind));
        ASSERT_TRUE(hasClass(p.className)) << p.className << " is not registered";
        // Each preset starts from a fresh plain Material, so that nothing is carried over from the
        // row before. For A to C and R the setup has to replace this object, because the expected
        // class differs.
        PhysicalDefinition entry(std::make_unique<in2d::Material>());
        entry.setupWizardMaterial(QChar(p.letter), p.kind);
        ASSERT_TRUE(entry.material());
        EXPECT_EQ(QString(entry.material()->className()), p.className);
        EXPECT_EQ(entry.name(), p.name);
        for (const auto& [key, expected] : p.values)
            EXPECT_DOUBLE_EQ(value(*entry.material(), key), expected) << key;
        EXPECT_EQ(entry.colorString(), QStringLiteral("%1, %2, %3, 255").arg(p.red).arg(p.green).arg(p.blue));
        // Diagrams are checked for reinforcements of kinds 9 and 10 only: the sheet pile of kind
        // 10 expects 4 and the reinforcement of kind 9 expects 1.
        if (p.letter == 'R' && p.kind != 3) {
            EXPECT_EQ(entry.material()->diagramAfterSolve(), p.kind == 10 ? 4 : 1);
        }
    }
}

TEST_F(ProductTest, AnotherLetterKeepsThePlaceholderAndOnlyRenamesIt) {
    auto rigid = std::make_unique<in2d::Material>();
    rigid->setDryUnitWeight(7.0);
    PhysicalDefinition entry(std::move(rigid));
    // The address is kept to show that the material object itself stays, which equal values alone
    // would not prove. The weight of 7 then shows that its contents were left alone too.
    in2d::Material* before = entry.material();
    entry.setupWizardMaterial(QChar('Q'), 3);
    EXPECT_EQ(entry.material(), before);
    EXPECT_EQ(entry.name(), "Soil Q");
    EXPECT_DOUBLE_EQ(entry.material()->dryUnitWeight(), 7.0);
    EXPECT_EQ(entry.color(), nullptr) << "no colour is set";
}

} // namespace
