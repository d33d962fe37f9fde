#pragma once

#include "ovk/WizardTabs.h"
#include "product/gui/PageFields.h"

#include <utility>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;

namespace vireo {

/// The common part of the wizards' geometry pages: an inner tab widget whose tabs hold a picture
/// and groups of labelled fields bound to the page's record. Showing, reading back, units and
/// texts run over the page's field table; a page adds what is its own.
class GeometryTab : public ovk::WizardTabs {
    Q_OBJECT
public:
    void retranslateUi() override;
    void updateUnits() override { fields_.setUnits(); }
    void loadData() override;
    void applyData() override;

    const PageFields& fields() const { return fields_; }

    /// Next and Back leave the inner tab shown only when its fields take what they hold; a field
    /// that does not is named with its range and the tab stays (the step counts as taken).
    bool nextTab() override;
    bool previousTab() override;

public slots:
    /// Every field the user can reach holds a number of its range; the first that does not is
    /// named with its range and the page stays.
    bool validateInput() override;

public:
    ovk::TabWidget* tabWidget() const { return tabWidget_; }

protected:
    GeometryTab(int kind, const char* context, QWidget* parent);

    /// A new inner tab holding a grid; its row 0 is a picture label across both columns.
    QGridLayout* addTab(const char* name, const char* title, const char* pictureName,
                        QLabel** picture = nullptr);
    /// A widget whose text (group title, button or label text, or tab title for a tab page) the
    /// page sets on every retranslation.
    void addText(QWidget* widget, const char* text);
    /// A group of field rows (fieldGroup) whose title the page sets on every retranslation.
    QGroupBox* titledGroup(QWidget* parent, const char* name, int minimumWidth, const char* title,
                           QBoxLayout*& rows);
    /// A checkable group of field rows, titled as titledGroup; with a flag, the check shows and
    /// reads back that flag of the page's record.
    QGroupBox* checkableGroup(QWidget* parent, const char* name, int minimumWidth, const char* title,
                              bool* flag, QBoxLayout*& rows);
    /// The "Model as symmetrical half space" box, bound to the record's flag.
    QCheckBox* halfSpaceBox(QWidget* parent, bool* flag);
    /// Retranslates, names the fields for the calculator and sets the units: the end of every
    /// page's construction. The pictures follow the fields from then on.
    void finishSetup();
    /// The model as the fields now describe it, drawn to scale; false keeps the picture as it is
    /// (a page without such a drawing, or a field that holds no number of its range).
    virtual bool preview(ModelPreview& drawing) const {
        (void)drawing;
        return false;
    }
    /// A field's number as typed, in internal units; false when the field refuses its text.
    bool typed(const char* editorName, double& value) const;
    /// The pictures of the tabs show the page's preview, when it has one.
    void updatePreview();
    /// A check box or checkable group that shows a flag of the page's record, shown and read
    /// back with the fields.
    void bindSwitch(QCheckBox* box, bool* flag);
    void bindSwitch(QGroupBox* group, bool* flag);

    int kind_;
    PageFields fields_;
    ovk::TabWidget* tabWidget_ = nullptr;

private:
    /// Whether the reachable fields of an inner tab take their text; the first that does not is
    /// reported.
    bool acceptTab(int index);
    /// A tab the user turns to (a click on its tab, the keyboard) is shown only when the tab left
    /// accepts its fields; otherwise the tab left stays with its message.
    void innerTabChanged(int index);

    struct Switch {
        QCheckBox* box;
        QGroupBox* group;
        bool* flag;
    };
    std::vector<std::pair<QWidget*, const char*>> texts_;
    std::vector<Switch> switches_;
    std::vector<QLabel*> pictures_;
    /// The inner tab the user is on; -1 before the first tab is made.
    int shownTab_ = -1;
    /// The page's own check turns to the tab of a field that refuses: no tab is left by the user.
    bool checkingPage_ = false;
};

} // namespace vireo
