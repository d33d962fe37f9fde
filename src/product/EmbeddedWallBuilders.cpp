// The propped wall and sheet-pile wall builders of FootingBuilder.
#include "eng/Zone.h"
#include "geometry/Point.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfx/part/Part.h"
#include "kfxcore/Color.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vireo {

namespace {

// Both builders dereference layers[0] and layers[1], so this has to run before their first use. A
// null entry counts as a missing layer; entries beyond the second are accepted.
void requireTwoLayers(const std::vector<WizardMaterial*>& layers) {
    if (layers.size() < 2 || !layers[0] || !layers[1])
        throw std::out_of_range("The wizard gave fewer material layers than the model uses");
}

// Takes over the material and returns an entry that is not yet in the project; the caller passes
// it to addEntry for that. With both unit weights at zero the material adds no self-weight. Name
// and weights are set before the move, after which the material pointer is empty.
std::unique_ptr<PhysicalDefinition> weightlessEntry(std::unique_ptr<in2d::Material> material,
                                                    const char* name, const kfx::Color& colour) {
    material->setName(QString::fromUtf8(name));
    material->setDryUnitWeight(0.0);
    material->setSaturatedUnitWeight(0.0);
    auto entry = std::make_unique<PhysicalDefinition>(std::move(material));
    entry->setColor(std::make_unique<kfx::Color>(colour));
    return entry;
}
} // namespace

// ---- propped wall ----

void FootingBuilder::buildProppedWall(Project& project, std::vector<WizardMaterial*>& layers,
                                      WizardMaterial& wall, const ProppedWallGeometryData& g,
                                      const WizardLoadData& loads) {
    // Written as !(value > 0) because comparisons with NaN are false: value <= 0 would let NaN
    // through. Infinity passes the first test and is caught by isfinite.
    for (double value : {g.layerA1Thickness, g.layerA1Width, g.layerA2Width, g.wallHeight, g.wallEmbedment,
                         g.wallWidth, g.soilBelowWall})
        if (!(value > 0) || !std::isfinite(value))
            refuseDimension("The dimensions of the propped wall and its soil must be greater than zero.");
    // The bound is strict because the tangent taken further down grows without limit towards 90
    // degrees.
    if (!(std::abs(g.slopeAngle) < 90.0))
        refuseDimension("The slope angle must lie between -90 and 90 degrees.");
    // The difference is the retained height: a wall of 5 with an embedment of 2 retains 3.
    if (!(g.wallEmbedment < g.wallHeight))
        refuseDimension("The wall embedment must be less than the height of the wall.");
    // The prop's values count only when a prop is asked for. Whether its position fits the wall is
    // decided in buildProppedWallGeometry, which leaves a misplaced prop out with a warning
    // instead of refusing it.
    if (g.modelProp && (!(g.propWidth > 0) || !(g.propYieldForce >= 0) || !std::isfinite(g.propPosition)))
        refuseDimension("The prop needs a width greater than zero and a yield force that is not negative.");
    requireTwoLayers(layers);

    ModelBuild build(project, {layers[0], layers[1], &wall});
    buildLayerMaterial(project, layers, true);
    buildFootingMaterial(project, wall);
    Entries e;
    e.layer0 = projectEntry(project, *layers[0]);
    e.layer1 = projectEntry(project, *layers[1]);
    e.structure = projectEntry(project, wall);
    // Fills an output argument of buildInterfaceMaterials that this wall has no use for; its value
    // is not read.
    PhysicalDefinition* scratch = nullptr;
    buildInterfaceMaterials(project, layers, wall, e.layer0, e.layer1, nullptr, e.interface0, e.interface1,
                            scratch, false);
    // The slope goes in as a tangent, not as an angle. Apart from the prop flag, the values up to
    // the surcharge are plain doubles, so a swapped pair would still compile: wallHeight,
    // wallEmbedment, soilBelowWall and wallWidth must line up with hw, hwe, hb and bw.
    buildProppedWallGeometry(project, std::tan(std::numbers::pi * g.slopeAngle / 180.0), g.layerA1Thickness,
                             g.layerA1Width, g.layerA2Width, g.wallHeight, g.wallEmbedment, g.soilBelowWall,
                             g.wallWidth, g.modelProp, g.propPosition, g.propWidth, g.propYieldForce,
                             loads.surcharge, e);
    build.commit();
}

void FootingBuilder::buildProppedWallGeometry(Project& project, double tanTheta, double hal1, double wA1,
                                              double wA2, double hw, double hwe, double hb, double bw,
                                              bool modelProp, double hp, double bp, double Py, double q,
                                              const Entries& e) {
    if (!(hwe < hw) || !(hb > 0) || !(hal1 > 0) || !(wA1 > 0) || !(wA2 > 0) || !(bw > 0))
        refuseDimension("The propped wall's dimensions do not make a wall embedded below its head.");
    // The origin is the lower left corner of the model. With wA1 = 5, bw = 0.5 and wA2 = 8 the
    // excavated side spans 0 to 5, the wall 5 to 5.5 and the retained side 5.5 to 13.5.
    const double X1 = wA1 + bw, X2 = X1 + wA2;
    const double yTip = hb, yExc = hb + hwe, yHead = hb + hw;
    // Layer A's thickness is measured down from the excavation level. With hb = 2 and hwe = 1 that
    // level is 3 and the wall tip is at 2: hal1 = 0.5 puts the layer's base at 2.5, above the tip;
    // 2 puts it at 1, below the tip; 4 would give -1, so the base is set to 0 and there is no
    // layer B.
    double yA = hb + hwe - hal1;
    const bool layerB = kfx::greater(yA, 0.0);
    if (!layerB)
        yA = 0;
    // Snaps a base that is equal to the tip within tolerance onto it exactly. The case distinction
    // further down compares with plain > and <, and a rounding difference would otherwise produce
    // a sliver between layer base and tip.
    if (kfx::equal(yA, yTip))
        yA = yTip;
    // Height of the retained surface at the right edge. With yHead = 6, wA2 = 8 and a tangent of
    // -0.25 it is 4; with -0.75 it is 0, and if yA is 1 the surface is raised to 1.
    double yR = yHead + wA2 * tanTheta;
    // Uses a plain comparison, while the warning uses the tolerant one: a surface that meets the
    // layer base within rounding is joined to it without a message.
    const bool clamped = yA >= yR;
    // A surface that would fall below layer A ends on it: the slope the engineer typed is then not
    // the one analysed, and is said so.
    if (kfx::greater(yA, yR))
        warn(project,
             "Warning: Entered slope angle takes the retained ground surface below the base of layer A "
             "at the right-hand side of the model. The surface has been adjusted to end at the base of "
             "layer A there.");
    if (clamped)
        yR = yA;
    // hp runs from the wall head down to the middle of the prop, whose edges must lie strictly
    // inside the retained height. With a height of 3 and bp = 0.5, hp = 1 fits (0.25 < 1 and 1.25
    // < 3), while hp = 2.75 does not, as 3 < 3 is false.
    const bool prop = modelProp && bp / 2 < hp && hp + bp / 2 < hw - hwe;
    // A prop asked for that does not fit is said to be left out: the wall would otherwise be
    // analysed unpropped without a word.
    if (modelProp && !prop)
        warn(project, "Warning: Entered position of the prop places it outside the retained face of the wall "
                      "between the wall head and the excavation level. The prop has not been modelled.");

    const geometry::Point O = at(0, 0), Q = at(X2, 0), Le = at(0, yExc), La = at(0, yA), Ra = at(X2, yA),
                          Rs = at(X2, yR), Fe = at(wA1, yExc), Fa = at(wA1, yA), Ft = at(wA1, yTip),
                          Fh = at(wA1, yHead), Ba = at(X1, yA), Bt = at(X1, yTip), Bh = at(X1, yHead),
                          Pu = at(wA1, yHead - hp + bp / 2), Pl = at(wA1, yHead - hp - bp / 2);
    const bool aboveTip = yA > yTip;

    ModelBuild build(project, {});
    ModelZones zones(project);
    // The outline runs up the front face, over the head and down the back. Points where layers or
    // the prop meet the wall become corners of it, so that the stretches given materials or fixed
    // below end at corners. Fa and Ba join only when they lie above the tip; at the tip they would
    // double Ft and Bt.
    std::vector<geometry::Point> wall{Ft};
    if (aboveTip)
        wall.push_back(Fa);
    wall.push_back(Fe);
    if (prop)
        wall.insert(wall.end(), {Pl, Pu});
    wall.insert(wall.end(), {Fh, Bh});
    if (aboveTip)
        wall.push_back(Ba);
    wall.push_back(Bt);
    zones.solid(wall, e.structure);

    // The retained side ends at the right edge at Rs, and at Ra below it unless the two are one.
    const auto retainedEnd = [&](std::vector<geometry::Point> corners) {
        // The corner lists passed in must end with Bh: adding Rs then makes the edge Bh to Rs, the
        // retained surface that carries the surcharge.
        corners.push_back(Rs);
        if (!clamped)
            corners.push_back(Ra);
        return corners;
    };
    // Layer base above the tip: the wall cuts layer A into a front and a back block, and layer B
    // reaches up around the toe. Each wall face therefore changes its interface material at the
    // layer base.
    if (aboveTip) {
        zones.solid({La, Le, Fe, Fa}, e.layer0);
        zones.addMaterial(Fe, Fa, e.interface0);
        zones.solid(retainedEnd({Ba, Bh}), e.layer0);
        zones.addMaterial(Bh, Ba, e.interface0);
        zones.solid({O, La, Fa, Ft, Bt, Ba, Ra, Q}, e.layer1);
        zones.addMaterial(Fa, Ft, e.interface1);
        zones.addMaterial(Ft, Bt, e.interface1);
        zones.addMaterial(Bt, Ba, e.interface1);
    } else if (yA < yTip) {
        // Layer base below the tip: layer A is one block that wraps under the toe, so the whole
        // buried outline has the interface of layer A. Layer B is a plain rectangle, left out when
        // layer A reaches the model's base.
        zones.solid(retainedEnd({La, Le, Fe, Ft, Bt, Bh}), e.layer0);
        zones.addMaterial(Fe, Ft, e.interface0);
        zones.addMaterial(Ft, Bt, e.interface0);
        zones.addMaterial(Bt, Bh, e.interface0);
        if (layerB)
            zones.solid({O, La, Ra, Q}, e.layer1);
    } else {
        // Layer base exactly at the tip, a case that the snapping above makes reachable: the faces
        // touch layer A and the toe alone rests on layer B.
        zones.solid({La, Le, Fe, Ft}, e.layer0);
        zones.addMaterial(Fe, Ft, e.interface0);
        zones.solid(retainedEnd({Bt, Bh}), e.layer0);
        zones.addMaterial(Bh, Bt, e.interface0);
        zones.solid({O, La, Ft, Bt, Ra, Q}, e.layer1);
        zones.addMaterial(Ft, Bt, e.interface1);
    }

    // The sides are fixed in pieces that end where the layers meet, at La and Ra. When the surface
    // was clamped, Ra and Rs coincide and the right side is a single piece; a further one would
    // have no length.
    if (layerB) {
        zones.fix(Le, La);
        zones.fix(La, O);
        zones.fix(O, Q);
        if (clamped) {
            zones.fix(Q, Rs);
        } else {
            zones.fix(Q, Ra);
            zones.fix(Ra, Rs);
        }
    } else {
        zones.fix(Le, O);
        // Without layer B a clamped surface ends at height 0, so Rs falls on Q: the base runs from
        // O to Rs and there is no right side to fix.
        if (clamped) {
            zones.fix(O, Rs);
        } else {
            zones.fix(O, Q);
            zones.fix(Q, Rs);
        }
    }
    // The variable surcharge on the retained surface is unfavourable, so that a design-code scenario
    // applies its variable-load factor to it (a neutral load is never factored).
    eng::Zone* retained = zones.boundary(Bh, Rs);
    retained->setLoadComponent(true, variableLoad, normalStress, q);
    retained->setLoadingDirection(unfavourable);

    if (prop) {
        // The yield force is spread over the prop's width: 100 over 0.5 gives a limit of 200. The
        // tensile limit of zero means that the prop can push against the wall but not hold it
        // back. The division relies on a width above zero, which buildProppedWall has checked.
        auto limits = std::make_unique<in2d::MaterialCutoff>(0.0, Py / bp);
        limits->setLimitingTensileStress(0.0);
        limits->setLimitingCompressiveStress(Py / bp);
        auto entry = weightlessEntry(std::move(limits), "Prop Interface", kfx::Color(30, 30, 30, 255));
        entry->setReadOnly(true);
        // The project keeps the prop's material, so that the file holds what the boundary uses.
        PhysicalDefinition* propEntry = addEntry(project, std::move(entry));
        // The prop is no solid of its own but a fixed stretch of the wall's front face, whose
        // material limits the stress it can take.
        zones.fix(Pu, Pl);
        zones.addMaterial(Pu, Pl, propEntry);
    }
    zones.finish();
    build.commit();
}

// ---- sheet-pile wall ----

void FootingBuilder::buildSheetPileWall(Project& project, std::vector<WizardMaterial*>& layers,
                                        WizardMaterial& pile, const SheetPileWallGeometryData& g,
                                        const WizardLoadData& loads) {
    for (double value : {g.layerAThickness, g.layerBThickness, g.layerAWidth, g.layerBWidth})
        if (!(value > 0) || !std::isfinite(value))
            refuseDimension(
                "The thicknesses and widths of the sheet-pile wall's layers must be greater than zero.");
    // Zero is allowed here, unlike for the other dimensions: it describes a pile that ends at the
    // excavation level.
    if (!(g.pilingDepth >= 0) || !std::isfinite(g.pilingDepth))
        refuseDimension("The depth of piling must not be negative.");
    if (!(std::abs(g.surfaceSlopeAngle) < 90.0))
        refuseDimension("The surface slope angle must lie between -90 and 90 degrees.");
    requireTwoLayers(layers);

    ModelBuild build(project, {layers[0], layers[1], &pile});
    project.parts.add(new kfx::Part());
    buildLayerMaterial(project, layers, false);
    PhysicalDefinition* layerA = projectEntry(project, *layers[0]);
    PhysicalDefinition* layerB = projectEntry(project, *layers[1]);
    // The pile's entry joins the project only when the record makes it; an existing one is used.
    buildFootingMaterial(project, pile);
    PhysicalDefinition* pileEntry = projectEntry(project, pile);

    // An interface without shear strength: cohesion, friction and both multipliers are zero.
    auto smooth = std::make_unique<in2d::MaterialMohrCoulomb>(0.0, 0.0);
    smooth->setCohesionMultiplier(0.0);
    smooth->setTanPhiMultiplier(0.0);
    smooth->setName(QStringLiteral("Frictionless Interface"));
    auto smoothEntry = std::make_unique<PhysicalDefinition>(std::move(smooth));
    smoothEntry->setColor(std::make_unique<kfx::Color>(185, 75, 75, 255));
    PhysicalDefinition* frictionless = addEntry(project, std::move(smoothEntry));
    // Carries no tension, so that soil and pile may part, while the compressive limit is far too
    // high to govern.
    auto limits = std::make_unique<in2d::MaterialCutoff>(0.0, 1e30);
    limits->setLimitingTensileStress(0.0);
    limits->setLimitingCompressiveStress(1e30);
    PhysicalDefinition* cutoff =
        addEntry(project, weightlessEntry(std::move(limits), "Tension Cutoff", kfx::Color(165, 0, 0, 255)));

    // The slope goes in as an angle in radians, not as a tangent as for the propped wall, because
    // the surcharge also needs its sine and cosine.
    buildSheetPileWallGeometry(project, g.layerAThickness, g.layerBThickness, g.layerAWidth, g.layerBWidth,
                               std::numbers::pi * g.surfaceSlopeAngle / 180.0, g.pilingDepth, loads.surcharge,
                               layerA, layerB, frictionless, cutoff, pileEntry);
    build.commit();
}

void FootingBuilder::buildSheetPileWallGeometry(Project& project, double ha, double hb, double wA, double wB,
                                                double thetaS, double dw, double q,
                                                PhysicalDefinition* layerA, PhysicalDefinition* layerB,
                                                PhysicalDefinition* frictionless, PhysicalDefinition* cutoff,
                                                PhysicalDefinition* pile) {
    if (!(ha > 0) || !(hb > 0) || !(wA > 0) || !(wB > 0) || !(dw >= 0))
        refuseDimension(
            "The thicknesses and widths of the sheet-pile wall's layers must be greater than zero.");
    constexpr double tolerance = 0.001;
    bool separateTip = true;
    // With ha = 3 a depth of 3.5 is cut to 3 with a warning, and 2.9995 becomes 3 silently. In
    // both cases the pile tip falls on B0, so T must not become a corner as well: the outlines
    // would hold the same point twice or an edge shorter than the tolerance.
    if (dw > ha - tolerance) {
        if (dw > ha)
            warn(project,
                 "Warning: Entered value of wall depth exceeds thickness of layer A. Value of wall depth has "
                 "been "
                 "adjusted to equal thickness of layer A.");
        dw = ha;
        separateTip = false;
    }
    bool embedded = true;
    // A depth under 0.001 is taken as none; the pile then covers just the face from W to O.
    if (dw < tolerance) {
        warn(project, "Warning: Entered value of wall depth has been rounded to 0.0.");
        dw = 0;
        separateTip = false;
        embedded = false;
    }
    // O is where the wall meets the excavation level: layer A lies below y = 0 on both sides,
    // layer B above it on the right. The depths ha and dw are therefore negative heights.
    const geometry::Point W = at(0, hb), S = at(wB, hb + wB * std::tan(thetaS)), L = at(-wA, 0), O = at(0, 0),
                          R = at(wB, 0), T = at(0, -dw), BL = at(-wA, -ha), B0 = at(0, -ha), BR = at(wB, -ha);

    ModelBuild build(project, {});
    ModelZones zones(project);
    // Both blocks of layer A take T as a corner on their common edge from O to B0, so that the
    // pile can end there and plain soil continues beneath it.
    std::vector<geometry::Point> front{L, O};
    if (separateTip)
        front.push_back(T);
    front.insert(front.end(), {B0, BL});
    zones.solid(front, layerA);
    // Of the three blocks, the retained one alone is marked for adequacy.
    zones.solid({W, S, R, O}, layerB)->setAdequacy(true);
    std::vector<geometry::Point> behind{O, R, BR, B0};
    if (separateTip)
        behind.push_back(T);
    zones.solid(behind, layerA);

    // Puts the pile and the two interface materials on one and the same boundary; a null entry is
    // passed over.
    const auto pileOn = [&](const geometry::Point& a, const geometry::Point& b) {
        eng::Zone* line = zones.boundary(a, b);
        for (PhysicalDefinition* entry : {pile, frictionless, cutoff})
            if (entry)
                line->addPhysicalDefinition(entry);
    };
    pileOn(W, O);
    // With a full-depth pile T was not made a corner, so the line ends at B0, which is the same
    // point. An unembedded pile gets no second line, since it would run from O to O.
    if (embedded)
        pileOn(O, separateTip ? T : B0);

    // Splits a vertical load into a part along the sloping surface and one normal to it: q = 10 at
    // 30 degrees gives -5 and about 8.66, and on level ground the whole 10 is normal.
    zones.surcharge(W, S, -q * std::sin(thetaS), q * std::cos(thetaS));
    // Fixes the outer edge from L down, along the base and up to S, in pieces ending at the block
    // corners. The excavation floor, the wall face and the retained surface stay free.
    zones.fix(L, BL);
    zones.fix(BL, B0);
    zones.fix(B0, BR);
    zones.fix(BR, R);
    zones.fix(R, S);
    zones.finish();
    build.commit();
}

} // namespace vireo
