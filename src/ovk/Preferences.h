#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShortcut;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace ovk {

/// The application's preferences: window style, render resolution, the update check and its
/// proxy, the key attribute in the property editor, the unit system, the dialogs shown at
/// start-up, the recent-files list and the report's header and footer images. It shows the stored
/// values each time it is loaded and stores the controls only on OK; a unit system chosen takes
/// effect at the next start. Analysis layers add tabs and extend load, apply and reset.
class Preferences : public QDialog {
    Q_OBJECT
public:
    explicit Preferences(QWidget* parent = nullptr);
    ~Preferences() override;

    /// Puts the stored settings into the controls and shows the dialog.
    virtual void loadSettings();
    /// Applies the translated texts again and refills the language list.
    virtual void retranslate();
    /// Clears the language list and fills it from the interface languages (none are offered).
    virtual void updateLanguageList();

    int addTab(QWidget* widget, const QString& title);
    QPushButton* resetButton() const { return resetButton_; }
    QCheckBox* newProjectCheckBox() const { return showNewProjectCheckBox; }

    /// The picture shown for an image file: at most 250 wide, then at most 100 high, smoothly
    /// scaled with its aspect kept; null when the file is no picture.
    static QPixmap previewPicture(const QString& fileName);
    /// Puts a copy of the chosen image in place of the report image at target, which stays as it
    /// was when the chosen file cannot be read or the copy cannot be written (false, with the
    /// reason in problem). Choosing the report image itself changes nothing.
    static bool replaceReportImage(const QString& chosen, const QString& target, QString* problem = nullptr);
    /// Copies the built-in header and footer pictures into the report format folder where they
    /// are missing; existing files are kept.
    static void installDefaultReportImages();

    QTabWidget* tabWidget = nullptr;
    QComboBox* comboBoxLanguage = nullptr;
    QComboBox* comboBoxStyle = nullptr;
    QComboBox* comboBoxViewerResolution = nullptr;
    QGroupBox* autoUpdategroupBox = nullptr;
    QSpinBox* daysSpinBox = nullptr;
    QCheckBox* connectionCheckBox = nullptr;
    QGroupBox* proxyGroupBox = nullptr;
    QLineEdit* proxyServerNameLineEdit = nullptr;
    QLineEdit* proxyPortNumberLineEdit = nullptr;
    QCheckBox* checkBoxKey = nullptr;
    QRadioButton* radioButtonUseMetricUnits = nullptr;
    QRadioButton* radioButtonUseImperialUnits = nullptr;
    QCheckBox* checkBoxRoundedUnitValues = nullptr;
    QLabel* label_4 = nullptr;
    QCheckBox* checkBoxShowStart = nullptr;
    QCheckBox* showNewProjectCheckBox = nullptr;
    QCheckBox* tipCheckBox = nullptr;
    QPushButton* pushButtonClearRecFiles = nullptr;
    QLabel* headerImageLabel = nullptr;
    QLabel* footerImageLabel = nullptr;
    QToolButton* toolButtonImportHeader = nullptr;
    QToolButton* toolButtonImportFooter = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

public slots:
    void importHeader();
    void importFooter();
    /// Stores the controls (OK has closed the dialog) and applies what takes effect at once.
    virtual void applySettings();
    /// Puts defaults into some controls; nothing is stored until OK.
    virtual void resetSettings();
    /// Asks for the recent-files list to be emptied on OK.
    void clearRecentFilesList() { clearRecentFiles_ = true; }
    void help();

private:
    void buildForm();
    void buildGeneralTab();
    QGroupBox* buildUpdateBox(QWidget* parent);
    void buildUnitsTab();
    void buildStartupTab();
    void buildReportTab();
    void importImage(bool header);
    void applyImage(QString& pending, const QString& target);
    void applyUpdateCheck();
    void applyUnits();
    void applyStyle();

    QString styleName_;
    int languageRow_ = 0;
    bool clearRecentFiles_ = false;
    QString pendingHeader_;
    QString pendingFooter_;
    QPushButton* resetButton_ = nullptr;
    QShortcut* helpShortcut_ = nullptr;
};

} // namespace ovk
