/*
 * Lists the project's material entries with a tick for those a zone already has, and on OK passes
 * the changed ticks to the zone. The constructor adds one list row, one entry and one remembered
 * tick together, so a row number addresses all three, and apply() depends on that. A hook set at
 * registration opens the dialog for plane zones.
 */
#include "in2d/gui/EditMaterialDialog.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Project.h"
#include "in2d/Zone.h"
#include "kfx/app/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace in2d {

namespace {
// Texts are looked up under the context "lo::EditMaterialDialog", not this class's own name;
// translations filed elsewhere are not found.
QString text(const char* source) { return QCoreApplication::translate("lo::EditMaterialDialog", source); }

// Null without an application, without an open project, or when the project is not an
// eng::Project.
eng::Project* currentProject() {
    if (!kfx::Application::exists())
        return nullptr;
    return dynamic_cast<eng::Project*>(kfx::Application::instance()->project());
}
} // namespace

EditMaterialDialog::EditMaterialDialog(Zone& zone, const lo::Zone::MaterialDialogRequest& request,
                                       QWidget* parent)
    : QDialog(parent), zone_(zone), request_(request) {
    setWindowTitle(request.waterMode ? text("Water Regimes") : text("Materials"));
    list_ = new QListWidget(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);

    const std::vector<eng::PhysicalDefinition*> listed =
        zone.listedEntries(request.listKind, request.waterMode);
    eng::Project* project = currentProject();
    // Without a project or a class to filter by, the dialog still opens with an empty list, and OK
    // changes nothing.
    if (!project || !request.classId)
        return;
    auto& all = project->defaultPhysicalDefinitions();
    for (unsigned int i = 0; i < all.count(); ++i) {
        eng::PhysicalDefinition* entry = all.at(i);
        if (!entry || entry->isSpacer() || !entry->classId().isA(*request.classId))
            continue;
        const bool ticked = std::find(listed.begin(), listed.end(), entry) != listed.end();
        auto* item = new QListWidgetItem(entry->name(), list_);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        QString message;
        // Only entries the zone lacks are checked. A refused one stays visible but greyed out,
        // with the reason as its tooltip; a ticked one stays enabled so it can be removed.
        if (!ticked && zone.checkAddPhysicalDefinition(entry, message, request.listKind) == Zone::Refused) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setToolTip(message);
        }
        entries_.push_back(entry);
        ticked_.push_back(ticked);
    }
}

void EditMaterialDialog::apply() {
    for (int row = 0; row < list_->count(); ++row) {
        const bool now = list_->item(row)->checkState() == Qt::Checked;
        // Only a tick that differs from the remembered one reaches the zone, as an addition when
        // now is true and a removal when false.
        if (now != ticked_[static_cast<std::size_t>(row)])
            zone_.assignEntry(entryAt(row), request_.listKind, now);
        // Remembering the new state keeps a second call from assigning the same change again.
        ticked_[static_cast<std::size_t>(row)] = now;
    }
}

// Must run before a zone asks for the dialog. The dialog is modal, so the hook returns only once
// it is closed; a zone of another type is ignored.
void registerEditMaterialDialog() {
    lo::Zone::editMaterialDialog() = [](lo::Zone& zone, const lo::Zone::MaterialDialogRequest& request) {
        auto* plane = dynamic_cast<Zone*>(&zone);
        if (!plane)
            return;
        EditMaterialDialog dialog(*plane, request, QApplication::activeWindow());
        dialog.exec();
    };
}

} // namespace in2d
