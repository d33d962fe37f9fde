#pragma once

#include "lo/gui/PhysicalDefinitionExplorer.h"

namespace in2d {

/// The plane model's material explorer: the project's materials as icons, with the material table
/// file for export and import.
class MaterialExplorer : public lo::PhysicalDefinitionExplorer {
    Q_OBJECT
public:
    MaterialExplorer(QWidget* parent, int listOption, const QString& title, int spare,
                     int layoutKind = ObjectsOnly);
    ~MaterialExplorer() override;

    QString writeObjects(eng::Project& project) override;
    ReadResult readObjects(const QString& text, eng::Project& project) override;

public slots:
    /// Opens the form's new-material dialog, then shows the list again.
    void newPhysicalDefinition() override;
};

} // namespace in2d
