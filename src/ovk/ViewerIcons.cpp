/*
 * Draws the viewers' command pictures with QPainter strokes instead of loading image files.
 * viewerPixmap prepares a transparent square, then drawViewerIcon chooses by enum value what to
 * paint, partly through small shared shapes such as the pointer, the magnifier and the cube.
 * Positions are fractions of the side, so one description serves every size. The shapes share the
 * painter's state: the pen is set once per picture and changed only between save and restore,
 * while a brush set by one shape stays in force for whatever is drawn next.
 */
#include "ovk/ViewerIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>

namespace ovk {

namespace {
const QColor viewerInk(30, 50, 90);
const QColor viewerSoil(190, 140, 80);
const QColor viewerFace(120, 170, 230);

// Turns fractions of the side into pixels, with the origin at the top left and y growing
// downwards. At s = 32 the point (0.25, 0.1) becomes (8, 3.2).
QPointF iconAt(double s, double x, double y) { return QPointF(x * s, y * s); }

/// An arrow head at the tip, pointing along the angle (radians, y down).
void arrowHead(QPainter& p, QPointF tip, double angle, double length) {
    // Half the opening angle in radians, about 26 degrees on each side of the shaft. For angle 0
    // and length 10 the two back corners lie about 9 pixels behind the tip and 4.3 above and below
    // it.
    const double spread = 0.45;
    // The head is filled with the pen's colour, and this brush stays set afterwards, so a caller
    // that fills or leaves open a later shape must set its own brush.
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({tip, tip - QPointF(std::cos(angle - spread), std::sin(angle - spread)) * length,
                             tip - QPointF(std::cos(angle + spread), std::sin(angle + spread)) * length}));
}

void pointer(QPainter& p, double s) {
    // The white fill keeps the arrow readable on dark toolbars, as the rest of the pixmap is
    // transparent.
    p.setBrush(Qt::white);
    p.drawPolygon(
        QPolygonF({iconAt(s, 0.25, 0.1), iconAt(s, 0.25, 0.75), iconAt(s, 0.4, 0.6), iconAt(s, 0.52, 0.88),
                   iconAt(s, 0.62, 0.83), iconAt(s, 0.5, 0.56), iconAt(s, 0.7, 0.56)}));
}

/// A circular arrow about the middle, open at the top right.
void turnArrow(QPainter& p, double s, double radius) {
    const QRectF box(iconAt(s, 0.5 - radius, 0.5 - radius), iconAt(s, 0.5 + radius, 0.5 + radius));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // starts at 60 degrees and sweeps 280, ending at 340, which leaves a gap of 80 degrees.
    p.drawArc(box, 60 * 16, 280 * 16);
    const double a = qDegreesToRadians(60.0);
    // The tip sits on the arc's starting point. The sine is subtracted because arc angles run
    // anticlockwise while y grows downwards: at s = 32 and radius 0.34 the tip is at about (21.4,
    // 6.6).
    const QPointF tip(0.5 * s + radius * s * std::cos(a), 0.5 * s - radius * s * std::sin(a));
    arrowHead(p, tip, a + M_PI / 2 + 0.3, 0.18 * s);
}

void magnifier(QPainter& p, double s) {
    // The pale lens brush is still set on return, which is why ZoomAll clears it before drawing
    // its frame.
    p.setBrush(QColor(235, 245, 255));
    p.drawEllipse(iconAt(s, 0.42, 0.42), 0.27 * s, 0.27 * s);
    QPen handle = p.pen();
    // The handle is twice as thick as the normal line of s / 16, so 4 pixels against 2 at s = 32.
    // Save and restore keep that width away from the plus, minus or frame that callers draw into
    // the lens.
    handle.setWidthF(s / 8);
    p.save();
    p.setPen(handle);
    p.drawLine(iconAt(s, 0.62, 0.62), iconAt(s, 0.88, 0.88));
    p.restore();
}

void letter(QPainter& p, double s, const QString& text, QRectF box) {
    QFont font;
    // The floor of 6 pixels keeps the letter from vanishing in small pictures, and setPixelSize
    // needs a positive value. At s = 32 the size is 13, at s = 10 the computed 4 is raised to 6.
    font.setPixelSize(std::max(6, static_cast<int>(0.42 * s)));
    font.setBold(true);
    p.setFont(font);
    // The box comes in fractions of the side like all other positions and is scaled here.
    p.drawText(QRectF(box.x() * s, box.y() * s, box.width() * s, box.height() * s), Qt::AlignCenter, text);
}

/// A cube seen from the front right, the face of the view filled (0 none, 1 front, 2 top, 3
/// right), with the view's letter.
void cube(QPainter& p, double s, int face, const QString& text) {
    // The front is a square with a side of 0.5. The top and right faces share its edges and run
    // back by 0.26 to the right and 0.26 up.
    const QPolygonF front(
        {iconAt(s, 0.12, 0.38), iconAt(s, 0.62, 0.38), iconAt(s, 0.62, 0.88), iconAt(s, 0.12, 0.88)});
    const QPolygonF top(
        {iconAt(s, 0.12, 0.38), iconAt(s, 0.38, 0.12), iconAt(s, 0.88, 0.12), iconAt(s, 0.62, 0.38)});
    const QPolygonF right(
        {iconAt(s, 0.62, 0.38), iconAt(s, 0.88, 0.12), iconAt(s, 0.88, 0.62), iconAt(s, 0.62, 0.88)});
    const QPolygonF faces[3] = {front, top, right};
    for (int i = 0; i < 3; ++i) {
        // Face numbers start at 1 so that 0 can mean no filled face. The value 4, used by the 3D
        // view, fills all three.
        p.setBrush(face == i + 1 || face == 4 ? viewerFace : QColor(Qt::white));
        p.drawPolygon(faces[i]);
    }
    // The letter is centred on the front square whichever face is filled, so the T of the top view
    // stands there too.
    if (!text.isEmpty())
        letter(p, s, text, QRectF(0.12, 0.38, 0.5, 0.5));
}

/// A ball of the number of sides, filled or as a wire frame.
void ball(QPainter& p, double s, int sides, bool wire) {
    // The outline doubles as the list of spoke ends for the wire frame below.
    QPolygonF outline;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * M_PI * i / sides;
        outline << iconAt(s, 0.5 + 0.36 * std::cos(a), 0.5 + 0.36 * std::sin(a));
    }
    p.setBrush(wire ? QBrush(Qt::NoBrush) : QBrush(viewerFace));
    p.drawPolygon(outline);
    // Each corner in the first half is joined to the one opposite, which needs an even number of
    // sides. With 6 sides corners 0, 1 and 2 go to 3, 4 and 5, giving three diameters.
    if (wire)
        for (int i = 0; i < sides / 2; ++i)
            p.drawLine(outline[i], outline[i + sides / 2]);
}

void dashDotLine(QPainter& p, QPointF a, QPointF b) {
    // A copy of the current pen keeps its colour and width and changes only the style.
    QPen pen = p.pen();
    pen.setStyle(Qt::DashDotLine);
    p.save();
    p.setPen(pen);
    p.drawLine(a, b);
    p.restore();
}

void drawViewerIcon(QPainter& p, ViewerIcon icon, double s) {
    // The width follows the size but never falls below one pixel: 2 at s = 32, 1 at s = 10. The
    // helpers take their colour from this pen, so it must be set before any of them runs.
    p.setPen(QPen(viewerInk, std::max(1.0, s / 16), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // There is no default case, so an enum value added without a case here yields an empty, fully
    // transparent picture.
    switch (icon) {
    case ViewerIcon::Select:
        pointer(p, s);
        break;
    case ViewerIcon::Click:
        pointer(p, s);
        // Three short rays fan out near the pointer's tip, from radius 0.14 to 0.24. The angles
        // are negative because y grows downwards, so they point upwards.
        for (double a : {-0.6, -1.2, -1.9})
            p.drawLine(iconAt(s, 0.25 + 0.14 * std::cos(a), 0.1 + 0.14 * std::sin(a) + 0.05),
                       iconAt(s, 0.25 + 0.24 * std::cos(a), 0.1 + 0.24 * std::sin(a) + 0.05));
        break;
    case ViewerIcon::Rectangle: {
        QPen dashed = p.pen();
        dashed.setStyle(Qt::DashLine);
        p.save();
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(iconAt(s, 0.1, 0.15), iconAt(s, 0.9, 0.65)));
        // The solid pen must be back before the arrow, or its shaft and head would be dashed as
        // well.
        p.restore();
        p.drawLine(iconAt(s, 0.55, 0.55), iconAt(s, 0.85, 0.88));
        // The direction runs from the shaft's far end (0.85, 0.88) to the tip (0.55, 0.55), hence
        // -0.33 down and -0.3 across, which is up and to the left.
        arrowHead(p, iconAt(s, 0.55, 0.55), std::atan2(-0.33, -0.3), 0.2 * s);
        break;
    }
    case ViewerIcon::Lasso: {
        QPen dashed = p.pen();
        dashed.setStyle(Qt::DashLine);
        p.save();
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        QPainterPath loop;
        loop.moveTo(iconAt(s, 0.45, 0.7));
        // Two curves close the loop at its starting point, and the line after them hangs the loose
        // end of the rope below it. The coordinate -0.05 is only a control point, and the curve
        // itself stays inside the picture.
        loop.cubicTo(iconAt(s, -0.05, 0.65), iconAt(s, 0.1, 0.05), iconAt(s, 0.55, 0.12));
        loop.cubicTo(iconAt(s, 1.0, 0.2), iconAt(s, 0.95, 0.7), iconAt(s, 0.45, 0.7));
        loop.lineTo(iconAt(s, 0.4, 0.92));
        p.drawPath(loop);
        p.restore();
        break;
    }
    case ViewerIcon::Pan:
        p.drawLine(iconAt(s, 0.5, 0.12), iconAt(s, 0.5, 0.88));
        p.drawLine(iconAt(s, 0.12, 0.5), iconAt(s, 0.88, 0.5));
        // The tips reach 0.04 beyond the lines, so the round line ends are hidden inside the heads
        // instead of blunting their points.
        arrowHead(p, iconAt(s, 0.5, 0.08), -M_PI / 2, 0.2 * s);
        arrowHead(p, iconAt(s, 0.5, 0.92), M_PI / 2, 0.2 * s);
        arrowHead(p, iconAt(s, 0.08, 0.5), M_PI, 0.2 * s);
        arrowHead(p, iconAt(s, 0.92, 0.5), 0, 0.2 * s);
        break;
    case ViewerIcon::Seek:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(iconAt(s, 0.5, 0.5), 0.28 * s, 0.28 * s);
        p.drawLine(iconAt(s, 0.5, 0.08), iconAt(s, 0.5, 0.92));
        p.drawLine(iconAt(s, 0.08, 0.5), iconAt(s, 0.92, 0.5));
        break;
    case ViewerIcon::Rotate:
        turnArrow(p, s, 0.34);
        break;
    case ViewerIcon::RotateX:
    case ViewerIcon::RotateY:
    case ViewerIcon::RotateZ:
        turnArrow(p, s, 0.36);
        letter(p, s,
               icon == ViewerIcon::RotateX   ? QStringLiteral("x")
               : icon == ViewerIcon::RotateY ? QStringLiteral("y")
                                             : QStringLiteral("z"),
               QRectF(0.25, 0.25, 0.5, 0.5));
        break;
    case ViewerIcon::Zoom:
        magnifier(p, s);
        break;
    case ViewerIcon::ZoomIn:
    case ViewerIcon::ZoomOut:
        magnifier(p, s);
        // The bar is centred on the lens at 0.42 and makes the minus sign. Zooming in adds the
        // upright bar and turns it into a plus.
        p.drawLine(iconAt(s, 0.3, 0.42), iconAt(s, 0.54, 0.42));
        if (icon == ViewerIcon::ZoomIn)
            p.drawLine(iconAt(s, 0.42, 0.3), iconAt(s, 0.42, 0.54));
        break;
    case ViewerIcon::ZoomAll:
        magnifier(p, s);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(iconAt(s, 0.3, 0.3), iconAt(s, 0.54, 0.54)));
        break;
    case ViewerIcon::Camera:
        p.setBrush(QColor(90, 90, 100));
        p.drawRoundedRect(QRectF(iconAt(s, 0.1, 0.3), iconAt(s, 0.9, 0.82)), 0.06 * s, 0.06 * s);
        p.drawRect(QRectF(iconAt(s, 0.35, 0.2), iconAt(s, 0.6, 0.3)));
        p.setBrush(QColor(235, 245, 255));
        p.drawEllipse(iconAt(s, 0.5, 0.56), 0.17 * s, 0.17 * s);
        break;
    case ViewerIcon::Top:
        cube(p, s, 2, QStringLiteral("T"));
        break;
    case ViewerIcon::Bottom:
        // The bottom, left and back faces cannot be seen from this angle, so no face is filled and
        // the letter alone tells these views apart.
        cube(p, s, 0, QStringLiteral("B"));
        break;
    case ViewerIcon::Right:
        cube(p, s, 3, QStringLiteral("R"));
        break;
    case ViewerIcon::Left:
        cube(p, s, 0, QStringLiteral("L"));
        break;
    case ViewerIcon::Front:
        cube(p, s, 1, QStringLiteral("F"));
        break;
    case ViewerIcon::Back:
        // The back view takes K because B already marks the bottom view.
        cube(p, s, 0, QStringLiteral("K"));
        break;
    case ViewerIcon::View3D:
        cube(p, s, 4, QString());
        break;
    case ViewerIcon::Axis:
        p.drawLine(iconAt(s, 0.2, 0.8), iconAt(s, 0.85, 0.8));
        p.drawLine(iconAt(s, 0.2, 0.8), iconAt(s, 0.2, 0.15));
        arrowHead(p, iconAt(s, 0.9, 0.8), 0, 0.18 * s);
        arrowHead(p, iconAt(s, 0.2, 0.1), -M_PI / 2, 0.18 * s);
        break;
    case ViewerIcon::Perspective:
        p.setBrush(viewerFace);
        p.drawPolygon(QPolygonF(
            {iconAt(s, 0.1, 0.2), iconAt(s, 0.9, 0.35), iconAt(s, 0.9, 0.65), iconAt(s, 0.1, 0.8)}));
        break;
    case ViewerIcon::HighResolution:
    case ViewerIcon::HighWireframe:
        // The number of sides stands for the resolution, 16, 10 or 6, and the same outline serves
        // the filled and the wire version.
        ball(p, s, 16, icon == ViewerIcon::HighWireframe);
        break;
    case ViewerIcon::NormalResolution:
    case ViewerIcon::NormalWireframe:
        ball(p, s, 10, icon == ViewerIcon::NormalWireframe);
        break;
    case ViewerIcon::LowResolution:
    case ViewerIcon::LowWireframe:
        ball(p, s, 6, icon == ViewerIcon::LowWireframe);
        break;
    case ViewerIcon::DrawSolidRectangle:
        p.setBrush(viewerSoil);
        p.drawRect(QRectF(iconAt(s, 0.1, 0.25), iconAt(s, 0.9, 0.75)));
        break;
    case ViewerIcon::DrawPolygon:
        p.setBrush(viewerSoil);
        p.drawPolygon(QPolygonF({iconAt(s, 0.1, 0.8), iconAt(s, 0.15, 0.35), iconAt(s, 0.5, 0.12),
                                 iconAt(s, 0.9, 0.4), iconAt(s, 0.8, 0.8)}));
        break;
    case ViewerIcon::DrawLine:
        p.setBrush(viewerSoil);
        p.drawRect(QRectF(iconAt(s, 0.1, 0.3), iconAt(s, 0.9, 0.8)));
        p.drawLine(iconAt(s, 0.35, 0.3), iconAt(s, 0.65, 0.8));
        // The end points are drawn last, in ink, so that they cover the line and the edge of the
        // soil.
        p.setBrush(viewerInk);
        p.drawEllipse(iconAt(s, 0.35, 0.3), 0.07 * s, 0.07 * s);
        p.drawEllipse(iconAt(s, 0.65, 0.8), 0.07 * s, 0.07 * s);
        break;
    case ViewerIcon::DrawVertex:
        p.drawLine(iconAt(s, 0.2, 0.5), iconAt(s, 0.8, 0.5));
        p.drawLine(iconAt(s, 0.5, 0.2), iconAt(s, 0.5, 0.8));
        p.setBrush(viewerInk);
        p.drawEllipse(iconAt(s, 0.5, 0.5), 0.12 * s, 0.12 * s);
        break;
    case ViewerIcon::VerticalLine:
        dashDotLine(p, iconAt(s, 0.5, 0.05), iconAt(s, 0.5, 0.95));
        break;
    case ViewerIcon::HorizontalLine:
        dashDotLine(p, iconAt(s, 0.05, 0.5), iconAt(s, 0.95, 0.5));
        break;
    case ViewerIcon::CustomLine:
        dashDotLine(p, iconAt(s, 0.1, 0.9), iconAt(s, 0.9, 0.1));
        break;
    case ViewerIcon::Draw:
        p.setBrush(QColor(240, 200, 80));
        p.drawPolygon(QPolygonF({iconAt(s, 0.2, 0.8), iconAt(s, 0.25, 0.6), iconAt(s, 0.75, 0.1),
                                 iconAt(s, 0.9, 0.25), iconAt(s, 0.4, 0.75)}));
        // This edge cuts the sharpened point off from the pencil's body.
        p.drawLine(iconAt(s, 0.25, 0.6), iconAt(s, 0.4, 0.75));
        break;
    }
}
} // namespace

QPixmap viewerPixmap(ViewerIcon icon, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it must be cleared before painting. Clearing to
    // transparent lets the button's background show through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawViewerIcon(p, icon, size);
    return pixmap;
}

// The picture is painted anew on each call and nothing is cached, so a caller that needs an icon
// often should keep it.
QIcon viewerIcon(ViewerIcon icon) { return QIcon(viewerPixmap(icon, 32)); }

} // namespace ovk
