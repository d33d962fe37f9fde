#pragma once

#include "lo/gui/AddLoadDialog.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lo {

class Zone;

/// What a dialog that hands the picking of solids to the selection tool tip must answer.
class SelectorToolTipOwner {
public:
    virtual ~SelectorToolTipOwner() = default;
    /// Shows the owning dialog again.
    virtual void showOwner() = 0;
    /// The picking ended with OK: the picked solids, their names joined, the extra data.
    virtual void applySelection(const std::vector<Zone*>& solids, const QString& text, void* extra) = 0;
    virtual void selectionStarted(void* extra) = 0;
};

/// The add-load dialog for pressure loads: one pressure load per picked solid.
class AddPressureDialog : public AddLoadDialog, public SelectorToolTipOwner {
    Q_OBJECT
public:
    explicit AddPressureDialog(QWidget* parent = nullptr);
    ~AddPressureDialog() override;

    void showOwner() override;
    void applySelection(const std::vector<Zone*>& solids, const QString& text, void* extra) override;
    void selectionStarted(void*) override {}
    const std::vector<Zone*>& solids() const { return solids_; }

public slots:
    void clickOk() override;
    void clickCancel() override;
    void selectSolids() override;

protected:
    void createLoads() override;

private:
    std::vector<Zone*> solids_;
};

/// The small always-on-top window shown at the top right of the design viewer while solids are
/// picked: it lists the selected solids and ends the picking with OK, Cancel or Select All. While
/// it shows, only solids can be selected and the viewer does not drag.
class AddPressureToolTipDialog : public QDialog {
    Q_OBJECT
public:
    /// The one tool tip of the process, made on first use.
    static AddPressureToolTipDialog& instance();
    ~AddPressureToolTipDialog() override;

    /// Starts picking for the owner while hidden, else ends it. With returnFlag false, Cancel shows
    /// the owner again.
    void toggle(SelectorToolTipOwner* owner, bool returnFlag, void* extra);
    /// The names of the selected solids, joined by ", "; other selected objects are deselected.
    QString selectedSolidsText(std::vector<Zone*>* solids = nullptr) const;
    QPlainTextEdit* solidsText() const { return text_; }

public slots:
    void enterPressed();
    void escapePressed();
    void updateText();
    void selectAllSolids();
    void setVisible(bool visible) override;

protected:
    /// Enter and Escape typed while the tool tip has the focus end the picking as its OK and
    /// Cancel do (a plain dialog would only hide it and leave the picking half ended).
    void keyPressEvent(QKeyEvent* event) override;

private:
    AddPressureToolTipDialog();
    void endPicking();

    SelectorToolTipOwner* owner_ = nullptr;
    bool returnFlag_ = false;
    void* extra_ = nullptr;
    bool dragWasEnabled_ = true;
    QPlainTextEdit* text_ = nullptr;
};

} // namespace lo
