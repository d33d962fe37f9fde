#pragma once

#include "geometry/Vector.h"
#include "in2d/ElementDiagramMaxima.h"
#include "kfx/part/Container.h"
#include "kfxcore/Color.h"

#include <memory>
#include <vector>

namespace kfx {
class PointPosition;
class Polygon;
class Shape;
class StraightLine;
} // namespace kfx

namespace in2d {

class ZoneSoilNail;

/// What the display of an engineered element reads of its boundary zone and the model around it.
class ElementDisplaySite {
public:
    virtual ~ElementDisplaySite() = default;
    /// The zone's diagram type on selection or after a solve: 0 none, 1 axial force, 2 shear
    /// force, 4 moment.
    virtual int diagramType(bool onClick) const = 0;
    /// Records the diagram type shown.
    virtual void setShownDiagramType(int type) { (void)type; }
    /// The diagram maxima of the last solve of the element's project; all 0 here.
    virtual ElementDiagramMaxima diagramMaxima() const { return {}; }
    /// The colour entries of the boundary's line (not owned).
    virtual std::vector<kfx::Color*> lineColours() const { return {}; }
    /// Whether the element's material may fail between vertices (subdivides at nodes).
    virtual bool failureBetweenVertices() const { return true; }
    /// The elements of the project whose boundaries carry the same engineered-element material
    /// as this one, zones in project order (this element among them).
    virtual std::vector<ZoneSoilNail*> sameMaterialElements() const { return {}; }
};

/// The results of an engineered element in the design view: its own line over the boundary and,
/// per load case, a diagram of axial force, shear force or moment along it with a label of the end
/// values. The diagrams of all elements share one scale per kind (the largest end value over all
/// elements and load cases is drawn at 5% of the model size). The diagram polygons are listed in
/// their load case's solve or click diagrams, which own them; their corners are tied to the line so
/// that they follow it when the mechanism is shown deformed.
class ElementDisplay {
public:
    ElementDisplay(ZoneSoilNail& element, ElementDisplaySite& site);
    ~ElementDisplay();
    ElementDisplay(const ElementDisplay&) = delete;
    ElementDisplay& operator=(const ElementDisplay&) = delete;

    /// The element's line between copies of the boundary's ends, in the boundary's colours, with
    /// the line width of the settings times a third of the model size; picking it (or a diagram,
    /// whose parent shape it is) selects the element. Nothing when it exists; kfx::Exception 7101
    /// when the boundary is not straight.
    void createElementLine();
    void deleteElementLine();
    kfx::StraightLine* elementLine() const { return line_.get(); }
    /// The width of the element line's view (m).
    double lineWidth() const { return lineWidth_; }
    /// The thickness of the element line's view (m).
    double thickness() const { return thickness_; }

    /// Draws the current load case's diagram of the zone's type (on selection or after a solve),
    /// replacing the load case's earlier one. Type 0 only takes the earlier one away.
    void updateHandleDiagram(bool onClick);
    /// The diagram of a load case (its index); null where none is drawn.
    kfx::Polygon* diagram(int loadCaseIndex) const;
    /// The diagram colour of the zone's type, alpha 80, as default and edge colour.
    void setDiagramColour(kfx::Polygon& polygon, bool onClick);

    /// Moves the line's ends with the joints at the element's ends, at the current load case's
    /// display factor times the scale; the diagram follows. kfx::Exception 7102 when the boundary
    /// is not straight.
    void showDeformation(double scale);
    /// The alternative thickness when the flag is set and the element cannot bear (bearing factor
    /// of 1e12 or more), otherwise the normal one.
    void setDisplayThickness(bool flag, double normal, double alternative);

    /// Selects the lines of the elements of one material and draws their click diagrams; then, when
    /// the material does not subdivide at nodes, says that the diagrams may mislead.
    static void selectElements(const std::vector<ElementDisplay*>& sameMaterial);
    /// Deselects their lines.
    static void deselectElements(const std::vector<ElementDisplay*>& sameMaterial);

private:
    struct Drawn {
        kfx::Polygon* polygon = nullptr;
        int loadCase = -1;
        bool onClick = false;
        std::unique_ptr<Container<kfx::PointPosition>> positions;
    };
    /// The display list a diagram was entered in, looked up again in the element's project (the
    /// load case may have gone since); null when there is none.
    Container<kfx::Shape>* listOf(const Drawn& drawn) const;
    /// This element and the elements of its material joined to it end to end (the pieces of one
    /// boundary subdivided at nodes), in project order.
    std::vector<const ZoneSoilNail*> joinedElements() const;
    /// Whether this element's diagram carries the label of its run of joined elements: the one
    /// whose end value of the kind shown is largest (the first of equal ones).
    bool carriesLabel(int type, int loadCaseIndex) const;
    bool isListed(const Drawn& drawn) const;
    void release(Drawn& drawn);
    void pushLineStyle();

    ZoneSoilNail& element_;
    ElementDisplaySite& site_;
    std::unique_ptr<kfx::StraightLine> line_;
    std::vector<Drawn> drawn_;
    double lineWidth_ = 0.0;
    double thickness_ = 0.0;
};

} // namespace in2d
