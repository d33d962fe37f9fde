/*
 * Turns a model polygon into Inventor nodes: a flat face or a prism, hatched with the polygon's
 * colours, with optional edges and a text label. build makes the nodes once and ends in update,
 * which rewrites the vertices and indices, the texture, the edges if shown, and the label. Faces
 * and edges index the same vertex list, so both depend on the order update gives it. During a
 * render, placeLabel runs between the label's translation and its text and shifts the text by the
 * offset the project's label board returns. Selection empties the hatch image, and deselection
 * draws it again.
 */
#include "so/Polygon.h"

#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfxcore/Diagnostic.h"
#include "so/Project.h"
#include "so/SceneRenderer.h"
#include "so/ViewSettings.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoFontSizeElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoViewVolumeElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/nodes/SoAnnotation.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <algorithm>
#include <cmath>

namespace so {

std::vector<kfx::Color*> colourList(const kfx::Shape* shape, int kind) {
    std::vector<kfx::Color*> colours;
    if (shape && shape->numColors(kind) > 0)
        colours.assign(shape->colorsBegin(kind), shape->colorsEnd(kind));
    return colours;
}

void clearTextureImage(SoTexture2* texture) {
    // Emptying an empty image changes nothing drawn, but would still notify the whole scene above
    // it: a view is coloured several times while it is made.
    SbVec2s size;
    int components = 0;
    texture->image.getValue(size, components);
    if (size[0] == 0 && size[1] == 0)
        return;
    texture->image.setValue(SbVec2s(0, 0), 0, nullptr);
}

// Writes the colours as a small image: diagonal stripes when square, otherwise a column one texel
// wide. An empty list clears the image; function, line and file serve only the diagnostic.
void setHatchImage(SoTexture2* texture, const std::vector<kfx::Color*>& colours, bool square,
                   const char* function, int line, const char* file) {
    const int c = static_cast<int>(colours.size());
    if (c == 0) {
        clearTextureImage(texture);
        return;
    }
    // The side is a power of two. Three colours give a side of 4 with rows 0 1 2 0, 1 2 0 1 and so
    // on; as 4 is no multiple of 3, colour 0 meets itself where the image repeats.
    const int e = c == 1 ? 1 : (c <= 4 ? 4 : (c <= 8 ? 8 : 16));
    const int width = square ? e : 1;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * e * 4), 0);
    for (int r = 0; r < e; ++r)
        for (int col = 0; col < width; ++col) {
            const kfx::Color* colour = colours[static_cast<std::size_t>((r + col) % c)];
            // The texel of a null colour keeps its zeros and so is transparent; the message comes
            // once for each such texel.
            if (!colour) {
                kfx::diagnostic("New NULL color is used!", function, line, file);
                continue;
            }
            unsigned char* p = &pixels[static_cast<std::size_t>((r * width + col) * 4)];
            p[0] = static_cast<unsigned char>(colour->red());
            p[1] = static_cast<unsigned char>(colour->green());
            p[2] = static_cast<unsigned char>(colour->blue());
            p[3] = static_cast<unsigned char>(colour->alpha());
        }
    // The field copies the pixels, so the local buffer may go out of scope.
    texture->image.setValue(SbVec2s(static_cast<short>(width), static_cast<short>(e)), 4, pixels.data());
}

Polygon::Polygon(kfx::Object* polygon) : Facet(polygon) {
    polygonSeparator_ = new SoSeparator;
    addChild(polygonSeparator_);
    edgeDrawStyle_ = new SoDrawStyle;
    edgeDrawStyle_->lineWidth.setValue(5.0f);
    setName(QStringLiteral("solid"));
    // The observer is off while the default is written, so the write cannot call back into a view
    // that has no nodes yet.
    thicknessVariant().setObserver(nullptr);
    thicknessVariant() = kfx::Variant(settings().number(QStringLiteral("solidThickness"), 0.5));
    thicknessVariant().setObserver(this);
    updateColor();
    build();
    if (!settings().flag(QStringLiteral("viewFacets"), true))
        hide();
    init();
}

Polygon::~Polygon() {
    polygonSeparator_->removeAllChildren();
    // The edge separator is out of the scene while edges are hidden, so it lives by the reference
    // from build, given back here.
    if (edgeSeparator_) {
        edgeSeparator_->removeAllChildren();
        edgeSeparator_->unref();
    } else {
        // Never hung anywhere, the style has a count of 0; taking a reference and giving it back
        // frees it.
        edgeDrawStyle_->ref();
        edgeDrawStyle_->unref();
    }
    removeChild(polygonSeparator_);
    removeChild(labelSeparator_);
    // The board knows this view by its address, which must not stay there once the view is gone.
    if (Project* root = sceneRoot())
        root->labelBoard().forget(this);
}

void Polygon::placeLabel(void* data, SoAction* action) {
    auto* self = static_cast<Polygon*>(data);
    // The callback is reached by other actions too, but only a render needs a place for the text.
    if (!self || !action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    Project* root = self->sceneRoot();
    if (!root)
        return;
    SoState* state = action->getState();
    const SbViewVolume& volume = SoViewVolumeElement::get(state);
    const SbVec2s size = SoViewportRegionElement::get(state).getViewportSizePixels();
    if (size[0] <= 0 || size[1] <= 0)
        return;
    // The anchor and a unit step along x and y of the label's own frame, on screen in pixels.
    const SbMatrix& model = SoModelMatrixElement::get(state);
    // projectToScreen gives 0 to 1 across the viewport, with y upward, hence the factor of the
    // size in pixels. The label's translation is already in the model matrix, so the local origin
    // is the anchor.
    const auto pixels = [&](const SbVec3f& local) {
        SbVec3f world, screen;
        model.multVecMatrix(local, world);
        volume.projectToScreen(world, screen);
        return SbVec2f(screen[0] * size[0], screen[1] * size[1]);
    };
    const SbVec2f anchor = pixels(SbVec3f(0, 0, 0));
    const float perX = pixels(SbVec3f(1, 0, 0))[0] - anchor[0];
    const float perY = pixels(SbVec3f(0, 1, 0))[1] - anchor[1];
    // perX and perY are divisors below and vanish when their axis is seen end on. The negated
    // comparison also catches NaN.
    if (!(std::fabs(perX) > 0.0f) || !(std::fabs(perY) > 0.0f) || !std::isfinite(perX) ||
        !std::isfinite(perY) || !std::isfinite(anchor[0]) || !std::isfinite(anchor[1]))
        return;
    // The text as drawn at its anchor: the first line's baseline there, the others below it.
    const float points = SoFontSizeElement::get(state);
    const float lineHeight = 1.25f * points;
    // The box is estimated from the character count, not measured. At size 10, two lines of at
    // most 8 characters reach 49.6 pixels right of the anchor, 10 above it and 15.5 below.
    LabelBox own;
    own.left = anchor[0];
    own.right = anchor[0] + 0.62f * points * static_cast<float>(self->labelCharacters_);
    own.top = anchor[1] + points;
    own.bottom = anchor[1] - lineHeight * static_cast<float>(self->labelLines_ - 1) - 0.3f * points;
    const SbVec2f offset = root->labelBoard().place(self, own, size, volume.getMatrix());
    if (offset[0] != 0.0f || offset[1] != 0.0f)
        SoModelMatrixElement::translateBy(state, action->getCurPathTail(),
                                          SbVec3f(offset[0] / perX, offset[1] / perY, 0.0f));
}

kfx::Polygon* Polygon::polygon() const { return dynamic_cast<kfx::Polygon*>(object_); }

void Polygon::build() {
    if (built_)
        return;
    // Set before the closing update, which would otherwise call build again without end.
    built_ = true;
    vertexProperty_ = new SoVertexProperty;
    vertexProperty_->materialBinding.setValue(SoVertexProperty::PER_VERTEX_INDEXED);
    textureComplexity_ = new SoComplexity;
    textureComplexity_->textureQuality.setValue(0.1f);
    hatchTexture_ = new SoTexture2;
    hatchTexture_->wrapS.setValue(SoTexture2::REPEAT);
    hatchTexture_->wrapT.setValue(SoTexture2::REPEAT);
    hatchTexture_->model.setValue(SoTexture2::DECAL);
    shapeHints_ = new SoShapeHints;
    // With the ordering known and the shape type left unknown, Inventor lights both sides and
    // culls neither. The unknown face type makes it triangulate concave outlines.
    shapeHints_->vertexOrdering.setValue(SoShapeHints::COUNTERCLOCKWISE);
    shapeHints_->faceType.setValue(SoShapeHints::UNKNOWN_FACE_TYPE);
    polygonSeparator_->addChild(textureComplexity_);
    polygonSeparator_->addChild(hatchTexture_);
    polygonSeparator_->addChild(shapeHints_);
    faceSet_ = new SoIndexedFaceSet;
    leadPicksHere(faceSet_);
    faceSet_->vertexProperty.setValue(vertexProperty_);
    polygonSeparator_->addChild(faceSet_);
    // The label is drawn after the rest of the scene and over it: the solids drawn after a
    // diagram hid every label whose place lay over the model.
    labelSeparator_ = new SoAnnotation;
    addChild(labelSeparator_);
    edgeSeparator_ = new SoSeparator;
    edgeSeparator_->ref();
    edgeLineSet_ = new SoIndexedLineSet;
    leadPicksHere(edgeLineSet_);
    edgeSeparator_->addChild(edgeDrawStyle_);
    edgeSeparator_->addChild(edgeColorNode());
    edgeSeparator_->addChild(edgeLineSet_);
    edgeLineSet_->vertexProperty.setValue(vertexProperty_);
    update();
}

// A polygon without points passes this test, so update checks the count as well.
bool Polygon::hasAllPoints() const {
    const kfx::Polygon* p = polygon();
    if (!p)
        return false;
    for (int i = 0; i < p->numPoints(); ++i)
        if (!p->point(i))
            return false;
    return true;
}

int Polygon::pointCount() const {
    const kfx::Polygon* p = polygon();
    return p ? p->numPoints() : 0;
}

bool Polygon::prism() const {
    if (drawAsSolid_)
        return true;
    const Project* root = sceneRoot();
    return root && root->solidDisplay();
}

void Polygon::update() {
    if (reading())
        return;
    if (!built_)
        build();
    kfx::Polygon* p = polygon();
    // An incomplete polygon keeps whatever was drawn before.
    if (!p || !hasAllPoints() || p->numPoints() == 0)
        return;
    const int n = p->numPoints();
    std::vector<SbVec3f> vertices;
    std::vector<int32_t> faces;
    if (!prism()) {
        for (int i = 0; i < n; ++i) {
            const kfx::Point* q = p->point(i);
            vertices.emplace_back(static_cast<float>(q->x()), static_cast<float>(q->y()),
                                  static_cast<float>(q->z()));
            faces.push_back(i);
        }
        faces.push_back(-1);
    } else {
        const geometry::Vector N = p->normal();
        // Half the thickness goes to each side of the model's plane: 0.5 at a scale of 1 gives
        // 0.25 each way. Vertices 0 to n - 1 lie on the normal's side, n to 2n - 1 opposite them.
        const double h = thickness() * 0.5 * thicknessScale();
        vertices.resize(static_cast<std::size_t>(2 * n));
        for (int i = 0; i < n; ++i) {
            const kfx::Point* q = p->point(i);
            vertices[static_cast<std::size_t>(i)] =
                SbVec3f(static_cast<float>(q->x() + h * N.x()), static_cast<float>(q->y() + h * N.y()),
                        static_cast<float>(q->z() + h * N.z()));
            vertices[static_cast<std::size_t>(n + i)] =
                SbVec3f(static_cast<float>(q->x() - h * N.x()), static_cast<float>(q->y() - h * N.y()),
                        static_cast<float>(q->z() - h * N.z()));
        }
        for (int i = 0; i < n; ++i)
            faces.push_back(i);
        faces.push_back(-1);
        // One quad for each edge, wrapping at the last point: with n = 4 and i = 3 the indices are
        // 3, 7, 4, 0.
        for (int i = 0; i < n; ++i) {
            faces.push_back(i);
            faces.push_back(n + i);
            faces.push_back(i == n - 1 ? n : n + i + 1);
            faces.push_back((i + 1) % n);
            faces.push_back(-1);
        }
        for (int i = 0; i < n; ++i)
            faces.push_back(n + i);
        faces.push_back(-1);
    }
    // setValues can lengthen the field but does not shorten it, so setNum cuts the rest. When a
    // four-point prism turns flat, 30 indices become 5, and the 25 old ones would otherwise still
    // be drawn.
    faceSet_->coordIndex.setValues(0, static_cast<int>(faces.size()), faces.data());
    faceSet_->coordIndex.setNum(static_cast<int>(faces.size()));
    vertexProperty_->vertex.setValues(0, static_cast<int>(vertices.size()), vertices.data());
    vertexProperty_->vertex.setNum(static_cast<int>(vertices.size()));
    updateTexture();
    // The edge list depends on the point count and on prism(), so it is made anew. showEdges does
    // nothing while edgesShown_ is set, hence hideEdges first.
    if (edgesShown_) {
        hideEdges();
        showEdges();
    }
    labelSeparator_->removeAllChildren();
    if (Project* root = sceneRoot())
        root->labelBoard().forget(this);
    const QString text = p->text().toQString();
    if (!text.isEmpty()) {
        if (placementNode())
            labelSeparator_->addChild(placementNode());
        // The anchor is the mean of the corner points, not the centroid of the area, so corners
        // crowded on one side pull it there.
        double cx = 0.0, cy = 0.0, cz = 0.0;
        for (int i = 0; i < n; ++i) {
            cx += p->point(i)->x();
            cy += p->point(i)->y();
            cz += p->point(i)->z();
        }
        auto* at = new SoTranslation;
        at->translation.setValue(static_cast<float>(cx / n), static_cast<float>(cy / n),
                                 static_cast<float>(cz / n));
        auto* words = new SoText2;
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Starting at 1 keeps the estimated box from having no width when all lines are blank.
        // Lengths are in QString characters, not UTF-8 bytes.
        int characters = 1;
        for (int i = 0; i < lines.size(); ++i) {
            words->string.set1Value(i, lines[i].toUtf8().constData());
            characters = std::max(characters, static_cast<int>(lines[i].size()));
        }
        labelLines_ = static_cast<int>(lines.size());
        labelCharacters_ = characters;
        // Dark and opaque whatever the diagram's own colour: a label in the diagram's faint fill
        // does not read.
        auto* ink = new SoMaterial;
        ink->diffuseColor.setValue(0.05f, 0.05f, 0.05f);
        ink->emissiveColor.setValue(0.05f, 0.05f, 0.05f);
        ink->transparency.setValue(0.0f);
        auto* place = new SoCallback;
        place->setCallback(&Polygon::placeLabel, this);
        // The order matters: the callback has to run after the translation, to see the anchor, and
        // before the words it shifts.
        labelSeparator_->addChild(ink);
        labelSeparator_->addChild(at);
        labelSeparator_->addChild(place);
        labelSeparator_->addChild(words);
    }
}

// Returns while selected, so the image stays empty and the hatch does not cover the select colour,
// and before build, when there is no texture yet.
void Polygon::updateTexture() {
    if (selected_ || !built_)
        return;
    kfx::Polygon* p = polygon();
    setHatchImage(hatchTexture_, colourList(p, 0), true, "so::Polygon::updateTexture", 425, "Polygon");
}

void Polygon::setColor(unsigned packed, unsigned kinds) {
    Facet::setColor(packed, kinds);
    updateTexture();
}

void Polygon::select() {
    if (hatchTexture_)
        hatchTexture_->image.setValue(SbVec2s(0, 0), 0, nullptr);
    Facet::select();
}

void Polygon::deselect() {
    // The base goes first because updateTexture returns while selected_ is set. Without colours
    // there is nothing to redraw, as select left the image empty.
    Facet::deselect();
    kfx::Polygon* p = polygon();
    if (p && p->numColors(0) > 0)
        updateTexture();
}

void Polygon::showEdges() {
    if (edgesShown_)
        return;
    // Set even when nothing can be drawn yet, so that a later update finds it and makes the edges.
    edgesShown_ = true;
    const int n = pointCount();
    if (n == 0 || !built_)
        return;
    std::vector<int32_t> edges;
    const auto segment = [&edges](int a, int b) {
        edges.push_back(a);
        edges.push_back(b);
        edges.push_back(-1);
    };
    for (int i = 0; i + 1 < n; ++i)
        segment(i, i + 1);
    segment(n - 1, 0);
    // The prism adds the ring of the second copy and the lines joining the two: four points give
    // 12 segments instead of 4. Indices from n up need the 2n vertices update lays out for a
    // prism.
    if (prism()) {
        for (int i = 0; i + 1 < n; ++i)
            segment(n + i, n + i + 1);
        segment(2 * n - 1, n);
        for (int i = 0; i < n; ++i)
            segment(i, n + i);
    }
    edgeLineSet_->coordIndex.setValues(0, static_cast<int>(edges.size()), edges.data());
    edgeLineSet_->coordIndex.setNum(static_cast<int>(edges.size()));
    // Ahead of the hatch texture, so the lines do not take it on. The index is looked up because a
    // placement node may stand in front.
    polygonSeparator_->insertChild(edgeSeparator_, polygonSeparator_->findChild(textureComplexity_) + 1);
}

void Polygon::hideEdges() {
    if (!edgesShown_)
        return;
    if (edgeLineSet_)
        edgeLineSet_->coordIndex.setNum(0);
    const int index = edgeSeparator_ ? polygonSeparator_->findChild(edgeSeparator_) : -1;
    if (index >= 0)
        polygonSeparator_->removeChild(index);
    edgesShown_ = false;
}

SoNode* Polygon::selectionNode() const { return faceSet_; }

// At index 0 the transform acts on everything after it in the separator. An empty label separator
// is left alone, since update adds the placement node when it makes a label.
bool Polygon::insertPlacementNode(SoMatrixTransform* node) {
    polygonSeparator_->insertChild(node, 0);
    if (labelSeparator_ && labelSeparator_->getNumChildren() > 0)
        labelSeparator_->insertChild(node, 0);
    return true;
}

void Polygon::setTextureModel(int model) {
    if (hatchTexture_)
        hatchTexture_->model.setValue(model);
}

// The style node comes from the constructor, so the width can be set while the edges are hidden.
void Polygon::setEdgeWidth(float width) { edgeDrawStyle_->lineWidth.setValue(width); }
float Polygon::edgeWidth() const { return edgeDrawStyle_->lineWidth.getValue(); }

void Polygon::setExtruded(bool on) {
    setSolid(on);
    update();
}

// Renders this view's root group by itself on white. If points is given it must have room for
// numPoints() entries; a null model point leaves its entry as the caller had it.
QImage Polygon::facetImage(int width, int height, geometry::Point* points) {
    SceneRenderer renderer;
    renderer.setBackgroundColor(SbColor(1, 1, 1));
    renderer.setSceneNode(rootGroup());
    renderer.setSize(width, height);
    QImage image = renderer.render(true);
    kfx::Polygon* p = polygon();
    if (points && p) {
        const SbViewportRegion region = renderer.viewport();
        // Taken from the renderer after the render, so the positions match the picture. They are
        // fractions from the lower left: in an image 200 by 100, (0.5, 0.25) is 100 pixels across
        // and 25 up.
        const SbViewVolume volume = renderer.camera()->getViewVolume(region.getViewportAspectRatio());
        for (int i = 0; i < p->numPoints(); ++i) {
            const kfx::Point* q = p->point(i);
            if (!q)
                continue;
            SbVec3f screen;
            volume.projectToScreen(
                SbVec3f(static_cast<float>(q->x()), static_cast<float>(q->y()), static_cast<float>(q->z())),
                screen);
            points[i] = geometry::Point(screen[0], screen[1], 0.0);
        }
    }
    return image;
}

} // namespace so
