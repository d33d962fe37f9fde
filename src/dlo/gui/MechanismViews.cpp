#include "dlo/gui/MechanismViews.h"

#include "dlo/Solid.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Quadrilateral.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <typeindex>

namespace dlo {

namespace {
constexpr int defaultKind = 0;
constexpr int selectionKind = 1;
constexpr int edgeKind = 2;

int slot(int kind) { return kind == 2 ? selectionKind : kind == 4 ? edgeKind : defaultKind; }

SoMaterial* material(const kfx::Color& c) {
    auto* m = new SoMaterial;
    m->diffuseColor.setValue(c.red() / 255.0f, c.green() / 255.0f, c.blue() / 255.0f);
    m->transparency.setValue(1.0f - c.alpha() / 255.0f);
    return m;
}

std::vector<const kfx::Point*> facetPoints(const kfx::Facet& facet) {
    std::vector<const kfx::Point*> out;
    for (int i = 0; i < facet.numPoints(); ++i)
        if (const kfx::Point* p = facet.point(i))
            out.push_back(p);
    return out;
}
} // namespace

FacetView::FacetView(kfx::Facet& facet) : facet_(facet) {
    colours_[defaultKind] = kfx::Color(178, 178, 178, 255);
    colours_[selectionKind] = kfx::Color(250, 50, 250, 170);
    colours_[edgeKind] = kfx::Color(0, 0, 255, 255);
    update();
}

void FacetView::update() {
    content()->removeAllChildren();
    const std::vector<const kfx::Point*> points = facetPoints(facet_);
    if (points.size() < 2)
        return;
    auto* coordinates = new SoCoordinate3;
    int n = 0;
    for (const kfx::Point* p : points)
        coordinates->point.set1Value(n++, static_cast<float>(p->x()), static_cast<float>(p->y()),
                                     static_cast<float>(p->z()));

    auto* face = new SoSeparator;
    face->addChild(material(colours_[selected() ? selectionKind : defaultKind]));
    const double depth = facet_.thickness();
    if (extruded_ && depth > 0.0) {
        // The face, its copy at the thickness and one quadrilateral on each edge.
        for (int i = 0; i < n; ++i) {
            const kfx::Point* p = points[static_cast<std::size_t>(i)];
            coordinates->point.set1Value(n + i, static_cast<float>(p->x()), static_cast<float>(p->y()),
                                         static_cast<float>(p->z() + depth));
        }
        auto* sides = new SoIndexedFaceSet;
        int k = 0;
        const auto corner = [&](int index) { sides->coordIndex.set1Value(k++, index); };
        for (int i = 0; i < n; ++i)
            corner(i);
        corner(SO_END_FACE_INDEX);
        for (int i = n - 1; i >= 0; --i)
            corner(n + i);
        corner(SO_END_FACE_INDEX);
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            corner(i);
            corner(j);
            corner(n + j);
            corner(n + i);
            corner(SO_END_FACE_INDEX);
        }
        face->addChild(coordinates);
        face->addChild(sides);
    } else {
        face->addChild(coordinates);
        auto* faces = new SoFaceSet;
        faces->numVertices.setValue(n);
        face->addChild(faces);
    }
    content()->addChild(face);

    auto* outline = new SoSeparator;
    outline->addChild(material(colours_[edgeKind]));
    auto* style = new SoDrawStyle;
    style->lineWidth.setValue(static_cast<float>(lineWidth_));
    outline->addChild(style);
    auto* loop = new SoCoordinate3;
    for (int i = 0; i <= n; ++i) {
        const kfx::Point* p = points[static_cast<std::size_t>(i % n)];
        loop->point.set1Value(i, static_cast<float>(p->x()), static_cast<float>(p->y()),
                              static_cast<float>(p->z()));
    }
    outline->addChild(loop);
    auto* lines = new SoLineSet;
    lines->numVertices.setValue(n + 1);
    outline->addChild(lines);
    content()->addChild(outline);

    const QString text = facet_.text();
    if (!text.isEmpty()) {
        auto* label = new SoSeparator;
        double cx = 0.0, cy = 0.0, cz = 0.0;
        for (const kfx::Point* p : points) {
            cx += p->x();
            cy += p->y();
            cz += p->z();
        }
        auto* at = new SoTranslation;
        at->translation.setValue(static_cast<float>(cx / n), static_cast<float>(cy / n),
                                 static_cast<float>(cz / n));
        label->addChild(at);
        auto* words = new SoText2;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i)
            words->string.set1Value(i, lines[i].toUtf8().constData());
        label->addChild(words);
        content()->addChild(label);
    }
}

void FacetView::setColor(int kind, const kfx::Color& color) {
    if (kind != 1 && kind != 2 && kind != 4)
        return;
    colours_[slot(kind)] = color;
    update();
}

void FacetView::setLineWidth(double width) {
    lineWidth_ = width;
    update();
}

void FacetView::setExtruded(bool on) {
    extruded_ = on;
    update();
}

QImage FacetView::renderToImage(int size, std::vector<QPointF>* positions) const {
    return facetImage(facet_, size, colours_[defaultKind], positions);
}

SoSeparator* colouredGridNode(const ColouredGrid& grid) {
    auto* node = new SoSeparator;
    auto* colours = new SoMaterial;
    int i = 0;
    for (const kfx::Color& c : grid.colours())
        colours->diffuseColor.set1Value(i++, c.red() / 255.0f, c.green() / 255.0f, c.blue() / 255.0f);
    node->addChild(colours);
    auto* binding = new SoMaterialBinding;
    binding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    node->addChild(binding);
    auto* coordinates = new SoCoordinate3;
    i = 0;
    for (const ContourSample& s : grid.samples())
        coordinates->point.set1Value(i++, static_cast<float>(s.x), static_cast<float>(s.y),
                                     static_cast<float>(s.z));
    node->addChild(coordinates);
    auto* faces = new SoIndexedFaceSet;
    i = 0;
    for (const auto& t : grid.triangles()) {
        for (int k : t) {
            faces->coordIndex.set1Value(i, k);
            faces->materialIndex.set1Value(i, k);
            ++i;
        }
        faces->coordIndex.set1Value(i, SO_END_FACE_INDEX);
        faces->materialIndex.set1Value(i, SO_END_FACE_INDEX);
        ++i;
    }
    node->addChild(faces);
    return node;
}

SceneGroups::SceneGroups() {
    root_ = new SoSeparator;
    root_->ref();
    for (int i = 0; i < 4; ++i)
        root_->addChild(new SoSeparator);
}

SceneGroups::~SceneGroups() {
    if (ContourDisplay::instance() == this)
        ContourDisplay::setInstance(nullptr);
    root_->unref();
}

SoSeparator* SceneGroups::group(int index) const {
    return index >= 0 && index < 4 ? static_cast<SoSeparator*>(root_->getChild(index)) : nullptr;
}

void SceneGroups::clearGroups() {
    for (int i = 0; i < 4; ++i)
        group(i)->removeAllChildren();
}

void SceneGroups::addColouredGrid(const ColouredGrid& grid, int index) {
    if (SoSeparator* g = group(index))
        g->addChild(colouredGridNode(grid));
}

void registerMechanismViews() {
    if (!SoDB::isInitialized())
        SoDB::init();
    const auto facetView = [](kfx::Object& object) -> kfx::ObjectView* {
        return new FacetView(static_cast<kfx::Facet&>(object));
    };
    kfx::ViewFactory::registerView(std::type_index(typeid(Solid)), facetView);
    kfx::ViewFactory::registerView(std::type_index(typeid(kfx::Quadrilateral)), facetView);
}

} // namespace dlo
