/*
 * Asks for a load case, a position, an action type, an adequacy and a scenario, and turns the
 * answers into loads of the current project. Showing the dialog refills it from that project: the
 * load case names first, then the input fields, then the scenarios. OK opens an undo step in which
 * createLoads takes a load case from resolveLoadCase and hands placeLoads a factory for the loads.
 * The text last proposed for a field is kept on it as a property, which tells an untouched field
 * from an edited one. Hiding empties the list of existing load cases, so the answers have to be
 * read before that.
 */
#include "lo/gui/AddLoadDialog.h"

#include "eng/FreeLoad.h"
#include "eng/LoadInfo.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/model/BaseLoad.h"
#include "kfx/units/Units.h"
#include "lo/Project.h"
#include "ovk/SelectLineEdit.h"
#include "ult/LoadCase.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace lo {

namespace {

// Positions are formatted for display and scaled back with this one quantity, so a typed
// coordinate ends up in the same internal unit as a picked one.
constexpr int lengthQuantity = 0;

/// The text the dialog last put into a field: a click into the name or the magnitude selects it
/// all, and a position field that still shows it stands for the picked coordinate.
constexpr const char* proposalProperty = "proposal";

/// The quantity of a load case's value by the dialog's kind: force, force per length, pressure.
int valueQuantityOfKind(int kind) {
    // Serves the unit label alone. The magnitude is converted with the load case's own
    // valueQuantity(), so the two have to agree, or the label names another unit than the one
    // applied.
    switch (kind) {
    case AddLoadDialog::PointKind:
        return 6;
    case AddLoadDialog::LineKind:
        return 7;
    default:
        return 8;
    }
}

// Looked up afresh by the methods that need it, so a dialog kept alive follows a change of
// project. Null without an application, without a project, or when the project is not a
// lo::Project, so callers have to check.
lo::Project* currentAnalysisProject() {
    return kfx::Application::exists() ? dynamic_cast<lo::Project*>(kfx::Application::instance()->project())
                                      : nullptr;
}

// Reads with the default locale: where the comma is the decimal sign, "2,5" gives 2.5. A text that
// is not a number, an empty field included, gives 0.0 and no error.
double readNumber(const QLineEdit* field) {
    bool ok = false;
    const double value = QLocale().toDouble(field->text(), &ok);
    return ok ? value : 0.0;
}

QLabel* rowLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Short labels share the width of 75, which lines up the fields of the two group boxes; a
    // longer translation widens its label instead of being cut.
    label->setMinimumWidth(std::max(75, label->sizeHint().width()));
    return label;
}

/// Guards the name check against itself: its message box takes the focus from the name field,
/// which finishes the editing again.
bool& validatingName() {
    static bool busy = false;
    return busy;
}

} // namespace

// Creates the same widgets whatever the kind and hides those the kind has no use for, so the
// accessors of the class return real widgets for each kind. Load case names, scenarios and the
// unit are left to setVisible, since they depend on the project and the units current when the
// dialog is shown.
AddLoadDialog::AddLoadDialog(int kind, QWidget* parent, const geometry::Point& first,
                             const geometry::Point& second)
    : QDialog(parent), kind_(kind) {
    setObjectName(QStringLiteral("AddLoadBase"));
    setWindowTitle(tr("Add New Load"));
    resize(436, 331);
    auto* top = new QGridLayout(this);

    auto* load = new QGroupBox(tr("Load"), this);
    load->setObjectName(QStringLiteral("groupBox"));
    auto* loadGrid = new QGridLayout(load);
    existing_ = new QRadioButton(tr("Use existing"), load);
    existing_->setObjectName(QStringLiteral("radioButtonExisting"));
    existingBox_ = new QComboBox(load);
    existingBox_->setObjectName(QStringLiteral("comboBoxExisting"));
    new_ = new QRadioButton(tr("Create new:"), load);
    new_->setObjectName(QStringLiteral("radioButtonNew"));
    name_ = new QLineEdit(load);
    name_->setObjectName(QStringLiteral("lineEditName"));
    magnitude_ = new QLineEdit(load);
    magnitude_->setObjectName(QStringLiteral("lineEditMag"));
    loadType_ = new QComboBox(load);
    loadType_->setObjectName(QStringLiteral("comboBoxLoadType"));
    loadGrid->addWidget(existing_, 0, 0);
    loadGrid->addWidget(existingBox_, 0, 1);
    loadGrid->addWidget(new_, 1, 0);
    loadGrid->addWidget(rowLabel(tr("Load name"), load), 2, 0);
    loadGrid->addWidget(name_, 2, 1);
    loadGrid->addWidget(rowLabel(tr("Magnitude"), load), 3, 0);
    auto* magnitudeRow = new QHBoxLayout();
    magnitudeRow->addWidget(magnitude_);
    unit_ = new QLabel(load);
    unit_->setObjectName(QStringLiteral("labelUnit"));
    magnitudeRow->addWidget(unit_);
    loadGrid->addLayout(magnitudeRow, 3, 1);
    loadGrid->addWidget(rowLabel(tr("Load type"), load), 4, 0);
    loadGrid->addWidget(loadType_, 4, 1);
    top->addWidget(load, 0, 0, 1, 2);

    auto* loadCase = new QGroupBox(tr("Load Case"), this);
    loadCase->setObjectName(QStringLiteral("groupBox_2"));
    auto* caseGrid = new QGridLayout(loadCase);
    caseGrid->addWidget(rowLabel(tr("Position"), loadCase), 0, 0);
    auto* positionRow = new QHBoxLayout();
    positionStr_ = new QLineEdit(loadCase);
    positionStr_->setObjectName(QStringLiteral("positionStr"));
    positionStr_->setReadOnly(true);
    positionStr_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    select_ = new QPushButton(tr("Change..."), loadCase);
    select_->setObjectName(QStringLiteral("pushButtonSelect"));
    positionRow->addWidget(positionStr_);
    positionRow->addWidget(select_);
    const QString labelTexts[5] = {QStringLiteral("("), QStringLiteral(","), QStringLiteral(") - ("),
                                   QStringLiteral(","), QStringLiteral(")")};
    // Labels and fields alternate, with one label more than fields to close the last bracket. The
    // fields 0 to 3 are named positionX1, positionY1, positionX2 and positionY2: for i = 3, the
    // odd index gives Y and 3 / 2 + 1 gives 2.
    for (int i = 0; i < 5; ++i) {
        positionLabels_[i] = new QLabel(labelTexts[i], loadCase);
        positionLabels_[i]->setObjectName(QStringLiteral("labelPosition%1").arg(i + 1));
        positionRow->addWidget(positionLabels_[i]);
        if (i < 4) {
            positions_[i] = new ovk::SelectLineEdit(loadCase);
            positions_[i]->setObjectName(i % 2 == 0 ? QStringLiteral("positionX%1").arg(i / 2 + 1)
                                                    : QStringLiteral("positionY%1").arg(i / 2 + 1));
            positions_[i]->setValidator(new QDoubleValidator(-1e9, 1e9, 6, positions_[i]));
            positions_[i]->setMinimumWidth(90);
            positionRow->addWidget(positions_[i]);
        }
    }
    caseGrid->addLayout(positionRow, 0, 1);
    actionType_ = new QComboBox(loadCase);
    actionType_->setObjectName(QStringLiteral("comboBoxActionType"));
    adequacy_ = new QComboBox(loadCase);
    adequacy_->setObjectName(QStringLiteral("comboBoxAdequacy"));
    caseGrid->addWidget(rowLabel(tr("Action type"), loadCase), 1, 0);
    caseGrid->addWidget(actionType_, 1, 1);
    caseGrid->addWidget(rowLabel(tr("Adequacy"), loadCase), 2, 0);
    caseGrid->addWidget(adequacy_, 2, 1);
    scenarioBox_ = new QComboBox(loadCase);
    scenarioBox_->setObjectName(QStringLiteral("comboBoxScenario"));
    scenario_ = new QLabel(loadCase);
    scenario_->setObjectName(QStringLiteral("labelScenario"));
    scenario_->setWordWrap(true);
    scenario_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caseGrid->addWidget(rowLabel(tr("Scenario"), loadCase), 3, 0);
    caseGrid->addWidget(scenarioBox_, 3, 1);
    caseGrid->addWidget(scenario_, 4, 1);
    top->addWidget(loadCase, 1, 0, 1, 2);
    top->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons_->setObjectName(QStringLiteral("buttonBox"));
    top->addWidget(buttons_, 2, 1);

    // Set before the signals are connected, so that changeInputType does not run while the combo
    // boxes are still empty.
    existing_->setChecked(true);
    new_->setChecked(false);
    // The slots are virtual: although connected in the base constructor, a click reaches the
    // override of a derived dialog, because the call is resolved when the signal arrives.
    connect(buttons_, &QDialogButtonBox::accepted, this, &AddLoadDialog::clickOk);
    connect(buttons_, &QDialogButtonBox::rejected, this, &AddLoadDialog::clickCancel);
    // Switching from one button to the other toggles both, so changeInputType runs twice. That
    // does no harm, as it looks at existing_ alone and the second run proposes the same values
    // again.
    connect(existing_, &QRadioButton::toggled, this, &AddLoadDialog::changeInputType);
    connect(new_, &QRadioButton::toggled, this, &AddLoadDialog::changeInputType);
    // The field also finishes editing when the dialog closes, after OK has made the load case of
    // that name: only a name typed since it was last checked is checked.
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        if (name_->isModified())
            validateName();
    });
    connect(scenarioBox_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AddLoadDialog::changeScenario);
    name_->installEventFilter(this);
    magnitude_->installEventFilter(this);
    scenario_->installEventFilter(this);

    // The order is the category number: resolveLoadCase stores the index as the category and
    // changeExisting turns a category back into an index. Moving an entry would change the meaning
    // of loads already made.
    loadType_->addItems({tr("Permanent"), tr("Variable"), tr("Accidental")});
    const QStringList& directions = kfx::BaseLoad::directionTexts();
    // The same order as directionOfIndex in placeLoads, which maps the index back to the code;
    // change both together.
    for (int code : {kfx::BaseLoad::Neutral, kfx::BaseLoad::Unfavourable, kfx::BaseLoad::Favourable})
        actionType_->addItem(directions.value(code));
    adequacy_->addItems({QStringLiteral("True"), QStringLiteral("False")});
    actionType_->setCurrentIndex(1);
    adequacy_->setCurrentIndex(0);
    connect(existingBox_, &QComboBox::currentTextChanged, this, &AddLoadDialog::changeExisting);
    magnitude_->setValidator(new QDoubleValidator(-1e9, 1e9, 3, magnitude_));

    const auto hide = [](std::initializer_list<QWidget*> widgets) {
        for (QWidget* w : widgets)
            w->hide();
    };
    // The property is read back from the field, so createLoads later compares like with like. The
    // unrounded value is kept next to it, because the text holds six decimals at most.
    const auto show = [this](int i, double value) {
        positions_[i]->setText(kfx::Units::formatQuantity(value, lengthQuantity, 1.0, 'f', 6));
        positions_[i]->setProperty(proposalProperty, positions_[i]->text());
        proposedPositions_[i] = value;
    };
    switch (kind) {
    case PointKind:
        setMinimumWidth(250);
        show(0, first.x());
        show(1, first.y());
        // The third label otherwise stands between the two points; for a single point it closes
        // the bracket, which leaves "(x,y)" once the rest is hidden.
        positionLabels_[2]->setText(QStringLiteral(")"));
        hide({positionStr_, select_, positions_[2], positions_[3], positionLabels_[3], positionLabels_[4]});
        break;
    case LineKind:
        setMinimumWidth(420);
        show(0, first.x());
        show(1, first.y());
        show(2, second.x());
        show(3, second.y());
        positionLabels_[2]->setText(QStringLiteral(") - ("));
        hide({positionStr_, select_});
        break;
    default:
        setMinimumWidth(320);
        // No coordinates are typed for this kind: the position is a read-only text, and this
        // button leads to the picking that fills it.
        connect(select_, &QPushButton::clicked, this, &AddLoadDialog::selectSolids);
        for (QLineEdit* field : positions_)
            field->hide();
        for (QLabel* label : positionLabels_)
            label->hide();
        break;
    }
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Never narrower than the fields need.
    setMinimumWidth(std::max(minimumWidth(), layout()->minimumSize().width()));
}

AddLoadDialog::~AddLoadDialog() = default;

void AddLoadDialog::setVisible(bool visible) {
    // Comes first so that isVisible() already answers true when changeInputType decides whether to
    // give the name field the focus. The box is then cleared on hiding as well as on showing, so
    // names of a former project do not linger.
    QDialog::setVisible(visible);
    existingBox_->clear();
    if (!visible)
        return;
    unit_->setText(kfx::Units::currentLabel(valueQuantityOfKind(kind_)));
    if (lo::Project* project = currentAnalysisProject()) {
        for (eng::LoadInfo* info : project->loadInfos().elements())
            if (info && info->shape() == kind_)
                existingBox_->addItem(info->name());
        // Has to follow the filling of the box. The first name added becomes the current one and
        // runs changeExisting, which overwrites the fields even when "Create new:" is checked;
        // this call puts the right values back.
        changeInputType();
        fillScenarios();
    }
}

void AddLoadDialog::fillScenarios() {
    lo::Project* project = currentAnalysisProject();
    const QStringList names = project ? project->loadCaseNames() : QStringList();
    {
        // Without the blocker, clear() would report index -1 to changeScenario, which would set
        // scenarioChoice_ to 0 before findData has looked for the old choice.
        const QSignalBlocker blocker(scenarioBox_);
        scenarioBox_->clear();
        scenarioBox_->addItem(tr("All scenarios"), ult::Project::allLoadCases);
        // The data of an entry is the scenario's number, counted from 1, not its index in the box.
        // With scenarios A and B the entries after the first carry 1 and 2, so a stored choice of
        // 2 finds B again.
        for (int n = 1; n <= names.size(); ++n)
            scenarioBox_->addItem(names[n - 1], n);
        // A choice of a scenario that is gone meanwhile falls back on every scenario.
        const int index = scenarioBox_->findData(scenarioChoice_);
        scenarioBox_->setCurrentIndex(index >= 0 ? index : 0);
        // Read back so that a fallback is remembered too: otherwise the box would show one choice
        // and placeLoads would use another.
        scenarioChoice_ = scenarioBox_->currentData().toInt();
    }
    // With one scenario (or none yet: a project that was never solved gets its first) there is
    // nothing to choose.
    const bool several = names.size() > 1;
    scenarioBox_->setVisible(several);
    updateScenarioText();
}

void AddLoadDialog::changeScenario(int index) {
    scenarioChoice_ = scenarioBox_->itemData(index).toInt();
    updateScenarioText();
}

void AddLoadDialog::updateScenarioText() {
    lo::Project* project = currentAnalysisProject();
    if (!project)
        return;
    const QStringList names = project->loadCaseNames();
    // With nothing to choose, the label shows just the name. A project still without scenarios
    // shows the default name for number 1.
    if (names.size() <= 1) {
        scenario_->setText(names.isEmpty() ? ult::LoadCase::defaultName(1, project) : names.front());
        return;
    }
    if (scenarioChoice_ == ult::Project::allLoadCases) {
        scenario_->setText(tr("Every scenario gets this load: %1.").arg(names.join(QStringLiteral(", "))));
        return;
    }
    // The choice counts from 1 and the list from 0. With A, B and C and a choice of 2, B is taken
    // out and the text reads "B only: A, C do not get this load."
    const QString chosen = names.value(scenarioChoice_ - 1);
    QStringList others = names;
    others.removeAt(scenarioChoice_ - 1);
    QString text = others.size() == 1 ? tr("%1 only: %2 does not get this load.")
                                      : tr("%1 only: %2 do not get this load.");
    // Both values go in with one call, which replaces the markers in a single pass; a scenario
    // name that itself contains "%2" is therefore left as it is.
    text = text.arg(chosen, others.join(QStringLiteral(", ")));
    // The loads of the scenario shown are the ones drawn.
    if (project->currentLoadCaseNumber() != scenarioChoice_)
        text += QLatin1Char(' ') +
                tr("It is drawn while %1 is shown: choose its tab above the view.").arg(chosen);
    scenario_->setText(text);
    fitHeight();
}

// Before the first layout the label has no width to wrap at, so nothing is done; the resize that
// gives it one comes back here through eventFilter. At an unchanged width the result is the same,
// so the resize caused by a new minimum height does not go on and on.
void AddLoadDialog::fitHeight() {
    // The wrapped text keeps the lines it needs at the label's width: the dialog grows to them
    // rather than cut the last one off.
    if (scenario_->width() > 0)
        scenario_->setMinimumHeight(std::max(0, scenario_->heightForWidth(scenario_->width())));
}

// Hiding alone does not reset the choice, so clickOk, clickCancel and reject each call this
// themselves. A further way of ending the dialog has to do the same.
void AddLoadDialog::forgetScenarioChoice() { scenarioChoice_ = ult::Project::allLoadCases; }

void AddLoadDialog::reject() {
    forgetScenarioChoice();
    QDialog::reject();
}

bool AddLoadDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scenario_ && event->type() == QEvent::Resize)
        fitHeight();
    // The scenario label is no line edit and leaves here; what follows concerns the name and the
    // magnitude.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);
    // After the click that gave the focus has placed the cursor; a click into a field that has
    // the focus already selects the text as long as it is the dialog's own proposal.
    const bool proposal = field->text() == field->property(proposalProperty).toString();
    // With the proposed magnitude "1", a click selects it and typing 5 gives 5, not 15. Once the
    // user has typed a value, a click in the focused field just places the cursor, and a part
    // selected by dragging stays selected. The event itself is passed on in each case.
    if (event->type() == QEvent::FocusIn ||
        (event->type() == QEvent::MouseButtonRelease && proposal && !field->hasSelectedText()))
        QTimer::singleShot(0, field, [field] { field->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

// Compares within the dialog's own kind, so a point load and a line load may share a name. Without
// a project there is nothing to clash with, and the answer is true.
bool AddLoadDialog::isNameUnique(const QString& name) const {
    lo::Project* project = currentAnalysisProject();
    if (!project)
        return true;
    for (eng::LoadInfo* info : project->loadInfos().elements())
        if (info && info->shape() == kind_ && info->name().compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

QString AddLoadDialog::freshName(const QString& text) const {
    if (isNameUnique(text))
        return text;
    // Ends because the project holds a finite number of names. If "Q" and "q.1" are taken, "Q"
    // becomes "Q.2": "Q.1" is refused since the case of the letters does not count.
    for (int counter = 1;; ++counter) {
        const QString candidate = text + QStringLiteral(".%1").arg(counter);
        if (isNameUnique(candidate))
            return candidate;
    }
}

eng::LoadInfo* AddLoadDialog::loadCaseNamed(const QString& name) const {
    lo::Project* project = currentAnalysisProject();
    if (!project)
        return nullptr;
    // Unlike isNameUnique this respects the case, as the name comes from the box, which was filled
    // with the exact names.
    for (eng::LoadInfo* info : project->loadInfos().elements())
        if (info && info->shape() == kind_ && info->name() == name)
            return info;
    return nullptr;
}

// Sets the fields for the checked button. For an existing load case they are disabled and merely
// show its values; for a new one they are enabled and reset to proposals, so values typed before a
// switch to and fro are lost.
void AddLoadDialog::changeInputType() {
    const bool existing = existing_->isChecked();
    existingBox_->setEnabled(existing);
    for (QWidget* w :
         {static_cast<QWidget*>(magnitude_), static_cast<QWidget*>(loadType_), static_cast<QWidget*>(name_)})
        w->setEnabled(!existing);
    if (existing) {
        changeExisting(existingBox_->currentText());
        return;
    }
    // The proposal is 1 in whatever unit the label shows, of the type "Variable".
    magnitude_->setText(QLocale().toString(1.0, 'g', 2));
    loadType_->setCurrentIndex(1);
    name_->setText(freshName(eng::LoadInfo::defaultLoadNameFor(kind_)));
    // Has to follow the texts set above: eventFilter treats a field as untouched while its text
    // equals this property.
    for (QLineEdit* field : {name_, magnitude_})
        field->setProperty(proposalProperty, field->text());
    if (isVisible()) {
        name_->setFocus();
        name_->selectAll();
    }
}

void AddLoadDialog::changeExisting(const QString& name) {
    // Also runs with an empty text when the box is cleared; if no load case has the name, the
    // fields keep what they show.
    eng::LoadInfo* info = loadCaseNamed(name);
    if (!info)
        return;
    magnitude_->setText(kfx::Units::formatQuantity(info->value(), info->valueQuantity(), 1.0, 'g', 6));
    name_->setText(info->name());
    // A category without an entry in the box leaves the type as it was.
    if (info->category() >= 0 && info->category() <= 2)
        loadType_->setCurrentIndex(info->category());
}

void AddLoadDialog::validateName() {
    if (validatingName())
        return;
    // Marks the present text as checked before the message box can take the focus, so that the
    // name is not checked again until the user types.
    name_->setModified(false);
    if (isNameUnique(name_->text()))
        return;
    validatingName() = true;
    if (kfx::Application::exists())
        kfx::Application::instance()->messageBox(
            tr("Cannot assign the same name to two or more loads of the same type!"), kfx::CriticalMessage);
    // Replaces the name without asking: if "Q" is taken, the field shows "Q.1" after the message.
    name_->setText(freshName(name_->text()));
    validatingName() = false;
}

// The order matters: hiding clears existingBox_ and forgetScenarioChoice resets the scenario, and
// createLoads reads both. The undo step is ended and the dialog closed even when no load could be
// made. As the dialog is hidden rather than accepted, QDialog does not emit accepted().
void AddLoadDialog::clickOk() {
    std::unique_ptr<kfx::DefaultAction> action;
    kfx::DefaultAction::start(action, tr("Add Load"));
    createLoads();
    kfx::DefaultAction::end(action);
    hide();
    forgetScenarioChoice();
}

void AddLoadDialog::clickCancel() {
    hide();
    forgetScenarioChoice();
}

eng::LoadInfo* AddLoadDialog::resolveLoadCase() {
    if (existing_->isChecked()) {
        if (eng::LoadInfo* info = loadCaseNamed(existingBox_->currentText()))
            return info;
        if (kfx::Application::exists())
            kfx::Application::instance()->messageBox(
                tr("Existing load could not be read - new load was not created. Please contact support for "
                   "assistance."),
                kfx::CriticalMessage);
        return nullptr;
    }
    lo::Project* project = currentAnalysisProject();
    if (!project)
        return nullptr;
    // Called directly because OK can come without the name having been checked since it was
    // proposed. It may change the field, so the name is read after it.
    validateName();
    eng::LoadInfo* info = eng::LoadInfo::newLoadInfo(kind_, name_->text());
    if (!info)
        return nullptr;
    // The number typed is in the unit shown; scaling it with the load case's quantity undoes the
    // formatting done in changeExisting.
    info->setValue(kfx::Units::scale(readNumber(magnitude_), info->valueQuantity()));
    info->setCategory(loadType_->currentIndex());
    project->loadInfos().add(info);
    return info;
}

int AddLoadDialog::placeLoads(const std::function<std::unique_ptr<eng::Load>()>& make) const {
    static constexpr int directionOfIndex[3] = {kfx::BaseLoad::Neutral, kfx::BaseLoad::Unfavourable,
                                                kfx::BaseLoad::Favourable};
    lo::Project* project = currentAnalysisProject();
    if (!project)
        return 0;
    // An empty combo box has the index -1; the clamp turns that into 0, Neutral, and keeps the
    // array access in range.
    const int direction = directionOfIndex[std::clamp(actionType_->currentIndex(), 0, 2)];
    const bool adequacy = adequacy_->currentIndex() == 0;
    // A scenario removed while the dialog was open leaves the load for every scenario.
    const int choice =
        scenarioChoice_ <= project->loadCaseCount() ? scenarioChoice_ : ult::Project::allLoadCases;
    // The factory runs inside addLoad and has to make a new object on each call, since a load
    // belongs to one scenario. Direction and adequacy are set here, so a derived dialog need not
    // repeat them; a null load is passed on untouched.
    const std::vector<eng::Load*> placed = project->addLoad(choice, [&make, direction, adequacy] {
        std::unique_ptr<eng::Load> load = make();
        if (load) {
            load->setDirection(direction);
            load->setAdequacy(adequacy);
        }
        return load;
    });
    return static_cast<int>(placed.size());
}

void AddLoadDialog::createLoads() {
    eng::LoadInfo* info = resolveLoadCase();
    if (!info)
        return;
    // A picked 1.23456789 m is shown as 1.234568 with metres as the unit. While that text stands,
    // 1.23456789 is used; after an edit, the typed number counts.
    const auto at = [this](int i) {
        if (positions_[i]->text() == positions_[i]->property(proposalProperty).toString())
            return proposedPositions_[i];
        return kfx::Units::scale(readNumber(positions_[i]), lengthQuantity);
    };
    const geometry::Point first(at(0), at(1), 0.0);
    // A point load has no second point: its hidden fields were never given a text or a proposal,
    // so they count as untouched and give 0.0, which is not used below.
    const geometry::Point second(at(2), at(3), 0.0);
    placeLoads([this, info, first, second]() -> std::unique_ptr<eng::Load> {
        if (kind_ == PointKind)
            return std::make_unique<eng::PointLoad>(info, first);
        if (kind_ == LineKind)
            return std::make_unique<eng::LineLoad>(info, first, second);
        return nullptr;
    });
}

} // namespace lo
