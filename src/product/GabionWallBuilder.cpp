/*
 * Turns a stack of gabions and the soil around it into a plane model with solids, interfaces,
 * supports and a surcharge. buildGabionWall converts the angles to radians, checks the input,
 * makes the materials and passes their entries to buildGeometry. That pulls the stack clear of the
 * embankment, limits the wall depth and the slope, and only then has createGabionBlocks work out
 * the corners, since these depend on the adjusted values. One pass over the blocks from the bottom
 * up then draws each gabion, its contact with the one below and the line of the backfill. Points
 * that do not exist are marked with farPoint().
 */
#include "product/GabionWallBuilder.h"

#include "eng/Zone.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfxcore/Color.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"
#include "kfx/part/Part.h"
#include "product/FootingBuilder.h"
#include "product/ModelBuild.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vireo {

namespace {
constexpr double degree = std::numbers::pi / 180.0;

/// Within 0.001 in each coordinate.
bool near(const geometry::Point& a, const geometry::Point& b) {
    // Applied to each axis by itself, so two points may lie slightly more than 0.001 apart and
    // still count as the same.
    constexpr double tolerance = 0.001;
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance &&
           std::abs(a.z() - b.z()) <= tolerance;
}

/// Strictly inside (low, high), tolerantly.
bool between(double value, double low, double high) {
    // A value that equals a bound within the tolerance is outside, so a neighbour's corner that
    // coincides with a gabion's own corner is not added to the outline again.
    return kfx::greater(value, low) && kfx::less(value, high);
}

// The bottom offset must be 0 because the geometry takes the wall's front corner as the origin and
// places the back corner from the bottom width alone. The negated comparisons refuse NaN as well.
// The offsets are checked as entered; fitGabionsToEmbankment may lower them afterwards.
void checkStack(const Gabion& layers) {
    if (layers.empty())
        refuseDimension("A gabion wall needs at least one gabion.");
    for (const GabionLayer& layer : layers)
        if (!(layer.width >= 0.01) || !(layer.height >= 0.01) || !std::isfinite(layer.width) ||
            !std::isfinite(layer.height))
            refuseDimension("Every gabion must be at least 0.01 wide and high.");
    if (layers.front().offset != 0.0)
        refuseDimension("The bottom gabion's offset must be 0.");
    for (const GabionLayer& layer : layers)
        if (!(layer.offset >= 0) || !std::isfinite(layer.offset))
            refuseDimension("A gabion's offset must not be negative.");
}

// Takes the angles in radians. te must stay above 0 because its tangent is a divisor later, while
// ts and tw may be negative. A depth hf of 0 is allowed and means a wall without embedment; too
// large a depth is cut down in buildGeometry.
void checkSoil(double te, double ts, double ha, double hb, double wA, double wB, double tw, double hf) {
    for (double value : {ha, hb, wA, wB})
        if (!(value > 0) || !std::isfinite(value))
            refuseDimension(
                "The thicknesses and widths of the gabion wall's soil layers must be greater than zero.");
    if (!(hf >= 0) || !std::isfinite(hf))
        refuseDimension("The depth of the gabion base must not be negative.");
    if (!(te > 0 && te < std::numbers::pi / 2))
        refuseDimension("The embankment slope angle must lie between 0 and 90 degrees.");
    if (!(std::abs(ts) < std::numbers::pi / 2) || !(std::abs(tw) < std::numbers::pi / 2))
        refuseDimension(
            "The surface slope angle and the wall batter angle must lie between -90 and 90 degrees.");
}
} // namespace

// The mark for "no such point". It is recognised by exact comparison, so code that sets or tests
// the mark must take the value from here.
geometry::Point GabionWallBuilder::farPoint() { return geometry::Point(9999999, 9999999, 9999999); }

// The geometry data holds degrees; buildGeometry and its helpers expect radians. The checks come
// before the ModelBuild, so refused input adds nothing to the project. Unlike the footings, the
// wall needs all three soil layers.
void GabionWallBuilder::buildGabionWall(Project& project, std::vector<WizardMaterial*>& layers,
                                        WizardMaterial& structure, const GabionWallGeometryData& g,
                                        const WizardLoadData& loads, bool optimizeNodalLayout) {
    const double te = g.embankmentSlopeAngle * degree, ts = g.surfaceSlopeAngle * degree,
                 tw = g.wallBatterAngle * degree;
    checkSoil(te, ts, g.layerAThickness, g.layerBThickness, g.layerAWidth, g.layerBWidth, tw, g.footingDepth);
    checkStack(g.layers);
    if (layers.size() < 3 || !layers[0] || !layers[1] || !layers[2])
        throw std::out_of_range("The wizard gave fewer material layers than the model uses");

    ModelBuild build(project, {layers[0], layers[1], layers[2], &structure});
    project.parts.add(new kfx::Part());
    FootingBuilder::buildLayerMaterial(project, layers, true);
    FootingBuilder::buildFootingMaterial(project, structure);
    PhysicalDefinition* soilA = FootingBuilder::projectEntry(project, *layers[0]);
    PhysicalDefinition* soilB = FootingBuilder::projectEntry(project, *layers[1]);
    PhysicalDefinition* soilC = FootingBuilder::projectEntry(project, *layers[2]);
    PhysicalDefinition* gabion = FootingBuilder::projectEntry(project, structure);
    PhysicalDefinition *interfaceA = nullptr, *interfaceB = nullptr, *interfaceC = nullptr;
    FootingBuilder::buildInterfaceMaterials(project, layers, structure, soilA, soilB, soilC, interfaceA,
                                            interfaceB, interfaceC, true);
    PhysicalDefinition *friction = nullptr, *cutoff = nullptr;
    buildInternalInterfaceMaterials(project, structure, friction, cutoff);
    // The entries share one pointer type and the dimensions are plain doubles, so the compiler
    // does not notice a swap. Mind that interfaceB comes last, after the two contact materials.
    buildGeometry(project, te, ts, g.layerAThickness, g.layerBThickness, g.layerAWidth, g.layerBWidth, tw,
                  g.footingDepth, loads.surcharge, g.layers, soilA, soilB, soilC, gabion, interfaceC,
                  friction, cutoff, interfaceB, optimizeNodalLayout);
    build.commit();
}

// Makes the two materials that act together on the joints between gabions: one gives resistance to
// sliding through the friction angle, the other allows no tension and limits compression to the
// crushing strength. Their unit weights are 0, as a joint has no weight of its own.
void GabionWallBuilder::buildInternalInterfaceMaterials(Project& project, const WizardMaterial& structure,
                                                        PhysicalDefinition*& friction,
                                                        PhysicalDefinition*& cutoff) {
    auto frictional = std::make_unique<in2d::MaterialMohrCoulomb>(0.0, structure.interBlockFrictionAngle);
    frictional->setName(structure.frictionInterfaceName);
    frictional->setDryUnitWeight(0.0);
    frictional->setSaturatedUnitWeight(0.0);
    frictional->setUndrainedCohesion(0.0);
    frictional->setDrainageBehaviour(0);
    // The material moves into the entry and the entry into the project, so the setters must run
    // before each move; the caller gets a plain pointer back.
    auto frictionEntry = std::make_unique<PhysicalDefinition>(std::move(frictional));
    frictionEntry->setColor(std::make_unique<kfx::Color>(structure.frictionInterfaceColor));
    friction = FootingBuilder::addEntry(project, std::move(frictionEntry));

    auto limits = std::make_unique<in2d::MaterialCutoff>(0.0, 1e30);
    limits->setName(structure.cutoffInterfaceName);
    limits->setDryUnitWeight(0.0);
    limits->setSaturatedUnitWeight(0.0);
    limits->setLimitingTensileStress(0.0);
    limits->setLimitingCompressiveStress(structure.interBlockCrushingStrength);
    auto cutoffEntry = std::make_unique<PhysicalDefinition>(std::move(limits));
    cutoffEntry->setColor(std::make_unique<kfx::Color>(structure.cutoffInterfaceColor));
    cutoff = FootingBuilder::addEntry(project, std::move(cutoffEntry));
}

void GabionWallBuilder::fitGabionsToEmbankment(const Project& project, Gabion& layers, double tw, double te) {
    if (layers.empty())
        return;
    const double c = std::cos(tw), s = std::sin(tw);
    const double w0 = layers.front().width;
    double H = 0.0, X = 0.0;
    bool warned = false;
    for (std::size_t i = 1; i < layers.size(); ++i) {
        H += layers[i - 1].height;
        X += layers[i - 1].height * s;
        GabionLayer& layer = layers[i];
        const double xLimit = w0 * c + H * std::cos(te) / std::sin(te + tw);
        const double xBack = X + (layer.width + layer.offset) * c;
        if (xBack > xLimit) {
            layer.offset -= (xBack - (xLimit - 0.01)) / c;
            if (!warned)
                warn(
                    project,
                    "Warning: Entered value of gabion width causes conflict with embankment. Value of gabion "
                    "width has been adjusted.");
            warned = true;
        }
    }
}

// Returns the blocks from the bottom up, each with its corners, those of its neighbours and, on at
// most one block each, the points where the ground and the embankment's crest level meet the wall.
std::vector<GabionWallBuilder::GabionBlock>
GabionWallBuilder::createGabionBlocks(const Gabion& layers, double tw, double hf, double ha) {
    std::vector<GabionBlock> blocks;
    if (layers.empty())
        return blocks;
    const double c = std::cos(tw), s = std::sin(tw);
    // The crest lies ha above the bottom gabion's back corner, which itself lies width * s below
    // the origin.
    const double yc = ha - layers.front().width * s;
    const geometry::Point far = farPoint();
    // up follows the wall's tilted height and bedPoint the bed at right angles to it. A positive
    // tw leans the wall towards the embankment and lowers the back of each bed.
    const auto up = [c, s](const geometry::Point& p, double h) { return at(p.x() + h * s, p.y() + h * c); };
    const auto bedPoint = [c, s](double X, double Y, double along) {
        return at(X + along * c, Y - along * s);
    };
    bool groundFound = false, crestFound = false;
    double X = 0.0, Y = 0.0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const GabionLayer& layer = layers[i];
        GabionBlock b;
        b.width = layer.width;
        b.height = layer.height;
        b.offset = layer.offset;
        b.frontBottom = bedPoint(X, Y, layer.offset);
        b.backBottom = bedPoint(X, Y, layer.offset + layer.width);
        b.belowFrontTop = far;
        b.belowBackTop = far;
        if (i > 0) {
            GabionBlock& below = blocks.back();
            b.belowFrontTop = below.frontTop;
            b.belowBackTop = below.backTop;
            // Corners that nearly coincide with one of the gabion below take over its exact value.
            // buildGeometry compares points with == and !=, and without this step rounding would
            // leave doubled points and tiny edges.
            for (geometry::Point* corner : {&b.backBottom, &b.frontBottom}) {
                if (near(*corner, b.belowFrontTop))
                    *corner = b.belowFrontTop;
                if (near(*corner, b.belowBackTop))
                    *corner = b.belowBackTop;
            }
            below.aboveBackBottom = b.backBottom;
            below.aboveFrontBottom = b.frontBottom;
        }
        b.backTop = up(b.backBottom, layer.height);
        b.frontTop = up(b.frontBottom, layer.height);
        // Where the next gabion's corners will lie, until it is made.
        const double nextX = X + layer.height * s, nextY = Y + layer.height * c;
        if (i + 1 < layers.size()) {
            const GabionLayer& next = layers[i + 1];
            b.aboveBackBottom = bedPoint(nextX, nextY, next.offset + next.width);
            b.aboveFrontBottom = bedPoint(nextX, nextY, next.offset);
        } else {
            b.aboveBackBottom = far;
            b.aboveFrontBottom = far;
        }
        b.groundPoint = far;
        // hf * tan(tw) is the front face of a gabion at offset 0. buildGeometry limits hf to the
        // height of the bottom gabion, so the point falls on that one. If hf just reaches its top,
        // no point is set, as the corner is already there.
        if (!groundFound && hf > 0 && kfx::less(Y, hf) && kfx::less(hf, Y + layer.height * c)) {
            b.groundPoint = at(hf * std::tan(tw), hf);
            groundFound = true;
        }
        b.crestPoint = far;
        const bool top = i + 1 == layers.size();
        // With a tilted wall the next gabion's back corner can lie lower than this one's top. If
        // it is already at or below the crest level, this block is passed over and a higher one
        // can take the crest point.
        if (!crestFound && kfx::less(b.backBottom.y(), yc) && kfx::less(yc, b.backTop.y()) &&
            (top || kfx::less(yc, b.aboveBackBottom.y()))) {
            b.crestPoint = at(b.backBottom.x() + (yc - b.backBottom.y()) * std::tan(tw), yc);
            crestFound = true;
        }
        blocks.push_back(b);
        X = nextX;
        Y = nextY;
    }
    return blocks;
}

// The origin is the front bottom corner of the wall, with x running into the embankment and y
// upwards. layers comes by value, so the fitting changes this call's own list and not the wizard's
// data.
void GabionWallBuilder::buildGeometry(Project& project, double te, double ts, double ha, double hb, double wA,
                                      double wB, double tw, double hf, double q, Gabion layers,
                                      PhysicalDefinition* soilA, PhysicalDefinition* soilB,
                                      PhysicalDefinition* soilC, PhysicalDefinition* gabion,
                                      PhysicalDefinition* interfaceC, PhysicalDefinition* frictionContact,
                                      PhysicalDefinition* cutoffContact, PhysicalDefinition* interfaceB,
                                      bool optimizeNodalLayout) {
    checkSoil(te, ts, ha, hb, wA, wB, tw, hf);
    checkStack(layers);
    ModelBuild build(project, {});
    ModelZones zones(project);
    const bool noEmbedment = hf == 0;
    fitGabionsToEmbankment(project, layers, tw, te);
    const double c = std::cos(tw), s = std::sin(tw);
    const double w0 = layers.front().width, h0 = layers.front().height;
    // The ground in front may reach up to the front top corner of the bottom gabion, at h0 * c,
    // but no higher, because frontGround is placed on that gabion's face.
    if (hf > h0 * c) {
        hf = h0 * c;
        warn(project,
             "Warning: Entered value of wall depth exceeds vertical height of first gabion layer. Value of "
             "wall "
             "depth has been adjusted to equal vertical height of first gabion layer.");
    }
    // Keeps a wedge of at least 1 degree, or 2 for a layer thinner than 0.1, between the wall's
    // back and the embankment, as the backfill needs some width. With tw = 10 and te = 79.5
    // degrees only 0.5 is left, so te becomes 79. Gabions fitted to the steeper slope still fit,
    // since a flatter one gives more room.
    const double minimum = (ha < 0.1 ? 2.0 : 1.0) * degree;
    if (minimum > std::numbers::pi / 2 - te - tw) {
        te = std::numbers::pi / 2 - tw - minimum;
        warn(project,
             "Warning: Entered value of embankment slope angle is too large. Value of embankment slope angle "
             "has "
             "been adjusted.");
    }

    const double cotTe = 1.0 / std::tan(te);
    const double xR = w0 * c + ha * cotTe + wA;
    const geometry::Point O = at(0, 0), back = at(w0 * c, -w0 * s),
                          crest = at(w0 * c + ha * cotTe, ha - w0 * s),
                          surfaceEnd = at(xR, ha - w0 * s + wA * std::tan(ts)), rightBase = at(xR, -w0 * s),
                          rightBottom = at(xR, -w0 * s - hb), leftTop = at(-wB, hf),
                          leftBottom = at(-wB, -w0 * s - hb), frontGround = at(hf * std::tan(tw), hf);

    zones.solid({crest, surfaceEnd, rightBase, back}, soilA)->setAdequacy(true);
    // Without embedment frontGround is the origin itself, so it is left out to avoid a doubled
    // corner.
    std::vector<geometry::Point> foundation{leftTop};
    if (!noEmbedment)
        foundation.push_back(frontGround);
    foundation.insert(foundation.end(), {O, back, rightBase, rightBottom, leftBottom});
    eng::Zone* soilBZone = zones.solid(foundation, soilB);
    if (optimizeNodalLayout) {
        soilBZone->setBaselineSpacingX(0.5 * soilBZone->baselineSpacingX());
        soilBZone->setBaselineSpacingY(0.5 * soilBZone->baselineSpacingY());
        // v is read before any edge is changed: the left edge is also in the list below, and
        // reading it again there would halve its spacing twice.
        const double v = 0.5 * zones.boundary(leftBottom, leftTop)->baselineSpacingX();
        zones.boundary(leftTop, noEmbedment ? O : frontGround)->setBaselineSpacingX(v);
        for (const auto& [a, b] : {std::pair{back, rightBase}, std::pair{rightBase, rightBottom},
                                   std::pair{rightBottom, leftBottom}, std::pair{leftBottom, leftTop}})
            zones.boundary(a, b)->setBaselineSpacingX(v);
    }

    const std::vector<GabionBlock> blocks = createGabionBlocks(layers, tw, hf, ha);
    const geometry::Point far = farPoint();
    std::vector<geometry::Point> backfill;
    bool crestReached = false;
    const auto interfaceLine = [&](const geometry::Point& from, const geometry::Point& to) {
        zones.addMaterial(from, to, interfaceC);
    };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const GabionBlock& g = blocks[i];
        const GabionBlock* p = i > 0 ? &blocks[i - 1] : nullptr;
        const GabionBlock* a = i + 1 < blocks.size() ? &blocks[i + 1] : nullptr;
        const double gFront = g.offset, gBack = g.offset + g.width;

        // The outline runs along the bottom, up the back, along the top from back to front and
        // down the front. Neighbours' corners that fall within an edge are put in, so that
        // touching gabions share points. The order follows the direction: below, the front corner
        // comes first; above, the back corner does.
        std::vector<geometry::Point> outline{g.frontBottom};
        if (p) {
            if (between(p->offset, gFront, gBack) && p->frontTop != g.backBottom &&
                p->frontTop != g.frontBottom)
                outline.push_back(p->frontTop);
            if (between(p->offset + p->width, gFront, gBack) && p->backTop != g.backBottom &&
                p->backTop != g.frontBottom)
                outline.push_back(p->backTop);
        }
        outline.push_back(g.backBottom);
        if (g.crestPoint != far && g.crestPoint != g.backBottom && g.crestPoint != g.backTop)
            outline.push_back(g.crestPoint);
        outline.push_back(g.backTop);
        if (a) {
            if (between(a->offset + a->width, gFront, gBack) && a->backBottom != g.backTop &&
                a->backBottom != g.frontTop)
                outline.push_back(a->backBottom);
            if (between(a->offset, gFront, gBack) && a->frontBottom != g.backTop &&
                a->frontBottom != g.frontTop)
                outline.push_back(a->frontBottom);
        }
        outline.push_back(g.frontTop);
        if (g.groundPoint != far && g.groundPoint != g.frontTop && g.groundPoint != g.frontBottom)
            outline.push_back(g.groundPoint);
        zones.solid(outline, gabion);

        if (!crestReached) {
            // Follows the back of the wall upwards for the backfill's outline. last is the latest
            // point on it, and interfaced tells whether the next piece runs along a gabion. If
            // this gabion lies wholly in front of the one below, the line crosses that one's top
            // and then spans a gap without an interface. If it lies wholly behind, the gap comes
            // first and the interface starts again at its front corner.
            geometry::Point last = g.backBottom;
            geometry::Point reference = back;
            bool interfaced = true;
            if (p) {
                last = p->backTop;
                reference = p->backTop;
                if (p->offset > gBack && p->frontTop != g.backBottom) {
                    backfill.push_back(p->frontTop);
                    interfaceLine(p->backTop, p->frontTop);
                    last = p->frontTop;
                    interfaced = false;
                }
                if (gFront > p->offset + p->width && g.frontBottom != p->backTop) {
                    backfill.push_back(g.frontBottom);
                    last = g.frontBottom;
                    interfaced = true;
                }
            }
            // A back flush with the gabion below adds no second point. For the bottom gabion the
            // reference is back, which is appended when the outline is closed.
            if (g.backBottom != reference) {
                backfill.push_back(g.backBottom);
                if (interfaced)
                    interfaceLine(last, g.backBottom);
                last = g.backBottom;
                interfaced = true;
            }
            if (g.crestPoint != far) {
                crestReached = true;
                if (g.crestPoint != g.backBottom) {
                    backfill.push_back(g.crestPoint);
                    if (interfaced)
                        interfaceLine(last, g.crestPoint);
                }
            } else {
                backfill.push_back(g.backTop);
                if (interfaced)
                    interfaceLine(last, g.backTop);
            }
        }

        // A joint needs an overlap with some length, so gabions that meet in a single corner are
        // left out. It runs from the front that lies further back to the back that lies further
        // forward: a gabion from 0.3 to 1.2 on one from 0 to 1 touches it from 0.3 to 1.
        if (p && gBack >= p->offset && p->offset + p->width >= gFront && g.backBottom != p->frontTop &&
            g.frontBottom != p->backTop) {
            const geometry::Point start = p->offset > gFront ? p->frontTop : g.frontBottom;
            const geometry::Point end = gBack > p->offset + p->width ? p->backTop : g.backBottom;
            eng::Zone* contact = zones.boundary(start, end);
            for (PhysicalDefinition* entry : {frictionContact, cutoffContact})
                if (entry)
                    contact->physicalDefinitions()->add(entry);
        }
    }

    // Closes the outline along the embankment slope. If no block has a crest point, the line has
    // followed the wall to its top and goes from there to the crest.
    backfill.insert(backfill.end(), {crest, back});
    zones.solid(backfill, soilC)->setAdequacy(true);

    if (!noEmbedment) {
        eng::Zone* front = zones.boundary(frontGround, O);
        if (interfaceB)
            front->physicalDefinitions()->add(interfaceB);
        if (optimizeNodalLayout)
            front->setBaselineSpacingX(0.5 * front->baselineSpacingX());
    }
    eng::Zone* base = zones.boundary(O, back);
    if (interfaceB)
        base->physicalDefinitions()->add(interfaceB);
    if (optimizeNodalLayout)
        base->setBaselineSpacingX(0.5 * base->baselineSpacingX());

    // Splits q into a part along the sloping surface and a part across it, so that together they
    // still amount to q: with q = 10 and a slope of 30 degrees they are -5 and about 8.66.
    zones.surcharge(crest, surfaceEnd, -q * std::sin(ts), q * std::cos(ts));
    zones.fix(surfaceEnd, rightBase);
    zones.fix(rightBase, rightBottom);
    zones.fix(leftTop, leftBottom);
    zones.fix(leftBottom, rightBottom);
    zones.finish();
    build.commit();
}

} // namespace vireo
