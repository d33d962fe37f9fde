#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace dlo {
class Solid;
}
namespace eng {
class Zone;
}
namespace in2d {
class Project;
}
namespace kfx {
class Object;
}

namespace vireo {

/// The design viewer's "Solid Display Type" menu after a solve: which stress or force diagram a
/// clicked block or engineered element shows, and the export of forces to a CSV file (the faces
/// of the selected blocks, or every engineered element of the project). The viewer builds it
/// once, prepares it on a right press and runs it at the cursor.
class SolidDisplayMenu : public QObject {
    Q_OBJECT
public:
    explicit SolidDisplayMenu(QObject* parent = nullptr);
    ~SolidDisplayMenu() override;

    /// The two captions of the export entry, translated.
    static QString blockExportText();
    static QString elementExportText();

    /// A right press on picked (with its selection owner) in a solved product project: sets the
    /// diagram entries and the export caption for the block or engineered element found and
    /// answers true; false, with nothing to show, for anything else.
    bool prepare(kfx::Object* picked, kfx::Object* owner);

    /// The face tables of the clicked block, then of the other selected blocks in selection order.
    static QString blockForcesText(const dlo::Solid* clicked, const std::vector<kfx::Object*>& selection);
    /// A header, then for every chain of engineered elements the rows of each element's two ends,
    /// in the order the chain runs; empty without an engineered element.
    static QString engineeredElementForcesText(in2d::Project& project);
    /// What exportForces writes for the caption of the export entry; empty for nothing.
    QString forcesText() const;
    /// Writes the text whole (the file is replaced only when all was written); false with the
    /// reason when it could not.
    static bool writeForces(const QString& path, const QString& text, QString& error);

    QMenu* solidDisplayMenu = nullptr;
    std::array<QAction*, 3> diagramActions{};
    QActionGroup* diagramGroup = nullptr;
    QAction* exportForcesAction = nullptr;
    kfx::Object* contextObject = nullptr;
    eng::Zone* contextZone = nullptr;

public slots:
    void changeDiagram1(bool checked);
    void changeDiagram2(bool checked);
    void changeDiagram3(bool checked);
    /// Asks for the file (proposing "forces.csv" in the project's folder, or in the home folder
    /// for a project never saved) and writes the forces; a file that cannot be written is
    /// reported, one written is named in the status bar.
    void exportForces();
    /// Writes the forces to the file named; false, reported, when it could not be written, and
    /// false without a file when there is nothing to write.
    bool exportForcesTo(const QString& path);

private:
    void changeDiagram(int code, bool checked);
};

} // namespace vireo
