#pragma once

#include "ovk/ModelViewer.h"

#include <QDockWidget>
#include <QStringList>
#include <QTreeView>
#include <vector>

class QComboBox;
class QTextBrowser;

namespace kfx {
class Object;
}

namespace ovk {

class ListDelegate;
class ListModel;

/// The tree view of the property list: a row is populated when expanded and drops its children
/// when collapsed; a click on the right-most strip of an expandable row toggles it.
class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);
    /// Repaints every visible cell, re-reading the values.
    virtual void refreshView();
    /// Lays the rows out now and scrolls the list to the given position (as far as it goes).
    void scrollToPosition(int position);

public slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void toggleExpanded(const QModelIndex& index);

    /// Typing never moves to another row: the list's search by the first letters of a value would
    /// make the row whose value begins with the typed key current, and open its editor there, so
    /// that the next key replaced a value the user never chose.
    void keyboardSearch(const QString&) override {}

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void connectExpansion(bool on);
};

/// The dock in which the user reads and edits the properties of the selected objects, or of the
/// project when nothing is selected: a chooser of the selected classes, the property list and a
/// pane with the description of the current property. It follows the selection while visible.
class PropertyEditor : public QDockWidget, public ModelViewer {
    Q_OBJECT
public:
    /// Builds the dock in the main window's right dock area; model null makes a list model.
    explicit PropertyEditor(QWidget* mainWindow, ListModel* model = nullptr);
    ~PropertyEditor() override;

    /// "Vertex" gives "Vertices", "Box" "Boxes", "Body" "Bodies", "Line" "Lines".
    static QString plural(const QString& name);

    ListModel* model() const { return model_; }
    ListView* listView() const { return listView_; }
    ListDelegate* delegate() const { return delegate_; }
    QComboBox* chooser() const { return typeChooser_; }
    QTextBrowser* detailsPane() const { return detailsPane_; }
    /// The objects whose properties are shown; null before the first choice.
    const std::vector<kfx::Object*>* shownObjects() const { return shownObjects_; }
    int objectIndex() const { return objectIndex_; }
    int objectCount() const { return objectCount_; }
    void setDetails(const QString& text);
    void setWidgetsEnabled(bool enabled);
    /// 250 by 800.
    QSize sizeHint() const override { return {250, 800}; }
    /// The dock's width at which a zone's longest name and its longest value ("0 water regimes
    /// assigned...") both read whole, as the list draws them in its font; at least the hint's.
    int readableWidth() const;
    /// The width of the value column that shows `text` whole, as the list draws it.
    int valueWidth(const QString& text) const;

    /// Display names of the rows to expand after the next rebuild.
    QStringList expandedNames;

    void resetUi() override;

signals:
    void valueChanged();

public slots:
    /// Rebuilds the chooser and the list from the selection (the form connects the selection's
    /// changes to this slot by name).
    void update() override;
    void refresh() override;
    bool isVisible() const override { return QDockWidget::isVisible(); }
    void setVisible(bool visible) override;
    virtual void chooseType();
    /// Shows the current one of several objects of the chosen class alone, naming it in the
    /// chooser as "Vertex (1/3)"; nothing unless a class of several objects is chosen.
    virtual void chooseObjectOfType();
    virtual void selectProject();
    virtual void selectSettings();
    virtual void details(const QModelIndex& index);
    virtual void sortAlphabetical();
    virtual void sortCategorized();

public:
    virtual ListModel* createModel();
    virtual void rebuildKeepingExpansion();
    /// Searches the list depth first for the row of that display name, populating and expanding
    /// each row visited, and moves the mouse pointer onto the value of the row found. Answers the
    /// row's name cell, invalid when there is none.
    QModelIndex findProperty(const QString& name);
    /// Widens the name column to the widest name shown, leaving the values room; never narrower
    /// than its first width. Runs after every rebuild and when the list is resized.
    void fitNameColumn();

protected:
    /// Ctrl+Alt with a key while both mouse buttons are held asks for a property name to find.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followSelection(bool on);

    ListModel* model_ = nullptr;
    ListView* listView_ = nullptr;
    ListDelegate* delegate_ = nullptr;
    QComboBox* typeChooser_ = nullptr;
    QTextBrowser* detailsPane_ = nullptr;
    const std::vector<kfx::Object*>* shownObjects_ = nullptr;
    std::vector<kfx::Object*> allSelected_;
    int typeIndex_ = 0;
    /// The objects of the chosen class when it has several, the position of the one shown alone
    /// among them (-1: none) and their number.
    const std::vector<kfx::Object*>* typeObjects_ = nullptr;
    int objectIndex_ = -1;
    int objectCount_ = 0;
    std::vector<kfx::Object*> singleObject_;
    /// The objects the rows were last built for: built again for the same ones (after an edit),
    /// the list stays where it was scrolled.
    std::vector<kfx::Object*> builtFor_;
    const kfx::Project* builtForProject_ = nullptr;
    bool stepping_ = false;
    QString savedChooserText_;
};

} // namespace ovk
