/*
 * Builds the wizard page that chooses the analysis type, the target number of nodes and the nodal
 * layout switch. The widgets hold the choices until saveData copies them into public members;
 * Wizard::finish then hands the node target and the type to the project, and the wall wizard reads
 * the switch while building. The data of a density entry steers the page: a number is a preset
 * target, and 0 means that the number is typed in the edit field.
 */
#include "product/gui/WizardAnalysisTab.h"

#include "lo/Project.h"
#include "ovk/FieldCheck.h"
#include "ovk/Form.h"
#include "ovk/WizardTabs.h"
#include "product/WizardData.h"
#include "ult/Project.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace vireo {

namespace {
QString analysisTr(const char* text) { return QCoreApplication::translate("WizardAnalysisTab", text); }
} // namespace

WizardAnalysisTab::WizardAnalysisTab(const int& kind, QWidget* parent)
    : ovk::WizardTabs(parent), kind_(kind) {
    setObjectName(QStringLiteral("WizardAnalysisTab"));
    resize(608, 378);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new ovk::TabWidget(this);
    tabs->setObjectName(QStringLiteral("tabWidgetAnalysis"));
    outer->addWidget(tabs);
    auto* tab = new QWidget();
    tabs->addTab(tab, QString());
    tabBar = tabs->tabBar();
    auto* column = new QVBoxLayout(tab);

    typeGroup_ = new QGroupBox(tab);
    auto* typeGrid = new QGridLayout(typeGroup_);
    solveTypeLabel_ = new QLabel(typeGroup_);
    solveTypeLabel_->setObjectName(QStringLiteral("labelSolveType"));
    stCombo = new QComboBox(typeGroup_);
    stCombo->setObjectName(QStringLiteral("stCombo"));
    typeGrid->addWidget(solveTypeLabel_, 0, 0);
    typeGrid->addWidget(stCombo, 0, 1);
    typeGrid->setColumnStretch(2, 1);
    column->addWidget(typeGroup_);

    nodesGroup_ = new QGroupBox(tab);
    auto* nodesGrid = new QGridLayout(nodesGroup_);
    densityLabel_ = new QLabel(nodesGroup_);
    nodesCombo = new QComboBox(nodesGroup_);
    nodesCombo->setObjectName(QStringLiteral("nodesCombo"));
    targetLabel_ = new QLabel(nodesGroup_);
    editCustomNodalDensity = new QLineEdit(nodesGroup_);
    editCustomNodalDensity->setObjectName(QStringLiteral("editCustomNodalDensity"));
    // Opened for typing by nodesComboIndexChanged when the custom entry is chosen.
    editCustomNodalDensity->setEnabled(false);
    editCustomNodalDensity->setMaximumWidth(100);
    optimizeNodesLabel_ = new QLabel(nodesGroup_);
    optimizeNodesLabel_->setObjectName(QStringLiteral("optimizeNodesLabel"));
    optimizeNodesLabel_->setTextFormat(Qt::RichText);
    // The link names a help section, which the main form opens.
    connect(optimizeNodesLabel_, &QLabel::linkActivated, this, [](const QString& key) {
        if (ovk::Form* form = ovk::Form::current())
            form->showHelpTopic(key);
    });
    checkBoxOptimizeNodalLayout = new QCheckBox(nodesGroup_);
    checkBoxOptimizeNodalLayout->setObjectName(QStringLiteral("checkBoxOptimizeNodalLayout"));
    checkBoxOptimizeNodalLayout->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    checkBoxOptimizeNodalLayout->setEnabled(false);
    nodesGrid->addWidget(densityLabel_, 0, 0);
    nodesGrid->addWidget(nodesCombo, 0, 1);
    nodesGrid->addWidget(targetLabel_, 1, 0);
    nodesGrid->addWidget(editCustomNodalDensity, 1, 1);
    nodesGrid->addWidget(optimizeNodesLabel_, 2, 0);
    nodesGrid->addWidget(checkBoxOptimizeNodalLayout, 2, 1);
    nodesGrid->setColumnStretch(2, 1);
    column->addWidget(nodesGroup_);
    column->addStretch();

    // Sets texts on the widgets without null checks, so it comes after all of them are made.
    retranslateUi();
    fillNodalDensities();
    // Connected after the first fill, so choosing the starting entry there does not run the slot;
    // fillNodalDensities writes the matching number itself.
    connect(nodesCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &WizardAnalysisTab::nodesComboIndexChanged);
    // Types are added in the order 0, 1, so index and stored type agree: resetData selects by
    // index, while saveData reads the data.
    for (int type : {0, 1})
        stCombo->addItem(ult::Project::solveTypeName(type), type);
}

void WizardAnalysisTab::fillNodalDensities() {
    nodesCombo->clear();
    // The entry with code 0 gets 0 as its data, whatever target the table gives it, which marks it
    // as the custom one.
    for (const lo::NodalDensity& density : lo::Project::nodalDensityTable())
        nodesCombo->addItem(analysisTr(density.name), density.code == 0 ? 0 : density.target);
    nodesCombo->setCurrentIndex(1);
    editCustomNodalDensity->setText(QLocale().toString(nodesCombo->itemData(1).toInt()));
}

// A preset overwrites the field with its number and locks it. The custom entry only unlocks it, so
// the last preset's number stays as the starting text.
void WizardAnalysisTab::nodesComboIndexChanged(int index) {
    const int nodes = nodesCombo->itemData(index).toInt();
    if (nodes != 0) {
        editCustomNodalDensity->setText(QLocale().toString(nodes));
        editCustomNodalDensity->setEnabled(false);
    } else {
        editCustomNodalDensity->setEnabled(true);
    }
}

void WizardAnalysisTab::resetData() {
    // Gabion walls may use the switch but start with it off; gravity and stem walls start with it
    // on. For the other kinds it is off and locked, so saveData stores false.
    const bool optimisable = kind_ == GravityWall || kind_ == StemWall || kind_ == GabionWall;
    checkBoxOptimizeNodalLayout->setEnabled(optimisable);
    optimizeNodesLabel_->setEnabled(optimisable);
    checkBoxOptimizeNodalLayout->setChecked(kind_ == GravityWall || kind_ == StemWall);
    // Slopes start on type 1, factor strengths; the other kinds start on 0, factor loads.
    stCombo->setCurrentIndex(kind_ == Slope ? 1 : 0);
}

void WizardAnalysisTab::saveData() {
    optimizeNodalLayout = checkBoxOptimizeNodalLayout->isChecked();
    targetNumberOfNodes = nodesCombo->currentData().toInt();
    if (targetNumberOfNodes == 0) {
        bool ok = false;
        // Reads the number in the same default locale that wrote it, so a grouped 1,000 comes back
        // as 1000 in an English locale. Unreadable text gives 0.
        targetNumberOfNodes = QLocale().toInt(editCustomNodalDensity->text(), &ok);
        if (!ok)
            targetNumberOfNodes = 0;
    }
    analysisType = stCombo->currentData().toInt();
}

bool WizardAnalysisTab::validateInput() {
    // A preset needs no check; only a typed target is held to the range, so 20 is refused and 500
    // passes.
    if (!editCustomNodalDensity->isEnabled() || nodesCombo->currentData().toInt() != 0)
        return true;
    const QString refusal = ovk::fieldRefusal(analysisTr("Target Number"), editCustomNodalDensity->text(),
                                              {kfx::ValueRange::between(minimumTarget, maximumTarget), true});
    if (refusal.isEmpty())
        return true;
    ovk::reportRefusal(editCustomNodalDensity, refusal);
    return false;
}

void WizardAnalysisTab::retranslateUi() {
    setWindowTitle(analysisTr("Analysis"));
    if (auto* tabs = findChild<ovk::TabWidget*>())
        tabs->setTabText(0, analysisTr("Analysis"));
    typeGroup_->setTitle(analysisTr("Type"));
    solveTypeLabel_->setText(analysisTr("Analysis Type"));
    nodesGroup_->setTitle(analysisTr("Nodes"));
    densityLabel_->setText(analysisTr("Nodal Density"));
    targetLabel_->setText(analysisTr("Target Number"));
    // The href is the help key that linkActivated passes to the handler set in the constructor.
    optimizeNodesLabel_->setText(
        analysisTr("Optimize layout for problem type [<a href=\"sec:optimizeNodalLayout\">more...</a>]"));
}

} // namespace vireo
