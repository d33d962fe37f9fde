#pragma once

#include "eng/XmlLevel.h"
#include "geometry/Point.h"
#include "in2d/ElementDiagramMaxima.h"
#include "in2d/SolveContext.h"
#include "kfx/object/Object.h"

#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
class Zone;
}
namespace mpl {
class Constraint;
class Variable;
} // namespace mpl

namespace kfx {
class StraightLine;
}

namespace in2d {

class ElementDisplay;
class ElementDisplaySite;
class MaterialSoilNail;
class MaterialSlipLine;

/// What an engineered element reads of its boundary zone and of the model around it while a solve
/// is prepared and read back. The plane model's boundary zones provide it.
class ElementSite {
public:
    virtual ~ElementSite() = default;
    /// The project of the zone that carries the element; none here.
    virtual kfx::ProjectContext* project() const { return nullptr; }
    /// The boundary's straight line, start to end.
    virtual geometry::Point startPoint() const = 0;
    virtual geometry::Point endPoint() const = 0;
    /// False when the boundary's shape is not a straight line.
    virtual bool isStraight() const { return true; }
    /// The boundary's slip-lines, in container order.
    virtual std::vector<MaterialSlipLine*> connections() const = 0;
    /// The zone's engineered-element material; null without one.
    virtual MaterialSoilNail* soilNailMaterial() const = 0;
    /// Whether some engineered-element material of the zone has a stress multiplier.
    virtual bool hasStressMultipliers() const = 0;
    /// Nominal total vertical stress, pore pressure and effective vertical stress (kPa) at the
    /// boundary's midpoint.
    virtual void midPointStresses(double& total, double& pore, double& effective) const = 0;
    /// Every slip-line of the project's solids: the zones in project order, each zone's
    /// connections in order.
    virtual std::vector<MaterialSlipLine*> solidConnections() const = 0;
    /// The solids on the first and on the second side of the boundary (null where there is none).
    virtual std::pair<const eng::Zone*, const eng::Zone*> adjacentSolids() const = 0;
    /// The names of the zone's material entries and the index of its engineered-element one (−1
    /// when it has none).
    virtual std::vector<QString> materialEntryNames() const = 0;
    virtual int soilNailEntryIndex() const = 0;
    /// The solved displacement (x, y) of the joint at the start or at the end of the boundary's
    /// line; zero where no joint was made.
    virtual std::pair<double, double> jointDisplacement(bool atEnd) const {
        (void)atEnd;
        return {0.0, 0.0};
    }
    /// What the element's display reads of the zone; null where nothing is shown.
    virtual ElementDisplaySite* displaySite() const { return nullptr; }
    /// What the element reads of the analysis: the solve context of the boundary zone.
    virtual const SolveContext& solveContext() const { return SolveContext::neutral(); }
};

/// An engineered element on a boundary while a solution exists: its rigid-body motion in the
/// linear program (translations of its centre and a rotation), the interface terms of each of its
/// segments, the joint rows at its two ends, and the end forces read from their duals. Forces are
/// per unit width (kN/m, kNm/m). It is never saved; its values show read-only.
class ZoneSoilNail : public kfx::Object {
    KFX_OBJECT(ZoneSoilNail, kfx::Object)
public:
    /// Adds the three motion variables to the program of the current solve (none without one);
    /// the rotation is held at 0 when rotations are off.
    explicit ZoneSoilNail(ElementSite* site);
    /// The prototype constructor.
    explicit ZoneSoilNail(int prototype);
    ~ZoneSoilNail() override;
    /// The project of its own parents, else its site's: an element made by a solve sits in no
    /// container of the project.
    kfx::ProjectContext* owningProject() const override;
    ZoneSoilNail* create() const override { return new ZoneSoilNail(nullptr); }

    /// "in2d_ZoneSoilNail" with no attribute of its own.
    ENG_XML_LEVEL

    ElementSite* site() const { return site_; }
    /// The solve context of the site; the neutral one without a site.
    const SolveContext& solveContext() const {
        return site_ ? site_->solveContext() : SolveContext::neutral();
    }
    mpl::Variable* displacementX() const { return displacementX_; }
    mpl::Variable* displacementY() const { return displacementY_; }
    mpl::Variable* rotation() const { return rotation_; }
    geometry::Point startPoint() const;
    geometry::Point endPoint() const;
    /// The midpoint of the element's line, to which its motion refers.
    geometry::Point centre() const;

    /// After every zone has its connections: the nominal stresses and working resistances, then
    /// the material's interface terms for every segment with the solid slip-lines beside it.
    /// Throws kfx::Exception 7035 when the boundary has no solid on either side.
    void setUpElement();
    /// A slip-line a later pass of the refinement added to a solid: when it joins the nodes of
    /// one of the element's segments on a side that has no interface terms yet, that side's
    /// terms. Answers whether it added any; nothing before the set-up.
    bool tieSlipLine(MaterialSlipLine* added);
    /// How many elements that are set up exist (none: no slip-line needs looking at).
    static int setUpCount();
    /// The solid slip-lines tied to a segment on its first and second side (null where none).
    std::pair<MaterialSlipLine*, MaterialSlipLine*> tiedSlipLines(const MaterialSlipLine* segment) const;

    /// The joint rows of the element's ends (the rotation row only at a hinge).
    void setStartRows(mpl::Constraint* x, mpl::Constraint* y, mpl::Constraint* rotation);
    void setEndRows(mpl::Constraint* x, mpl::Constraint* y, mpl::Constraint* rotation);

    struct EndForces {
        double axialStart = 0.0, axialEnd = 0.0;
        double shearStart = 0.0, shearEnd = 0.0;
        double momentStart = 0.0, momentEnd = 0.0;
        bool momentStartKnown = false, momentEndKnown = false;
    };
    /// The end forces of a load case (its index; −1 for the current one) from the duals of the
    /// joint rows. Tension is positive.
    EndForces endForces(int loadCase = -1) const;
    /// The two block-forces rows ("x, y, name, axial, shear, moment\n"), the row of the end at
    /// the point first. Throws kfx::Exception 7103 for a boundary that is not straight and 7104
    /// without an engineered-element entry.
    void exportForceRows(QString rows[2], const geometry::Point& at) const;

    /// The axial forces at the ends of this piece in the current load case, tension positive
    /// (kN/m); 0 without a solution.
    double axialForceAtStart() const;
    double axialForceAtEnd() const;
    /// The axial force of largest magnitude along the whole element (the pieces of its material
    /// joined end to end, as its display finds them; this piece alone without a display) in the
    /// current load case (kN/m).
    double largestAxialForce() const;

    bool isStressDependent() const;
    double totalVerticalStress() const { return totalVerticalStress_; }
    double poreWaterPressure() const { return poreWaterPressure_; }
    double effectiveVerticalStress() const { return effectiveVerticalStress_; }
    double slipFactor() const { return slipFactor_; }
    double bearingFactor() const { return bearingFactor_; }
    double slipFactorStressMultiplier() const { return slipStress_; }
    double bearingFactorStressMultiplier() const { return bearingStress_; }
    double workingSlipResistance() const { return workingSlip_; }
    double workingBearingResistance() const { return workingBearing_; }
    double tensileLimit() const { return tensileLimit_; }
    double compLimit() const { return compLimit_; }
    double mp() const { return mp_; }

    // Diagrams along the element. Types: 0 none, 1 axial force, 2 shear force, 4 moment.
    enum DiagramType { NoDiagram = 0, AxialDiagram = 1, ShearDiagram = 2, MomentDiagram = 4 };
    /// Sets maxima to the largest absolute end values of every kind over the elements and load
    /// cases.
    static void updateDiagramMaxima(ElementDiagramMaxima& maxima,
                                    const std::vector<const ZoneSoilNail*>& elements, int loadCaseCount);
    /// The scale that draws the largest value of a kind among the maxima at 5% of the
    /// characteristic length; 1 for any other type.
    static double diagramScale(const ElementDiagramMaxima& maxima, int type, double characteristicLength);
    /// The diagram's outline for a load case, clockwise: the element's line and the values drawn
    /// square to it, through the crossing point (twice) when the end values change sign. Elements
    /// pointing right or down-left are read from end to start so that positive values lie above;
    /// their moments are then negated, and flipped says so. Throws kfx::Exception 7101 for a
    /// boundary that is not straight.
    std::vector<geometry::Point> diagramPoints(int type, double scale, int loadCase,
                                               bool* flipped = nullptr) const;
    /// "Axial Force: …\nShear Force: …\nMoment: …\nLine Coordinates: (x1, y1) to (x2, y2) unit" in
    /// display units; a moment not known reads "Unavailable".
    static QString diagramLabelText(const geometry::Point& p1, const geometry::Point& p2,
                                    const EndForces& forces);
    /// The element's line moved by its joints' solved displacements times the factor (the
    /// deformed display passes −(automatic scale × scale)): start first. Throws kfx::Exception
    /// 7102 for a boundary that is not straight.
    std::pair<geometry::Point, geometry::Point> deformedEnds(double factor) const;
    /// The width of the element's line: the alternative one when the viewer's flag is set and the
    /// lateral resistance Nc is rigid (1e12 or more), else the normal one.
    double displayThickness(bool flag, double normal, double alternative) const;
    /// Red, green, blue of a diagram type (alpha 80); false for a type without a colour.
    static bool diagramColour(int type, int rgb[3]);

    // The element in the design view; each does nothing when the zone shows no element.
    /// The element's display, made on first use; null when the site shows nothing.
    ElementDisplay* display();
    /// The element's line over the boundary; null before the first diagram of a solution.
    kfx::StraightLine* elementLine() const;
    /// Draws the current load case's diagram (after a solve, or on selection).
    void updateHandleDiagram(bool onClick);
    void createElementLine();
    void deleteElementLine();
    /// Moves the element's line with the joints at its ends (the mechanism shown deformed).
    void showDeformation(double scale);
    void setDisplayThickness(bool flag, double normal, double alternative);
    /// Selects the lines of every element of the same material and draws their click diagrams.
    void selectView() override;
    void deselectView() override;

private:
    /// The displays of the elements of this one's material that show their line.
    std::vector<ElementDisplay*> sameMaterialDisplays();

    kfx::XmlValues levelValues_;
    ElementSite* site_ = nullptr;
    mpl::Constraint* startRowX_ = nullptr;
    mpl::Constraint* endRowX_ = nullptr;
    mpl::Constraint* startRowY_ = nullptr;
    mpl::Constraint* endRowY_ = nullptr;
    mpl::Constraint* startRowRotation_ = nullptr;
    mpl::Constraint* endRowRotation_ = nullptr;
    mpl::Variable* displacementX_ = nullptr;
    mpl::Variable* displacementY_ = nullptr;
    mpl::Variable* rotation_ = nullptr;
    double totalVerticalStress_ = 0.0;
    double poreWaterPressure_ = 0.0;
    double effectiveVerticalStress_ = 0.0;
    double slipFactor_ = 0.0;
    double bearingFactor_ = 0.0;
    double slipStress_ = 0.0;
    double bearingStress_ = 0.0;
    double workingSlip_ = 0.0;
    double workingBearing_ = 0.0;
    double tensileLimit_ = 0.0;
    double compLimit_ = 0.0;
    double mp_ = 0.0;
    bool isSetUp_ = false;
    std::map<const MaterialSlipLine*, std::pair<MaterialSlipLine*, MaterialSlipLine*>> tied_;
    std::unique_ptr<ElementDisplay> display_;
};

/// The joint of a vertex where engineered elements end: its displacement variables (and its
/// rotation unless every element is pinned there).
struct ElementJoint {
    mpl::Variable* x = nullptr;
    mpl::Variable* y = nullptr;
    mpl::Variable* rotation = nullptr;
};

/// Ties the ends of the elements meeting at a vertex to the vertex's joint: a rigid, hinged or
/// pinned rotation link, the x and y rows each element records as its end rows, and per distinct
/// material present the tension and compression variables through which the joint may fail.
/// Nothing is added without elements.
ElementJoint assembleElementJoint(const geometry::Point& vertex, const std::vector<ZoneSoilNail*>& elements);

} // namespace in2d
