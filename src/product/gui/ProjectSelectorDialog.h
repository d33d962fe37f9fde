#pragma once

#include "lo/gui/ProjectSelectorDialog.h"

#include <QStringList>

namespace vireo {

/// The product's "New Project" chooser: nineteen rows, from the empty project through the eleven
/// wizards to the example projects, each with its picture; the two rows that start nothing (an
/// unknown wizard and an example without a model) are hidden.
class ProjectSelectorDialog : public lo::ProjectSelectorDialog {
    Q_OBJECT
public:
    explicit ProjectSelectorDialog(QWidget* parent = nullptr);

    /// What a row starts.
    enum Row : int {
        EmptyRow = 0,
        UnknownRow = 11,
        EccentricFootingRow = 12,
        FirstExampleRow = 13,
        LastExampleRow = 17,
        ProppedWallRow = 18,
        RowCount = 19
    };
    /// The row texts, in row order (not translated).
    static const QStringList& rowTexts();
    /// The wizard kind a row launches, or -1 for a row without a wizard.
    static int wizardKindOfRow(int row);
    /// The row that launches a wizard kind, or -1.
    static int rowOfWizardKind(int kind);
    /// Whether the row starts a project of its own (a wizard, an example or the empty project);
    /// the others are not shown.
    static bool startsSomething(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void hideRowsThatStartNothing();
};

} // namespace vireo
