/*
 * Fits the general explorer to materials: it supplies the wording and passes export and import to
 * MaterialTable, whose results it repacks for the base class. New materials are made by the
 * current form's dialog.
 */
#include "in2d/gui/MaterialExplorer.h"

#include "eng/Project.h"
#include "in2d/MaterialTable.h"
#include "kfx/app/Application.h"
#include "lo/gui/Form.h"

namespace in2d {

MaterialExplorer::MaterialExplorer(QWidget* parent, int listOption, const QString& title, int spare,
                                   int layoutKind)
    : lo::PhysicalDefinitionExplorer(parent, listOption, title, spare, layoutKind) {
    singular_ = tr("material");
    plural_ = tr("materials");
    setMinimumWidth(180);
    resetUi();
}

MaterialExplorer::~MaterialExplorer() = default;

QString MaterialExplorer::writeObjects(eng::Project& project) {
    return MaterialTable::exportText(project, kfx::Application::versionText());
}

lo::PhysicalDefinitionExplorer::ReadResult MaterialExplorer::readObjects(const QString& text,
                                                                         eng::Project& project) {
    // The count reports the materials added, and the problems and notice are handed on unchanged
    // for the caller to present.
    const MaterialTable::Result read = MaterialTable::importText(text, project);
    ReadResult result;
    result.count = read.added;
    result.problems = read.problems;
    result.notice = read.notice;
    return result;
}

void MaterialExplorer::newPhysicalDefinition() {
    // Without a current form of this kind no dialog opens, but the list is still refreshed.
    if (auto* form = dynamic_cast<lo::Form*>(ovk::Form::current()))
        form->viewCreateNewMaterialDialog();
    update();
}

} // namespace in2d
