#pragma once

#include "product/gui/Wizard.h"

namespace vireo {

class FootingWizardGeometryTab;
class GabionWallWizardGeometryTab;
class PipeWizardGeometryTab;
class ProppedWallWizardGeometryTab;
class ReinforcedSoilWallWizardGeometryTab;
class SheetPileWallWizardGeometryTab;
class SlopeWizardGeometryTab;
class WallWizardGeometryTab;

/// The vertically loaded (0), laterally loaded (1) and simple (2) footings.
class FootingWizard : public Wizard {
    Q_OBJECT
public:
    FootingWizard(const int& kind, QWidget* parent = nullptr);

private:
    void buildModel(Project& project) override;
    FootingWizardGeometryTab* geometry_;
};

/// The gravity (3), stem (4), gabion (8), reinforced-soil (9) and sheet-pile (10) walls.
class WallWizards : public Wizard {
    Q_OBJECT
public:
    WallWizards(const int& kind, QWidget* parent = nullptr);

private:
    void buildModel(Project& project) override;
    ovk::WizardTabs* geometry_;
};

/// The buried pipe (5); a symmetrical half model carries no horizontal load.
class PipeWizard : public Wizard {
    Q_OBJECT
public:
    PipeWizard(const int& kind, QWidget* parent = nullptr);

private:
    void buildModel(Project& project) override;
    PipeWizardGeometryTab* geometry_;
};

/// The propped wall (6).
class ProppedWallWizard : public Wizard {
    Q_OBJECT
public:
    ProppedWallWizard(const int& kind, QWidget* parent = nullptr);

private:
    void buildModel(Project& project) override;
    ProppedWallWizardGeometryTab* geometry_;
};

/// The slope (7).
class SlopeWizard : public Wizard {
    Q_OBJECT
public:
    SlopeWizard(const int& kind, QWidget* parent = nullptr);

private:
    void buildModel(Project& project) override;
    SlopeWizardGeometryTab* geometry_;
};

} // namespace vireo
