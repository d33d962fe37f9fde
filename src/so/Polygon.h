#pragma once

#include "so/Facet.h"

#include <vector>

class SoAction;
class SoComplexity;
class SoDrawStyle;
class SoIndexedFaceSet;
class SoIndexedLineSet;
class SoSeparator;
class SoShapeHints;
class SoTexture2;
class SoVertexProperty;

namespace kfx {
class Polygon;
class Shape;
} // namespace kfx

namespace so {

/// The view of a model polygon (a solid): a face filled with a hatch texture of the polygon's
/// colours, optional thick edges, and a prism of the thickness instead of the flat face.
class Polygon : public Facet {
public:
    explicit Polygon(kfx::Object* polygon);
    ~Polygon() override;

    void build() override;
    void update() override;
    void updateTexture() override;
    using Facet::setColor;
    void setColor(unsigned packed, unsigned kinds) override;
    void select() override;
    void deselect() override;
    void showEdges() override;
    void hideEdges() override;
    SoNode* selectionNode() const override;
    QImage facetImage(int width, int height, geometry::Point* points = nullptr) override;

    /// Draws this view as a prism; the caller updates.
    void setSolid(bool solid) { drawAsSolid_ = solid; }
    bool isSolid() const { return drawAsSolid_; }
    /// The hatch texture's model (GL code: 8448 modulate, 8449 decal).
    void setTextureModel(int model);
    void setEdgeWidth(float width);
    float edgeWidth() const;
    bool edgesShown() const { return edgesShown_; }
    bool hasAllPoints() const;
    kfx::Polygon* polygon() const;

    // The model's requests.
    void setExtruded(bool on) override;
    void setLineWidth(double width) override { setEdgeWidth(static_cast<float>(width)); }

    SoSeparator* polygonSeparator() const { return polygonSeparator_; }
    SoIndexedFaceSet* faceSet() const { return faceSet_; }
    SoIndexedLineSet* edgeLineSet() const { return edgeLineSet_; }
    SoTexture2* hatchTexture() const { return hatchTexture_; }
    SoVertexProperty* vertexProperty() const { return vertexProperty_; }

protected:
    bool insertPlacementNode(SoMatrixTransform* node) override;

private:
    bool prism() const;
    int pointCount() const;

    SoIndexedFaceSet* faceSet_ = nullptr;
    SoIndexedLineSet* edgeLineSet_ = nullptr;
    SoComplexity* textureComplexity_ = nullptr;
    SoTexture2* hatchTexture_ = nullptr;
    SoVertexProperty* vertexProperty_ = nullptr;
    SoDrawStyle* edgeDrawStyle_ = nullptr;
    bool edgesShown_ = false;
    SoSeparator* polygonSeparator_ = nullptr;
    SoShapeHints* shapeHints_ = nullptr;
    SoSeparator* edgeSeparator_ = nullptr;
    bool drawAsSolid_ = false;
    /// Moves the label, as it is drawn, to its place on the scene's label board.
    static void placeLabel(void* data, SoAction* action);

    /// The polygon's text beside its centre (a diagram's label), when it has one.
    SoSeparator* labelSeparator_ = nullptr;
    int labelLines_ = 0;
    int labelCharacters_ = 0;
};

/// The shape's colour list of a kind (0 the hatch colours); empty for no shape or no list.
std::vector<kfx::Color*> colourList(const kfx::Shape* shape, int kind);

/// Empties the texture's image; an image already empty is left alone (and notifies nothing).
void clearTextureImage(SoTexture2* texture);
/// Fills a texture image of the colours: one pixel for one colour, 4 x 4 for up to 4, 8 x 8 for up
/// to 8, 16 x 16 beyond; pixel (row, column) takes colour (row + column) mod count. Square when
/// square is set, else one pixel wide. Missing colours leave their pixel black and are reported.
void setHatchImage(SoTexture2* texture, const std::vector<kfx::Color*>& colours, bool square,
                   const char* function, int line, const char* file);

} // namespace so
