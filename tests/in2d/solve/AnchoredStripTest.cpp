// A strip anchored in a block: the block (−1,−1)-(0,1), made of two halves that meet along the
// strip's anchorage (−1,0)-(0,0), is pulled away from a strong, fixed soil by a tension P = 2 on
// its outer face that the adequacy factor scales. Block and soil part freely (a frictionless
// no-tension contact), so only the strip (0,0)-(4,0) in the soil can hold the block: it pulls out
// past the soil on both of its faces (T·L with T the pull-out resistance per unit length and
// L = 4) or breaks (its rupture strength R), whichever is less, and the factor is that over P.
// The anchorage neither breaks nor pulls out. The block moves while the soil stays: an element
// joined to one in another solid has to move with its own solids for the strip to hold anything.
// A strip drawn in two pieces, joined at a vertex of its own, holds as one. A contact material on
// both faces of the strip's boundary lies in series with the pull-out there: each face slides at
// the weaker of c·L and T·L/2; a frictional contact between the fixed soils would have to open,
// so it cannot slide. The strip is subdivided at its nodes: while the solve's project is locked
// the strip's boundary is split at every node inside it, and breaking or pulling out at those
// nodes is never cheaper here, so the factors are those of the strip whole between its vertices;
// unlocking gives back the model as drawn.

#include "PlaneModel.h"

#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/ReportReader.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/app/ReportData.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/report/writers/ReportWriters.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "lo/GeometryManager.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

in2d::PhysicalDefinition* anchoredStripEntry(in2d::Project& project, std::unique_ptr<in2d::Material> material,
                                             const QString& name) {
    material->setName(name);
    material->setDryUnitWeight(0.0);
    material->setSaturatedUnitWeight(0.0);
    auto* made = new in2d::PhysicalDefinition(std::move(material));
    made->setName(name);
    made->setColor(std::make_unique<kfx::Color>(120, 120, 120, 255));
    project.addDefaultPhysicalDefinition(made);
    return made;
}

std::unique_ptr<in2d::MaterialSoilNail> anchoredStripElement(double pullOut, double rupture,
                                                             bool subdivided = true) {
    auto nail = std::make_unique<in2d::MaterialSoilNail>();
    nail->setSlipFactor(pullOut);
    nail->setSlipFactorStressMultiplier(0.0);
    nail->setBearingFactor(1e30);
    nail->setBearingFactorStressMultiplier(0.0);
    nail->setMp(1e30);
    nail->setTensileLimit(rupture);
    nail->setFailureBetweenVertices(subdivided);
    return nail;
}

/// The materials of the strip's models: the soil, a smooth interface, the rigid block, the parting
/// that lets the block leave the soil, the strip of the given element and its anchorage.
struct AnchoredStripMaterials {
    in2d::PhysicalDefinition* soil;
    in2d::PhysicalDefinition* smooth;
    in2d::PhysicalDefinition* rigid;
    in2d::PhysicalDefinition* parting;
    in2d::PhysicalDefinition* strip;
    in2d::PhysicalDefinition* anchorage;
};

AnchoredStripMaterials anchoredStripMaterials(in2d::Project& project, planemodel::Builder& builder,
                                              std::unique_ptr<in2d::MaterialSoilNail> strip) {
    AnchoredStripMaterials m{};
    m.soil = builder.mohrCoulomb(QStringLiteral("Soil"), 1000.0, 0.0, 0.0);
    m.smooth = builder.mohrCoulomb(QStringLiteral("Smooth"), 0.0, 0.0, 0.0);
    m.rigid = anchoredStripEntry(project, std::make_unique<in2d::Material>(), QStringLiteral("Block"));
    m.parting =
        anchoredStripEntry(project, std::make_unique<in2d::MaterialCutoff>(0.0, 1e30), QStringLiteral("Parting"));
    m.strip = anchoredStripEntry(project, std::move(strip), QStringLiteral("Strip"));
    m.anchorage = anchoredStripEntry(project, anchoredStripElement(1e30, 1e30), QStringLiteral("Anchorage"));
    return m;
}

struct AnchoredStripCase {
    const char* name;
    bool rigidBlock;
    bool stripInTwoPieces;
    double pullOut, rupture;
    double expected;
    /// A Mohr-Coulomb contact (c, φ in degrees) on both faces of the strip's boundary; none with
    /// a negative c.
    double contactC = -1.0, contactPhi = 0.0;
    bool subdivided = true;
};

/// Draws the case's model: the block, the soil, the strip (its boundaries in stripLines, in order
/// from the block) and its anchorage.
void buildAnchoredStrip(in2d::Project& project, const AnchoredStripCase& k,
                        std::vector<in2d::Zone*>& stripLines) {
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    const auto [soil, smooth, rigid, parting, strip, anchorage] =
        anchoredStripMaterials(project, builder, anchoredStripElement(k.pullOut, k.rupture, k.subdivided));
    in2d::PhysicalDefinition* block = k.rigidBlock ? rigid : soil;
    if (k.stripInTwoPieces) {
        ASSERT_TRUE(builder.solid({{0, -1}, {4, -1}, {4, 0}, {2, 0}, {0, 0}}, soil));
        ASSERT_TRUE(builder.solid({{0, 0}, {2, 0}, {4, 0}, {4, 1}, {0, 1}}, soil));
    } else {
        ASSERT_TRUE(builder.solid({{0, -1}, {4, -1}, {4, 0}, {0, 0}}, soil));
        ASSERT_TRUE(builder.solid({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, soil));
    }
    ASSERT_TRUE(builder.solid({{-1, -1}, {0, -1}, {0, 0}, {-1, 0}}, block));
    ASSERT_TRUE(builder.solid({{-1, 0}, {0, 0}, {0, 1}, {-1, 1}}, block));
    ASSERT_TRUE(builder.support(0, -1, 4, -1, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, -1, 4, 0, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, 0, 4, 1, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(0, 1, 4, 1, eng::Zone::FixedSupport));
    for (double y : {-1.0, 0.0}) {
        in2d::Zone* face = builder.boundary(0, y, 0, y + 1);
        ASSERT_NE(face, nullptr);
        face->addPhysicalDefinition(smooth);
        face->addPhysicalDefinition(parting);
        ASSERT_TRUE(builder.pressure(-1, y, -1, y + 1, -1.0, true));
    }
    const std::vector<double> stripEnds =
        k.stripInTwoPieces ? std::vector<double>{0, 2, 4} : std::vector<double>{0, 4};
    for (std::size_t piece = 0; piece + 1 < stripEnds.size(); ++piece) {
        in2d::Zone* stripLine = builder.boundary(stripEnds[piece], 0, stripEnds[piece + 1], 0);
        ASSERT_NE(stripLine, nullptr);
        stripLines.push_back(stripLine);
        stripLine->addPhysicalDefinition(strip);
        if (k.contactC >= 0.0)
            stripLine->addPhysicalDefinition(
                builder.mohrCoulomb(QStringLiteral("Contact"), k.contactC, k.contactPhi, 0.0));
    }
    in2d::Zone* anchorageLine = builder.boundary(-1, 0, 0, 0);
    ASSERT_NE(anchorageLine, nullptr);
    anchorageLine->addPhysicalDefinition(anchorage);
}

TEST(AnchoredStrip, ABlockPulledOffTheSoilIsHeldByItsStrip) {
    const AnchoredStripCase cases[] = {
        {"rigid block, pull-out governs", true, false, 5.0, 1e30, 5.0 * 4 / 2},
        {"rigid block, rupture governs", true, false, 5.0, 6.0, 6.0 / 2},
        {"block of strong soil, pull-out governs", false, false, 5.0, 1e30, 5.0 * 4 / 2},
        // Broken at the vertex (2, 0) the inner piece would still pull out: 6 + 5 · 2.
        {"strip in two pieces, pull-out governs", true, true, 5.0, 1e30, 5.0 * 4 / 2},
        {"strip in two pieces, rupture governs", true, true, 5.0, 6.0, 6.0 / 2},
        // Each face slides on its contact, c·L = 1 × 4, below its pull-out T·L/2 = 10.
        {"weak contact on both faces", true, false, 5.0, 1e30, (4.0 + 4.0) / 2, 1.0, 0.0},
        {"strong contact on both faces", true, false, 5.0, 1e30, 5.0 * 4 / 2, 100.0, 0.0},
        {"frictional contact on both faces", true, false, 5.0, 1e30, 5.0 * 4 / 2, 1.0, 30.0},
        {"whole between its vertices, pull-out governs", true, false, 5.0, 1e30, 5.0 * 4 / 2, -1.0, 0.0,
         false},
        {"whole between its vertices, rupture governs", true, false, 5.0, 6.0, 6.0 / 2, -1.0, 0.0, false},
    };
    for (const AnchoredStripCase& k : cases) {
        SCOPED_TRACE(k.name);
        planemodel::Session session;
        in2d::Project& project = *session.project;
        std::vector<in2d::Zone*> stripLines;
        ASSERT_NO_FATAL_FAILURE(buildAnchoredStrip(project, k, stripLines));
        project.setRotationFlag(in2d::Project::RotationNone);
        const std::size_t drawn = project.zones().size();
        const planemodel::SolveResult r = planemodel::solve(project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        EXPECT_GE(r.factor, k.expected * (1 - 1e-6)) << "an upper bound is never below the exact load";
        EXPECT_LE(r.factor, k.expected * 1.02);
        std::size_t points = 0;
        for (const in2d::Zone* stripLine : stripLines)
            points += stripLine->engineeredElementPoints().size();
        EXPECT_EQ(points > 0, k.subdivided) << "the strip is split at its nodes only when subdivided";
        std::size_t onStrip = 0;
        for (const in2d::Zone* zone : project.planeZones())
            if (const auto* line =
                    zone->is1D() ? dynamic_cast<const kfx::Line*>(zone->firstShape()) : nullptr)
                onStrip += line->firstPoint()->y() == 0.0 && line->lastPoint()->y() == 0.0 &&
                           line->firstPoint()->x() >= 0.0 && line->lastPoint()->x() >= 0.0;
        EXPECT_EQ(onStrip, stripLines.size() + points) << "a boundary between each two points";
        project.setLocked(false);
        EXPECT_EQ(project.zones().size(), drawn);
    }
}

// After the solve the report names each element once, its pieces joined end to end: the strip
// drawn in two pieces and split at its nodes is one row, from the block to its far end, with the
// force that holds the block (the collapse load P times the factor) and the share of its rupture
// strength that force takes; the anchorage, of another material, is a row of its own. The pieces'
// end forces follow element by element, the strip's pieces in order along it.
TEST(AnchoredStrip, TheReportGivesEachElementItsLargestForceAndItsShareOfTheRuptureStrength) {
    const struct {
        AnchoredStripCase strip;
        const char* force;
        const char* rupture;
        const char* share;
    } cases[] = {
        {{"rupture governs", true, true, 5.0, 6.0, 6.0 / 2}, "6", "6", "100%"},
        {{"pull-out governs", true, true, 5.0, 1e30, 5.0 * 4 / 2}, "20", "-", "-"},
        {{"pull-out governs below the rupture strength", true, true, 5.0, 40.0, 5.0 * 4 / 2},
         "20",
         "40",
         "50%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strip.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        kfx::ReportData::userDataFolder() = folder.path();
        kfx::registerReportWriters();
        planemodel::Session session;
        in2d::Project& project = *session.project;
        std::vector<in2d::Zone*> stripLines;
        ASSERT_NO_FATAL_FAILURE(buildAnchoredStrip(project, c.strip, stripLines));
        project.setRotationFlag(in2d::Project::RotationNone);
        const planemodel::SolveResult r = planemodel::solve(project, 60);
        ASSERT_TRUE(r.answered) << session.messenger.transcript();
        ASSERT_NEAR(r.factor, c.strip.expected, 0.02 * c.strip.expected);

        const QString file = kfx::ReportData::formatPath(nullptr) + "result.html";
        ASSERT_TRUE(project.reportData()->writeReport(kfx::ReportData::Html, file, false));
        const in2dtest::Report report = in2dtest::readReport(file);
        kfx::ReportData::userDataFolder().clear();
        const std::vector<QStringList>* elements = report.table("Element");
        ASSERT_NE(elements, nullptr) << report.texts.join('\n').toStdString();
        ASSERT_EQ(elements->size(), 3u) << "a header and one row per element";
        EXPECT_EQ((*elements)[0], (QStringList{"Element", "Material", "Start Point (x, y)",
                                               "End Point (x, y)", "Largest Axial Force (at x, y)",
                                               "Rupture Strength, R", "Largest Tension / R"}));
        const QStringList& strip = (*elements)[1];
        EXPECT_TRUE(strip[0].contains(" to ")) << strip[0].toStdString();
        EXPECT_EQ(strip[1], "Strip");
        EXPECT_EQ((QStringList{strip[2], strip[3]}.join(' ')),
                  strip[2] == "(0, 0)" ? QString("(0, 0) (4, 0)") : QString("(4, 0) (0, 0)"))
            << "from one end of the strip to the other";
        // The force that holds the block acts where the strip leaves it.
        const QString force = strip[4].section(' ', 0, 0);
        EXPECT_NEAR(force.toDouble(), QString(c.force).toDouble(), 0.02 * QString(c.force).toDouble())
            << strip[4].toStdString();
        EXPECT_TRUE(strip[4].endsWith("(0, 0)")) << strip[4].toStdString();
        EXPECT_EQ(strip[5], c.rupture);
        EXPECT_EQ(strip[6], c.share);
        const QStringList& anchorage = (*elements)[2];
        EXPECT_EQ(anchorage[1], "Anchorage");
        EXPECT_EQ(anchorage[5], "-");

        // The pieces: the strip's first, in order along it, then the anchorage's.
        const std::vector<QStringList>* pieces = report.table("Boundary ID");
        ASSERT_NE(pieces, nullptr);
        std::vector<double> starts;
        std::size_t row = 1;
        for (; row < pieces->size() && (*pieces)[row][1] == "Strip"; ++row)
            starts.push_back((*pieces)[row][2].mid(1).section(',', 0, 0).toDouble());
        ASSERT_GE(starts.size(), 2u) << "the strip is two pieces at least";
        EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()) ||
                    std::is_sorted(starts.rbegin(), starts.rend()))
            << "along the strip";
        ASSERT_LT(row, pieces->size());
        for (; row < pieces->size(); ++row)
            EXPECT_EQ((*pieces)[row][1], "Anchorage");
        project.setLocked(false);
    }
}

// A strip drawn as a soil nail is drawn in the window: from the face of the soil to a point inside
// it, where it ends. The soil is split along the strip's direction as far as its far side, the
// inner end becomes a vertex, the piece beyond it is a plain boundary, and each piece of the soil
// and of its far side keeps what it carried. The strip is an engineered element of its own length:
// it pulls out past the soil on both faces over 2 m, not the 4 m to the far side (T·L / P =
// 5 × 2 / 2).
TEST(AnchoredStrip, AStripDrawnFromTheFaceToAPointInsideTheSoilEndsThereAndHoldsByItsLength) {
    planemodel::Session session;
    in2d::Project& project = *session.project;
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    const auto [soil, smooth, rigid, parting, strip, anchorage] =
        anchoredStripMaterials(project, builder, anchoredStripElement(5.0, 1e30));
    in2d::Zone* ground = builder.solid({{0, -1}, {4, -1}, {4, 1}, {0, 1}}, soil);
    ASSERT_NE(ground, nullptr);
    ASSERT_TRUE(builder.solid({{-1, -1}, {0, -1}, {0, 0}, {-1, 0}}, rigid));
    ASSERT_TRUE(builder.solid({{-1, 0}, {0, 0}, {0, 1}, {-1, 1}}, rigid));
    ASSERT_TRUE(builder.support(0, -1, 4, -1, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, -1, 4, 1, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(0, 1, 4, 1, eng::Zone::FixedSupport));

    kfx::GeometryManager& manager = *project.geometryManager();
    auto* outline = dynamic_cast<kfx::Facet*>(ground->firstShape());
    ASSERT_NE(outline, nullptr);
    kfx::Point* onFace = manager.findPoint(0, 0, 0);
    ASSERT_NE(onFace, nullptr);
    // Carried on from inside, the line would leave the soil on its way in: refused, nothing split.
    geometry::Point far;
    EXPECT_FALSE(kfx::GeometryManager::farSideOfFacet(*outline, geometry::Point(-0.5, 0, 0),
                                                      geometry::Point(2, 0, 0), far));
    EXPECT_FALSE(kfx::GeometryManager::farSideOfFacet(*outline, *onFace, geometry::Point(5, 0, 0), far))
        << "the inner end outside the soil";
    ASSERT_TRUE(kfx::GeometryManager::farSideOfFacet(*outline, *onFace, geometry::Point(2, 0.5, 0), far));
    EXPECT_NEAR(far.x(), 4.0, 1e-9);
    EXPECT_NEAR(far.y(), 1.0, 1e-9);

    kfx::Point* inside = manager.findOrCreatePoint(2, 0, 0);
    kfx::StraightLine* drawn = manager.splitFacetToInnerPoint(outline, onFace, inside);
    ASSERT_NE(drawn, nullptr);
    manager.deleteRemovedObjects();
    EXPECT_NO_THROW(manager.validate());
    EXPECT_TRUE((drawn->firstPoint() == onFace && drawn->lastPoint() == inside) ||
                (drawn->firstPoint() == inside && drawn->lastPoint() == onFace));
    // The zones as the edits left them (the builder knows only those it made).
    const auto boundaryOf = [&project](double x1, double y1, double x2, double y2) -> in2d::Zone* {
        const auto at = [](const kfx::Point* p, double x, double y) { return p->x() == x && p->y() == y; };
        for (in2d::Zone* zone : project.planeZones())
            if (const auto* l = zone->is1D() ? dynamic_cast<const kfx::Line*>(zone->firstShape()) : nullptr)
                if ((at(l->firstPoint(), x1, y1) && at(l->lastPoint(), x2, y2)) ||
                    (at(l->firstPoint(), x2, y2) && at(l->lastPoint(), x1, y1)))
                    return zone;
        return nullptr;
    };
    in2d::Zone* stripLine = boundaryOf(0, 0, 2, 0);
    ASSERT_NE(stripLine, nullptr) << "the strip ends where it was drawn";
    in2d::Zone* beyond = boundaryOf(2, 0, 4, 0);
    ASSERT_NE(beyond, nullptr) << "the soil is split as far as its far side";
    EXPECT_EQ(beyond->physicalDefinitions() ? beyond->physicalDefinitions()->count() : 0, 0);
    int vertexAtEnd = 0;
    int soilPieces = 0;
    for (in2d::Zone* zone : project.planeZones()) {
        if (const auto* p = zone->is0D() ? dynamic_cast<const kfx::Point*>(zone->firstShape()) : nullptr)
            vertexAtEnd += p->x() == 2.0 && p->y() == 0.0;
        if (zone->is2D() && zone->physicalDefinitions() && zone->physicalDefinitions()->count() == 1 &&
            zone->physicalDefinitions()->elements().front() == soil)
            ++soilPieces;
    }
    EXPECT_EQ(vertexAtEnd, 1) << "the inner end is a vertex of the model";
    EXPECT_EQ(soilPieces, 2) << "each piece of the soil keeps its material";
    for (double y : {-1.0, 0.0}) {
        in2d::Zone* side = boundaryOf(4, y, 4, y + 1);
        ASSERT_NE(side, nullptr) << "the far side is split where the line meets it";
        EXPECT_EQ(side->supportTypeCode(), eng::Zone::FixedSupport);
    }

    for (double y : {-1.0, 0.0}) {
        in2d::Zone* face = boundaryOf(0, y, 0, y + 1);
        ASSERT_NE(face, nullptr);
        face->addPhysicalDefinition(smooth);
        face->addPhysicalDefinition(parting);
        in2d::Zone* pulled = boundaryOf(-1, y, -1, y + 1);
        ASSERT_NE(pulled, nullptr);
        pulled->setLoadComponent(true, planemodel::Builder::variableLoad, planemodel::Builder::normalComponent,
                                 -1.0);
        pulled->setLoadingDirection(eng::Zone::Unfavourable);
    }
    stripLine->addPhysicalDefinition(strip);
    in2d::Zone* anchorageLine = boundaryOf(-1, 0, 0, 0);
    ASSERT_NE(anchorageLine, nullptr);
    anchorageLine->addPhysicalDefinition(anchorage);
    project.setRotationFlag(in2d::Project::RotationNone);
    const planemodel::SolveResult r = planemodel::solve(project, 60);
    ASSERT_TRUE(r.answered) << session.messenger.transcript();
    const double expected = 5.0 * 2 / 2;
    EXPECT_GE(r.factor, expected * (1 - 1e-6)) << "an upper bound is never below the exact load";
    EXPECT_LE(r.factor, expected * 1.02) << "held by the strip over its own length only";
    project.setLocked(false);
}

} // namespace
