#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ovk {

/// A rich-text message with a "Do not show this again" check box. The dialog stores nothing: a
/// button press emits the box's state and the caller keeps its own preference. Kind 0 has one OK
/// button, kind 1 Yes and No. In a regression-test run it answers Accepted at once; in execute
/// mode it logs its text bracketed and answers Accepted.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    enum Kind : int { OkKind = 0, YesNoKind = 1 };

    MessageDialog(QWidget* parent, int kind);

    void setTitle(const QString& title);
    void setText(const QString& text);
    QString text() const;
    void setCheckBoxEnabled(bool enabled);
    void setCheckBoxChecked(bool checked);
    int kind() const { return kind_; }

    int exec() override;
    virtual void retranslateUi();

    QCheckBox* checkBox = nullptr;
    QPushButton* button1 = nullptr;
    QPushButton* button2 = nullptr;
    QLabel* label = nullptr;

signals:
    void checkBoxClicked(bool checked);

public slots:
    void okClicked();
    void yesClicked();
    void noClicked();

private:
    void setButtonTexts();

    int kind_;
    QLabel* icon_ = nullptr;
};

} // namespace ovk
