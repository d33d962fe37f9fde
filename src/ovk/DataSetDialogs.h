#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ovk {

/// Shows a message of the scenario page through the application (a log line without one) and
/// answers the button pressed; resultWithoutBox when no box can be shown.
int scenarioMessage(const QString& text, int kind, int buttons, int resultWithoutBox);

/// Asks for the name of a new partial factor set and the set whose factors it copies. The
/// button box is left for the caller to connect: the dialog stays open until the caller accepts
/// the name.
class NewDataSetDialog : public QDialog {
    Q_OBJECT
public:
    /// Proposes "<base name> <n>" with the first n from 1 that no set bears.
    NewDataSetDialog(const QStringList& setNames, QWidget* parent, const QString& baseName);

    QString name() const;
    int copyFromIndex() const;
    void setCopyFromIndex(int index);
    /// The row of that exact name in the copy-from list; -1 when absent.
    int findName(const QString& name) const;
    QDialogButtonBox* buttonBox() const { return buttonBox_; }
    QLineEdit* nameEditor() const { return nameEdit_; }
    QComboBox* copyFromList() const { return copyFrom_; }

private:
    QLineEdit* nameEdit_ = nullptr;
    QComboBox* copyFrom_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};

/// Lists the user's sets for deletion and renaming. A hidden row marks its set for deletion; a
/// row whose text differs from the name handed in carries the set's new name.
class ManageDataSetDialog : public QDialog {
    Q_OBJECT
public:
    /// otherNames: the names of the sets that are not the user's (built-in ones), which a new
    /// name may not take either.
    ManageDataSetDialog(QWidget* parent, const QStringList& userSetNames, const QStringList& namesInUse,
                        const QString& currentName, const QStringList& otherNames = {});

    QListWidget* listWidget() const { return listWidget_; }

public slots:
    void applyChanges();
    void cancelChanges();
    /// Hides the selected rows, except those of sets in use, which it names in a warning.
    void deleteSet();
    /// Renames the current row through the rename dialog.
    void renameSet();

private:
    QStringList namesInUse_;
    QString currentName_;
    QStringList otherNames_;
    QListWidget* listWidget_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* renameButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

/// Asks for a new name of a set. An empty name, or one of the names taken, is refused with a
/// warning and the dialog stays open.
class RenameDataSetDialog : public QDialog {
    Q_OBJECT
public:
    RenameDataSetDialog(QWidget* parent, const QString& currentName, const QStringList& takenNames = {});

    QString name() const;
    QLineEdit* nameEditor() const { return nameEdit_; }
    QDialogButtonBox* buttonBox() const { return buttonBox_; }

    /// The warning for an empty or taken set name.
    static QString nameTakenText();

public slots:
    void applyChanges();
    void cancelChanges();

private:
    QStringList takenNames_;
    QLineEdit* nameEdit_ = nullptr;
    QDialogButtonBox* buttonBox_ = nullptr;
};

} // namespace ovk
