/*
 * Shows the selection's type filter as check boxes and writes them back on OK. The boxes are made
 * in the order of the filter's entries, and ok() uses a box's position as the type index, so that
 * order must not change in between. Of the two state lists kept beside the boxes, one tells ok()
 * whether a box differs from the opening, and the other brings the boxes back when "Select all" is
 * cleared.
 */
#include "ovk/SelectionFilterDialog.h"

#include "kfx/app/Application.h"
#include "kfx/gui/ShownSelection.h"
#include "kfx/selection/Selection.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace ovk {

namespace {
/// A list whose items start a little way in from its left edge.
class IndentedList : public QListWidget {
public:
    // setViewportMargins() is protected in Qt, which is why the indent needs a subclass.
    IndentedList(int indent, QWidget* parent) : QListWidget(parent) { setViewportMargins(indent, 0, 0, 0); }
};
} // namespace

SelectionFilterDialog::SelectionFilterDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Selection Filter"));
    resize(200, 300);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Selection types"), this);
    auto* groupLayout = new QVBoxLayout(group);
    list_ = new IndentedList(10, group);
    list_->setSpacing(3);
    list_->setAlternatingRowColors(true);
    groupLayout->addWidget(list_);
    selectAll_ = new QCheckBox(tr("Select all"), group);
    groupLayout->addWidget(selectAll_);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    kfx::Selection& selection = kfx::shownSelection();
    for (const kfx::Selection::TypeFilter& entry : selection.typeFilter()) {
        auto* box = new QCheckBox(entry.identity.name().toQString(), list_);
        box->setChecked(entry.enabled);
        auto* item = new QListWidgetItem(list_);
        // The list takes ownership of the box; typeCheckBoxes_ only points to it.
        list_->setItemWidget(item, box);
        typeCheckBoxes_.push_back(box);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectionFilterDialog::ok);
    connect(buttons, &QDialogButtonBox::rejected, this, &SelectionFilterDialog::cancel);
    connect(selectAll_, &QCheckBox::toggled, this, &SelectionFilterDialog::selectAllToggled);
    // Ticking the box after the connect runs selectAllToggled(), which ticks and disables the
    // list. savedStates_ is still empty then, so nothing is saved, and both lists below record
    // every box as ticked.
    if (selection.allTypes())
        selectAll_->setChecked(true);
    for (QCheckBox* box : typeCheckBoxes_) {
        openingStates_.push_back(box->isChecked());
        savedStates_.push_back(box->isChecked());
    }
}

void SelectionFilterDialog::selectAllToggled() {
    if (selectAll_->isChecked()) {
        // Saved before the boxes are ticked: with on, off, on, the list shows three ticks while
        // "Select all" is set and returns to on, off, on when it is cleared.
        for (std::size_t i = 0; i < savedStates_.size(); ++i)
            savedStates_[i] = typeCheckBoxes_[i]->isChecked();
        for (QCheckBox* box : typeCheckBoxes_)
            box->setChecked(true);
        list_->setAlternatingRowColors(false);
        list_->setEnabled(false);
    } else {
        list_->setEnabled(true);
        list_->setAlternatingRowColors(true);
        for (std::size_t i = 0; i < savedStates_.size() && i < typeCheckBoxes_.size(); ++i)
            typeCheckBoxes_[i]->setChecked(savedStates_[i]);
    }
}

void SelectionFilterDialog::ok() {
    kfx::Selection& selection = kfx::shownSelection();
    bool changed = false;
    for (std::size_t i = 0; i < typeCheckBoxes_.size() && !changed; ++i)
        changed = typeCheckBoxes_[i]->isChecked() != openingStates_[i];
    // With nothing changed the selection is not written at all and the dialog just closes.
    if (selectAll_->isChecked() != selection.allTypes() || changed) {
        // A choice that leaves nothing selectable is refused before any of it is written: the
        // selection keeps the types it had, also when the dialog is then cancelled.
        bool any = selectAll_->isChecked();
        for (const QCheckBox* box : typeCheckBoxes_)
            any = any || box->isChecked();
        if (!any) {
            if (kfx::Application* app = kfx::Application::instance())
                app->messageBox(tr("You must select at least one type."), 0);
            // Returning without close() keeps the dialog open for another choice.
            return;
        }
        selection.setAllTypes(selectAll_->isChecked());
        for (std::size_t i = 0; i < typeCheckBoxes_.size(); ++i)
            selection.setTypeEnabled(static_cast<int>(i), typeCheckBoxes_[i]->isChecked());
    }
    close();
}

// Nothing reaches the selection before ok(), so closing is enough to drop the choices.
void SelectionFilterDialog::cancel() { close(); }

} // namespace ovk
