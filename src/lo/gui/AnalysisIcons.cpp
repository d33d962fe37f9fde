/*
 * Draws the analysis form's icons in code, so no picture files are loaded. analysisIcon makes a
 * transparent pixmap, scales the painter so that each case draws in the same 64 by 64 coordinates,
 * and wraps the result in a QIcon. The switch starts with a round-capped dark pen of width 3 and
 * no brush; a case that needs another pen or a filled shape sets it first, and drawArrowDown
 * relies on that state too.
 */
#include "lo/gui/AnalysisIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace lo {

namespace {

const QColor iconInk(40, 40, 40);
const QColor iconSoil(172, 115, 65);
const QColor iconLoad(200, 30, 30);
const QColor iconWater(0, 110, 230);

/// A downward arrow from (x, top) to (x, bottom).
void drawArrowDown(QPainter& painter, double x, double top, double bottom) {
    // The shaft stops 6 above the tip and the head starts 10 above it, so the line ends inside the
    // triangle and does not blunt the point. With bottom at 44 the shaft ends at 38 and the head
    // spans 34 to 44. The head is filled with the painter's current brush, so the caller sets pen
    // and brush first.
    painter.drawLine(QPointF(x, top), QPointF(x, bottom - 6));
    painter.drawPolygon(QPolygonF({{x - 5, bottom - 10}, {x + 5, bottom - 10}, {x, bottom}}));
}

} // namespace

QIcon analysisIcon(AnalysisIcon icon) {
    const bool small = icon == AnalysisIcon::Connections || icon == AnalysisIcon::Diagrams;
    const int size = small ? 64 : 128;
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The factor is 1 for the 64-pixel icons and 2 for the 128-pixel ones, so a pen of width 3
    // covers 3 or 6 pixels and no case has to know the size.
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(QPen(iconInk, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // There is no default: an enumerator added without a case would come out as an empty,
    // transparent icon.
    switch (icon) {
    case AnalysisIcon::Grid:
        painter.setPen(QPen(iconInk, 2));
        for (int i = 8; i <= 56; i += 12) {
            painter.drawLine(i, 6, i, 58);
            painter.drawLine(6, i, 58, i);
        }
        break;
    case AnalysisIcon::ConstructionLine:
        painter.setPen(QPen(iconInk, 3, Qt::DashLine));
        painter.drawLine(4, 56, 60, 8);
        break;
    case AnalysisIcon::Supports:
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({{32, 14}, {14, 44}, {50, 44}}));
        for (int x = 12; x <= 52; x += 8)
            painter.drawLine(x, 50, x - 6, 58);
        painter.drawLine(8, 50, 56, 50);
        break;
    case AnalysisIcon::WaterBoundaries: {
        painter.setPen(QPen(iconWater, 4));
        // Each of the four pieces is 14 wide and starts where the last one ended, at x 4, 18, 32
        // and 46, so the wave runs unbroken to x 60.
        QPainterPath wave(QPointF(4, 32));
        for (int i = 0; i < 4; ++i)
            wave.cubicTo(QPointF(10 + 14 * i, 20), QPointF(14 + 14 * i, 44), QPointF(18 + 14 * i, 32));
        painter.drawPath(wave);
        break;
    }
    case AnalysisIcon::Loads:
    case AnalysisIcon::LineLoad:
        painter.setPen(QPen(iconLoad, 3));
        painter.setBrush(iconLoad);
        for (int x = 14; x <= 50; x += 12)
            drawArrowDown(painter, x, 8, 44);
        painter.setPen(QPen(iconInk, 3));
        painter.drawLine(6, 50, 58, 50);
        break;
    case AnalysisIcon::PointLoad:
        painter.setPen(QPen(iconLoad, 4));
        painter.setBrush(iconLoad);
        drawArrowDown(painter, 32, 6, 46);
        painter.setPen(QPen(iconInk, 3));
        painter.setBrush(iconInk);
        painter.drawEllipse(QPointF(32, 52), 5, 5);
        break;
    case AnalysisIcon::PressureLoad:
        painter.setBrush(iconSoil);
        painter.drawRect(6, 40, 52, 18);
        painter.setPen(QPen(iconLoad, 3));
        painter.setBrush(iconLoad);
        for (int x = 14; x <= 50; x += 12)
            drawArrowDown(painter, x, 10, 38);
        break;
    case AnalysisIcon::Nodes:
        painter.setBrush(iconInk);
        for (int x = 12; x <= 52; x += 13)
            for (int y = 12; y <= 52; y += 13)
                painter.drawEllipse(QPointF(x, y), 3, 3);
        break;
    case AnalysisIcon::Boundaries:
        painter.drawLine(10, 48, 54, 16);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(10, 48), 5, 5);
        painter.drawEllipse(QPointF(54, 16), 5, 5);
        break;
    case AnalysisIcon::Solids:
        painter.setBrush(iconSoil);
        painter.drawPolygon(QPolygonF({{6, 56}, {6, 24}, {28, 10}, {58, 18}, {58, 56}}));
        break;
    case AnalysisIcon::Connections:
        painter.setPen(QPen(iconLoad, 2));
        painter.drawLine(6, 58, 58, 6);
        painter.drawLine(6, 6, 58, 58);
        painter.drawLine(6, 32, 58, 32);
        painter.drawLine(32, 6, 32, 58);
        break;
    case AnalysisIcon::Diagrams:
        painter.setBrush(QColor(230, 175, 170));
        painter.drawRect(8, 30, 10, 26);
        painter.drawRect(27, 14, 10, 42);
        painter.drawRect(46, 38, 10, 18);
        break;
    }
    return QIcon(picture);
}

} // namespace lo
