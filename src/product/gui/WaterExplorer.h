#pragma once

#include "lo/gui/PhysicalDefinitionExplorer.h"
#include "ovk/ObjectsViewer.h"

namespace vireo {

/// The dock that lists the project's water regimes beside the materials: the physical definition
/// explorer for water regimes, whose "New" runs the new water regime dialog and whose files are
/// the water-regime CSV tables. An import is one undo step, and a file with any refused row is
/// refused whole with its reasons.
class WaterExplorer : public lo::PhysicalDefinitionExplorer {
    Q_OBJECT
public:
    /// Lists the water regimes of the current project (the list option and the layout are the
    /// base explorer's).
    explicit WaterExplorer(QWidget* parent = nullptr, int listOption = ovk::ObjectsViewer::IconsViewer,
                           const QString& title = itemsTitle(), int spare = 1, int layoutKind = ObjectsOnly);
    ~WaterExplorer() override;

    /// "water regime" and "water regimes", translated.
    static QString itemWord();
    static QString itemsWord();
    /// "Water Regimes", translated: the dock's title.
    static QString itemsTitle();

    QString writeObjects(eng::Project& project) override;
    ReadResult readObjects(const QString& text, eng::Project& project) override;

    /// Opens the grid of an interpolated-grid regime's entry in the grid dialog (the regime's
    /// editGrid); false, and nothing done, for any other object.
    bool editRegimeGrid(kfx::Object* entry);

public slots:
    /// Runs the new water regime dialog, then lists the regimes again.
    void newPhysicalDefinition() override;

protected:
    /// A double click on an interpolated-grid regime opens its grid (editRegimeGrid) in place of
    /// the rename that a double click starts on the other entries.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vireo
