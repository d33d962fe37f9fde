#include "dlo/gui/MechanismViews.h"

#include "dlo/FaceKey.h"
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

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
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
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const std::vector<const kfx::Point*> points = facetPoints(facet_);
    if (positions)
        positions->clear();
    if (points.empty() || size <= 0)
        return image;
    double minX = points[0]->x(), maxX = minX, minY = points[0]->y(), maxY = minY;
    for (const kfx::Point* p : points) {
        minX = std::min(minX, p->x());
        maxX = std::max(maxX, p->x());
        minY = std::min(minY, p->y());
        maxY = std::max(maxY, p->y());
    }
    // The facet fills the image less a tenth on each side, centred, its aspect kept.
    const double extent = std::max({maxX - minX, maxY - minY, 1e-12});
    const double usable = 0.8;
    const double cx = 0.5 * (minX + maxX);
    const double cy = 0.5 * (minY + maxY);
    QPolygonF outline;
    for (const kfx::Point* p : points) {
        const QPointF normalised(0.5 + usable * (p->x() - cx) / extent,
                                 0.5 + usable * (p->y() - cy) / extent);
        if (positions)
            positions->push_back(normalised);
        outline << QPointF(normalised.x() * size, (1.0 - normalised.y()) * size);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const kfx::Color fill = colours_[defaultKind];
    painter.setBrush(QColor(fill.red(), fill.green(), fill.blue()));
    painter.setPen(QPen(Qt::black, 2.0));
    painter.drawPolygon(outline);
    return image;
}

QImage faceKeyImage(const Solid& solid) {
    std::vector<QPointF> normalised;
    QImage picture;
    if (auto* view = dynamic_cast<FacetView*>(const_cast<Solid&>(solid).currentView()))
        picture = view->renderToImage(630, &normalised);
    else {
        FacetView alone(const_cast<Solid&>(solid));
        picture = alone.renderToImage(630, &normalised);
    }
    const FaceKeyLayout layout = faceKeyLayout(solid, normalised);
    const int box = static_cast<int>(layout.box);
    const int canvas = static_cast<int>(layout.canvas);
    const QImage scaled = picture.scaled(box, box, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QImage image(canvas, canvas, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setFont(QFont(QStringLiteral("Simplex"), 8));
    painter.drawImage(QPointF(FaceKeyLayout::margin, FaceKeyLayout::margin), scaled);
    const auto arrowHead = [&painter](QPointF a, QPointF b, QPointF c) {
        QPainterPath head;
        head.moveTo(a);
        head.lineTo(b);
        head.lineTo(c);
        head.closeSubpath();
        painter.fillPath(head, Qt::black);
    };
    for (const FaceKeyLayout::Face& face : layout.faces) {
        painter.save();
        painter.setPen(QPen(Qt::black));
        painter.setBrush(Qt::black);
        painter.translate(face.mid);
        painter.rotate(face.angle);
        if (layout.showNormal) {
            painter.drawLine(QPointF(0, -5), QPointF(0, -35));
            arrowHead({0, -5}, {-3, -11}, {3, -11});
        }
        if (layout.showShear) {
            painter.drawLine(QPointF(-15, -13), QPointF(15, -13));
            arrowHead({-15, -13}, {-9, -10}, {-9, -16});
        }
        if (layout.showMoment) {
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(QRectF(-15, -35, 30, 30), 0, 180 * 16);
            const double x = face.momentPositive ? 15.0 : -15.0;
            arrowHead({x, -20}, {x - 3, -26}, {x + 3, -26});
        }
        painter.translate(12.5, -25.5);
        painter.rotate(-face.angle);
        painter.drawText(QPointF(-5, 4), face.name);
        painter.restore();
    }
    painter.end();
    return image;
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
