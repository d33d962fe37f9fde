/*
 * Paints the program's icons and wizard page pictures with QPainter instead of loading them,
 * except where a stored page picture can be read. An icon request picks a pixel size, then paints
 * in layers: a rounded tile in the icon's colour, a white or dark shape, and a text glyph on top.
 * Page pictures take a separate path, which derives the motif and the highlight from the file name
 * and draws the motif over a rounded frame. Coordinates are fractions of the picture's size, and
 * no state is kept between calls.
 */
#include "ovk/FormIcons.h"

#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

namespace ovk {

namespace {
// An empty glyph means no text is drawn. Each icon listed below has either a glyph here or a case
// in drawIconShape, so a new one needs one of the two or it shows as a bare tile.
struct IconLook {
    QColor background;
    QString glyph;
};

// A tile of the icon's colour with a glyph; the solve tile is green, the stop tile red-brown.
IconLook iconLook(FormIcon icon) {
    switch (icon) {
    case FormIcon::Application:
        return {QColor(40, 90, 150), QStringLiteral("V")};
    case FormIcon::NewProject:
        return {QColor(90, 140, 200), QStringLiteral("+")};
    case FormIcon::OpenProject:
        return {QColor(210, 170, 60), QString()};
    case FormIcon::Save:
        return {QColor(70, 90, 160), QString()};
    case FormIcon::Print:
        return {QColor(120, 120, 120), QString()};
    case FormIcon::Undo:
        return {QColor(90, 120, 170), QString()};
    case FormIcon::Redo:
        return {QColor(90, 120, 170), QString()};
    case FormIcon::Delete:
        return {QColor(190, 50, 50), QStringLiteral("\u00d7")};
    case FormIcon::Solve:
        return {QColor(40, 160, 60), QString()};
    case FormIcon::Stop:
        return {QColor(150, 60, 40), QString()};
    case FormIcon::Unlock:
        return {QColor(200, 160, 40), QString()};
    case FormIcon::Lines:
        return {QColor(230, 230, 230), QString()};
    case FormIcon::Notepad:
        return {QColor(240, 240, 200), QStringLiteral("N")};
    case FormIcon::Calculator:
        return {QColor(100, 100, 110), QStringLiteral("=")};
    case FormIcon::Paint:
        return {QColor(200, 120, 200), QStringLiteral("P")};
    case FormIcon::Animation:
        return {QColor(60, 130, 160), QString()};
    case FormIcon::Preferences:
        return {QColor(110, 110, 130), QStringLiteral("\u2699")};
    case FormIcon::Help:
        return {QColor(60, 120, 200), QStringLiteral("?")};
    case FormIcon::About:
        return {QColor(60, 120, 200), QStringLiteral("i")};
    case FormIcon::CalculatorKey:
        return {QColor(100, 100, 110), QStringLiteral("=")};
    }
    // Reached only by a value without a case above: a plain grey tile.
    return {QColor(128, 128, 128), QString()};
}

// Draws on a tile already painted, with y growing downwards and s as the side in pixels: 0.3 * s
// is 38.4 at 128. The pen and brush are left changed, so the caller sets its own pen before
// drawing the glyph.
void drawIconShape(QPainter& p, FormIcon icon, double s) {
    // The stroke scales with the tile: about 9 pixels at 128, about 2.3 at 32.
    p.setPen(QPen(Qt::white, s / 14.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (icon) {
    case FormIcon::OpenProject:
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygonF({{0.15 * s, 0.35 * s},
                                 {0.4 * s, 0.35 * s},
                                 {0.45 * s, 0.25 * s},
                                 {0.85 * s, 0.25 * s},
                                 {0.85 * s, 0.78 * s},
                                 {0.15 * s, 0.78 * s}}));
        break;
    case FormIcon::Save:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.3 * s, 0.2 * s, 0.4 * s, 0.25 * s));
        p.drawRect(QRectF(0.35 * s, 0.6 * s, 0.3 * s, 0.2 * s));
        break;
    case FormIcon::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.3 * s, 0.15 * s, 0.4 * s, 0.3 * s));
        p.drawRect(QRectF(0.2 * s, 0.45 * s, 0.6 * s, 0.3 * s));
        break;
    case FormIcon::Undo:
    case FormIcon::Redo: {
        // Redo is Undo mirrored about the middle: each x becomes 1 - x, so 0.3 pairs with 0.7 and
        // 0.85 with 0.15, while y stays the same.
        const bool undo = icon == FormIcon::Undo;
        QPainterPath arc;
        arc.moveTo(undo ? 0.3 * s : 0.7 * s, 0.45 * s);
        arc.cubicTo(undo ? 0.5 * s : 0.5 * s, 0.2 * s, undo ? 0.85 * s : 0.15 * s, 0.35 * s,
                    undo ? 0.7 * s : 0.3 * s, 0.75 * s);
        // drawPath also fills with the current brush, so it is switched off to leave the arc a
        // bare stroke.
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setBrush(Qt::white);
        const double x = undo ? 0.3 * s : 0.7 * s;
        // The sign turns the arrowhead: for Undo the tip lies at 0.3 - 0.12 = 0.18, for Redo at
        // 0.7 + 0.12 = 0.82.
        const double d = undo ? 1.0 : -1.0;
        p.drawPolygon(QPolygonF(
            {{x - d * 0.12 * s, 0.45 * s}, {x + d * 0.12 * s, 0.33 * s}, {x + d * 0.1 * s, 0.58 * s}}));
        break;
    }
    case FormIcon::Solve:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{0.32 * s, 0.22 * s}, {0.78 * s, 0.5 * s}, {0.32 * s, 0.78 * s}}));
        break;
    case FormIcon::Stop:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.3 * s, 0.3 * s, 0.4 * s, 0.4 * s));
        break;
    case FormIcon::Unlock:
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so this is the upper
        // half of the ellipse. Its ends stop at 0.35 * s, above the body that starts at 0.45 * s.
        p.drawArc(QRectF(0.32 * s, 0.15 * s, 0.36 * s, 0.4 * s), 0, 180 * 16);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.25 * s, 0.45 * s, 0.5 * s, 0.35 * s));
        break;
    case FormIcon::Lines:
        // This tile is light grey, so the white pen set above would hardly show.
        p.setPen(QPen(QColor(40, 40, 40), s / 12.0));
        p.drawLine(QPointF(0.15 * s, 0.8 * s), QPointF(0.85 * s, 0.2 * s));
        p.drawLine(QPointF(0.15 * s, 0.5 * s), QPointF(0.6 * s, 0.15 * s));
        break;
    case FormIcon::Animation:
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.3 * s, 0.3 * s);
        // The same colour as this icon's tile in iconLook, so the triangle looks cut out of the
        // white disc; change both together.
        p.setBrush(QColor(60, 130, 160));
        p.drawPolygon(QPolygonF({{0.42 * s, 0.35 * s}, {0.65 * s, 0.5 * s}, {0.42 * s, 0.65 * s}}));
        break;
    default:
        break;
    }
}
} // namespace

namespace {
/// The page motifs: a sheet, a slope, strata, loads, factors, a mechanism.
void drawPageMotif(QPainter& p, const QString& page, double w, double h) {
    const QColor ink(30, 50, 90), soil(190, 140, 80);
    p.setPen(QPen(ink, 1.5));
    // The comparison is case-sensitive, and a name that matches no branch leaves the frame empty.
    if (page == QLatin1String("Project")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.35 * w, 0.1 * h, 0.3 * w, 0.8 * h));
        for (int i = 1; i <= 4; ++i)
            p.drawLine(QPointF(0.4 * w, (0.1 + 0.16 * i) * h), QPointF(0.6 * w, (0.1 + 0.16 * i) * h));
    } else if (page == QLatin1String("Geometry")) {
        p.setBrush(soil);
        p.drawPolygon(QPolygonF({{0.1 * w, 0.85 * h},
                                 {0.1 * w, 0.35 * h},
                                 {0.4 * w, 0.35 * h},
                                 {0.65 * w, 0.65 * h},
                                 {0.9 * w, 0.65 * h},
                                 {0.9 * w, 0.85 * h}}));
    } else if (page == QLatin1String("Materials")) {
        const QColor strata[3] = {QColor(210, 180, 120), QColor(160, 120, 80), QColor(120, 120, 130)};
        // Each band starts where the previous one ends: 0.15, 0.39 and 0.63 of the height.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(strata[i]);
            p.drawRect(QRectF(0.15 * w, (0.15 + 0.24 * i) * h, 0.7 * w, 0.24 * h));
        }
    } else if (page == QLatin1String("Loads")) {
        p.setBrush(soil);
        p.drawRect(QRectF(0.15 * w, 0.65 * h, 0.7 * w, 0.2 * h));
        p.setBrush(ink);
        for (double x : {0.3, 0.5, 0.7}) {
            p.drawLine(QPointF(x * w, 0.1 * h), QPointF(x * w, 0.5 * h));
            // The head overlaps the shaft's end at 0.5 and its tip stops at 0.62, just above the
            // ground at 0.65.
            p.drawPolygon(
                QPolygonF({{x * w, 0.62 * h}, {x * w - 0.04 * w, 0.48 * h}, {x * w + 0.04 * w, 0.48 * h}}));
        }
    } else if (page == QLatin1String("Factors")) {
        QFont font;
        font.setPixelSize(std::max(6, static_cast<int>(0.55 * h)));
        font.setItalic(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, QStringLiteral("\u03b3 \u03c6"));
    } else if (page == QLatin1String("Analysis")) {
        p.setBrush(soil);
        p.drawPolygon(
            QPolygonF({{0.1 * w, 0.85 * h}, {0.1 * w, 0.3 * h}, {0.45 * w, 0.3 * h}, {0.6 * w, 0.85 * h}}));
        p.drawPolygon(
            QPolygonF({{0.45 * w, 0.3 * h}, {0.9 * w, 0.3 * h}, {0.9 * w, 0.85 * h}, {0.6 * w, 0.85 * h}}));
        // Drawn last, so the red line covers the edge the two blocks share.
        p.setPen(QPen(QColor(200, 30, 30), 2.5));
        p.drawLine(QPointF(0.45 * w, 0.3 * h), QPointF(0.6 * w, 0.85 * h));
    }
}
} // namespace

QPixmap wizardPagePicture(const QString& fileName, int width, int height) {
    const QPixmap stored(fileName);
    // The stored picture is stretched to the exact size asked for, even if its proportions change.
    if (!stored.isNull())
        return stored.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // For example, "vireoLoadsb.png" gives "vireoLoadsb", then "Loadsb", and finally the page
    // "Loads", highlighted.
    QString page = QFileInfo(fileName).completeBaseName();
    if (page.startsWith(QLatin1String("vireo")))
        page = page.mid(5);
    // The final b is a marker, not part of the page name; no motif name may end in a lower-case b,
    // or it would be cut.
    const bool highlighted = page.endsWith(QLatin1Char('b'));
    if (highlighted)
        page.chop(1);
    QPixmap pixmap(width, height);
    // A new pixmap's contents are undefined until filled; the corners outside the rounded frame
    // stay clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(highlighted ? QPen(QColor(40, 90, 200), 2) : QPen(QColor(180, 180, 180), 1));
    p.setBrush(highlighted ? QColor(220, 235, 255) : QColor(248, 248, 248));
    // The inset of one pixel keeps the two-pixel highlight pen inside the pixmap.
    p.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 5, 5);
    drawPageMotif(p, page, width, height);
    return pixmap;
}

QPixmap formPixmap(FormIcon icon, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const IconLook look = iconLook(icon);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(look.background);
    p.drawRoundedRect(QRectF(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s), 0.18 * s, 0.18 * s);
    drawIconShape(p, icon, s);
    if (!look.glyph.isEmpty()) {
        QFont font;
        // A font's pixel size must be above zero; the floor of 6 takes effect for sizes below 10,
        // while 12 gives 7.
        font.setPixelSize(std::max(6, static_cast<int>(0.6 * s)));
        font.setBold(true);
        p.setFont(font);
        // Notepad's tile is pale, so its letter is dark.
        p.setPen(icon == FormIcon::Notepad ? QColor(60, 60, 60) : QColor(Qt::white));
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, look.glyph);
    }
    return pixmap;
}

QIcon formIcon(FormIcon icon) {
    switch (icon) {
    case FormIcon::Lines:
    case FormIcon::Notepad:
    case FormIcon::Calculator:
    case FormIcon::Paint:
    case FormIcon::Preferences:
        return QIcon(formPixmap(icon, 32));
    // The 12-pixel tile sits one row down in a canvas 15 high, leaving one clear row above it and
    // two below.
    case FormIcon::CalculatorKey: {
        QPixmap key(12, 15);
        key.fill(Qt::transparent);
        QPainter p(&key);
        p.drawPixmap(0, 1, formPixmap(icon, 12));
        return QIcon(key);
    }
    // The other icons are painted large, since QIcon scales a pixmap down when needed but not up.
    default:
        return QIcon(formPixmap(icon, 128));
    }
}

} // namespace ovk
