#pragma once

#include "dlo/ColouredGrid.h"
#include "dlo/gui/SwitchedView.h"
#include "dlo/image/FreeBodyImage.h"

#include <QImage>
#include <QPointF>
#include <vector>

class SoSeparator;
class SoSwitch;

namespace kfx {
class Facet;
}

namespace dlo {

class Solid;

/// The design view's drawing of a plane facet (a solid of the mechanism, a stress diagram, an
/// element's diagram): its face in the default colour (alpha as transparency), its closed outline
/// in the edge colour, and its text beside its centre. The selection colour replaces the default
/// one while selected. Extruded, the face is drawn as a solid of the facet's thickness along +z:
/// the face at its plane, a copy at the thickness and a side face on each edge.
class FacetView : public SwitchedView {
public:
    explicit FacetView(kfx::Facet& facet);

    /// Builds the drawing again from the facet's points, thickness and text.
    void update() override;
    void redraw() override { update(); }
    void setColor(int kind, const kfx::Color& color) override;
    /// The outline's width (pixels); 2 unless set.
    void setLineWidth(double width) override;
    void setExtruded(bool on) override;
    bool isExtruded() const { return extruded_; }

    /// Renders the facet alone, fitted into a size × size image with a tenth of it as margin, and
    /// gives each vertex's place in the image normalised to 0 … 1 (x to the right, y upwards).
    QImage renderToImage(int size, std::vector<QPointF>* positions) const;

private:
    kfx::Facet& facet_;
    kfx::Color colours_[3];
    double lineWidth_ = 2.0;
    bool extruded_ = false;
};

/// A coloured triangle set of the grid, coloured per vertex.
SoSeparator* colouredGridNode(const ColouredGrid& grid);

/// The four scene groups of the design view, into which the contour plot draws.
class SceneGroups : public ContourDisplay {
public:
    SceneGroups();
    ~SceneGroups() override;
    SceneGroups(const SceneGroups&) = delete;
    SceneGroups& operator=(const SceneGroups&) = delete;

    void clearGroups() override;
    /// Indices outside 0 … 3 draw nothing.
    void addColouredGrid(const ColouredGrid& grid, int group) override;

    SoSeparator* root() const { return root_; }
    SoSeparator* group(int index) const;

private:
    SoSeparator* root_ = nullptr;
};

/// Registers the views of the mechanism's solids and of the stress diagrams with the view factory
/// (Coin is initialised when it is not).
void registerMechanismViews();

} // namespace dlo
