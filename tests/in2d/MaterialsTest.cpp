/*
 * Checks how soil entries and the Mohr-Coulomb materials inside them behave when they stand alone
 * and when they derive from another entry. A PhysicalDefinition owns a Material. Constructing one
 * entry from another makes a derived entry that reads its values through its master, while clone()
 * makes an independent copy. The tests build entries with the fixture's soil(), reach the material
 * with mc(), and compare effective values with stored ones. Two helpers write an entry to an XML
 * tree and read it back. Message boxes and grid dialogs are observed through the fixture's
 * recorder, and the project holds the entries and grids added to it.
 */
#include "MaterialFixture.h"
#include "common/XmlTrees.h"

#include "kfx/app/Settings.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/units/Units.h"
#include "lo/PotentialConnection.h"

namespace {

using in2d::Material;
using in2d::MaterialMohrCoulomb;
using in2d::PhysicalDefinition;
using in2dtest::MaterialTest;

QDomDocument write(kfx::Object& object) { return vireo_test::writeTree(object); }

// The tree reader returns a raw pointer, which is wrapped here so that the caller owns the entry.
// The optional context carries reading conditions, such as the older file format, and is null for
// an ordinary read.
std::unique_ptr<PhysicalDefinition> read(const QDomDocument& document, kfx::ReadContext* context = nullptr) {
    return std::unique_ptr<PhysicalDefinition>(vireo_test::readTree<PhysicalDefinition>(document, context));
}

TEST_F(MaterialTest, EntryKindsTypeTextsAndTheAnswersWithoutAMaterial) {
    PhysicalDefinition rigid(std::make_unique<Material>());
    EXPECT_TRUE(rigid.isRigid());
    EXPECT_FALSE(rigid.isVoid());
    EXPECT_FALSE(rigid.isSoilNail());
    EXPECT_EQ(rigid.materialTypeText(), "Rigid");
    EXPECT_EQ(rigid.variableTypes(nullptr, false), 0);
    EXPECT_EQ(rigid.variableTypes(nullptr, true), 0);

    auto* parent = soil("Parent", 5, 20);
    // A MaterialMohrCoulomb is also a Material, so a test by inheritance would call every soil
    // rigid.
    EXPECT_FALSE(parent->isRigid()) << "exact class comparison";
    EXPECT_EQ(parent->materialTypeText(), "Mohr-Coulomb");
    // This constructor derives rather than duplicates: the new entry's master is the parent's
    // material, and the type text gains its suffix from that link alone. Clearing the master
    // removes the suffix without changing the material's class.
    PhysicalDefinition child(*parent);
    EXPECT_EQ(child.materialTypeText(), "Mohr-Coulomb (Derived)");
    EXPECT_EQ(child.masterMaterial(), parent->material());
    child.setMaster(nullptr);
    EXPECT_EQ(child.materialTypeText(), "Mohr-Coulomb");

    PhysicalDefinition empty;
    // An entry without a material must still answer: the check gives 0 and the local multiplier
    // the neutral 1, even for a candidate with both ends null.
    const lo::PotentialConnection candidate(nullptr, nullptr);
    EXPECT_EQ(empty.check(candidate), 0.0);
    EXPECT_EQ(empty.localMultiplier(), 1.0);
    EXPECT_FALSE(empty.isRigid());

    struct Row {
        const char* text;
        const char* className;
    } rows[] = {{"mohr-coulomb", "in2d::MaterialMohrCoulomb"},
                {"MOHR-COULOMB (DERIVED)", "in2d::MaterialMohrCoulomb"},
                {"Cutoff", "in2d::MaterialCutoff"},
                {"masonry", "in2d::MaterialDeBuhan"},
                {"Engineered Element (1D)", "in2d::MaterialSoilNail"},
                {"void", "in2d::MaterialVoid"},
                {"Rigid", "in2d::Material"}};
    // The lookup ignores case, and the derived suffix leads to the same class as the plain text,
    // because derivation is a link between entries and not a class of its own.
    for (const Row& r : rows)
        EXPECT_EQ(PhysicalDefinition::materialClassName(r.text), r.className) << r.text;
    // A text that is not a known type must end in a null object from the prototype registry, not
    // in some default material.
    EXPECT_EQ(kfx::Prototype::instance().create(PhysicalDefinition::materialClassName("No-Tension Cutoff")),
              nullptr);
}

TEST_F(MaterialTest, DerivedStrengthsChainThroughEveryLevel) {
    auto* a = soil("A", 5.0, 0.0);
    MaterialMohrCoulomb& root = mc(a);
    root.setUndrainedCohesion(150.0);
    // The angle is chosen so that its tangent is 0.8, which makes the multipliers act on round
    // numbers: 0.8 × 0.75 = 0.6 for B, then 0.6 × 0.5 = 0.3 for C.
    root.setDrainedPhi(std::atan(0.8) * 180 / M_PI);
    root.setCohesionGradient(4.0);
    root.setDatumDepthForCohesion(12.0);
    root.setDrainageBehaviour(MaterialMohrCoulomb::AlwaysUndrained);
    auto* b = new PhysicalDefinition(*a);
    b->setName("B");
    project->addDefaultPhysicalDefinition(b);
    // B scales the root's strengths: c' is 5 × 0.5 = 2.5 and cu is 150 × 0.5 = 75. C then halves
    // B's results, not the root's, giving 1.25 and 37.5.
    mc(b).setCohesionMultiplier(0.5);
    mc(b).setTanPhiMultiplier(0.75);
    EXPECT_DOUBLE_EQ(mc(b).cPrime(), 2.5);
    EXPECT_DOUBLE_EQ(mc(b).cu(), 75.0);
    EXPECT_DOUBLE_EQ(mc(b).tanPhiPrime(), 0.6);

    auto* c = new PhysicalDefinition(*b);
    c->setName("C");
    project->addDefaultPhysicalDefinition(c);
    mc(c).setCohesionMultiplier(0.5);
    mc(c).setTanPhiMultiplier(0.5);
    mc(b).setCohesionGradient(99.0); // hidden for a derived material: never used
    mc(b).setDatumDepthForCohesion(-7.0);
    EXPECT_DOUBLE_EQ(mc(c).cPrime(), 1.25);
    EXPECT_DOUBLE_EQ(mc(c).cu(), 37.5);
    EXPECT_DOUBLE_EQ(mc(c).tanPhiPrime(), 0.3);
    // The root's gradient passes through both multipliers: 4 × 0.5 × 0.5 = 1. Had B's own 99 been
    // used, C would show 49.5. The datum depth is a position, not a strength, so it arrives
    // unscaled as 12.
    EXPECT_DOUBLE_EQ(mc(c).cohesionGradient(), 1.0) << "the gradient scales with cu at every level";
    EXPECT_DOUBLE_EQ(mc(c).datumDepthForCohesion(), 12.0);
    EXPECT_EQ(mc(c).drainageBehaviour(), MaterialMohrCoulomb::AlwaysUndrained);
    // Unlike the gradient set on B, which is taken silently, this setter tells the user that it
    // refuses, and the root's behaviour stays in force.
    mc(c).setDrainageBehaviourText("always drained");
    EXPECT_EQ(mc(c).drainageBehaviour(), MaterialMohrCoulomb::AlwaysUndrained);
    EXPECT_EQ(recorder.boxes.last(), "The drainage behaviour of a derived material cannot be reset. ");

    // Unit weights come from the root, whatever a derived material stores.
    root.setDryUnitWeight(18.0);
    root.setSaturatedUnitWeight(20.0);
    mc(c).setDryUnitWeight(1.0);
    EXPECT_EQ(mc(c).dryUnitWeight(), 18.0);
    EXPECT_EQ(mc(c).saturatedUnitWeight(), 20.0);
    EXPECT_FALSE(mc(c).showsUnitWeights());
    // Without a master the material falls back on what it stores itself, so the 1.0 set while it
    // was derived comes into view.
    c->setMaster(nullptr);
    EXPECT_EQ(mc(c).dryUnitWeight(), 1.0);
}

TEST_F(MaterialTest, OutOfRangeStrengthsAreRefused) {
    MaterialMohrCoulomb m(10.0, 30.0);
    struct Case {
        // Pointers to member functions let one loop drive several setters. The rows run in order
        // on one object, so the last accepted angle, 89.9, is what the final expectation finds.
        void (MaterialMohrCoulomb::*set)(const double&);
        double value;
        bool accepted;
    } cases[] = {
        {&MaterialMohrCoulomb::setDrainedPhi, 0.0, true},
        {&MaterialMohrCoulomb::setDrainedPhi, 89.9, true},
        {&MaterialMohrCoulomb::setDrainedPhi, 90.0, false},
        {&MaterialMohrCoulomb::setDrainedPhi, -5.0, false},
        {&MaterialMohrCoulomb::setDrainedPhi, NAN, false},
        {&MaterialMohrCoulomb::setUndrainedPhi, 95.0, false},
        {&MaterialMohrCoulomb::setCohesionMultiplier, -0.1, false},
        {&MaterialMohrCoulomb::setTanPhiMultiplier, -1.0, false},
        {&MaterialMohrCoulomb::setCohesionMultiplier, 0.0, true},
    };
    for (const Case& c : cases) {
        if (c.accepted)
            EXPECT_NO_THROW((m.*c.set)(c.value)) << c.value;
        else
            EXPECT_THROW((m.*c.set)(c.value), kfx::Exception) << c.value;
    }
    // This material has no master, so the getter answers the neutral 1 whatever multiplier was
    // set.
    m.setCohesionMultiplier(1.2);
    EXPECT_EQ(m.cohesionMultiplier(), 1.0);
    EXPECT_EQ(m.drainedPhi(), 89.9) << "a refused value leaves the stored one";
}

TEST_F(MaterialTest, AnEntryAndItsMaterialRoundTripAndRefuseOutOfRangeValuesFromAFile) {
    auto* entry = soil("Clay", 12.5, 22.0);
    MaterialMohrCoulomb& m = mc(entry);
    m.setUndrainedCohesion(80.0);
    m.setCohesionGradient(1.5);
    m.setDatumDepthForCohesion(-3.0);
    m.setDrainageBehaviour(MaterialMohrCoulomb::AlwaysUndrained);
    m.setFastRotationsAngleDegrees(2.0);
    m.setDryUnitWeight(17.0);
    m.setSaturatedUnitWeight(19.0);
    entry->setReadOnly(true);
    QDomDocument document = write(*entry);
    const QDomElement top = document.documentElement();
    EXPECT_EQ(top.tagName(), "in2d_PhysicalDefinition");
    EXPECT_EQ(top.attribute("isReadOnly"), "true");
    // The entry's attribute holds only the material's key. The material's own element lies two
    // levels down, inside the entry's first child element.
    EXPECT_EQ(top.attribute("material").toInt(), m.key());
    const QDomElement materialElement = top.firstChildElement().firstChildElement("in2d_MaterialMohrCoulomb");
    ASSERT_FALSE(materialElement.isNull()) << "the material is written in the entry's element";
    // The angle is set in degrees but written in radians, so 2 becomes about 0.0349. Reading
    // converts it back, hence the comparison with a tolerance.
    EXPECT_NEAR(materialElement.attribute("fastRotationsAngle").toDouble(), 2 * M_PI / 180, 1e-15);
    EXPECT_FALSE(materialElement.hasAttribute("fosScalingCohesion")) << "a default is not written";

    auto copy = read(document);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->material(), nullptr);
    auto& back = *dynamic_cast<MaterialMohrCoulomb*>(copy->material());
    EXPECT_EQ(back.name(), "Clay");
    // The link from the material back to its entry has to point at the new entry after a read, not
    // at the one that was written.
    EXPECT_EQ(back.physicalDefinition(), copy.get());
    EXPECT_EQ(back.drainedCohesion(), 12.5);
    EXPECT_EQ(back.drainedPhi(), 22.0);
    EXPECT_EQ(back.undrainedCohesion(), 80.0);
    // The stored getters read the material's own fields, without the route through a master that
    // the effective getters take.
    EXPECT_EQ(back.storedCohesionGradient(), 1.5);
    EXPECT_EQ(back.storedDatumDepthForCohesion(), -3.0);
    EXPECT_EQ(back.drainageBehaviour(), MaterialMohrCoulomb::AlwaysUndrained);
    EXPECT_DOUBLE_EQ(back.fastRotationsAngleDegrees(), 2.0);
    EXPECT_EQ(back.dryUnitWeight(), 17.0);
    EXPECT_EQ(back.saturatedUnitWeight(), 19.0);
    EXPECT_TRUE(copy->isReadOnly());

    // A hand-edited file with φ′ = 95° and a negative multiplier: refused and reported.
    QDomElement edited =
        document.documentElement().firstChildElement().firstChildElement("in2d_MaterialMohrCoulomb");
    // A QDomElement refers to the node inside its document, so these edits are seen when the same
    // document is read again below.
    edited.setAttribute("drainedPhi", "95");
    edited.setAttribute("cohesionMultiplier", "-2");
    // Failures are collected statically across reads. Clearing them first ties the last
    // expectation to this read alone.
    kfx::XmlAttrib::clearFailures();
    auto bad = read(document);
    auto& refused = *dynamic_cast<MaterialMohrCoulomb*>(bad->material());
    // The refused angle leaves 0, the value a new material starts with, and not the 22 that the
    // file held before the edit.
    EXPECT_EQ(refused.drainedPhi(), 0.0) << "the value of a new material stays";
    EXPECT_EQ(refused.cohesionMultiplier(), 1.0);
    EXPECT_FALSE(kfx::XmlAttrib::failures().isEmpty());
}

TEST_F(MaterialTest, CopiesAndImperialConversion) {
    auto* parent = soil("Parent", 5.0, 25.0);
    mc(parent).setDryUnitWeight(18.0);
    mc(parent).setSaturatedUnitWeight(20.0);
    PhysicalDefinition child(*parent);
    // These values are hidden while the child is derived. They differ from the parent's 18 and 20
    // so that the copy shows which source each weight came from: 3 is the child's stored value, 20
    // is the parent's.
    mc(&child).setDryUnitWeight(3.0);
    mc(&child).setSaturatedUnitWeight(4.0);
    MaterialMohrCoulomb copy;
    copy.copyValues(mc(&child));
    EXPECT_EQ(copy.dryUnitWeight(), 3.0) << "the stored dry unit weight";
    EXPECT_EQ(copy.saturatedUnitWeight(), 20.0) << "the effective saturated unit weight";
    EXPECT_DOUBLE_EQ(copy.fastRotationsAngleDegrees(), 1.0);

    // The settings object is shared by the whole process, so the flag must be put back at the end
    // or later tests would run in imperial units. The checks between are EXPECTs, which do not
    // leave the test early.
    kfx::Settings::instance()->setImperialUnits(true);
    mc(parent).convertToImperial();
    EXPECT_EQ(mc(parent).name(), "Parent [Imperial]");
    // The results are round figures and not a plain scaling: one factor that took 18 to 110 would
    // take 20 to about 122, not 130.
    EXPECT_NEAR(kfx::Units::unscale(mc(parent).dryUnitWeight(), 4), 110.0, 1e-9);
    EXPECT_NEAR(kfx::Units::unscale(mc(parent).saturatedUnitWeight(), 4), 130.0, 1e-9);
    kfx::Settings::instance()->setImperialUnits(false);
}

TEST_F(MaterialTest, EntryNamesAreUniqueAndCopiesGetAFreeName) {
    auto* first = soil("Clay", 1, 0);
    auto* second = soil("Sand", 1, 30);
    // A name in use is refused with a message and the entry keeps its old one, so "Sand" survives.
    second->setName("Clay");
    EXPECT_EQ(second->name(), "Sand");
    EXPECT_EQ(recorder.boxes.last(), "The chosen material name is already being used - please amend.");
    std::unique_ptr<PhysicalDefinition> copy(dynamic_cast<PhysicalDefinition*>(first->clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Copy of Clay");
    // The project takes over the first copy here. Only now does "Copy of Clay" count as taken,
    // which is why the next clone has to move on to "Copy (2) of Clay".
    project->addDefaultPhysicalDefinition(copy.release());
    std::unique_ptr<PhysicalDefinition> again(dynamic_cast<PhysicalDefinition*>(first->clone()));
    EXPECT_EQ(again->name(), "Copy (2) of Clay");
    EXPECT_EQ(dynamic_cast<MaterialMohrCoulomb*>(again->material())->drainedCohesion(), 1.0);
}

} // namespace

namespace {

TEST_F(MaterialTest, StrengthTextsGridCommandAndOldFileReset) {
    auto* entry = soil("Clay", 12.0, 0.0);
    MaterialMohrCoulomb& m = mc(entry);
    m.setUndrainedCohesion(40.0);
    in2dtest::Solve solve(0);
    solve.addLoadCase(true);
    // The material's texts depend on the load cases of the solve it has joined. With the first
    // case the cohesion reads as the drained 12. The second brings in a differing value, while the
    // friction angle is 0 in both and still shows as one number.
    solve.join(m);
    EXPECT_EQ(m.cohesionsText(), "12");
    solve.addLoadCase(false);
    EXPECT_NE(m.cohesionsText(), "12") << "differing values are not shown as one";
    EXPECT_EQ(m.frictionAnglesText(), "0");

    EXPECT_EQ(m.strengthGridText(), "False");
    m.changeStrengthGrid();
    ASSERT_EQ(recorder.gridsAsked.size(), 1u) << "the window's grid dialog";
    EXPECT_EQ(recorder.gridsAsked[0].first, kfx::GridKind::Strength);
    EXPECT_TRUE(recorder.gridsAsked[0].second) << "on a new grid";
    // The material must refer to the new grid and the project must hold it, since the project's
    // collection is what keeps grids.
    ASSERT_NE(m.ownSpatialValues(), nullptr);
    EXPECT_EQ(m.strengthGridText(), "True (user-defined grid)");
    EXPECT_EQ(project->spatialValues.count(), 1u) << "the project holds the new grid";

    // One document is read twice, so the difference can come only from the context: the older
    // format resets the two diagram choices to 1 and 0 whatever is stored, while a normal read
    // keeps the 2.
    m.setDiagramAfterClick(2);
    m.setDiagramAfterSolve(2);
    QDomDocument document = write(*entry);
    kfx::ReadContext olderFile;
    olderFile.setOlderFileFormat(true);
    auto old = read(document, &olderFile);
    EXPECT_EQ(old->material()->diagramAfterClick(), 1);
    EXPECT_EQ(old->material()->diagramAfterSolve(), 0);
    auto current = read(document);
    EXPECT_EQ(current->material()->diagramAfterClick(), 2);
}

// The editor's rows of a Mohr-Coulomb material: the strengths and the "Advanced" group (the
// linear increase of cu with depth and the strength grid) only for a material of its own, the
// two multipliers only for a derived one. The advanced rows used to stand loose among the others.
TEST_F(MaterialTest, TheEditorGroupsTheAdvancedRowsOfAMaterialThatIsNotDerived) {
    auto* entry = soil("Clay", 12.0, 0.0);
    auto* child = new PhysicalDefinition(*entry);
    child->setName("Child");
    project->addDefaultPhysicalDefinition(child);
    // The rows by the start of their names (the unit tags are replaced by the units shown).
    const auto rowsOf = [](const MaterialMohrCoulomb& m) {
        kfx::PEAttributes rows;
        m.peAttributesFor(rows);
        return std::vector<kfx::PEAttrib*>(rows.begin(), rows.end());
    };
    // Gives the first row whose shown name begins with the text, or null when there is none. The
    // checks below use that null as the sign of an absent row.
    const auto find = [](const std::vector<kfx::PEAttrib*>& rows, const QString& start) -> kfx::PEAttrib* {
        for (kfx::PEAttrib* row : rows)
            if (row->displayName().toQString().startsWith(start))
                return row;
        return nullptr;
    };
    const QString datum = "Datum c<sub>u</sub> Elevation", gradient = "c<sub>u</sub> Gradient",
                  grid = "Override Strength", multiplier = "Multiplier on c'";
    const auto own = rowsOf(mc(entry));
    kfx::PEAttrib* advanced = find(own, "Advanced");
    ASSERT_TRUE(advanced);
    std::vector<kfx::PEAttrib*> inside(advanced->subAttributes().begin(), advanced->subAttributes().end());
    ASSERT_EQ(inside.size(), 3u);
    for (const QString& name : {datum, gradient, grid}) {
        // Grouped rows also appear in the flat list, so the link is checked both ways: the row
        // names the group as its parent, and the group lists that very same row object.
        kfx::PEAttrib* row = find(own, name);
        ASSERT_TRUE(row) << name.toStdString();
        EXPECT_EQ(row->parentGroup(), advanced) << name.toStdString();
        EXPECT_EQ(find(inside, name), row) << name.toStdString();
    }
    EXPECT_TRUE(find(own, "c' ("));
    EXPECT_FALSE(find(own, multiplier));

    const auto derived = rowsOf(mc(child));
    for (const QString& name : {QString("Advanced"), datum, gradient, grid, QString("c' (")})
        EXPECT_FALSE(find(derived, name)) << name.toStdString();
    EXPECT_TRUE(find(derived, multiplier));
    // The drainage row stays for a derived material, although setting a new value there is
    // refused.
    EXPECT_TRUE(find(derived, "Drainage Behaviour"));
}

// A copy of a material with a strength grid has a grid of its own, equal to the source's and held
// by the project, so that editing one leaves the other. A copy is made before any entry of the
// project holds it, and used to come without a grid at all. A derived material keeps no grid of
// its own: it reads its source's.
TEST_F(MaterialTest, ACopyOfAMaterialHasItsOwnCopyOfTheStrengthGrid) {
    auto* entry = soil("Clay", 12.0, 0.0);
    auto* grid = new kfx::GridValues(true, 3.0);
    // The project is given the grid first and the material then refers to it, so the count of
    // grids starts at 1.
    project->spatialValues.add(grid);
    mc(entry).setSpatialValues(grid);

    std::unique_ptr<PhysicalDefinition> copy(dynamic_cast<PhysicalDefinition*>(entry->clone()));
    ASSERT_NE(copy, nullptr);
    const auto* copied = dynamic_cast<const kfx::GridValues*>(mc(copy.get()).ownSpatialValues());
    ASSERT_NE(copied, nullptr) << "the copy keeps the override";
    // A different address with equal contents proves a real copy. The count of 2 shows that the
    // project already holds the new grid, although the copied entry itself was never added.
    EXPECT_NE(copied, grid);
    EXPECT_TRUE(*copied == *grid);
    EXPECT_EQ(project->spatialValues.count(), 2u) << "the project holds and writes the copied grid";
    EXPECT_EQ(mc(copy.get()).strengthGridText(), "True (user-defined grid)");

    auto* child = new PhysicalDefinition(*entry);
    child->setName("Child");
    project->addDefaultPhysicalDefinition(child);
    // A derived material has two answers: none of its own, and the source's grid as the effective
    // one. Its c' is 12 times the default multiplier of 1.
    EXPECT_EQ(mc(child).ownSpatialValues(), nullptr);
    EXPECT_EQ(mc(child).spatialValues(), grid);
    EXPECT_EQ(project->spatialValues.count(), 2u) << "no hidden grid for the derived material";
    EXPECT_DOUBLE_EQ(mc(child).cPrime(), 12.0);

    // A duplicate of the derived material derives from the same source and reads its grid: the
    // project gains no grid. A clone of the source, made on the way and dropped, used to leave its
    // copy of the grid in the project. A grid the derived material holds itself, as an older file
    // may give it, is read by nothing and is not copied either.
    for (const bool staleGrid : {false, true}) {
        SCOPED_TRACE(staleGrid ? "with a grid of its own" : "reading its source's grid");
        if (staleGrid) {
            auto* stale = new kfx::GridValues(true, 5.0);
            project->spatialValues.add(stale);
            mc(child).setSpatialValues(stale);
        }
        // Counted after the stale grid is added, so the comparison sees only what duplicate()
        // does: 2 stays 2 in the first pass, and 3 stays 3 in the second.
        const unsigned grids = project->spatialValues.count();
        std::unique_ptr<PhysicalDefinition> twin(dynamic_cast<PhysicalDefinition*>(child->duplicate()));
        ASSERT_NE(twin, nullptr);
        // The twin's master is the original source and not the child, so duplicating does not
        // lengthen the chain of derivation.
        EXPECT_EQ(twin->master(), entry);
        EXPECT_EQ(mc(twin.get()).ownSpatialValues(), nullptr);
        EXPECT_EQ(mc(twin.get()).spatialValues(), grid);
        EXPECT_EQ(project->spatialValues.count(), grids) << "no unused copy of a grid";
    }
}

} // namespace
