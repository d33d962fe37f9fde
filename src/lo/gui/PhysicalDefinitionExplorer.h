#pragma once

#include "ovk/ProjectExplorer.h"

#include <QStringList>
#include <vector>

class QAction;

namespace eng {
class PhysicalDefinition;
class Project;
} // namespace eng

namespace lo {

/// The dock that lists the project's default physical definitions (materials, water regimes) as
/// icons and creates, deletes, duplicates, exports and imports them. Making a new definition and
/// the file format are left to the explorer of each kind.
class PhysicalDefinitionExplorer : public ovk::ProjectExplorer {
    Q_OBJECT
public:
    /// What reading a file gave: the definitions added, and one text per refused row (when there
    /// is any, nothing was added).
    struct ReadResult {
        int count = 0;
        QStringList problems;
        QString notice;
    };

    /// The list only (layout 2) or the tree as well; the list option is the icons view's mode.
    PhysicalDefinitionExplorer(QWidget* parent, int listOption, const QString& title, int spare,
                               int layoutKind = ObjectsOnly);
    ~PhysicalDefinitionExplorer() override;

    QSize sizeHint() const override { return {115, 800}; }
    void createContextActions() override;
    ovk::ObjectsViewer* createObjectsViewer(QWidget* parent, int mode) override;
    void resetUi() override;
    void update() override;

    QString objectTypeName() const { return singular_; }
    QString pluralTypeName() const { return plural_; }
    /// The selected definitions of the list, in selection order.
    std::vector<eng::PhysicalDefinition*> selectedDefinitions() const;
    /// The context menu's actions for the current selection, in order.
    QList<QAction*> menuActions() const;

    QAction* newAction() const { return new_; }
    QAction* removeAction() const { return remove_; }
    QAction* duplicateAction() const { return duplicate_; }
    QAction* importAction() const { return import_; }
    QAction* exportAction() const { return export_; }

    /// Reads a file into the current project as one undo step (a solved project is asked to
    /// unlock first); answers how many definitions were added. A file that cannot be read, or
    /// whose rows were refused, is reported and changes nothing.
    int importFile(const QString& fileName);
    /// Writes the current project's definitions to a file, replaced whole or left as it was when
    /// writing fails (reported); false when nothing was written.
    bool exportFile(const QString& fileName);

    /// The text of the file the export writes: the table every material writes its rows into.
    virtual QString writeObjects(eng::Project& project);
    /// Reads a file's text into the project: the rows of the table above, each read by its kind.
    virtual ReadResult readObjects(const QString& text, eng::Project& project);

public slots:
    virtual void newPhysicalDefinition() = 0;
    virtual void removePhysicalDefinition();
    virtual void duplicatePhysicalDefinition();
    virtual void importObjects();
    virtual void exportObjects();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// Asks for the file to read (save false) or write; empty when cancelled.
    virtual QString chooseFile(const QString& caption, bool save, const QString& proposed);

    QString singular_;
    QString plural_;

private:
    QAction* new_ = nullptr;
    QAction* remove_ = nullptr;
    QAction* duplicate_ = nullptr;
    QAction* import_ = nullptr;
    QAction* export_ = nullptr;
};

} // namespace lo
