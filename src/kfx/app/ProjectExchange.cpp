// The project's entries for the exchange formats that are not project files: DXF drawings in
// and out, plots, and the table and script exports of the parts.

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/geometry_management/GeometryManager.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <QTime>

#include <exception>

namespace kfx {

namespace {

QString projectExchangeTr(const char* text) { return QCoreApplication::translate("kfx::Project", text); }

std::function<std::unique_ptr<DxfReader>()>& dxfReaderFactory() {
    static std::function<std::unique_ptr<DxfReader>()> f;
    return f;
}

DxfWriter& dxfWriter() {
    static DxfWriter w;
    return w;
}

void projectExchangeWarn(const QString& text) {
    if (Application::exists())
        Application::instance()->messageBox(text, 0, 1024);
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

void Project::setDxfReaderFactory(std::function<std::unique_ptr<DxfReader>()> factory) {
    dxfReaderFactory() = std::move(factory);
}

void Project::setDxfWriter(DxfWriter writer) { dxfWriter() = std::move(writer); }

bool Project::isDxfFile(const QString& fileName) {
    return fileName.right(3).compare("dxf", Qt::CaseInsensitive) == 0;
}

bool Project::isXmlFile(const QString& fileName) {
    return fileName.right(3).compare("xml", Qt::CaseInsensitive) == 0;
}

bool Project::readDxf(const QString& fileName, std::shared_ptr<dxf::ImportedShapes>& entities) {
    entities.reset();
    std::unique_ptr<DxfReader> reader = dxfReaderFactory() ? dxfReaderFactory()() : nullptr;
    if (!reader) {
        projectExchangeWarn(projectExchangeTr("DXF files cannot be imported: no DXF reader is available."));
        return false;
    }
    if (!reader->importFile(fileName)) {
        projectExchangeWarn(reader->message());
        return false;
    }
    entities = reader->takeImported();
    log("\n " +
        projectExchangeTr("Import dxf file %1 at %2 on %3")
            .arg(fileName, QTime::currentTime().toString(), QDate::currentDate().toString()) +
        "\n");
    log(reader->message());
    interface().zoomAll();
    return true;
}

bool Project::convertDxfEntities(dxf::ImportedShapes*) { return true; }

bool Project::importXmlModel(const QString&) { return false; }

bool Project::importDxf(const QString& fileName, bool* declined) {
    if (fileName.isEmpty())
        return false;
    const QString help =
        QStringLiteral(" For details of DXF import capabilities, see <a href=\"sec:dxfImport\">here</a>.");
    std::shared_ptr<dxf::ImportedShapes> entities;
    try {
        if (!readDxf(fileName, entities))
            return false;
    } catch (const std::exception& e) {
        // The reader's reason (a broken unit declaration, the line of a value that is no number).
        projectExchangeWarn(
            projectExchangeTr("%1 was unable to open the DXF file.").arg(Application::displayName()) +
            QLatin1Char(' ') + QString::fromUtf8(e.what()) + help);
        return false;
    }
    try {
        if (!convertDxfEntities(entities.get())) {
            if (declined)
                *declined = true;
            return false;
        }
    } catch (const std::exception&) {
        projectExchangeWarn(
            projectExchangeTr(
                "%1 was unable to convert the objects of the DXF file to objects in the project. Consider "
                "simplifying the file, or importing as construction lines.")
                .arg(Application::displayName()) +
            help);
        return false;
    }
    try {
        bool changed = false;
        GeometryManager::instance().checkOverlapping(true, changed);
    } catch (const std::exception&) {
        projectExchangeWarn(
            projectExchangeTr(
                "%1 was unable to convert the objects of the DXF file to objects in the project (failed "
                "during "
                "split). Consider simplifying the file, or importing as construction lines.")
                .arg(Application::displayName()) +
            help);
        return false;
    }
    return true;
}

void Project::exportDxf(const QString& fileName) {
    if (!dxfWriter()) {
        projectExchangeWarn(projectExchangeTr("DXF files cannot be exported: no DXF writer is available."));
        return;
    }
    // A file that cannot be written, or a shape that cannot be drawn, leaves no file.
    try {
        dxfWriter()(fileName, *this);
    } catch (const std::exception& e) {
        if (Application::exists())
            Application::instance()->reportException(e);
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
