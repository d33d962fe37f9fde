/*
 * Turns a project's zones into two text reports: the LP-variable export, and a dump of zones with
 * the end points of their connections. Each report has a writer that fills any stream and a
 * wrapper that runs the writer into memory, then hands the finished string to save(). An exception
 * thrown while the text is being built therefore leaves the target file untouched. Both writers
 * take their zones from zonesOf(), so zones appear in the order of the project's parts.
 */
#include "lo/Export.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfxcore/Exception.h"
#include "lo/Connection.h"
#include "lo/Node.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"

#include <QSaveFile>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace lo {

namespace {

const char* const openFailure =
    "Could not open exportLPVariables file for writing. Please select a different location.";

// Parts that are not lo::Zone fail the cast and are left out. The pointers still belong to the
// project, so the list must not outlive it.
std::vector<const Zone*> zonesOf(const kfx::Project& project) {
    std::vector<const Zone*> out;
    auto& parts = const_cast<kfx::Project&>(project).parts;
    for (unsigned int i = 0; i < parts.count(); ++i)
        if (auto* zone = dynamic_cast<const Zone*>(parts.at(i)))
            out.push_back(zone);
    return out;
}

/// Writes the text atomically: nothing replaces the file unless every byte reached the disk.
void save(const QString& fileName, const std::string& text, const char* openMessage, int code) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw kfx::Exception(openMessage, code);
    // A short write and a failed commit are handled alike. QSaveFile writes to a temporary file,
    // and only commit() puts it in place of the target.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        file.cancelWriting();
        const QString message =
            QStringLiteral("Could not complete the file %1: %2").arg(fileName, file.errorString());
        throw kfx::Exception(message.toUtf8().constData(), code);
    }
}

} // namespace

void writeLPVariables(const kfx::Project& project, std::ostream& out) {
    out << "//exportLPVariables output file." << '\n';
    out << "//Creator: " << kfx::Application::displayName().toLocal8Bit().constData()
        << kfx::Application::versionText().toLocal8Bit().constData() << "  -  "
        << "https://www.corvane.example" << '\n';
    char stamp[80];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "//Creation Date: %Y:%m:%d %X", std::localtime(&now));
    out << stamp << '\n';
    // Zones that are neither 1D nor 2D get no section here, while writeZones() lists them too.
    for (const Zone* zone : zonesOf(project))
        if (zone->is1D() || zone->is2D())
            zone->printConnections(out);
    out << "//End of file" << '\n';
}

void exportLPVariables(const kfx::Project& project, const QString& fileName) {
    std::ostringstream text;
    writeLPVariables(project, text);
    save(fileName, text.str(), openFailure, 1025);
}

void writeZones(const kfx::Project& project, std::ostream& out) {
    for (const Zone* zone : zonesOf(project)) {
        out << "Zone ";
        // dimension() is one higher than the word printed: 2 gives ONE_D. Values outside 1 to 3
        // print no word, but the zone's id and connections still follow.
        switch (zone->dimension()) {
        case 1:
            out << " ZERO_D ";
            break;
        case 2:
            out << " ONE_D  ";
            break;
        case 3:
            out << " TWO_D  ";
            break;
        default:
            break;
        }
        out << zone->objectIdText().toQString().toStdString() << '\n';
        for (const auto& c : zone->connections()) {
            if (!c)
                continue;
            const ult::CalculationPoint* a = c->startPoint();
            const ult::CalculationPoint* b = c->endPoint();
            out << " connection "
                << " (" << a->x() << " , " << a->y() << ") - (" << b->x() << " , " << b->y() << ")"
                << c->label().toStdString() << '\n';
        }
    }
}

void printZones(const kfx::Project& project, const QString& fileName) {
    std::ostringstream text;
    writeZones(project, text);
    save(fileName, text.str(),
         "Could not open the zone dump file for writing. Please select a different location.", 1025);
}

} // namespace lo
