/*
 * Lets the user pick a load case and report sections, working on an options object held by
 * reference and on the project that was current at construction. The constructor fills the list
 * and the boxes and then calls checkFreeBodiesCount(), which decides whether free-body diagrams
 * can be ticked and runs again whenever another row is picked. OK copies the choice into the
 * options and switches the form's scenario tab. Without a suitable project the list stays empty
 * and the section boxes still work.
 */
#include "lo/gui/ReportOptionsDialog.h"

#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "lo/Project.h"
#include "lo/ReportOptionsData.h"
#include "lo/Scenario.h"
#include "ovk/Form.h"
#include "ovk/ScenarioTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace lo {

// The options are kept by reference and must outlive the dialog. project_ is null without an
// application, or when its project is not a lo::Project; the code below tests for that before
// using it.
ReportOptionsDialog::ReportOptionsDialog(ReportOptionsData& options, QWidget* parent)
    : QDialog(parent), options_(options),
      project_(kfx::Application::exists()
                   ? dynamic_cast<lo::Project*>(kfx::Application::instance()->project())
                   : nullptr) {
    setObjectName(QStringLiteral("ReportOptionsDialog"));
    setWindowTitle(tr("Report Options"));
    setWindowModality(Qt::WindowModal);
    resize(306, 341);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);
    auto* top = new QHBoxLayout();
    top->setSpacing(6);
    scenarios_ = new QComboBox(this);
    scenarios_->setObjectName(QStringLiteral("_scenarioComboBox"));
    scenarios_->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    top->addWidget(scenarios_);
    column->addLayout(top);

    auto* group = new QGroupBox(tr("Sections to include:"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    QSizePolicy groupPolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    groupPolicy.setVerticalStretch(2);
    group->setSizePolicy(groupPolicy);
    auto* sections = new QVBoxLayout(group);
    sections->setSpacing(10);
    sections->setContentsMargins(10, 10, 10, 10);
    // The boxes appear in the order of these calls.
    const auto box = [group, sections](const char* name, const QString& text) {
        auto* check = new QCheckBox(text, group);
        check->setObjectName(QLatin1String(name));
        sections->addWidget(check);
        return check;
    };
    verbose_ = box("_showVerboseCheckBox", tr("About"));
    summary_ = box("_showSummaryCheckBox", tr("Summary"));
    geometry_ = box("_showGeometryCheckBox", tr("Geometry"));
    water_ = box("_showWaterCheckBox", tr("Water"));
    materials_ = box("_showMaterialsCheckBox", tr("Materials"));
    partialFactors_ = box("_showPartialFactorsCheckBox", tr("Partial Factors"));
    loads_ = box("_showLoadsCheckBox", tr("Loads"));
    freeBodies_ = box("_showFreeBodyDiagramsCheckBox", tr("Free-Body Diagrams"));
    comment_ = new QLabel(group);
    comment_->setObjectName(QStringLiteral("_comment"));
    comment_->setAlignment(Qt::AlignCenter);
    sections->addWidget(comment_);
    column->addWidget(group);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    buttons->addStretch();
    ok_ = new QPushButton(tr("&OK"), this);
    ok_->setObjectName(QStringLiteral("buttonOk"));
    ok_->setAutoDefault(false);
    ok_->setDefault(true);
    cancel_ = new QPushButton(tr("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("buttonCancel"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    setTabOrder(scenarios_, ok_);
    setTabOrder(ok_, cancel_);

    if (project_) {
        // Load cases count from 1 and the list's rows from 0, so row 0 holds number 1. The number
        // is also kept as the row's data.
        const int current = project_->currentLoadCaseNumber();
        const int critical = project_->activeLoadCaseNumber();
        for (int i = 1; i <= project_->loadCaseCount(); ++i) {
            ult::LoadCase* loadCase = project_->loadCase(static_cast<unsigned>(i));
            // A missing load case still gets a row, with an empty name. Skipping it would shift
            // the later rows and break the step from row to number that applyChanges() relies on.
            const QString name = loadCase ? loadCase->name() : QString();
            const QString suffix = i == current ? tr(" - current") : QString();
            // arg() works on the bracketed text before the name is joined on, so a "%1" within a
            // name stays as it is. A load case "A" that is both critical and current reads "A
            // (Critical - current)".
            scenarios_->addItem(
                name + (i == critical ? tr(" (Critical%1)") : tr(" (Not critical%1)")).arg(suffix), i);
        }
        // Without a current load case the first one is proposed, never an empty choice.
        scenarios_->setCurrentIndex(current >= 1 && current <= scenarios_->count() ? current - 1 : 0);
    }
    const QList<QPair<QCheckBox*, bool>> flags{
        {verbose_, options_.showVerbose()},     {summary_, options_.showSummary()},
        {geometry_, options_.showGeometry()},   {water_, options_.showWater()},
        {materials_, options_.showMaterials()}, {partialFactors_, options_.showPartialFactors()},
        {loads_, options_.showLoads()},         {freeBodies_, options_.showFreeBodyDiagrams()},
    };
    for (const auto& [check, on] : flags)
        check->setChecked(on);
    // Has to follow the loop above, because the verdict overrides the stored free-body flag: where
    // diagrams are available the box is ticked even if the options had it off.
    checkFreeBodiesCount();

    // Connected after the list is filled. Adding the first item changes the current index, which
    // would run the check at that point and could put load case 1 into the options before the
    // proposed row is set.
    connect(ok_, &QPushButton::clicked, this, &ReportOptionsDialog::applyChanges);
    connect(cancel_, &QPushButton::clicked, this, &ReportOptionsDialog::cancelChanges);
    connect(scenarios_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ReportOptionsDialog::checkFreeBodiesCount);
}

ReportOptionsDialog::~ReportOptionsDialog() = default;

// The list is built anew on each call, in the order the boxes have on screen.
QList<QCheckBox*> ReportOptionsDialog::sectionBoxes() const {
    return {verbose_, summary_, geometry_, water_, materials_, partialFactors_, loads_, freeBodies_};
}

// Asks for the verdict and sets the free-body box and the comment below it to match. Without a
// project it leaves both untouched.
void ReportOptionsDialog::checkFreeBodiesCount() {
    if (!project_)
        return;
    // With neither a chosen scenario nor a current load case, the picked row supplies the scenario
    // before the verdict is asked for. The options can therefore change here, ahead of OK.
    if (!options_.hasChosenScenario() && !project_->currentLoadCaseIfAny()) {
        // An empty list has no current data, which gives -1 and so a null scenario.
        const int n = scenarios_->currentData().isValid() ? scenarios_->currentData().toInt() : -1;
        options_.setScenario(n == -1 ? nullptr
                                     : dynamic_cast<Scenario*>(project_->loadCase(static_cast<unsigned>(n))));
    }
    const FreeBodyVerdict verdict = freeBodyVerdict(*project_, unlimitedFreeBodyDiagrams());
    bool refused = false;
    // One asterisk marks a refusal for the strength mode or the number of nodes, two asterisks the
    // remaining refusals.
    if (verdict == FreeBodyVerdict::StrengthMode || verdict == FreeBodyVerdict::TooManyNodes) {
        freeBodies_->setText(QStringLiteral("Free-Body Diagrams*"));
        refused = true;
    } else if (verdict == FreeBodyVerdict::Available) {
        freeBodies_->setText(QStringLiteral("Free-Body Diagrams"));
        freeBodies_->setEnabled(true);
        freeBodies_->setChecked(true);
    } else {
        freeBodies_->setText(QStringLiteral("Free-Body Diagrams**"));
        refused = true;
    }
    // The tick is cleared as well as the box disabled, because applyChanges() reads just the tick;
    // a box disabled while ticked would still ask for the diagrams.
    if (refused) {
        freeBodies_->setChecked(false);
        freeBodies_->setEnabled(false);
        comment_->setText(freeBodyRefusalText(verdict == FreeBodyVerdict::StrengthMode
                                                  ? FreeBodyVerdict::StrengthMode
                                                  : FreeBodyVerdict::TooManyNodes));
        comment_->setEnabled(false);
        comment_->show();
    } else {
        comment_->hide();
    }
}

// The row serves directly as the tab index, so the form's tabs must stand in the order of the load
// cases. The project is asked for row + 1: the third row, index 2, is load case 3.
void ReportOptionsDialog::applyChanges() {
    const int k = scenarios_->currentIndex();
    if (ovk::Form* form = ovk::Form::current())
        if (ovk::ScenarioTabs* tabs = form->scenarioTabs())
            tabs->setCurrentIndex(k);
    if (project_)
        options_.setScenario(dynamic_cast<Scenario*>(project_->loadCase(static_cast<unsigned>(k + 1))));
    options_.setShowVerbose(verbose_->isChecked());
    options_.setShowSummary(summary_->isChecked());
    options_.setShowGeometry(geometry_->isChecked());
    options_.setShowWater(water_->isChecked());
    options_.setShowMaterials(materials_->isChecked());
    options_.setShowPartialFactors(partialFactors_->isChecked());
    options_.setShowLoads(loads_->isChecked());
    options_.setShowFreeBodyDiagrams(freeBodies_->isChecked());
    // Comes last, so that whoever waits for the dialog to be accepted finds the options complete.
    accept();
}

// The row and ticks on screen are dropped without being copied into the options.
void ReportOptionsDialog::cancelChanges() { reject(); }

} // namespace lo
