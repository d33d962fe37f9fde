/*
 * Builds the preferences dialog in code, fills it from the stored settings and writes the choices
 * back. The constructor makes the widgets and connects them; loadSettings must follow, as it
 * copies the stored values into the widgets and shows the window. The import buttons just note a
 * file path, and the report images are replaced when OK runs applySettings. Some values pass
 * through the kfx::Settings object, which can be null, and some go straight to its store by key.
 * Changed units wait for a restart; a change to or from the ribbon style asks for one.
 */
#include "ovk/Preferences.h"

#include "kfx/app/Application.h"
#include "kfx/app/ReportData.h"
#include "kfx/app/Settings.h"
#include "ovk/Form.h"
#include "ovk/FormIcons.h"
#include "ovk/FormViewer.h"
#include "ovk/ModelViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ovk {

namespace {

// Two translation contexts are in use: this one for the messages, PreferencesBase for the texts of
// the form. A text looked up in the wrong context is shown untranslated.
QString preferencesTr(const char* text) { return QCoreApplication::translate("ovk::Preferences", text); }
QString preferencesFormTr(const char* text) { return QCoreApplication::translate("PreferencesBase", text); }

// The fallback is returned when nothing is stored under the key. Reader and writer both build the
// key with Settings::key, so they must be given the same plain name.
QVariant storedPreference(const QString& name, const QVariant& fallback) {
    return kfx::Settings::qSettings().value(kfx::Settings::key(name), fallback);
}

void storePreference(const QString& name, const QVariant& value) {
    kfx::Settings::qSettings().setValue(kfx::Settings::key(name), value);
}

// Null when there is no application or its current form is not a Form; callers check the result
// before using it.
Form* preferencesForm() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<Form*>(application->currentForm()) : nullptr;
}

// Without an application no box appears and the answer is OkButton, so a caller that asks a
// question has to test for the exact button it wants, as applyStyle does with YesButton.
int preferencesMessage(const QString& text, int kind, int buttons) {
    kfx::Application* application = kfx::Application::instance();
    return application ? application->messageBox(text, kind, buttons) : kfx::OkButton;
}

QString reportImagePath(const char* name) {
    return QDir(kfx::ReportData::formatPath(kfx::Application::instance()))
        .filePath(QString::fromLatin1(name));
}

// Gives the running style in the factory's spelling, since a style's object name can differ from
// its key in case: "fusion" becomes "Fusion". The combo box is filled with those keys, so
// applyStyle can compare names exactly. A running style that the factory does not list keeps its
// own name.
QString preferencesStyleName() {
    const QString running = QApplication::style() ? QApplication::style()->objectName() : QString();
    for (const QString& key : QStyleFactory::keys())
        if (key.compare(running, Qt::CaseInsensitive) == 0)
            return key;
    return running;
}

/// A check box whose box stands after its text.
QCheckBox* boxRight(const QString& text, QWidget* parent, const char* name) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

} // namespace

// buildForm has to run first, because the rest of the constructor fills and connects the widgets
// it creates.
Preferences::Preferences(QWidget* parent) : QDialog(parent) {
    buildForm();
    setWindowIcon(formIcon(FormIcon::Preferences));
    for (const QString& key : QStyleFactory::keys())
        comboBoxStyle->addItem(key);
    // The list was already filled once by retranslate at the end of buildForm; it is cleared
    // before each fill, so the entry is not doubled.
    updateLanguageList();
    installDefaultReportImages();
    // The starting point for applyStyle, which treats a choice equal to this name as no change.
    styleName_ = preferencesStyleName();
    // The row of the language in use; -1 when the settings name one the list does not offer.
    kfx::Settings* stored = kfx::Settings::instance();
    languageRow_ = comboBoxLanguage->findData(stored ? stored->language() : QStringLiteral("en"));
    connect(resetButton_, &QPushButton::clicked, this, &Preferences::resetSettings);
    connect(toolButtonImportHeader, &QToolButton::clicked, this, &Preferences::importHeader);
    connect(toolButtonImportFooter, &QToolButton::clicked, this, &Preferences::importFooter);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Slots run in the order they were connected, so accept has already hidden the dialog when
    // applySettings runs, and its message boxes appear after the window is gone. Hiding leaves the
    // widgets alive, so their values can still be read.
    connect(okButton, &QPushButton::clicked, this, &Preferences::applySettings);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(pushButtonClearRecFiles, &QPushButton::clicked, this, &Preferences::clearRecentFilesList);
    // The signal comes for both directions: choosing imperial enables and ticks the rounding box,
    // going back to metric disables and unticks it. Code that wants another tick state must set it
    // after the radio button, as loadSettings does.
    connect(radioButtonUseImperialUnits, &QRadioButton::toggled, this, [this](bool imperial) {
        checkBoxRoundedUnitValues->setEnabled(imperial);
        checkBoxRoundedUnitValues->setChecked(imperial);
    });
    tabWidget->setCurrentIndex(0);
    // A checkable group box starts ticked, so the proxy is switched off here, which also disables
    // the fields inside it.
    proxyGroupBox->setChecked(false);
    autoUpdategroupBox->setEnabled(true);
    resetButton_->hide();
    // Clears just the bit for the title bar's question mark button and keeps the other window
    // flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    helpShortcut_ = new QShortcut(QKeySequence(QStringLiteral("F1")), this);
    connect(helpShortcut_, &QShortcut::activated, this, &Preferences::help);
}

Preferences::~Preferences() = default;

// The four tabs are added without titles, and retranslate names them by index, so the order of
// these build calls must match the indexes 0 to 3 there. retranslate comes last because it looks
// up widgets by object name and uses member pointers that the build functions set.
void Preferences::buildForm() {
    setObjectName(QStringLiteral("PreferencesBase"));
    resize(494, 545);
    setMinimumSize(400, 545);
    setSizeGripEnabled(true);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    column->addWidget(tabWidget);

    buildGeneralTab();
    buildUnitsTab();
    buildStartupTab();
    buildReportTab();
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    resetButton_ = new QPushButton(this);
    resetButton_->setObjectName(QStringLiteral("resetButton"));
    for (QPushButton* b : {okButton, cancelButton, resetButton_})
        buttons->addWidget(b);
    column->addLayout(buttons);
    // The focus chain is made of pairs, each starting with the widget that ended the pair before.
    // A new field has to be inserted by splitting a pair; a pair out of sequence would break the
    // chain. All widgets must exist by now.
    setTabOrder(comboBoxLanguage, comboBoxStyle);
    setTabOrder(comboBoxStyle, daysSpinBox);
    setTabOrder(daysSpinBox, connectionCheckBox);
    setTabOrder(connectionCheckBox, checkBoxShowStart);
    setTabOrder(checkBoxShowStart, showNewProjectCheckBox);
    setTabOrder(showNewProjectCheckBox, tipCheckBox);
    setTabOrder(tipCheckBox, pushButtonClearRecFiles);
    setTabOrder(pushButtonClearRecFiles, okButton);
    setTabOrder(okButton, cancelButton);
    setTabOrder(cancelButton, resetButton_);
    setTabOrder(resetButton_, tabWidget);
    retranslate();
}

void Preferences::buildGeneralTab() {
    auto* general = new QWidget(tabWidget);
    general->setObjectName(QStringLiteral("tabPageGeneral"));
    auto* generalColumn = new QVBoxLayout(general);
    auto* program = new QGroupBox(general);
    program->setObjectName(QStringLiteral("groupBox"));
    auto* programGrid = new QGridLayout(program);
    comboBoxLanguage = new QComboBox(program);
    comboBoxLanguage->setObjectName(QStringLiteral("comboBoxLanguage"));
    comboBoxLanguage->setEnabled(false);
    comboBoxStyle = new QComboBox(program);
    comboBoxStyle->setObjectName(QStringLiteral("comboBoxStyle"));
    comboBoxViewerResolution = new QComboBox(program);
    comboBoxViewerResolution->setObjectName(QStringLiteral("comboBoxViewerResolution"));
    // Three empty rows are reserved here and get their texts in retranslate. The row number itself
    // is what applySettings stores as displayStillStyle, so 0 is Low, 1 Normal and 2 High;
    // reordering the rows would change the meaning of values already stored.
    comboBoxViewerResolution->addItems({QString(), QString(), QString()});
    comboBoxViewerResolution->setCurrentIndex(1);
    // The two arrays run in parallel: row 2, for instance, pairs comboBoxViewerResolution with
    // label_5. An entry added to one needs its partner in the other and a higher loop limit.
    const QWidget* programFields[] = {comboBoxLanguage, comboBoxStyle, comboBoxViewerResolution};
    const char* programLabels[] = {"textLabelLanguage", "textLabelStyle", "label_5"};
    for (int r = 0; r < 3; ++r) {
        auto* label = new QLabel(program);
        label->setObjectName(QString::fromLatin1(programLabels[r]));
        programGrid->addWidget(label, r, 0);
        programGrid->addWidget(const_cast<QWidget*>(programFields[r]), r, 1);
    }
    generalColumn->addWidget(program);

    generalColumn->addWidget(buildUpdateBox(general));

    auto* commandLine = new QGroupBox(general);
    commandLine->setObjectName(QStringLiteral("groupBox_4"));
    auto* commandLineColumn = new QVBoxLayout(commandLine);
    checkBoxKey = boxRight(QString(), commandLine, "checkBoxKey");
    commandLineColumn->addWidget(checkBoxKey);
    generalColumn->addWidget(commandLine);
    generalColumn->addStretch();

    tabWidget->addTab(general, QString());
}

/// The automatic update check: its interval in days, the connection check and the proxy.
QGroupBox* Preferences::buildUpdateBox(QWidget* parent) {
    autoUpdategroupBox = new QGroupBox(parent);
    autoUpdategroupBox->setObjectName(QStringLiteral("autoUpdategroupBox"));
    // The tick of the group box is the switch for the whole update check: applyUpdateCheck reads
    // it, and unticking it disables every field inside, the proxy box included.
    autoUpdategroupBox->setCheckable(true);
    autoUpdategroupBox->setChecked(true);
    auto* updateColumn = new QVBoxLayout(autoUpdategroupBox);
    auto* daysRow = new QHBoxLayout();
    auto* every = new QLabel(autoUpdategroupBox);
    every->setObjectName(QStringLiteral("autoUpdateLabel"));
    daysSpinBox = new QSpinBox(autoUpdategroupBox);
    daysSpinBox->setObjectName(QStringLiteral("daysSpinBox"));
    // The range keeps out -1, the stored period that means no check, so that state can be chosen
    // solely through the group box. The spin box also clamps what loadSettings puts in: a stored
    // 400 would show as 365.
    daysSpinBox->setRange(1, 365);
    daysSpinBox->setValue(7);
    auto* days = new QLabel(autoUpdategroupBox);
    days->setObjectName(QStringLiteral("label"));
    daysRow->addWidget(every);
    daysRow->addWidget(daysSpinBox);
    daysRow->addWidget(days);
    daysRow->addStretch();
    updateColumn->addLayout(daysRow);
    connectionCheckBox = boxRight(QString(), autoUpdategroupBox, "connectionCheckBox");
    connectionCheckBox->setChecked(true);
    updateColumn->addWidget(connectionCheckBox);
    proxyGroupBox = new QGroupBox(autoUpdategroupBox);
    proxyGroupBox->setObjectName(QStringLiteral("proxyGroupBox"));
    proxyGroupBox->setCheckable(true);
    proxyGroupBox->setAlignment(Qt::AlignLeft);
    auto* proxyGrid = new QGridLayout(proxyGroupBox);
    auto* server = new QLabel(proxyGroupBox);
    server->setObjectName(QStringLiteral("label_2"));
    proxyServerNameLineEdit = new QLineEdit(proxyGroupBox);
    proxyServerNameLineEdit->setObjectName(QStringLiteral("proxyServerNameLineEdit"));
    auto* port = new QLabel(proxyGroupBox);
    port->setObjectName(QStringLiteral("label_3"));
    proxyPortNumberLineEdit = new QLineEdit(proxyGroupBox);
    proxyPortNumberLineEdit->setObjectName(QStringLiteral("proxyPortNumberLineEdit"));
    proxyPortNumberLineEdit->setMaximumWidth(40);
    proxyGrid->addWidget(server, 0, 0);
    proxyGrid->addWidget(proxyServerNameLineEdit, 0, 1);
    proxyGrid->addWidget(port, 1, 0);
    proxyGrid->addWidget(proxyPortNumberLineEdit, 1, 1, Qt::AlignLeft);
    updateColumn->addWidget(proxyGroupBox);
    return autoUpdategroupBox;
}

void Preferences::buildUnitsTab() {
    auto* units = new QWidget(tabWidget);
    units->setObjectName(QStringLiteral("tabPageUnits"));
    auto* unitsColumn = new QVBoxLayout(units);
    auto* unitsBox = new QGroupBox(units);
    auto* unitsBoxColumn = new QVBoxLayout(unitsBox);
    // Both radio buttons have the same parent, which makes them exclude each other; moved into
    // separate boxes they could be ticked together.
    radioButtonUseMetricUnits = new QRadioButton(unitsBox);
    radioButtonUseMetricUnits->setObjectName(QStringLiteral("radioButtonUseMetricUnits"));
    radioButtonUseMetricUnits->setChecked(true);
    radioButtonUseImperialUnits = new QRadioButton(unitsBox);
    radioButtonUseImperialUnits->setObjectName(QStringLiteral("radioButtonUseImperialUnits"));
    checkBoxRoundedUnitValues = boxRight(QString(), unitsBox, "checkBoxRoundedUnitValues");
    // Matches the metric button ticked above, as the handler that ties this box to the imperial
    // button is connected later, in the constructor.
    checkBoxRoundedUnitValues->setEnabled(false);
    label_4 = new QLabel(unitsBox);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setTextFormat(Qt::RichText);
    // The label hands over the whole link target, so showHelpTopic receives
    // "sec:setApplicationUnits", prefix included, as retranslate wrote it. Without a form the
    // click does nothing.
    connect(label_4, &QLabel::linkActivated, this, [](const QString& link) {
        if (Form* form = preferencesForm())
            form->showHelpTopic(link);
    });
    // The element type is spelled out because the widgets have different classes, from which a
    // plain braced list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{radioButtonUseMetricUnits, radioButtonUseImperialUnits,
                                                      checkBoxRoundedUnitValues, label_4})
        unitsBoxColumn->addWidget(w);
    unitsColumn->addWidget(unitsBox);
    unitsColumn->addStretch();

    tabWidget->addTab(units, QString());
}

void Preferences::buildStartupTab() {
    auto* startup = new QWidget(tabWidget);
    startup->setObjectName(QStringLiteral("tab"));
    auto* startupColumn = new QVBoxLayout(startup);
    auto* startupBox = new QGroupBox(startup);
    auto* startupBoxColumn = new QVBoxLayout(startupBox);
    checkBoxShowStart = boxRight(QString(), startupBox, "checkBoxShowStart");
    showNewProjectCheckBox = boxRight(QString(), startupBox, "showNewProjectCheckBox");
    tipCheckBox = boxRight(QString(), startupBox, "tipCheckBox");
    // The ticks are starting values; loadSettings replaces them with the stored ones where it has
    // them.
    for (QCheckBox* box : {checkBoxShowStart, showNewProjectCheckBox, tipCheckBox}) {
        box->setChecked(true);
        startupBoxColumn->addWidget(box);
    }
    pushButtonClearRecFiles = new QPushButton(startupBox);
    pushButtonClearRecFiles->setObjectName(QStringLiteral("pushButtonClearRecFiles"));
    pushButtonClearRecFiles->setMinimumWidth(150);
    startupBoxColumn->addWidget(pushButtonClearRecFiles, 0, Qt::AlignLeft);
    startupColumn->addWidget(startupBox);
    startupColumn->addStretch();

    tabWidget->addTab(startup, QString());
}

/// The header and footer images of the report, each with its import button.
void Preferences::buildReportTab() {
    auto* report = new QWidget(tabWidget);
    report->setObjectName(QStringLiteral("tabPageReport"));
    auto* reportColumn = new QVBoxLayout(report);
    auto* images = new QGroupBox(report);
    images->setObjectName(QStringLiteral("groupBox_5"));
    auto* imagesGrid = new QGridLayout(images);
    // The last two parameters are references to pointers, so each call sets the members
    // headerImageLabel and toolButtonImportHeader, or their footer counterparts. The constructor
    // connects these buttons, so both calls must have run before that.
    const auto imageRow = [images, imagesGrid](int row, const char* labelName, const char* imageName,
                                               const char* buttonName, QLabel*& image, QToolButton*& button) {
        auto* label = new QLabel(images);
        label->setObjectName(QString::fromLatin1(labelName));
        image = new QLabel(images);
        image->setObjectName(QString::fromLatin1(imageName));
        // The label shows the picture at its own size; previewPicture does the shrinking
        // beforehand, which keeps the proportions.
        image->setScaledContents(false);
        button = new QToolButton(images);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setMinimumHeight(22);
        imagesGrid->addWidget(label, row, 0);
        imagesGrid->addWidget(image, row, 1);
        imagesGrid->addWidget(button, row, 2);
    };
    imageRow(0, "textLabelImportHeader", "headerImageLabel", "toolButtonImportHeader", headerImageLabel,
             toolButtonImportHeader);
    imageRow(1, "textLabelImportFooter", "footerImageLabel", "toolButtonImportFooter", footerImageLabel,
             toolButtonImportFooter);
    reportColumn->addWidget(images);
    reportColumn->addStretch();

    tabWidget->addTab(report, QString());
}

// Sets every visible text in one place, which is why the build functions leave texts empty. Labels
// without a member are found by object name, so the names here must equal those given when the
// widgets were built.
void Preferences::retranslate() {
    setWindowTitle(preferencesFormTr("Preferences"));
    tabWidget->setTabText(0, preferencesFormTr("General"));
    tabWidget->setTabText(1, preferencesFormTr("Units"));
    tabWidget->setTabText(2, preferencesFormTr("Startup"));
    tabWidget->setTabText(3, preferencesFormTr("Report"));
    // A label that is not found is skipped, unlike the group boxes below, whose lookups are used
    // directly and therefore must succeed.
    const auto setLabel = [this](const char* name, const char* text) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(preferencesFormTr(text));
    };
    findChild<QGroupBox*>(QStringLiteral("groupBox"))->setTitle(preferencesFormTr("Program configuration"));
    setLabel("textLabelLanguage", "Language");
    setLabel("textLabelStyle", "Window style");
    setLabel("label_5", "Default render resolution");
    comboBoxViewerResolution->setItemText(0, preferencesFormTr("Low"));
    comboBoxViewerResolution->setItemText(1, preferencesFormTr("Normal"));
    comboBoxViewerResolution->setItemText(2, preferencesFormTr("High"));
    autoUpdategroupBox->setTitle(preferencesFormTr("Check for updates"));
    setLabel("autoUpdateLabel", "Automatically check for newer versions every");
    setLabel("label", "days");
    connectionCheckBox->setText(preferencesFormTr("Inform me if attempts to connect to the internet fail"));
    proxyGroupBox->setTitle(preferencesFormTr("Use proxy server"));
    setLabel("label_2", "Server name");
    setLabel("label_3", "Port number");
    findChild<QGroupBox*>(QStringLiteral("groupBox_4"))
        ->setTitle(preferencesFormTr("Command-line interface options"));
    checkBoxKey->setText(preferencesFormTr("Show additional Property Editor attributes"));
    radioButtonUseMetricUnits->setText(preferencesFormTr("Metric (m, kN)"));
    radioButtonUseImperialUnits->setText(preferencesFormTr("Imperial (ft, lb)"));
    checkBoxRoundedUnitValues->setText(
        preferencesFormTr("Use defaults tailored for imperial units (in wizards and built-in materials)"));
    // The link target stays outside the translated text, so a translation cannot alter the help
    // key.
    label_4->setText(
        QStringLiteral("<a href=\"sec:setApplicationUnits\">%1</a>").arg(preferencesFormTr("Details...")));
    checkBoxShowStart->setText(preferencesFormTr("Show 'Welcome' dialog next time"));
    showNewProjectCheckBox->setText(preferencesFormTr("Show 'New Project' dialog next time"));
    tipCheckBox->setText(preferencesFormTr("Show 'Quick Tips' after wizards completed"));
    pushButtonClearRecFiles->setText(preferencesFormTr("Clear Recent Files List"));
    findChild<QGroupBox*>(QStringLiteral("groupBox_5"))->setTitle(preferencesFormTr("Header and footer"));
    setLabel("textLabelImportHeader", "Header image:");
    setLabel("textLabelImportFooter", "Footer image:");
    toolButtonImportHeader->setText(preferencesFormTr("Change..."));
    toolButtonImportFooter->setText(preferencesFormTr("Change..."));
    okButton->setText(preferencesFormTr("OK"));
    cancelButton->setText(preferencesFormTr("Cancel"));
    resetButton_->setText(preferencesFormTr("Reset"));
    // The entry's text is translated too, so the list is rebuilt. That makes its first row
    // current; loadSettings selects languageRow_ again.
    updateLanguageList();
}

void Preferences::updateLanguageList() {
    // No translation ships: English, the program's own language, is the only one offered (the
    // list stays disabled).
    comboBoxLanguage->clear();
    // The item data carries the language code that the constructor matches against the settings,
    // while the text is for display and may change with the translation.
    comboBoxLanguage->addItem(preferencesFormTr("English"), QStringLiteral("en"));
}

// Returns the index of the new tab. It is appended after the existing ones, so the indexes used by
// retranslate stay valid.
int Preferences::addTab(QWidget* widget, const QString& title) { return tabWidget->addTab(widget, title); }

// Returns a null pixmap when the file cannot be loaded, which callers take as a sign to keep the
// picture they show. Small pictures are never enlarged: 120 by 60 stays as it is, while 500 by 80
// is scaled to 250 by 40.
QPixmap Preferences::previewPicture(const QString& fileName) {
    QPixmap loaded;
    if (!loaded.load(fileName))
        return QPixmap();
    QPixmap shown = loaded;
    if (loaded.width() > 250)
        shown = loaded.scaledToWidth(250, Qt::SmoothTransformation);
    if (loaded.height() > 100)
        shown = loaded.scaledToHeight(100, Qt::SmoothTransformation);
    return shown;
}

// Each built-in picture is written under two names, the default and the one in use. Files that
// exist are left alone, so an image imported by the user survives every later start of the dialog.
void Preferences::installDefaultReportImages() {
    const std::pair<const char*, const char*> copies[] = {{":format/vireoLogo.png", "defaultHeader.png"},
                                                          {":format/vireoLogo.png", "header.png"},
                                                          {":format/corvaneLogo.png", "defaultFooter.png"},
                                                          {":format/corvaneLogo.png", "footer.png"}};
    for (const auto& [source, target] : copies) {
        const QString path = reportImagePath(target);
        // A file copied out of the program's resources arrives read-only; without the owner's
        // write permission it could not be replaced later.
        if (!QFile::exists(path) && QFile::copy(QString::fromLatin1(source), path))
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    }
}

// Brings the widgets in line with the stored values before each showing of the dialog. With no
// settings object, the values read by key still load, while the welcome, tip and proxy fields keep
// what they show.
void Preferences::loadSettings() {
    // Drops a request left over from a dialog that was cancelled, so that a later OK does not
    // carry it out.
    clearRecentFiles_ = false;
    kfx::Settings* settings = kfx::Settings::instance();
    // The match ignores case. A running style that is not in the list gives row -1, hence an empty
    // text, which applyStyle takes as no choice.
    comboBoxStyle->setCurrentIndex(comboBoxStyle->findText(preferencesStyleName(), Qt::MatchFixedString));
    comboBoxLanguage->setCurrentIndex(languageRow_);
    comboBoxViewerResolution->setCurrentIndex(
        storedPreference(QStringLiteral("displayStillStyle"), 1).toInt());
    if (settings) {
        checkBoxShowStart->setChecked(settings->showStartUpDialog());
        tipCheckBox->setChecked(settings->showTip());
    }
    showNewProjectCheckBox->setChecked(
        storedPreference(QStringLiteral("showNewProjectDialog"), true).toBool());
    tabWidget->setCurrentIndex(0);
    const bool imperial = settings && settings->imperialUnits();
    (imperial ? radioButtonUseImperialUnits : radioButtonUseMetricUnits)->setChecked(true);
    // These two lines must follow the radio button: ticking imperial fires the handler that ticks
    // the rounding box, and the stored choice has to overrule it. If the button was ticked
    // already, no signal comes and these lines alone set the box.
    checkBoxRoundedUnitValues->setEnabled(imperial);
    checkBoxRoundedUnitValues->setChecked(imperial && settings && settings->isRoundedUnitValues());
    // A period of -1 means that the check is off; 7 days stands in when there is no settings
    // object.
    const int period = settings ? settings->checkForUpdatePeriod() : 7;
    if (period == -1) {
        // The spin box and the connection box keep what they showed.
        autoUpdategroupBox->setChecked(false);
    } else {
        autoUpdategroupBox->setChecked(true);
        daysSpinBox->setValue(period);
        connectionCheckBox->setChecked(settings && settings->informIfConnectionFailed());
    }
    if (settings) {
        proxyGroupBox->setChecked(settings->useProxy());
        proxyServerNameLineEdit->setText(settings->proxyServerName());
        proxyPortNumberLineEdit->setText(settings->proxyPortNumber());
    }
    for (const auto& [label, name] : {std::pair<QLabel*, const char*>{headerImageLabel, "header.png"},
                                      std::pair<QLabel*, const char*>{footerImageLabel, "footer.png"}}) {
        // An image that cannot be loaded leaves the label with the picture it had.
        const QPixmap picture = previewPicture(reportImagePath(name));
        if (!picture.isNull())
            label->setPixmap(picture);
    }
    checkBoxKey->setChecked(settings && settings->showKeys());
    // Returns at once instead of waiting for an answer; the result is handled by the slots
    // connected to the buttons.
    show();
}

void Preferences::importImage(bool header) {
    const QString chosen = QFileDialog::getOpenFileName(
        this,
        QCoreApplication::translate("QFileDialog", header ? "Import Header Image" : "Import Footer Image"),
        reportImagePath(header ? "header.png" : "footer.png"),
        QCoreApplication::translate("QFileDialog", header ? "Headers (*.png)" : "Footers (*.png)"));
    // An empty name means the file dialog was cancelled; a file chosen earlier then stays pending.
    // Otherwise the path alone is kept, and the contents are read when OK is pressed, so the file
    // must still be there by then.
    if (chosen.isEmpty())
        return;
    (header ? pendingHeader_ : pendingFooter_) = chosen;
    const QPixmap picture = previewPicture(chosen);
    if (!picture.isNull())
        (header ? headerImageLabel : footerImageLabel)->setPixmap(picture);
}

void Preferences::importHeader() { importImage(true); }

void Preferences::importFooter() { importImage(false); }

// Replaces the target completely or leaves it as it was. On failure it returns false and, if the
// caller passed a string, puts the reason there.
bool Preferences::replaceReportImage(const QString& chosen, const QString& target, QString* problem) {
    // Read whole before the target is touched: the chosen file may be the target itself (the file
    // dialog starts there), which removing the target first would lose.
    QFile source(chosen);
    if (!source.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = source.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    source.close();
    // Canonical paths resolve links and relative parts, so the same file is recognised under two
    // spellings. There is nothing to copy then, and that counts as success.
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    // QSaveFile refuses to replace an existing file that is not writable, so the permission is
    // added before it is opened.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    QSaveFile copy(target);
    // The bytes go to a temporary file, and only commit puts it in the target's place. The order
    // of the tests matters: a short write, say 900 of 1000 bytes, stops before commit, and the
    // temporary file is discarded.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) {
        if (problem)
            *problem = copy.errorString();
        return false;
    }
    return true;
}

void Preferences::applyImage(QString& pending, const QString& target) {
    if (pending.isEmpty() || !QFile::exists(target))
        return;
    // The path is copied before the member is cleared, because the message below still needs it.
    // Clearing first also means that a failed replacement is reported once and not tried again at
    // the next OK.
    const QString chosen = pending;
    pending.clear();
    QString problem;
    if (!replaceReportImage(chosen, target, &problem) && kfx::Application::exists())
        kfx::Application::instance()->messageBox(
            tr("The report image %1 could not be replaced by %2: %3. The image it had is kept.")
                .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(chosen), problem),
            kfx::WarningMessage, kfx::OkButton);
}

// Runs after OK has closed the dialog. Each value is stored before the view that may depend on it
// is refreshed: showKeys before the model viewer's update, displayStillStyle before updateView.
void Preferences::applySettings() {
    kfx::Settings* settings = kfx::Settings::instance();
    Form* form = preferencesForm();
    storePreference(QStringLiteral("showKeys"), checkBoxKey->isChecked());
    if (form)
        if (auto* viewer = dynamic_cast<ModelViewer*>(form->propertyEditor()))
            viewer->update();
    // The stored list is emptied before the form is told to update its recent files, so that the
    // form does not bring the old entries back.
    if (clearRecentFiles_) {
        if (settings) {
            QStringList none;
            settings->setPhysicalRecentFiles(none);
        }
        if (form)
            form->updateRecentFiles();
        clearRecentFiles_ = false;
    }
    storePreference(QStringLiteral("displayStillStyle"), comboBoxViewerResolution->currentIndex());
    if (form && form->viewer())
        form->viewer()->updateView();
    applyImage(pendingHeader_, reportImagePath("header.png"));
    applyImage(pendingFooter_, reportImagePath("footer.png"));
    if (settings) {
        settings->setShowStartUpDialog(checkBoxShowStart->isChecked());
        settings->setShowTip(tipCheckBox->isChecked());
    }
    storePreference(QStringLiteral("showNewProjectDialog"), showNewProjectCheckBox->isChecked());
    applyUpdateCheck();
    applyUnits();
    // The choices are on disk at once: a run that does not end normally keeps them.
    kfx::Settings::qSettings().sync();
    // Must stay last: it may start a second process, which should find the settings already
    // synced, and then close this one's windows.
    applyStyle();
}

void Preferences::applyUpdateCheck() {
    kfx::Settings* settings = kfx::Settings::instance();
    if (!settings)
        return;
    // Switching the check off also empties the proxy settings. loadSettings recognises the -1 and
    // shows the group unticked.
    if (!autoUpdategroupBox->isChecked()) {
        settings->setCheckForUpdatePeriod(-1);
        settings->setUseProxy(false);
        settings->setProxyServerName(QString());
        settings->setProxyPortNumber(QString());
        settings->setInformIfConnectionFailed(false);
        return;
    }
    settings->setCheckForUpdatePeriod(daysSpinBox->value());
    settings->setInformIfConnectionFailed(connectionCheckBox->isChecked());
    QString server = proxyServerNameLineEdit->text();
    QString port = proxyPortNumberLineEdit->text();
    // A proxy without both a server and a port is no proxy.
    const bool proxy = proxyGroupBox->isChecked() && !server.isEmpty() && !port.isEmpty();
    // Both fields are emptied together: a server entered without a port is stored as no server, no
    // port and no proxy, so no half entry comes back at the next load.
    if (!proxy) {
        server.clear();
        port.clear();
    }
    settings->setProxyServerName(server);
    settings->setProxyPortNumber(port);
    settings->setUseProxy(proxy);
}

void Preferences::applyUnits() {
    kfx::Settings* settings = kfx::Settings::instance();
    if (!settings)
        return;
    // Read before the new value is stored below; afterwards the old and new values could no longer
    // be compared.
    const bool roundedBefore = settings->isRoundedUnitValues();
    const bool rounded = checkBoxRoundedUnitValues->isChecked();
    storePreference(QStringLiteral("isRoundedUnitValues"), rounded);
    // The line above wrote to the store without going through the settings object, so the value
    // held in the object is replaced by an empty one.
    settings->isRoundedUnitValuesValue = kfx::Variant();
    const bool imperial = radioButtonUseImperialUnits->isChecked();
    // The units chosen are those this run already uses, so a switch requested earlier is
    // withdrawn. For example, a metric run that chose imperial, and then metric again before
    // restarting, stays metric.
    if (imperial == settings->imperialUnits()) {
        settings->setIsSwitchUnitsOnStartup(false);
        // The rounding choice matters for imperial units alone, so leaving metric in place passes
        // without a message even though its box is unticked.
        if (imperial && rounded != roundedBefore)
            preferencesMessage(
                preferencesTr("You have chosen %1 '%2'. This change will apply the next time you "
                              "create a new project.")
                    .arg(rounded ? preferencesTr("to") : preferencesTr("not to"),
                         checkBoxRoundedUnitValues->text()),
                kfx::InformationMessage, kfx::OkButton);
        return;
    }
    // The stored system changes when the window closes, so that this run keeps its units.
    settings->setIsSwitchUnitsOnStartup(true);
    preferencesMessage(
        preferencesTr("You have chosen to use %1 units. You should close all running instances of "
                      "the software and restart for this change to take effect.")
            .arg(imperial ? preferencesTr("Imperial") : preferencesTr("Metric")),
        kfx::InformationMessage, kfx::OkButton);
}

void Preferences::applyStyle() {
    const QString chosen = comboBoxStyle->currentText();
    // Nothing is done when no row is selected or when the choice equals the style in force.
    if (chosen.isEmpty() || chosen == styleName_)
        return;
    const QString ribbon = kfx::Application::ribbonStyleName();
    // Going to the ribbon style or leaving it needs a restart; a change between two other styles,
    // such as Fusion to Windows, takes effect at once.
    const bool restart = chosen == ribbon || styleName_ == ribbon;
    if (restart &&
        preferencesMessage(preferencesTr("To apply changes to ribbon style the application will restart, "
                                         "do you want to make this change?"),
                           kfx::CriticalMessage, kfx::YesButton | kfx::NoButtonAnswer) != kfx::YesButton)
        return;
    // Reached after consent or when no question was needed. A refusal returns earlier and leaves
    // styleName_ unchanged, so the same choice asks again at the next OK.
    styleName_ = chosen;
    QApplication::setStyle(chosen);
    if (!restart)
        return;
    Form* form = preferencesForm();
    // If there is no form or closeProject returns false, the program keeps running with the new
    // style already set. On a restart, mid(1) drops the first argument, the program's own name,
    // because startDetached gets the path separately.
    if (form && form->closeProject()) {
        // The program starts again as it was started.
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                QCoreApplication::arguments().mid(1));
        QApplication::closeAllWindows();
    }
}

// Changes the widgets and restores missing image files; the preferences themselves are not stored
// until OK runs applySettings.
void Preferences::resetSettings() {
    comboBoxStyle->setCurrentIndex(comboBoxStyle->count() > 3 ? 3 : -1);
    comboBoxLanguage->setCurrentIndex(comboBoxLanguage->count() > 0 ? 0 : -1);
    comboBoxViewerResolution->setCurrentIndex(1);
    installDefaultReportImages();
    checkBoxShowStart->setChecked(true);
    showNewProjectCheckBox->setChecked(true);
    if (kfx::Settings* settings = kfx::Settings::instance())
        connectionCheckBox->setChecked(settings->informIfConnectionFailed());
}

// F1 opens the help as a whole, whereas the link on the units tab goes to one topic. Without a
// form the key does nothing.
void Preferences::help() {
    if (Form* form = preferencesForm())
        form->openHelp();
}

} // namespace ovk
