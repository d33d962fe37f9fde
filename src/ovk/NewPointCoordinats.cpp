/*
 * Runs a modal dialog that edits the coordinates of one point. setPoint() remembers the point and
 * fills the fields; OK reads all three before it stores any, so a bad entry changes nothing. X and
 * Y pass through kfx::Units in both directions, while Z is taken as it is.
 */
#include "ovk/NewPointCoordinats.h"

#include "geometry/Point.h"
#include "kfx/app/Application.h"
#include "kfx/units/Units.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <cmath>

namespace Ui {

namespace {
// Shared by all these dialogs; while it is 0, coordinates are shown as whole numbers.
int sharedDecimals = 0;

// Rounds halves away from zero by way of one extra digit. For 2.346 and 2 digits: 2346, plus 5 is
// 2351, divided by 10 and cut is 235, giving 2.35. Negative values subtract 5 instead, as the cut
// goes towards zero.
double rounded(double value, int digits) {
    if (value == 0.0)
        return 0.0;
    double v = value * std::pow(10.0, digits + 1);
    v += value < 0 ? -5.0 : 5.0;
    v /= 10.0;
    v = std::trunc(v);
    return v / std::pow(10.0, digits);
}
} // namespace

NewPointCoordinats::NewPointCoordinats(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NewPointCoordinatsClass"));
    setWindowTitle(tr("Point Coordinates"));
    setWindowModality(Qt::WindowModal);
    resize(259, 123);
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setContentsMargins(9, 9, 9, 9);
    row->setSpacing(6);
    auto* group = new QGroupBox(tr("Enter new point coordinates"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("gridLayout"));
    const char* labels[3] = {"X (#L)", "Y (#L)", "Z"};
    const char* names[3] = {"label", "label_2", "label_3"};
    const char* fieldNames[3] = {"cord_X", "cord_Y", "cord_Z"};
    auto* splitter = new QSplitter(Qt::Vertical, group);
    splitter->setObjectName(QStringLiteral("splitter"));
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(tr(labels[i]), group);
        label->setObjectName(QString::fromLatin1(names[i]));
        label->setAlignment(Qt::AlignCenter);
        if (i < 2)
            kfx::Units::updateLabel(label);
        grid->addWidget(label, i, 0);
        fields_[i] = new QLineEdit(splitter);
        fields_[i]->setObjectName(QString::fromLatin1(fieldNames[i]));
    }
    grid->addWidget(splitter, 0, 1, 3, 1);
    row->addWidget(group);
    auto* buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("vboxLayout"));
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("pushButton"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("pushButton_2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    row->addLayout(buttons);
    // Z cannot be typed in but is still read on OK, where an empty field is refused, so setPoint()
    // has to fill it first.
    fields_[2]->setEnabled(false);
    setModal(true);
    // The slot names fit Qt's automatic connection by name; calling connectSlotsByName() as well
    // would run each slot twice per click.
    connect(ok, &QPushButton::clicked, this, &NewPointCoordinats::on_pushButton_clicked);
    connect(cancel, &QPushButton::clicked, this, &NewPointCoordinats::on_pushButton_2_clicked);
}

void NewPointCoordinats::setDecimals(int decimals) { sharedDecimals = decimals; }
int NewPointCoordinats::decimals() { return sharedDecimals; }

void NewPointCoordinats::setPoint(geometry::Point* point) {
    if (!point)
        return;
    // The point is not copied, so it has to outlive its use here. A null argument keeps the
    // earlier point and texts.
    point_ = point;
    const double values[3] = {kfx::Units::unscale(point->x(), 0), kfx::Units::unscale(point->y(), 0),
                              point->z()};
    // Shown as the fields are read, in the user's own number format.
    const QLocale locale;
    // OK reads these texts back, so an untouched field stores the rounded value: with 2 decimals,
    // 2.346 returns as 2.35.
    for (int i = 0; i < 3; ++i)
        fields_[i]->setText(
            locale.toString(rounded(values[i], sharedDecimals), 'g', QLocale::FloatingPointShortest));
}

void NewPointCoordinats::on_pushButton_clicked() {
    // A coordinate is taken as typed, in the user's number format or the plain one; a field that
    // holds no number keeps the dialog open rather than placing the point at zero.
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString text = fields_[i]->text().trimmed();
        bool ok = false;
        // The user's format wins where both could read the text: in a German locale "1.234" is
        // 1234 and "1,5" is 1.5.
        values[i] = QLocale().toDouble(text, &ok);
        if (!ok)
            values[i] = QLocale::c().toDouble(text, &ok);
        // QLocale also reads "inf" and "nan" as numbers, hence the second test.
        if (!ok || !std::isfinite(values[i])) {
            if (kfx::Application* application = kfx::Application::instance())
                application->messageBox(tr("\"%1\" is not a coordinate - please amend.").arg(text),
                                        kfx::WarningMessage, kfx::OkButton);
            fields_[i]->setFocus();
            fields_[i]->selectAll();
            return;
        }
    }
    x_ = kfx::Units::scale(values[0], 0);
    y_ = kfx::Units::scale(values[1], 0);
    z_ = values[2];
    if (point_) {
        point_->setX(x_);
        point_->setY(y_);
        point_->setZ(z_);
    }
    // close() ends a QDialog as rejected even after OK, so the outcome is kept in this flag.
    accepted_ = true;
    close();
}

void NewPointCoordinats::on_pushButton_2_clicked() {
    accepted_ = false;
    close();
}

} // namespace Ui
