#pragma once

#include "ovk/Wizard.h"

namespace lo {
class WizardProjectDetails;
}

namespace vireo {

class Project;
class WizardAnalysisTab;
class WizardLoadTab;
class WizardMaterialsTab;

/// The title of a project kind's wizard ("Slope Stability Project"); empty for another kind.
QString projectKindTitle(int kind);

/// The base of the product's wizards: six pages (project details, the kind's geometry,
/// materials, loads, scenarios, analysis), help by page, and the finish that builds the model.
///
/// Finish is all or nothing: when the current page accepts its values, every page stores them,
/// the analysis settings are applied and the builder of the kind runs. A builder that refuses
/// its values leaves the project exactly as it was (its settings and details included), shows
/// the builder's message and keeps the wizard open on its page.
class Wizard : public ovk::Wizard {
    Q_OBJECT
public:
    static constexpr int pageCount = 6;
    enum PageIndex : int {
        ProjectPage = 0,
        GeometryPage,
        MaterialsPage,
        LoadsPage,
        ScenariosPage,
        AnalysisPage
    };

    int kind() const { return kind_; }
    /// The wizard shown again from its first page; every page back at its defaults.
    void showFirstPage() override;
    void createPageItems() override;
    /// The help key of the current page, "sec:wizards" when it has none.
    QString helpTopic() const;
    /// Whether the last Finish built the model.
    bool built() const { return built_; }

    ovk::WizardTabs* page(int index) const;
    WizardMaterialsTab* materialsTab() const;
    WizardLoadTab* loadTab() const;
    WizardAnalysisTab* analysisTab() const;

public slots:
    void help() override;
    void finish() override;

protected:
    Wizard(int kind, QWidget* parent);
    /// Makes the six pages around the kind's geometry page, then the wizard's frame.
    void setUpPages(ovk::WizardTabs* geometry, ovk::WizardTabs* scenarios);
    /// Calls the kind's builder with the pages' records; throws what the builder throws.
    virtual void buildModel(Project& project) = 0;

    int kind_;

private:
    /// Every page accepts what it shows; the first that does not becomes the current page.
    bool acceptPages();
    void applyAnalysisSettings(Project& project);
    bool built_ = false;
};

/// Makes the wizard of a project kind (0 to 10) with the parent given, its pages at their
/// defaults; null for another kind. The caller owns it (through the parent, when one is given).
Wizard* createWizard(int kind, QWidget* parent = nullptr);

} // namespace vireo
