/*
 * Edits which directions are fixed in the supports of the selected zones. On opening, each
 * direction's box shows the value the zones share, or the partial state when they differ. OK reads
 * the selection again, applies the decided boxes straight to the supports and records the real
 * changes as one action for undo and redo. Cancel has nothing to restore, because the supports are
 * not touched before OK.
 */
#include "ovk/SupportDialog.h"

#include "eng/Zone.h"
#include "kfx/app/Action.h"
#include "kfx/app/ActionsStack.h"
#include "kfx/gui/ShownSelection.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/object/List.h"
#include "kfx/selection/Selection.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <set>
#include <tuple>

namespace ovk {

namespace {
// Selected objects that are not zones, and zones without a support, are left out, so callers may
// use support() of the results without a check.
std::vector<eng::Zone*> supportZones() {
    std::vector<eng::Zone*> zones;
    for (kfx::Object* object : kfx::shownSelection().objects())
        if (auto* zone = dynamic_cast<eng::Zone*>(object); zone && zone->support())
            zones.push_back(zone);
    return zones;
}

// Direction 0 is X and 1 is Y; any other value is taken as Z. The dialog's loops use 0 to 2 in the
// same order as their box arrays.
bool supportFixed(const kfx::BaseSupport& support, int direction) {
    return direction == 0 ? support.isXFixed() : direction == 1 ? support.isYFixed() : support.isZFixed();
}

void setSupportFixed(kfx::BaseSupport& support, int direction, bool fixed) {
    // A direction that already has the wanted state is left alone, so no fix or free call is made
    // for it.
    if (supportFixed(support, direction) == fixed)
        return;
    if (fixed)
        direction == 0 ? support.fixX() : direction == 1 ? support.fixY() : support.fixZ();
    else
        direction == 0 ? support.freeX() : direction == 1 ? support.freeY() : support.freeZ();
}

/// The fixity changes of one OK, undone and redone together; the zones are found by their keys.
class SupportChangeAction : public kfx::Action {
public:
    // `fixed` is the state after the change. The state before is its opposite, which holds because
    // ok() records a change just where the two differ.
    struct Change {
        kfx::ActionTarget zone;
        int direction;
        bool fixed;
    };
    explicit SupportChangeAction(std::vector<Change> changes) : changes_(std::move(changes)) {
        const QString text = QCoreApplication::translate("ovk::SupportDialog", "Support conditions");
        setTexts(kfx::String(text), kfx::String(text));
    }
    // One method serves undo and redo, with done_ telling which is due. If X went from free to
    // fixed, the change holds true: with done_ set, this call frees X, and the next one fixes it
    // again. A zone that is not found or has no support now is passed over.
    void toggle() override {
        for (const Change& c : changes_)
            if (auto* zone = dynamic_cast<eng::Zone*>(c.zone.get()); zone && zone->support())
                setSupportFixed(*zone->support(), c.direction, done_ ? !c.fixed : c.fixed);
        // Flipped after the loop, since all changes of one call must go the same way.
        done_ = !done_;
    }

private:
    std::vector<Change> changes_;
};

QLineEdit* supportLimitField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaximumWidth(40);
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return field;
}
} // namespace

SupportDialog::SupportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SupportDialogBase"));
    resize(240, 240);
    setMaximumSize(240, 240);
    setWindowTitle(QCoreApplication::translate("SupportDialogBase", "Support Dialog"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(9, 9, 9, 9);
    auto* boxes = new QVBoxLayout();
    boxes->setObjectName(QStringLiteral("vboxLayout"));
    boxes->setSpacing(9);
    boxes->setContentsMargins(6, 6, 6, 6);
    QFont bold(QStringLiteral("MS Shell Dlg 2"), 8);
    bold.setBold(true);
    boxes->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The tuples hold the addresses of the members, so the loop itself fills x_, y_ and z_.
    for (auto [box, name, text] : {std::tuple{&x_, "xCheckBox", "X"}, std::tuple{&y_, "yCheckBox", "Y"},
                                   std::tuple{&z_, "zCheckBox", "Z"}}) {
        *box = new QCheckBox(QString::fromLatin1(text), this);
        (*box)->setObjectName(QString::fromLatin1(name));
        (*box)->setFont(bold);
        (*box)->setTristate(true);
        // Once the user has decided a direction, the box has two states only.
        QCheckBox* decided = *box;
        // clicked comes from the user and not from setCheckState(), so readSelection() can set a
        // box without ending its third state. The pointer is captured by value because the loop's
        // variables are gone when the click comes.
        connect(decided, &QCheckBox::clicked, decided, [decided] { decided->setTristate(false); });
        boxes->addWidget(*box);
    }
    boxes->addSpacerItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addLayout(boxes, 0, 0);

    limits_ = new QFrame(this);
    limits_->setObjectName(QStringLiteral("boundriesFrame"));
    limits_->setFrameShape(QFrame::StyledPanel);
    limits_->setFrameShadow(QFrame::Raised);
    auto* limitsLayout = new QGridLayout(limits_);
    limitsLayout->setObjectName(QStringLiteral("gridLayout1"));
    limitsLayout->addWidget(new QLabel(QCoreApplication::translate("SupportDialogBase", "min"), limits_), 0,
                            0);
    limitsLayout->addWidget(new QLabel(QCoreApplication::translate("SupportDialogBase", "max"), limits_), 0,
                            2);
    // The numbers are turned into text in exponent form, "-1e+30" and "1e+30".
    const QString low = QVariant(-1e30).toString();
    const QString high = QVariant(1e30).toString();
    int row = 1;
    for (auto [minName, maxName] :
         {std::pair{"lineEditXmin", "lineEditXmax"}, std::pair{"lineEditYmin", "lineEditYmax"},
          std::pair{"lineEditZmin", "lineEditZmax"}}) {
        QLineEdit* minField = supportLimitField(limits_, minName);
        QLineEdit* maxField = supportLimitField(limits_, maxName);
        minField->setText(low);
        maxField->setText(high);
        limitsLayout->addWidget(minField, row, 0);
        limitsLayout->addWidget(maxField, row, 2);
        // Rows 1 to 3 are X, Y and Z. The Z pair is kept because showZ() must hide and show it
        // later.
        if (row == 3) {
            zMin_ = minField;
            zMax_ = maxField;
        }
        ++row;
    }
    grid->addWidget(limits_, 0, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 2, 0, 1, 2);
    QFont normal(QStringLiteral("MS Shell Dlg 2"), 8);
    showZ_ = new QCheckBox(QCoreApplication::translate("SupportDialogBase", "show Z"), this);
    showZ_->setObjectName(QStringLiteral("showZcheckBox"));
    showZ_->setFont(normal);
    showZ_->setChecked(true);
    grid->addWidget(showZ_, 3, 0, 1, 2);
    showLimits_ = new QCheckBox(QCoreApplication::translate("SupportDialogBase", "show limits"), this);
    showLimits_->setObjectName(QStringLiteral("showBoundreisCheckBox"));
    showLimits_->setFont(normal);
    showLimits_->setChecked(true);
    grid->addWidget(showLimits_, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("hboxLayout"));
    buttons->addSpacerItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ok_ = new QPushButton(QCoreApplication::translate("SupportDialogBase", "OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    cancel_ = new QPushButton(QCoreApplication::translate("SupportDialogBase", "Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // Needs the three boxes to exist already. It sets their states before the user can click.
    readSelection();
    showLimits_->hide();
    connect(showZ_, &QCheckBox::toggled, this, &SupportDialog::showZ);
    connect(showLimits_, &QCheckBox::toggled, this, &SupportDialog::showBoundries);
    // Both boxes were checked before their signals were connected, so this toggle turns them off
    // and runs the slots: the Z parts and the limits start hidden. Toggling before the connections
    // would leave them visible. As showLimits_ is itself hidden, the user is not offered a way to
    // bring the limits back.
    showZ_->toggle();
    showLimits_->toggle();
    connect(ok_, &QPushButton::clicked, this, &SupportDialog::ok);
    connect(cancel_, &QPushButton::clicked, this, &SupportDialog::cancel);
}

void SupportDialog::readSelection() {
    const std::vector<eng::Zone*> zones = supportZones();
    const std::array<QCheckBox*, 3> boxes{x_, y_, z_};
    for (int d = 0; d < 3; ++d) {
        // The set holds each distinct value once. Two fixed zones give {true} and a checked box;
        // one fixed and one free give two values and a partial box. With no zones the set is
        // empty, which also gives a partial box.
        std::set<bool> values;
        for (eng::Zone* zone : zones)
            values.insert(supportFixed(*zone->support(), d));
        boxes[static_cast<std::size_t>(d)]->setCheckState(
            values.size() == 1 ? (*values.begin() ? Qt::Checked : Qt::Unchecked) : Qt::PartiallyChecked);
    }
}

// This decides more than the look: ok() skips a hidden box, so Z keeps its state in the supports
// while "show Z" is off.
void SupportDialog::showZ(bool on) {
    z_->setVisible(on);
    zMin_->setVisible(on);
    zMax_->setVisible(on);
}

void SupportDialog::showBoundries(bool on) { limits_->setVisible(on); }

void SupportDialog::ok() {
    std::vector<SupportChangeAction::Change> changes;
    const std::array<QCheckBox*, 3> boxes{x_, y_, z_};
    // The zones are collected again here, so none of the pointers used by readSelection() are kept
    // while the dialog is open.
    for (eng::Zone* zone : supportZones()) {
        for (int d = 0; d < 3; ++d) {
            QCheckBox* box = boxes[static_cast<std::size_t>(d)];
            // A partial box was not decided by the user, and a hidden one cannot be seen.
            if (box->checkState() == Qt::PartiallyChecked || box->isHidden())
                continue;
            const bool fixed = box->checkState() == Qt::Checked;
            // Leaving out equal states keeps undo exact. With zone A fixed and zone B free, a
            // checked box changes and records B alone, so undo frees B and leaves A fixed.
            if (supportFixed(*zone->support(), d) == fixed)
                continue;
            // The support is changed here, before the action exists; the action then carries the
            // same change for later undo and redo.
            setSupportFixed(*zone->support(), d, fixed);
            changes.push_back({kfx::ActionTarget(zone), d, fixed});
        }
    }
    // An OK that changed nothing adds no step to the stack. Without a stack the changes stay in
    // the supports but are not recorded.
    if (!changes.empty() && kfx::ActionsStack::exists())
        kfx::ActionsStack::instance().push(new SupportChangeAction(std::move(changes)));
    accept();
}

void SupportDialog::cancel() { reject(); }

} // namespace ovk
