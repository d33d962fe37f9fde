/*
 * Explains the two lasso directions and lets the user turn the help off through the viewer's
 * settings. The setting says "show" while the box says "don't show", so reading and storing both
 * negate it. The box is filled on construction and again at each showing, and it is stored only by
 * the Ok button; closing the window another way drops the change. The viewer is held by reference
 * and must outlive the dialog.
 */
#include "ovk/LassoDialog.h"

#include "ovk/BaseViewer.h"
#include "so/ViewSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ovk {

LassoDialog::LassoDialog(QWidget* parent, const BaseViewer& viewer) : QDialog(parent), viewer_(viewer) {
    setObjectName(QStringLiteral("LassoDialog"));
    setWindowTitle(tr("How To Use Lasso"));
    setModal(false);
    resize(447, 223);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(9, 9, 9, 9);
    grid->setSpacing(6);
    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("textEdit"));
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->setMinimumSize(439, 150);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    QPalette palette = text->palette();
    // The colour is set for all three groups, so the text background does not change when the
    // window loses focus or is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, QColor(236, 233, 216));
    text->setPalette(palette);
    text->setHtml(
        QStringLiteral("<p style=\"font-size:8pt\">") +
        tr("Use Lasso selection to select objects by drawing a lasso, You have two types:") +
        QStringLiteral("<br/><br/>") +
        tr("1. Full Lasso selection: all primitives must be completely inside the Lasso to be selected.") +
        QStringLiteral("<br/>") +
        tr("2. Part Lasso selection: Some primitives must intersect the Lasso to be selected.") +
        QStringLiteral("<br/>") +
        tr("You can use Full selection by drawing the lasso points at the right side of the first point. "
           "This will produce a Red Lasso.") +
        QStringLiteral("<br/><br/>") +
        tr("You can use Part selection by drawing the lasso points at the left side of the first point. "
           "This will produce a Green Lasso.") +
        QStringLiteral("<br/></p>"));
    grid->addWidget(text, 0, 0);
    // This row takes the spare height and keeps the box and button at the bottom.
    grid->addItem(new QSpacerItem(16, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("vboxLayout"));
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    checkBox_ = new QCheckBox(tr("Don't Show this again."), this);
    checkBox_->setObjectName(QStringLiteral("checkBox"));
    column->addWidget(checkBox_);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto* ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    row->addWidget(ok);
    row->addStretch();
    column->addLayout(row);
    grid->addLayout(column, 2, 0);
    connect(ok, &QPushButton::clicked, this, &LassoDialog::applySettings);
    readSetting();
}

void LassoDialog::readSetting() {
    // With nothing stored the flag reads as true, so the box starts unticked; a stored false ticks
    // it.
    checkBox_->setChecked(!viewer_.settings().flag(QStringLiteral("showLassoDialog"), true));
}

void LassoDialog::showEvent(QShowEvent* event) {
    // Done before the base class handles the event; it also clears a tick left by a showing that
    // was closed without Ok.
    readSetting();
    QDialog::showEvent(event);
}

void LassoDialog::applySettings() {
    // Hiding keeps the dialog and its box alive, so the box can still be read on the next line and
    // the window can be shown again.
    hide();
    viewer_.settings().store(QStringLiteral("showLassoDialog"), !checkBox_->isChecked());
}

} // namespace ovk
