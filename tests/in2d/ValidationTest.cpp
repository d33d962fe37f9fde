// The plane project's pre-solve check: one fixture per message row, texts compared verbatim.

#include "ProjectFixture.h"

#include "common/XmlTrees.h"
#include "eng/Load.h"
#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "in2d/DesignFactors.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialDeBuhan.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/MaterialVoid.h"
#include "in2d/Project.h"
#include "in2d/Scenario.h"
#include "in2d/Settings.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/WaterPressureTable.h"
#include "in2d/WaterRegistration.h"
#include "in2d/Zone.h"
#include "kfx/model/GridValues.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/Polygon.h"
#include <algorithm>

#include <QSettings>
#include <functional>
#include <tuple>

namespace {

using in2dtest::Outline;

/// An engineered-element material with infinite factors and strengths.
class Element : public in2d::MaterialSoilNail {
public:
    // A test lowers just the values it is about, which ties the resulting message to that change.
    // The stress multipliers are as large as the rest, so an unchanged element has a pullout that
    // depends on stress; the strength search test at the end relies on that. Subdivision at the
    // vertices is on because row 12 gets its warning by turning it off.
    Element() {
        setSlipFactor(1e30);
        setSlipFactorStressMultiplier(1e30);
        setBearingFactor(1e30);
        setBearingFactorStressMultiplier(1e30);
        setTensileLimit(1e30);
        setCompLimit(1e30);
        setMp(1e30);
        setFailureBetweenVertices(true);
    }
};

// Adds materials, water regimes and a small standard model to the shared project fixture, which
// supplies project, left, right and the helpers for solids, boundaries, entries and scenarios. A
// test calls model(), spoils one property and then reads what check() returns.
class ValidationTest : public in2dtest::ProjectFixture<in2d::Project> {
public:
    // Gives the zone a new Mohr-Coulomb entry and returns the material, so that a test can change
    // it after the model is built. The default weight is not zero because the adequacy check asks
    // for a solid with self weight.
    in2d::MaterialMohrCoulomb* soil(eng::Zone* zone, const QString& name, double c, double phi,
                                    double weight = 20.0) {
        auto material = std::make_unique<in2d::MaterialMohrCoulomb>(c, phi);
        material->setDryUnitWeight(weight);
        // The plain pointer has to be taken before the move below, which leaves the unique_ptr
        // empty. It does not own the material, so a caller must not delete it.
        auto* mc = material.get();
        zone->addPhysicalDefinition(entry(name, std::move(material)));
        return mc;
    }
    /// A regime entry of the project.
    in2d::WaterPhysicalDefinition* regime(const QString& name, std::unique_ptr<in2d::WaterObject> object) {
        // The name is set while the object is still held here; after the move in the next
        // statement the pointer is null.
        object->setName(name);
        auto* e = new in2d::WaterPhysicalDefinition(std::move(object));
        project->addDefaultPhysicalDefinition(e);
        return e;
    }
    // Builds a regime with the same pressure everywhere, which makes it easy to create a mismatch
    // with a neighbouring solid that has no regime.
    in2d::WaterPhysicalDefinition* constantPressure(const QString& name, double pressure) {
        auto object = std::make_unique<in2d::WaterObjectConstantPressure>();
        object->setConstantPressure(pressure);
        return regime(name, std::move(object));
    }
    /// A grid regime whose grid (the default 2 x 2 grid over x 0 to 1, y -1 to 0) covers no solid.
    in2d::WaterPhysicalDefinition* gridRegime() {
        // The solids of model() span y from 0 to 1 and this grid ends at y = 0, so it meets them
        // along their bottom edge at most. The grid is registered with the project as well as
        // handed to the water object.
        auto* grid = new kfx::GridValues(true, 10.0);
        project->spatialValues.add(grid);
        auto object = std::make_unique<in2d::WaterObjectSpatialFunction>();
        object->setSpatialValues(grid);
        return regime("Grid", std::move(object));
    }
    /// Two unit squares of soil side by side, the left one adequate, one long-term scenario.
    void model() {
        // The squares have the edge from (1, 0) to (1, 1) in common. Tests look that edge up by
        // its end points as the shared boundary, and the top edges likewise, so moving a corner
        // here breaks those lookups.
        left = solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        right = solid({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
        leftSoil = soil(left, "Clay", 10, 30);
        rightSoil = soil(right, "Sand", 5, 35);
        // Adequacy goes on the left square alone. Row 2 relies on this: clearing it there, or
        // taking the weight of the left soil away, leaves the model without a usable adequacy
        // factor although the right square still has weight.
        left->setAdequacy(true);
        // Fixed along the bottom, so that the checks of the layers below pass too.
        for (double x : {0.0, 1.0})
            if (eng::Zone* base = boundary(x, 0, x + 1, 0))
                base->setSupportTypeCode(4);
        // The one scenario is long-term, so materials that follow the scenario use their drained
        // strengths. Tests that need a short-term case add it themselves.
        scenario(true);
        // A flag other than 0 keeps the message about rotations being off out of the standard
        // model; row 11 sets it to 0 to bring that message out.
        project->setRotationFlag(2);
    }
    /// The messages of the level containing the text.
    static QStringList containing(const in2dtest::Messages& messages, const QString& text, int level) {
        // Both conditions must hold: a message with the right text at another level is left out,
        // so an empty list can also mean that the level has changed. The order of the messages is
        // kept.
        QStringList found;
        for (const auto& m : messages)
            if (m.text.contains(text) && m.level == level)
                found << m.text;
        return found;
    }

    // Both are filled by model() and are null before its first call. They point into the project
    // of that call, so after a new SetUp they must not be used until model() has run again.
    in2d::MaterialMohrCoulomb* leftSoil = nullptr;
    in2d::MaterialMohrCoulomb* rightSoil = nullptr;
};

// Levels run from 0 for information through 1 for a warning to 2 for an error. The standard model
// may give information and warnings here but no error, which makes it a fair starting point for
// the rows below.
TEST_F(ValidationTest, ASoundModelGivesOnlyItsSummaries) {
    model();
    const in2dtest::Messages messages = check();
    for (const auto& m : messages)
        EXPECT_LT(m.level, 2) << m.text.toStdString();
    // The adequacy summary first, the drainage summary among the last.
    ASSERT_GE(messages.size(), 2u);
    // The check of the size above is an ASSERT because front() and back() on an empty list would
    // be undefined. The closing summary counts two materials, one use each of Clay and Sand, and
    // shows that a new material follows the drainage of its scenario.
    EXPECT_TRUE(messages.front().text.startsWith("Adequacy applied to:<br>"));
    EXPECT_EQ(
        messages.back().text,
        "1 long term scenario(s) are defined.<br/>2 material(s) are set to be 'drained/undrained' depending "
        "on "
        "whether the scenario setting is 'long-term' or 'short-term'.<br/>(Note that material counts given "
        "above are in terms of each instance of usage of a material).<br/>");
}

// One expected message with the smallest model that shows it. The text may hold placeholders such
// as %RIGHT%, because the link of a zone is not known until the fixture has built it.
struct Row {
    const char* name;
    // Receives the test itself, so a row can use its helpers and zones. It starts from an empty
    // project and has to build all that it needs.
    std::function<void(ValidationTest&)> fixture;
    int level;
    QString text;
    // True compares the whole text; false compares just its beginning, for messages whose further
    // wording is not pinned down here. The level has to match in both cases.
    bool exact;
};

// Runs all rows against a fresh project. A row asks for its own message exactly once and tolerates
// others, since a single change to the model can set off several checks.
TEST_F(ValidationTest, EachRowAppearsWithItsTextAndLevelForTheFixtureThatShowsIt) {
    // Two rows share this text: an adequacy factor that is missing and one that sits on a
    // weightless solid are the same error to the user.
    const QString adequacyError = "An adequacy factor needs to be applied to either a load or to a solid "
                                  "object with non-zero self weight.";
    // The order of the rows carries no meaning, as no state passes from one to the next. The
    // leading number in a name is a label for the failure trace.
    const std::vector<Row> rows = {
        {"1 no geometry", [](ValidationTest&) {}, 2, "No geometry objects have been defined.", true},
        {"2 no adequacy",
         [](ValidationTest& t) {
             t.model();
             t.left->setAdequacy(false);
         },
         2, adequacyError, true},
        {"2 adequacy on a weightless solid",
         [](ValidationTest& t) {
             // The left solid keeps its adequacy flag, but with zero weight there is nothing for
             // the factor to multiply. The weight of the right solid does not help, because it
             // carries no adequacy.
             t.model();
             t.leftSoil->setDryUnitWeight(0.0);
         },
         2, adequacyError, true},
        {"3 seismic adequacy in factor-strength mode",
         [](ValidationTest& t) {
             // The row combines the solve type with a horizontal acceleration other than zero. It
             // leaves the adequacy of the solid as model() set it.
             t.model();
             t.project->setSolveType(ult::Project::FactorStrengths);
             t.project->setSeismicHorizAccel(0.1);
         },
         1,
         "A user defined adequacy factor has been applied to horizontal and/or vertical seismic "
         "accelerations. This "
         "should be set to the actual anticipated seismic accelerations in Factor Strength(s) mode.",
         true},
        {"4 zero strength",
         [](ValidationTest& t) {
             // Both drained values have to go to zero. With the cohesion alone at zero the sand
             // would still have its friction angle of 35°, which is the case of row 15c and gives
             // a different message.
             t.model();
             t.rightSoil->setDrainedCohesion(0.0);
             t.rightSoil->setDrainedPhi(0.0);
         },
         1,
         "Found Mohr Coulomb material with zero strength within the following Solid(s):<br>%RIGHT%<br>It is "
         "strongly "
         "recommended that all materials used in Solids have non-zero drained and/or undrained strength "
         "properties. To "
         "learn more about when drained and undrained properties will be used, click <a "
         "href=\"sec:analysisModes\">here</a>.",
         true},
        {"5 void",
         [](ValidationTest& t) {
             // The void entry is added beside the Sand that the solid already holds, so the check
             // has to find it among several entries.
             t.model();
             t.right->addPhysicalDefinition(t.entry("Hole", std::make_unique<in2d::MaterialVoid>()));
         },
         1, "Void material type is no longer supported. Please consider deleting these solids: %RIGHT%",
         true},
        {"6 vertical water-table face",
         [](ValidationTest& t) {
             // The first segment falls 1.5 over a width of 0.05, a slope of about 88°. It is
             // therefore near vertical without being exactly so, which tests the tolerance and not
             // just equal x values. The second segment is level.
             t.model();
             t.waterTable({{0, 3}, {0.05, 1.5}, {2, 1.5}});
         },
         1,
         "The Water Table has been defined with one or more vertical (or near vertical) faces. The water "
         "pressure on "
         "the vertical faces is defined as zero. This may give unintended results where, for example, water "
         "pressure "
         "is required to act on a concrete dam wall and the water table has been drawn along its face. To "
         "learn more "
         "about using the Water Table, click <a href=\"sec:theoryWaterPressures\">here</a>.",
         true},
        {"8 grid regime not covering",
         [](ValidationTest& t) {
             // The regime is given to the right solid only, so the message must name that solid
             // and not its neighbour.
             t.model();
             t.right->addPhysicalDefinition(t.gridRegime());
         },
         1,
         "One or more Water Regimes with Interpolated Grids do not fully cover the following solids that "
         "they are "
         "assigned to: %RIGHT%. This will lead to unpredictable results. To learn more about using the Water "
         "Regimes, "
         "click <a href=\"sec:typesOfRegimeGrid\">here</a>.",
         true},
        {"7 regimes that differ across a boundary",
         [](ValidationTest& t) {
             t.model();
             // The left solid has no regime, so the pressure of 20 on the right has a different
             // value facing it across the shared edge.
             t.right->addPhysicalDefinition(t.constantPressure("Perched", 20.0));
             // The right solid's outer boundaries are fixed: only the shared one is compared.
             for (eng::Zone* b : {t.boundary(1, 0, 2, 0), t.boundary(2, 0, 2, 1), t.boundary(1, 1, 2, 1)})
                 b->setSupportTypeCode(4);
         },
         1,
         "One or more Water Regimes have mismatched water pressures along the following zone boundaries: "
         "%SHARED%. This will lead to unpredictable results. To learn more about using Water Regimes, click "
         "<a href=\"sec:theoryWaterPressures\">here</a>.",
         true},
        {"9 material grid not covering",
         [](ValidationTest& t) {
             // Uses the same kind of grid as row 8, but attached to the material instead of a
             // water regime. The two checks have separate texts and manual sections, so both need
             // a row.
             t.model();
             auto* grid = new kfx::GridValues(true, 10.0);
             t.project->spatialValues.add(grid);
             t.rightSoil->setSpatialValues(grid);
         },
         1,
         "One or more Materials with Interpolated Grids do not fully cover the following solids that they "
         "are assigned to: %RIGHT%. This will lead to unpredictable results. To learn more about using the "
         "Materials, click <a href=\"sec:materiaSpatialMohrCoulomb\">here</a>.",
         true},
        {"18 element on a free boundary with different interfaces",
         [](ValidationTest& t) {
             // The cast is needed because boundary() returns the general zone, while the interface
             // is added through the plane type. The top edge has a solid on one side and no
             // support, which makes it free. The interface goes on edge 1 alone, so the two sides
             // differ.
             t.model();
             auto* top = dynamic_cast<in2d::Zone*>(t.boundary(0, 1, 1, 1));
             top->addPhysicalDefinition(t.entry("Nail", std::make_unique<Element>()));
             top->addEdge1PhysicalDefinition(
                 t.entry("Interface", std::make_unique<in2d::MaterialMohrCoulomb>(2.0, 20.0)));
         },
         1,
         "An Engineered Element has been detected on a free boundary with different interface properties "
         "applied to each side. In the current version of the software all interface materials will be "
         "applied to the side in contact with the Solid geometry object.",
         true},
        {"10 strong against weak without interface",
         [](ValidationTest& t) {
             // The cohesions differ by a factor of 250 and the friction angles stay close at 30°
             // and 35°. No material is put on the shared edge, and that absence is part of what
             // the message reports.
             t.model();
             t.leftSoil->setDrainedCohesion(5000);
             t.rightSoil->setDrainedCohesion(20);
         },
         0,
         "The following interface(s): %SHARED% separate a strong material (likely to be a structural "
         "element) and a "
         "weak material (likely to be a soil) but there is no material assigned to the interface. In many "
         "geotechnical applications a structure/soil interface would have a specified interface strength.",
         true},
        {"11 rotations off",
         [](ValidationTest& t) {
             t.model();
             t.project->setRotationFlag(0);
         },
         0,
         "Model rotations has been set to 'False'. This means that rotational failure mechanisms will not be "
         "identified. Is this intentional?",
         true},
        {"12 diagrams without subdivision",
         [](ValidationTest& t) {
             // Three things come together: a diagram is requested, subdivision is off and the name
             // contains markup characters. The messages are HTML, so the expected text has the
             // name escaped; without that, <A&B> would be read as a tag.
             t.model();
             auto element = std::make_unique<Element>();
             element->setFailureBetweenVertices(false);
             element->setDiagramAfterSolve(1);
             t.boundary(0, 1, 1, 1)->addPhysicalDefinition(t.entry("Nail <A&B>", std::move(element)));
         },
         1,
         "Subdivide at nodes has been set as 'False' for Nail &lt;A&amp;B&gt;. This means that the chosen "
         "post-solve "
         "diagram(s) will be misleading (unless a sufficient number of intermediate Vertices have been "
         "manually "
         "added).",
         true},
        {"13a pullout zero on two boundaries",
         [](ValidationTest& t) {
             // One entry is used on both top edges, which gives a single message with the plural
             // "boundaries" and both links. The lateral factors stay large, so the elements still
             // interact with the soil across their length and this remains information.
             t.model();
             auto element = std::make_unique<Element>();
             element->setSlipFactor(0.0);
             element->setSlipFactorStressMultiplier(0.0);
             auto* e = t.entry("Nail", std::move(element));
             t.boundary(0, 1, 1, 1)->addPhysicalDefinition(e);
             t.boundary(1, 1, 2, 1)->addPhysicalDefinition(e);
         },
         0,
         "The Engineered Element material \"Nail\" used in boundaries \"%TOPLEFT%\", \"%TOPRIGHT%\" has been "
         "specified with pullout factors Tc and Tq both set to zero. This will lead to no pullout "
         "(longitudinal) "
         "interaction of the engineered element with the soil and therefore no conventional reinforcement "
         "action by "
         "these elements.",
         true},
        {"13b lateral zero on one boundary",
         [](ValidationTest& t) {
             // The counterpart of row 13a: the pullout factors stay large and the lateral pair is
             // zero. With one edge in use the text takes the singular "boundary".
             t.model();
             auto element = std::make_unique<Element>();
             element->setBearingFactor(0.0);
             element->setBearingFactorStressMultiplier(0.0);
             t.boundary(0, 1, 1, 1)->addPhysicalDefinition(t.entry("Nail", std::move(element)));
         },
         0,
         "The Engineered Element material \"Nail\" used in boundary \"%TOPLEFT%\" has been specified with "
         "lateral "
         "factors Nc and Nq both set to zero. This will lead to no lateral interaction of the engineered "
         "element with "
         "the soil.",
         true},
        {"13c rupture and compression zero",
         [](ValidationTest& t) {
             // The tensile and compressive limits are both zero, so the element can carry no axial
             // force. This is a warning, unlike the two rows above, because the solution itself
             // may become unstable.
             t.model();
             auto element = std::make_unique<Element>();
             element->setTensileLimit(0.0);
             element->setCompLimit(0.0);
             t.boundary(0, 1, 1, 1)->addPhysicalDefinition(t.entry("Strut", std::move(element)));
         },
         1,
         "The Engineered Element material \"Strut\" used in boundary \"%TOPLEFT%\" has been specified with "
         "rupture "
         "and compression strengths both set to zero. This is likely to lead to an unstable solution.",
         true},
        {"13d cutoff without limits",
         [](ValidationTest& t) {
             // Both limits are zero here. Row 15b uses limits of 1 and 100 instead, so that its
             // message about factoring does not depend on this case.
             t.model();
             t.right->addPhysicalDefinition(
                 t.entry("No tension", std::make_unique<in2d::MaterialCutoff>(0.0, 0.0)));
         },
         1,
         "The Cutoff material \"No tension\" used in boundary \"%RIGHT%\" has been specified with zero "
         "compressive and "
         "tensile limiting stresses. This is likely to lead to an unstable solution.",
         true},
        {"13e finite nail with an interface",
         [](ValidationTest& t) {
             // Two conditions are needed: pullout factors below the infinite value, here 5 and
             // 0.5, and a second material on the same edge that acts as an interface. The lateral
             // factors stay infinite, so the "and/or" of the text is met by the pullout alone.
             t.model();
             auto element = std::make_unique<Element>();
             element->setSlipFactor(5.0);
             element->setSlipFactorStressMultiplier(0.5);
             eng::Zone* top = t.boundary(0, 1, 1, 1);
             top->addPhysicalDefinition(t.entry("Nail", std::move(element)));
             auto interface = std::make_unique<in2d::MaterialMohrCoulomb>(2.0, 20.0);
             top->addPhysicalDefinition(t.entry("Interface", std::move(interface)));
         },
         1,
         "The Engineered Element material \"Nail\" used in boundary \"%TOPLEFT%\" has been specified with "
         "non-infinite pullout factors (Tc and Tq) and/or non-infinite lateral factors (Nc and Nq). and may "
         "be intended "
         "to represent a soil nail.",
         false},
        {"14a linked series without interaction",
         [](ValidationTest& t) {
             // The two top edges meet at (1, 1), which links them into one series. All four
             // factors are zero, so neither pullout nor lateral contact ties the series to the
             // soil; rows 13a and 13b each leave one of the pairs in place.
             t.model();
             auto element = std::make_unique<Element>();
             element->setSlipFactor(0.0);
             element->setSlipFactorStressMultiplier(0.0);
             element->setBearingFactor(0.0);
             element->setBearingFactorStressMultiplier(0.0);
             auto* e = t.entry("Tendon", std::move(element));
             t.boundary(0, 1, 1, 1)->addPhysicalDefinition(e);
             t.boundary(1, 1, 2, 1)->addPhysicalDefinition(e);
         },
         1,
         "The linked series of Engineered Elements consisting of boundaries \"%TOPLEFT%\", \"%TOPRIGHT%\" "
         "have all "
         "been specified with pullout factors Tc and Tq and lateral factors Nc and Nq all set to zero. This "
         "will lead "
         "to no interaction of the linked series of engineered elements with the soil.",
         true},
        {"14b straight series without lateral interaction",
         [](ValidationTest& t) {
             // Both edges lie on y = 1, so the linked series is a straight line. The pullout
             // factors stay large, which separates this case from row 14a.
             t.model();
             auto element = std::make_unique<Element>();
             element->setBearingFactor(0.0);
             element->setBearingFactorStressMultiplier(0.0);
             auto* e = t.entry("Tendon", std::move(element));
             t.boundary(0, 1, 1, 1)->addPhysicalDefinition(e);
             t.boundary(1, 1, 2, 1)->addPhysicalDefinition(e);
         },
         1,
         "The straight line linked series of Engineered Elements consisting of boundaries \"%TOPLEFT%\", "
         "\"%TOPRIGHT%\" have all been specified with lateral factors Nc and Nq both set to zero.",
         false},
        {"14c weak hinge among three elements",
         [](ValidationTest& t) {
             // All three elements end at (1, 1): the strong ones come along the top edges and the
             // weak one up the shared edge. An Mp of 1 against 1000 is what marks it as a hinge
             // among strong elements.
             t.model();
             for (auto [name, mp, x1, y1, x2, y2] : {std::tuple{"Strong A", 1000.0, 0.0, 1.0, 1.0, 1.0},
                                                     std::tuple{"Strong B", 1000.0, 1.0, 1.0, 2.0, 1.0},
                                                     std::tuple{"Hinge", 1.0, 1.0, 0.0, 1.0, 1.0}}) {
                 // The materials are created one by one because Mp belongs to the material; a
                 // single shared entry could not hold two values.
                 auto element = std::make_unique<Element>();
                 element->setMp(mp);
                 t.boundary(x1, y1, x2, y2)->addPhysicalDefinition(t.entry(name, std::move(element)));
             }
         },
         1,
         "One or more of the connected Engineered Elements have been specified with a low or zero bending "
         "strength "
         "(Mp) but are linked to other engineered elements of high bending strength. This will effectively "
         "introduce "
         "a low strength hinge into the set of high strength engineered elements which may be unintended. "
         "For further "
         "information on this topic in the context of anchor tendon connections, click <a "
         "href=\"sec:modellingGuideSoilReinforcementAnchorTendon\">here</a>. Affected groups are: "
         "boundaries ",
         false},
        {"14d free element at a fixed boundary",
         [](ValidationTest& t) {
             // The fixed left edge and the nail on the top edge have the corner (0, 1) in common.
             // The nail itself is not on the fixed edge, so the check has to find the contact
             // through the shared vertex. The space at the end of the expected text belongs to the
             // exact comparison.
             t.model();
             t.boundary(0, 0, 0, 1)->setSupportTypeCode(4);
             t.boundary(0, 1, 1, 1)->addPhysicalDefinition(t.entry("Nail", std::make_unique<Element>()));
         },
         1,
         "One or more Engineered Elements connect to a fixed external boundary. Note that such elements are "
         "not "
         "modelled to be fixed to the boundary and incorrect results may be generated if this was the "
         "intention. For "
         "an approach that will ensure fixity see <a "
         "href=\"sec:materialsSoilNailGeometryDefinition\">Defining "
         "Engineered Element Geometry</a>. The following are affected: boundary \"%TOPLEFT%\" ",
         true},
        {"15b cutoff in factor-strength mode",
         [](ValidationTest& t) {
             // Factor-strength mode alone is not enough: the information appears because a cutoff
             // is in use, as its limits are not scaled with cohesion and friction.
             t.model();
             t.project->setSolveType(ult::Project::FactorStrengths);
             t.right->addPhysicalDefinition(
                 t.entry("Cut", std::make_unique<in2d::MaterialCutoff>(1.0, 100.0)));
         },
         0,
         "Only cohesive and frictional material strengths are factored in 'Factor Strength(s)' mode. Cutoff "
         "tensile "
         "and compressive strengths are unaffected.",
         true},
        {"15c zero cohesion in factor-strength mode",
         [](ValidationTest& t) {
             // The friction angle of the sand is kept, so the soil is valid but has no cohesion to
             // factor. The comparison stops after the value 0.1 and leaves the rest of the
             // sentence open.
             t.model();
             t.project->setSolveType(ult::Project::FactorStrengths);
             t.rightSoil->setDrainedCohesion(0.0);
         },
         0,
         "A Factor Strength(s) analysis has been specified. Material(s) with zero cohesion have been "
         "detected that "
         "will be used in one or more scenarios. An `Artificial Cohesion' of 0.1 ",
         false},
        {"16 loading types",
         [](ValidationTest& t) {
             // By the expected text, 0 lists a solid as favourable and 1 as unfavourable. The two
             // solids take different values so that a swap of the groups would be noticed.
             t.model();
             t.left->setLoadingDirection(0);
             t.right->setLoadingDirection(1);
         },
         0,
         "<p><br/>The following 'Loading Types' have been specified on <b>Solid</b> "
         "loads:<br/><br/>Favourable: "
         "%LEFT%<br/>Unfavourable: %RIGHT%<br/><br/>Note that the Boundary and Solid Explorers can also be "
         "used to "
         "quickly identify and edit the above settings.</p>",
         true},
        {"17 linear undrained strength negative at the top",
         [](ValidationTest& t) {
             // The strength at height y is 5 + 2 · (−5 − y), as depth counts downwards from the
             // datum at −5. The right solid reaches from y = 0 to 1, so it gets −5 at its base and
             // −7 at its top. The material is set to be undrained throughout because the scenario
             // is long-term and would otherwise select the drained strengths.
             t.model();
             t.rightSoil->setDrainageBehaviour(in2d::MaterialMohrCoulomb::AlwaysUndrained);
             t.rightSoil->setUndrainedCohesion(5.0);
             t.rightSoil->setCohesionGradient(2.0);
             t.rightSoil->setDatumDepthForCohesion(-5.0);
         },
         1,
         "Found material(s) that have linear variation of undrained strength with depth giving a zero or "
         "negative "
         "strength within the following Solid(s):<br>%RIGHT%<br>Click <a "
         "href=\"sec:materiaLinearNegative\">here</a> "
         "for further information",
         true},
        {"19 ru coefficient",
         [](ValidationTest& t) {
             // A water table has to exist as well as the flag, since the message speaks of an
             // active one. It lies at y = 2, above both solids.
             t.model();
             t.waterTable({{0, 2}, {2, 2}});
             t.project->setUseRuCoefficient(true);
             // A value of 19.5 must appear as 20 in the text, while the coefficient 0.25 keeps
             // both decimals. The row thus also fixes how the two numbers are formatted.
             t.project->setRuAverageUnitWeight(19.5);
             t.project->setRu(0.25);
         },
         0,
         "<p>A water table is active and is set to use an r<sub>u</sub> coefficient in pore pressure "
         "calculations "
         "(rather than hydrostatic pressures).</p><p>Average fill unit weight = 20, r<sub>u</sub> "
         "coefficient = "
         "0.25</p><p>Click <a href=\"sec:theoryWaterRu\">here</a> for further information.</p>",
         true},
        {"20 non-unit factors",
         [](ValidationTest& t) {
             // The same set of factors serves the scenario of model() and a new short-term one,
             // and the message must still appear once. A factor on tan φ alone is enough for this
             // information, whereas the warning about neutral loads tested further down needs a
             // factor on loads.
             t.model();
             auto* set = dynamic_cast<in2d::DesignFactors*>(t.project->createDesignFactors());
             t.project->designFactorsContainer().add(set);
             set->setPartialFactorTanPhi(1.25);
             t.project->loadCases().at(0)->setDesignFactors(set);
             t.scenario(false)->setDesignFactors(set);
         },
         0,
         "<p>Non unit load factors have been specified in one or more of the scenarios to be "
         "modelled.</p><p>Have all "
         "load types been specified as <i>Unfavourable</i>, <i>Favourable</i> or <i>Neutral</i> as required? "
         "(See "
         "Information diagnostics for summary of current specifications).</p><p>Note that <i>Neutral</i> "
         "loads are "
         "not factored in any situation.</p>",
         true},
        {"21 drainage summary, both kinds",
         [](ValidationTest& t) {
             // One scenario of each kind brings in the longer first sentence. The left soil is
             // taken out of the group that follows the scenario, so the two counts of materials
             // become 1 and 1 instead of the single 2 of the sound model.
             t.model();
             t.scenario(false);
             t.leftSoil->setDrainageBehaviour(in2d::MaterialMohrCoulomb::AlwaysDrained);
         },
         0,
         "1 short term scenario(s) are defined and 1 long term scenario(s) are defined.<br/>1 material(s) "
         "are set to "
         "be 'always drained'.<br/>1 material(s) are set to be 'drained/undrained' depending on whether the "
         "scenario "
         "setting is 'long-term' or 'short-term'.<br/>(Note that material counts given above are in terms of "
         "each "
         "instance of usage of a material).<br/>",
         true},
        {"22 derived material away from its parent",
         [](ValidationTest& t) {
             // The derived entry is built from Sand, which is in the right solid, but is placed on
             // the outer left edge. That edge touches the Clay solid alone, so no neighbour
             // contains the parent.
             t.model();
             auto* parent = t.project->physicalDefinition("Sand");
             auto* derived = new in2d::PhysicalDefinition(*parent);
             derived->setName("Sand interface");
             t.project->addDefaultPhysicalDefinition(derived);
             t.boundary(0, 0, 0, 1)->addPhysicalDefinition(derived);
         },
         1,
         "Found a boundary that contains a derived material, but is not adjacent to a solid containing the "
         "parent "
         "material:<br>%WEST%<br>",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The test framework has already called SetUp once for this test and will call TearDown
        // once at its end. Tearing down first and setting up afterwards keeps the calls paired and
        // gives the row an empty project.
        TearDown();
        SetUp();
        // The zones belonged to the project just torn down. Clearing them also tells the code
        // below whether the row has built a model: row 1 has not, and then no placeholders are
        // replaced.
        left = right = nullptr;
        row.fixture(*this);
        // A copy is edited because the rows are constant. The replacement has to wait until the
        // fixture has run, as the links come from zones that did not exist before.
        QString text = row.text;
        // A boundary that is not found becomes "?" in the expected text. The row then fails with a
        // readable comparison instead of following a null pointer.
        const auto link = [this](eng::Zone* z) { return z ? z->link() : QString("?"); };
        if (left) {
            text.replace("%LEFT%", link(left)).replace("%RIGHT%", link(right));
            text.replace("%SHARED%", link(boundary(1, 0, 1, 1)));
            text.replace("%TOPLEFT%", link(boundary(0, 1, 1, 1)))
                .replace("%TOPRIGHT%", link(boundary(1, 1, 2, 1)));
            text.replace("%WEST%", link(boundary(0, 0, 0, 1)));
        }
        const in2dtest::Messages messages = check();
        QStringList found;
        for (const auto& m : messages)
            if ((row.exact ? m.text == text : m.text.startsWith(text)) && m.level == row.level)
                found << m.text;
        // Zero means that the message is missing or worded differently, and two or more that it is
        // repeated. A failure prints all messages with their levels, since a near match in that
        // list usually shows what has changed; the lambda that gathers them runs only when the
        // expectation fails.
        EXPECT_EQ(found.size(), 1) << text.toStdString() << "\n-- got:\n"
                                   << [&] {
                                          QString all;
                                          for (const auto& m : messages)
                                              all += QString::number(m.level) + ": " + m.text + "\n";
                                          return all.toStdString();
                                      }();
    }
}

// A design-code scenario whose load was left "Neutral" (a new load's Loading Type) passed with the
// load unfactored, and the only word was an Information line that the default message level
// hides. A scenario that factors loads names, at the warning level, the Neutral loads it leaves
// unfactored; the Neutral default is kept.
TEST_F(ValidationTest, RegressionAScenarioThatFactorsLoadsNamesTheNeutralLoadsItLeavesUnfactored) {
    model();
    eng::Zone* topLeft = boundary(0, 1, 1, 1);
    eng::Zone* topRight = boundary(1, 1, 2, 1);
    ASSERT_TRUE(topLeft && topRight);
    // The two edges carry equal loads, so that the Loading Type is the one difference between them
    // and decides which of them is named.
    for (eng::Zone* top : {topLeft, topRight})
        top->loads()->at(1)->setFY(-10.0);
    topRight->setLoadingDirection(eng::Zone::Unfavourable);
    EXPECT_EQ(topLeft->loadingDirection(), eng::Zone::Neutral) << "a new load's Loading Type stays Neutral";
    auto* set = dynamic_cast<in2d::DesignFactors*>(project->createDesignFactors());
    project->designFactorsContainer().add(set);
    set->setName("EC7 DA1/2");
    // An ASSERT is used because front() on an empty list would be undefined.
    ASSERT_FALSE(project->scenarios().empty());
    in2d::Scenario* scenario = project->scenarios().front();
    // The set must be attached to the scenario before the first check. Later changes to the set
    // then reach the scenario without attaching it again, as the 1.3 below shows.
    scenario->setDesignFactors(set);
    // Unit load factors leave nothing unfactored; the factors on strength alone do not either.
    set->setPartialFactorTanPhi(1.25);
    EXPECT_TRUE(containing(check(), "takes no partial factor", 1).isEmpty());

    // With this factor the scenario does apply a factor to loads, and the Neutral load on the left
    // edge becomes worth a warning. It is the one change between the empty result above and the
    // single message expected next.
    set->setUnfavourableVariable(1.3);
    const QStringList warned = containing(check(), "takes no partial factor", 1);
    ASSERT_EQ(warned.size(), 1);
    const std::vector<ult::LoadCase*> cases = project->loadCases().elements();
    // The scenario number in the message is the position in the list of load cases, counted from
    // 1. It is computed here, so the test does not depend on where the scenario stands in that
    // list.
    const int number = static_cast<int>(std::find(cases.begin(), cases.end(), scenario) - cases.begin()) + 1;
    EXPECT_TRUE(
        warned[0].startsWith(QString("<p>Scenario %1 (EC7 DA1/2) applies partial factors to loads, but "
                                     "the loads on ")
                                 .arg(number) +
                             topLeft->link() + " have the Loading Type <i>Neutral</i>"))
        << warned[0].toStdString();
    EXPECT_FALSE(warned[0].contains(topRight->link())) << "the Unfavourable load is factored";
}

TEST_F(ValidationTest, WaterOffSilencesTheWaterRowsAndDerivedBoundariesNextToTheirParentAreFine) {
    model();
    // With the water table active this grid gives the warning of row 8. The same text is searched
    // for below and must be absent once the water is switched off.
    right->addPhysicalDefinition(gridRegime());
    auto* derived = new in2d::PhysicalDefinition(*project->physicalDefinition("Sand"));
    project->addDefaultPhysicalDefinition(derived);
    // The shared edge borders the right solid, which holds the parent material Sand. Row 22 puts
    // the same kind of entry on an edge away from it and gets the warning.
    boundary(1, 0, 1, 1)->addPhysicalDefinition(derived);
    project->setWaterTableActive(false);
    const in2dtest::Messages messages = check();
    EXPECT_TRUE(containing(messages, "Interpolated Grids", 1).isEmpty());
    EXPECT_TRUE(containing(messages, "derived material", 1).isEmpty());
}

// Repeated names are dropped before the wording is chosen, so two entries of B1 still give the
// singular, and the order of first appearance is kept. In usedInText the first entry is the
// material and the following ones are boundaries. An empty list gives an empty text from both
// functions, with no stray words.
TEST_F(ValidationTest, TextBuilders) {
    EXPECT_EQ(in2d::Project::boundaryListText({}), "");
    EXPECT_EQ(in2d::Project::boundaryListText({"B1", "B1"}), "boundary \"B1\"");
    EXPECT_EQ(in2d::Project::boundaryListText({"B1", "B2", "B1"}), "boundaries \"B1\", \"B2\"");
    EXPECT_EQ(in2d::Project::usedInText({"Nail", "B1"}), "\"Nail\" used in boundary \"B1\" has");
    EXPECT_EQ(in2d::Project::usedInText({}), "");
}

} // namespace

namespace {

// The factor-on-strength search steps straight to the factor that carries the target load factor
// when every strength in use is a cohesion without a cap (the load factor then scales with the
// strengths), and searches step by step otherwise. The plane project never told it so, and a
// purely undrained model took the long way.
TEST_F(ValidationTest, TheStrengthSearchIsToldWhenTheStrengthsScaleTheLoadFactor) {
    // The function receives the test, the solid block and the free edge on top of it, so a case
    // can put a material on either. The field scales holds the expected answer.
    struct Case {
        const char* name;
        bool longTerm;
        std::function<void(ValidationTest&, eng::Zone&, eng::Zone&)> set;
        bool scales;
    };
    // Gives the solid two different strength sets: drained with cohesion 10 and 30° of friction,
    // undrained with cohesion 40 and the given angle. Which set is in use follows from the
    // drainage code and the scenario, and so does the answer: code 1 gives true in the short term
    // with an angle of 0, and false in the long term, where the 30° count.
    const auto clay = [](ValidationTest& t, eng::Zone& solid, int drainage, double phiU) {
        in2d::MaterialMohrCoulomb* m = t.soil(&solid, "Clay", 10.0, 30.0);
        m->setUndrainedCohesion(40.0);
        m->setUndrainedPhi(phiU);
        m->setDrainageBehaviour(drainage);
    };
    // The functions in the table hold a reference to clay, so clay must outlive the table; both
    // are local to this test.
    const Case cases[] = {
        {"undrained clay", true, [&](ValidationTest& t, eng::Zone& s, eng::Zone&) { clay(t, s, 2, 0.0); },
         true},
        {"undrained clay with a friction angle", true,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone&) { clay(t, s, 2, 5.0); }, false},
        {"drained/undrained clay, short term", false,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone&) { clay(t, s, 1, 0.0); }, true},
        {"drained/undrained clay, long term", true,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone&) { clay(t, s, 1, 0.0); }, false},
        {"drained sand", false,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone&) { t.soil(&s, "Sand", 0.0, 30.0); }, false},
        {"a cutoff with a tensile limit", false,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone& b) {
             // The clay alone would give true. The limit of 0 is a strength that does not grow
             // with the cohesion, and one such limit is enough to turn the answer to false even
             // though the other one is 1e30.
             clay(t, s, 2, 0.0);
             b.addPhysicalDefinition(t.entry("Cutoff", std::make_unique<in2d::MaterialCutoff>(0.0, 1e30)));
         },
         false},
        {"a cutoff without limits", false,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone& b) {
             // Limits of 1e30 count as no limits, so the presence of a cutoff does not in itself
             // change the answer.
             clay(t, s, 2, 0.0);
             b.addPhysicalDefinition(t.entry("Cutoff", std::make_unique<in2d::MaterialCutoff>(1e30, 1e30)));
         },
         true},
        {"an element with stress-dependent pullout", false,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone& b) {
             // The element is used as constructed, with stress multipliers of 1e30. Its pullout
             // then depends on the normal stress, much as friction does, and the load factor no
             // longer scales with the cohesions.
             clay(t, s, 2, 0.0);
             b.addPhysicalDefinition(t.entry("Nail", std::make_unique<Element>()));
         },
         false},
        {"an element of cohesive pullout and no caps", false,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone& b) {
             // Setting both stress multipliers to zero leaves resistances that are independent of
             // stress. The tensile, compressive and bending limits stay at 1e30 and so add no cap.
             clay(t, s, 2, 0.0);
             auto element = std::make_unique<Element>();
             element->setSlipFactorStressMultiplier(0.0);
             element->setBearingFactorStressMultiplier(0.0);
             b.addPhysicalDefinition(t.entry("Nail", std::move(element)));
         },
         true},
        {"masonry", false,
         [&](ValidationTest& t, eng::Zone& s, eng::Zone&) {
             s.addPhysicalDefinition(t.entry("Wall", std::make_unique<in2d::MaterialDeBuhan>()));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the project for each case, so that an entry or a scenario of the case before
        // cannot influence the answer.
        TearDown();
        SetUp();
        eng::Zone* block = solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        eng::Zone* top = boundary(0, 1, 1, 1);
        // Both zones are dereferenced when the case is applied, so a failed lookup has to end the
        // test here.
        ASSERT_TRUE(block && top);
        in2d::Scenario* current = scenario(c.longTerm);
        // The answer refers to the scenario that is current. The two drained/undrained cases have
        // the same material and differ in this scenario alone, yet expect opposite results.
        project->setCurrentLoadCase(current);
        c.set(*this, *block, *top);
        // True means that the strengths in use are cohesions without a cap. A friction angle of 5°
        // in the undrained set is already enough for false.
        EXPECT_EQ(project->isFrictionOnly(), c.scales);
    }
}

} // namespace
