#pragma once

#include "ovk/Wizard.h"

namespace ovk {

class ConstructionLinesSnapGridTab;

/// The wizard that starts an empty project drawn by hand on construction lines and the
/// construction grid: the project details page the main form supplies (when it has one), then
/// the "Draw" page of snap and grid settings, which starts from its fixed start values.
class ConstructLinesWizard : public Wizard {
    Q_OBJECT
public:
    explicit ConstructLinesWizard(QWidget* parent = nullptr);

    void showFirstPage() override;
    void setUpIcons() override;
    void createPageItems() override;

    /// The project details page; null when the form supplies none.
    WizardTabs* detailsPage() const { return details_; }
    ConstructionLinesSnapGridTab* drawPage() const { return draw_; }

public slots:
    /// Saves both pages when the Draw page validates, then finishes as every wizard does; stays
    /// open on a page that does not validate.
    void finish() override;

private:
    WizardTabs* details_ = nullptr;
    ConstructionLinesSnapGridTab* draw_ = nullptr;
};

} // namespace ovk
