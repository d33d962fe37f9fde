/*
 * Builds a one-button warning whose picture is painted in code instead of being loaded.
 * islandsPicture() draws the same panel twice, unjoined on the left and joined on the right, and
 * the constructor puts the result above the explanation. Nothing is kept beyond the widgets, which
 * belong to the dialog, and OK simply accepts it.
 */
#include "ovk/IslandWarningDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovk {

namespace {

/// One panel of the picture: an outline holding a square and a pentagon, joined to the outline
/// by two lines when joined, with a tick or a cross below.
void drawIslandsPanel(QPainter& p, double left, bool joined) {
    // Every coordinate starts from left, so calls with 0 and 170 put the outlines at x 20 to 150
    // and 190 to 320, on either side of the divider at 170.
    const QRectF outline(left + 20, 20, 130, 150);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outline);
    const QRectF square(left + 40, 45, 30, 30);
    p.drawRect(square);
    QPolygonF pentagon;
    // The corners are offsets from this point, and the lower connecting line uses its y, so moving
    // it moves both together.
    const QPointF centre(left + 110, 130);
    pentagon << centre + QPointF(0, -20) << centre + QPointF(19, -6) << centre + QPointF(12, 16)
             << centre + QPointF(-12, 16) << centre + QPointF(-19, -6);
    p.drawPolygon(pentagon);
    // Centred under the outline: its middle is left + 20 + 65, and its lower edge is at y 170.
    const QPointF mark(left + 85, 205);
    if (joined) {
        p.setPen(QPen(QColor(40, 90, 200), 2));
        // Both lines run from wall to wall, one along the square's top edge at y 45 and one
        // through the pentagon at y 130, so each shape is tied to the outline.
        p.drawLine(QPointF(outline.left(), square.top()), QPointF(outline.right(), square.top()));
        p.drawLine(QPointF(outline.left(), centre.y()), QPointF(outline.right(), centre.y()));
        p.setPen(QPen(QColor(0, 150, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(mark + QPointF(-14, 0));
        tick.lineTo(mark + QPointF(-4, 10));
        tick.lineTo(mark + QPointF(16, -12));
        p.drawPath(tick);
    } else {
        p.setPen(QPen(QColor(200, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(mark + QPointF(-12, -12), mark + QPointF(12, 12));
        p.drawLine(mark + QPointF(-12, 12), mark + QPointF(12, -12));
    }
}

} // namespace

QPixmap IslandWarningDialog::islandsPicture() {
    QPixmap picture(340, 240);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawIslandsPanel(p, 0, false);
    drawIslandsPanel(p, 170, true);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(QPointF(170, 5), QPointF(170, 235));
    return picture;
}

IslandWarningDialog::IslandWarningDialog(QWidget* parent) : QDialog(parent) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("IslandWarningDialog"));
    resize(275, 360);
    setLayoutDirection(Qt::LeftToRight);
    // Drops only the "?" button of the title bar and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Isolated Islands"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    image = new QLabel(this);
    image->setObjectName(QStringLiteral("image"));
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(islandsPicture());
    column->addWidget(image);
    label_2 =
        new QLabel(tr("Detected isolated islands in the DXF. Please fix the file by ensuring that these have "
                      "sufficient connecting lines (as shown above)."),
                   this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    label_2->setWordWrap(true);
    column->addWidget(label_2);
    // Takes up spare height, so the text stays below the picture and the button at the bottom when
    // the dialog grows.
    column->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->addSpacerItem(new QSpacerItem(32, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButton = new QPushButton(tr("OK"), this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setDefault(true);
    row->addWidget(pushButton);
    column->addLayout(row);
    connect(pushButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace ovk
