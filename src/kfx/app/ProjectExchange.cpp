// The project's entries for the exchange formats that are not project files: DXF drawings in
// and out, plots, and the table and script exports of the parts.

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Shape.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTime>

#include <algorithm>
#include <exception>

namespace kfx {

namespace {

QString projectExchangeTr(const char* text) { return QCoreApplication::translate("kfx::Project", text); }

void projectExchangeWarn(const Project& project, const QString& text) {
    if (ApplicationServices* services = project.services())
        services->messageBox(text, 0, 1024);
}

/// Writes a table or script export: the header, then every part's rows. False when the file
/// could not be written; an old file is kept then.
bool exportRows(Project& project, const QString& fileName, void (*row)(Part*), const QString& header) {
    QString text;
    QTextStream stream(&text);
    if (!header.isEmpty())
        stream << header << '\n';
    Part::exportStream() = &stream;
    struct Reset {
        ~Reset() { Part::exportStream() = nullptr; }
    } reset;
    for (Part* part : project.parts.elements())
        if (part)
            part->forAllRecursive(row);
    stream.flush();
    return Project::writeFileAtomically(fileName, text.toUtf8());
}

} // namespace

Project::ConstructionLinesBefore::ConstructionLinesBefore(Project& project)
    : project_(project), hadPart_(project.constructionLinesPart_ != nullptr) {
    for (Shape* line : lines())
        lines_.insert(line);
}

std::vector<Shape*> Project::ConstructionLinesBefore::lines() const {
    std::vector<Shape*> found;
    if (Part* part = project_.constructionLinesPart_)
        for (Container<Shape>* c : {part->linesContainer(), part->shapesContainer()})
            if (c)
                for (Shape* s : c->elements())
                    if (s && std::find(found.begin(), found.end(), s) == found.end())
                        found.push_back(s);
    return found;
}

void Project::ConstructionLinesBefore::takeBack() {
    if (added())
        project_.selection().clear();
    for (Shape* line : lines())
        if (lines_.count(line) == 0) {
            project_.removeConstructionLine(line);
            line->clearParent();
            delete line;
        }
    // A part made for them alone goes with them.
    Part* part = project_.constructionLinesPart_;
    if (hadPart_ || !part || !lines().empty())
        return;
    project_.constructionLinesPart_ = nullptr;
    std::erase(project_.looseObjects_, static_cast<XmlIO*>(part));
    std::erase_if(project_.ownedLoose_, [part](const std::unique_ptr<Object>& o) { return o.get() == part; });
}

bool Project::ConstructionLinesBefore::added() const {
    const std::vector<Shape*> now = lines();
    return std::any_of(now.begin(), now.end(), [this](Shape* s) { return lines_.count(s) == 0; });
}

bool Project::isDxfFile(const QString& fileName) {
    return fileName.right(3).compare("dxf", Qt::CaseInsensitive) == 0;
}

bool Project::isXmlFile(const QString& fileName) {
    return fileName.right(3).compare("xml", Qt::CaseInsensitive) == 0;
}

bool Project::readDxf(const QString& fileName, std::shared_ptr<dxf::ImportedShapes>& entities) {
    entities.reset();
    std::unique_ptr<DxfReader> reader = newDxfReader();
    if (!reader) {
        projectExchangeWarn(*this,
                            projectExchangeTr("DXF files cannot be imported: no DXF reader is available."));
        return false;
    }
    reader->setProject(this);
    if (!reader->importFile(fileName)) {
        QString why = reader->message();
        if (why.trimmed().isEmpty()) {
            // The reader says nothing of a file it could not read at all.
            const QFileInfo file(fileName);
            QFile bytes(fileName);
            why = !file.exists() ? projectExchangeTr("The DXF file %1 does not exist.").arg(fileName)
                  : file.isDir() ? projectExchangeTr("The DXF file %1 is a folder.").arg(fileName)
                  : file.size() == 0
                      ? projectExchangeTr("The DXF file %1 is empty: it holds no drawing.").arg(fileName)
                  : !bytes.open(QIODevice::ReadOnly)
                      ? projectExchangeTr("The DXF file %1 cannot be read: %2.")
                            .arg(fileName, bytes.errorString())
                      : projectExchangeTr("The DXF file %1 could not be read.").arg(fileName);
        }
        projectExchangeWarn(*this, why);
        return false;
    }
    entities = reader->takeImported();
    log("\n " +
        projectExchangeTr("Import dxf file %1 at %2 on %3")
            .arg(fileName, QTime::currentTime().toString(), QDate::currentDate().toString()) +
        "\n");
    // One log line per count: the output pane does not break lines inside one.
    for (const QString& line : reader->message().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        log(line);
    shownInterface().zoomAll();
    return true;
}

bool Project::convertDxfEntities(dxf::ImportedShapes*, bool*) { return true; }

bool Project::importXmlModel(const QString&) { return false; }

bool Project::importDxf(const QString& fileName, bool* declined, bool* islands) {
    if (fileName.isEmpty())
        return false;
    const QString help =
        QStringLiteral(" For details of DXF import capabilities, see <a href=\"sec:dxfImport\">here</a>.");
    // The reader makes the drawing's construction lines before the conversion: an import that
    // does not go through takes them away again.
    ConstructionLinesBefore before(*this);
    std::shared_ptr<dxf::ImportedShapes> entities;
    try {
        if (!readDxf(fileName, entities))
            return false;
    } catch (const std::exception& e) {
        // The reader's reason (a broken unit declaration, the line of a value that is no number).
        projectExchangeWarn(
            *this, projectExchangeTr("%1 was unable to open the DXF file.").arg(Application::displayName()) +
                       QLatin1Char(' ') + QString::fromUtf8(e.what()) + help);
        return false;
    }
    try {
        if (!convertDxfEntities(entities.get(), islands)) {
            before.takeBack();
            if (declined)
                *declined = true;
            log(projectExchangeTr("The drawing %1 was not imported; the project is as it was.")
                    .arg(fileName));
            return false;
        }
    } catch (const std::exception&) {
        before.takeBack();
        projectExchangeWarn(
            *this,
            projectExchangeTr(
                "%1 was unable to convert the objects of the DXF file to objects in the project. Consider "
                "simplifying the file, or importing as construction lines.")
                    .arg(Application::displayName()) +
                help);
        return false;
    }
    try {
        // The drawing's solids share points only among themselves: where they touch the model's
        // solids, their vertices and boundaries are joined now, as a drawn solid's are.
        bool changed = false;
        geometryManager().checkOverlapping(true, changed);
        geometryManager().joinTouchingShapes(changed);
    } catch (const std::exception&) {
        before.takeBack();
        projectExchangeWarn(
            *this,
            projectExchangeTr(
                "%1 was unable to convert the objects of the DXF file to objects in the project (failed "
                "during "
                "split). Consider simplifying the file, or importing as construction lines.")
                    .arg(Application::displayName()) +
                help);
        return false;
    }
    // The drawing's own construction lines (its XLINEs) are shown, as those the conversion makes.
    if (before.added())
        shownInterface().showConstructionLines(true);
    return true;
}

void Project::writeDxfDrawing(const QString&) {
    projectExchangeWarn(*this,
                        projectExchangeTr("DXF files cannot be exported: no DXF writer is available."));
}

void Project::exportDxf(const QString& fileName) {
    // A file that cannot be written, or a shape that cannot be drawn, leaves no file.
    try {
        writeDxfDrawing(fileName);
    } catch (const std::exception& e) {
        if (ApplicationServices* services = this->services())
            services->reportException(e);
    }
}

void Project::exportPlot(int, const QString& fileName) { exportDxf(fileName); }

bool Project::exportCsv(const QString& fileName) {
    return exportRows(*this, fileName, &Part::callExportCsvRow,
                      QStringLiteral("area,ten/comp,,x1,y1,z1,,x2,y2,z2"));
}

bool Project::exportGsa(const QString& fileName) {
    return exportRows(*this, fileName, &Part::callExportGsaRow, QString());
}

bool Project::exportScriptCylinder(const QString& fileName) {
    return exportRows(*this, fileName, &Part::callExportCylinderScript, QString());
}

bool Project::exportScriptLine(const QString& fileName) {
    return exportRows(*this, fileName, &Part::callExportLineScript, QString());
}

} // namespace kfx
