/*
 * Draws a block's free-body picture with QPainter and saves it, or a picture of the solved
 * project, for the report. facetImage() fits an outline into a square and gives back the
 * normalised vertex places; faceKeyImage() passes these to faceKeyLayout() and draws force symbols
 * and letters at the faces it returns. Solid::diagramImage() guards that path and answers with a
 * null image when it can't be drawn, which saveFreeBody() hands on to savePng().
 */
#include "dlo/image/FreeBodyImage.h"

#include "dlo/FaceKey.h"
#include "dlo/Solid.h"
#include "dlo/image/MechanismPicture.h"
#include "kfx/app/Project.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "lo/Project.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace dlo {

QImage facetImage(const kfx::Facet& facet, int size, const kfx::Color& fill,
                  std::vector<QPointF>* positions) {
    // Cleared before the early returns, so a caller never sees places left from an earlier facet.
    if (positions)
        positions->clear();
    if (size <= 0)
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    std::vector<const kfx::Point*> points;
    // Null points are skipped, so positions can hold fewer entries than numPoints().
    for (int i = 0; i < facet.numPoints(); ++i)
        if (const kfx::Point* p = facet.point(i))
            points.push_back(p);
    if (points.empty())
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
    // For a facet 4 wide and 2 high with a corner at (0, 0), extent is 4 and the centre (2, 1),
    // which puts that corner at (0.1, 0.3). The floor of 1e-12 in extent keeps a facet whose
    // points coincide from dividing by zero.
    const double usable = 0.8;
    const double cx = 0.5 * (minX + maxX);
    const double cy = 0.5 * (minY + maxY);
    QPolygonF outline;
    for (const kfx::Point* p : points) {
        const QPointF normalised(0.5 + usable * (p->x() - cx) / extent,
                                 0.5 + usable * (p->y() - cy) / extent);
        if (positions)
            positions->push_back(normalised);
        // Pixel rows count downwards, so y is turned over here while positions keeps it upwards:
        // with size 630 the place (0.1, 0.3) is drawn at (63, 441).
        outline << QPointF(normalised.x() * size, (1.0 - normalised.y()) * size);
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(fill.red(), fill.green(), fill.blue()));
    painter.setPen(QPen(Qt::black, 2.0));
    painter.drawPolygon(outline);
    return image;
}

QImage faceKeyImage(const Solid& solid) {
    std::vector<QPointF> normalised;
    // The vertex places are fractions of the image, so they stay valid when the picture is scaled
    // to the layout's box below.
    const QImage picture = facetImage(solid, 630, solid.viewColor(1), &normalised);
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
        // From here the origin is the face's midpoint and the axes turn with the face, so the
        // fixed offsets below serve every face.
        painter.translate(face.mid);
        painter.rotate(face.angle);
        if (layout.showNormal) {
            // The arrow points at the face: its tip is 5 pixels from the midpoint and its tail 35.
            painter.drawLine(QPointF(0, -5), QPointF(0, -35));
            arrowHead({0, -5}, {-3, -11}, {3, -11});
        }
        if (layout.showShear) {
            painter.drawLine(QPointF(-15, -13), QPointF(15, -13));
            arrowHead({-15, -13}, {-9, -10}, {-9, -16});
        }
        if (layout.showMoment) {
            painter.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, so this is a half circle of radius
            // 15 around (0, -20). The head then sits on the end that the moment's sign picks,
            // pointing towards the face.
            painter.drawArc(QRectF(-15, -35, 30, 30), 0, 180 * 16);
            const double x = face.momentPositive ? 15.0 : -15.0;
            arrowHead({x, -20}, {x - 3, -26}, {x + 3, -26});
        }
        // The shift is made in the face's turned axes, so the letter keeps its place beside the
        // symbols; turning back afterwards leaves the letter itself upright.
        painter.translate(12.5, -25.5);
        painter.rotate(-face.angle);
        painter.drawText(QPointF(-5, 4), face.name);
        painter.restore();
    }
    painter.end();
    return image;
}

QImage Solid::diagramImage() const {
    // Fonts, and so the face letters, need the toolkit's application object.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QImage();
    // A face key needs an outline that encloses something: a zero area is turned away, and so is
    // NaN, through the negated comparison.
    if (numPoints() < 3 || !(std::fabs(signedArea()) > 0.0))
        return QImage();
    return faceKeyImage(*this);
}

kfx::ReportPictures::Result ReportPictures::saveFreeBody(const kfx::Object& block, const QString& fileName) {
    const auto* solid = dynamic_cast<const Solid*>(&block);
    if (!solid)
        return Result::Failed;
    return savePng(solid->diagramImage(), fileName);
}

kfx::ReportPictures::Result ReportPictures::saveSolvedView(kfx::Project& project, int width, int height,
                                                           const QString& fileName) {
    if (kfx::Project::interface().makesViewPictures())
        return kfx::ImageReportPictures::saveSolvedView(project, width, height, fileName);
    // The painter needs the type lo::Project; any other project answers NoProvider rather than
    // Failed.
    auto* solved = dynamic_cast<lo::Project*>(&project);
    if (!solved)
        return Result::NoProvider;
    return savePng(paintedMechanismPicture(*solved, width, height), fileName);
}

} // namespace dlo
