/*
 * Offers the physical definitions of the first zone as check boxes and, on OK, assigns or removes
 * the changed ones in the edited zones within one action. showFor picks the zones, the constructor
 * builds the widgets and calls fill, and applyChanges compares the boxes with the states fill
 * recorded. definitions_, initialStates_ and the button ids share one index, so box i, definition
 * i and starting state i belong together and must keep the same order. A locked project has to be
 * unlocked before anything is written, and that replaces the zone and definition pointers the
 * dialog holds.
 */
#include "lo/gui/EditMaterialDialog.h"

#include "eng/PhysicalDefinition.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/selection/Selection.h"
#include "lo/PhysicalDefinition.h"
#include "lo/Zone.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"
#include "ovk/ModelViewer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace lo {

namespace {

// Compares by pointer, so zone and definition must come from the same copy of the project; after
// an unlock both are exchanged together for that reason.
bool holds(const Zone& zone, eng::PhysicalDefinition* definition, int listKind) {
    const std::vector<eng::PhysicalDefinition*> listed = zone.listedEntries(listKind, definition->isWater());
    return std::find(listed.begin(), listed.end(), definition) != listed.end();
}

// A definition that is not an lo::PhysicalDefinition fails the cast and counts as editable.
bool isReadOnlyDefinition(const eng::PhysicalDefinition* definition) {
    const auto* analysis = dynamic_cast<const PhysicalDefinition*>(definition);
    return analysis && analysis->isReadOnly();
}

} // namespace

EditMaterialDialog::EditMaterialDialog(QWidget* parent, const std::vector<Zone*>& zones,
                                       const kfx::Id& classId, int listKind, bool singleChoice,
                                       Qt::WindowFlags flags)
    : QDialog(parent, flags), zones_(zones), listKind_(listKind), classId_(classId),
      requestedSingleChoice_(singleChoice || listKind == 3) {
    setObjectName(QStringLiteral("EditMaterialDialog"));
    setWindowTitle(tr("Edit ") + classId.name().toQString() + QStringLiteral("(s)"));
    setFixedSize(300, 300);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* column = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Used in this region:"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(10, boxLayout->contentsMargins().top(),
                                  boxLayout->contentsMargins().right(),
                                  boxLayout->contentsMargins().bottom());
    list_ = new QListWidget(box);
    list_->setSpacing(3);
    list_->setAlternatingRowColors(true);
    boxLayout->addWidget(list_);
    column->addWidget(box);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons_);
    group_ = new QButtonGroup(this);
    // An exclusive group would keep the user from unchecking the checked box and would forbid
    // several checked boxes. Single choice is therefore enforced by checkBoxClicked.
    group_->setExclusive(false);
    connect(buttons_, &QDialogButtonBox::accepted, this, &EditMaterialDialog::applyChanges);
    connect(buttons_, &QDialogButtonBox::rejected, this, &EditMaterialDialog::cancelChanges);
    // idClicked is sent for clicks, not for setCheckState, so clearing the other boxes in
    // checkBoxClicked does not call that slot again.
    connect(group_, &QButtonGroup::idClicked, this, &EditMaterialDialog::checkBoxClicked);
    fill();
}

EditMaterialDialog::~EditMaterialDialog() = default;

// With no zones, or a null first zone, the lists stay empty; applyChanges then compares two empty
// lists and finds nothing to change.
void EditMaterialDialog::fill() {
    if (zones_.empty() || !zones_.front())
        return;
    std::vector<eng::PhysicalDefinition*> editable, readOnly;
    for (eng::PhysicalDefinition* d : zones_.front()->defaultPhysicalDefinitions()) {
        // A null classId_ lets definitions of any class through; spacers are left out in either
        // case.
        if (!d || d->isSpacer() || (classId_ != kfx::Id::null() && !d->classId().isA(classId_)))
            continue;
        (isReadOnlyDefinition(d) ? readOnly : editable).push_back(d);
    }
    definitions_ = editable;
    definitions_.insert(definitions_.end(), readOnly.begin(), readOnly.end());

    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        eng::PhysicalDefinition* d = definitions_[i];
        auto* check = new QCheckBox(d->name(), list_);
        group_->addButton(check, static_cast<int>(i));
        auto* row = new QListWidgetItem(list_);
        list_->setItemWidget(row, check);
        // One water definition among the rows is enough to make the whole dialog a single choice.
        if (d->isWater())
            automaticSingleChoice_ = true;
        bool refused = false;
        int holding = 0;
        for (Zone* zone : zones_) {
            QString message;
            // One zone that answers 2 disables the box for the whole group; other answers leave it
            // enabled, and the message text is not shown.
            if (zone->checkAddPhysicalDefinition(d, message, listKind_) == 2)
                refused = true;
            if (holds(*zone, d, listKind_))
                ++holding;
        }
        check->setEnabled(!refused);
        // With three zones, a count of 0 or 3 gives a plain box and the first zone speaks for all;
        // a count of 1 or 2 gives the partly checked state. Only such mixed boxes become tristate,
        // so the user cannot put a uniform one into the partial state.
        if (holding == 0 || holding == static_cast<int>(zones_.size())) {
            check->setChecked(holds(*zones_.front(), d, listKind_));
        } else {
            check->setTristate(true);
            check->setCheckState(Qt::PartiallyChecked);
        }
        initialStates_.push_back(check->checkState());
    }
}

QCheckBox* EditMaterialDialog::checkBox(int index) const {
    return qobject_cast<QCheckBox*>(group_->button(index));
}

void EditMaterialDialog::checkBoxClicked(int id) {
    if (!isSingleChoice())
        return;
    // The clicked box keeps the state the click gave it, so a single choice can also end with
    // nothing checked.
    for (QAbstractButton* button : group_->buttons())
        if (group_->id(button) != id)
            if (auto* check = qobject_cast<QCheckBox*>(button))
                check->setCheckState(Qt::Unchecked);
}

void EditMaterialDialog::applyChanges() {
    if (ovk::Form* form = ovk::Form::current(); form && form->viewer())
        form->viewer()->deselectAll();
    std::vector<Qt::CheckState> now;
    for (std::size_t i = 0; i < definitions_.size(); ++i)
        now.push_back(checkBox(static_cast<int>(i))->checkState());
    // A mixed box left alone compares equal to its starting state, so the zones keep their
    // differing entries.
    const bool changed = now != initialStates_;
    kfx::Project* project = kfx::Application::exists() ? kfx::Application::instance()->project() : nullptr;
    bool locked = project && project->isLocked();
    if (changed && locked) {
        bool unlocked = false;
        project->askToUnlock(unlocked);
        locked = project->isLocked();
        // The zones and entries were the solved copy's, which the unlock set aside: the model as
        // drawn takes the change (a piece the solve made has no counterpart and is left out).
        if (!locked) {
            const kfx::Application& application = *kfx::Application::instance();
            std::vector<Zone*> zones;
            for (Zone* zone : zones_)
                if (Zone* drawn = application.drawnObjectOf(zone))
                    zones.push_back(drawn);
            zones_ = std::move(zones);
            // Replaced in place, not removed, so that the indexes still match now and
            // initialStates_; a null left here is skipped in the loop below.
            for (auto& definition : definitions_)
                definition = application.drawnObjectOf(definition);
        }
    }
    if (changed && !locked) {
        std::unique_ptr<kfx::DefaultAction> action;
        kfx::DefaultAction::start(action, tr("Change Material Properties"));
        // Newly checked entries are assigned before unchecked ones are removed. When A is swapped
        // for B, B goes in first; if that already displaced A, the holds test skips A. A box that
        // is still partly checked matches neither target.
        for (Qt::CheckState target : {Qt::Checked, Qt::Unchecked})
            for (std::size_t i = 0; i < definitions_.size(); ++i)
                if (now[i] != initialStates_[i] && now[i] == target && definitions_[i])
                    for (Zone* zone : zones_)
                        // A zone that already holds (or lacks) the entry is left as it is.
                        if (holds(*zone, definitions_[i], listKind_) != (target == Qt::Checked))
                            zone->assignEntry(definitions_[i], listKind_, target == Qt::Checked);
        for (Zone* zone : zones_)
            zone->updateColor();
        kfx::DefaultAction::end(action);
    }
    accept();
    if (ovk::Form* form = ovk::Form::current())
        if (auto* editor = dynamic_cast<ovk::ModelViewer*>(form->propertyEditor()))
            editor->update();
}

void EditMaterialDialog::cancelChanges() { reject(); }

void EditMaterialDialog::showFor(Zone& zone, const kfx::Id& classId, int listKind) {
    std::vector<Zone*> zones;
    {
        const auto& selected = kfx::shownSelection().objects();
        if (std::find(selected.begin(), selected.end(), static_cast<kfx::Object*>(&zone)) != selected.end())
            for (kfx::Object* object : selected)
                if (auto* z = dynamic_cast<Zone*>(object))
                    zones.push_back(z);
    }
    if (zones.empty())
        zones.push_back(&zone);
    EditMaterialDialog dialog(ovk::BaseForm::mainWindowWidget(), zones, classId, listKind);
    dialog.exec();
}

} // namespace lo
