#include "lo/PhysicalDefinitionTable.h"

#include "eng/CsvFields.h"
#include "eng/Project.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ProvisionalParent.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Exception.h"
#include "lo/Material.h"
#include "lo/PhysicalDefinition.h"

#include <QCoreApplication>
#include <memory>

namespace lo {

namespace {

QString tableTr(const char* text) { return QCoreApplication::translate("lo::PhysicalDefinitionTable", text); }

/// Takes out again, and deletes, the entries after the first count of the project's list.
void removeEntriesAfter(eng::Project& project, unsigned int count) {
    auto& list = project.defaultPhysicalDefinitions();
    while (list.count() > count) {
        eng::PhysicalDefinition* added = list.at(list.count() - 1);
        list.remove(added);
        delete added;
    }
}

} // namespace

QString PhysicalDefinitionTable::firstLineNote() {
    return QStringLiteral(
        " **If editing this file by hand note that all units are metric. And all grids are at the end of "
        "the file. ** ");
}

QString PhysicalDefinitionTable::exportText(eng::Project& project, const QString& versionText) {
    QStringList lines;
    lines << versionText + firstLineNote();
    kfx::KeyReorder numbering;
    const Material* previous = nullptr;
    auto& list = project.defaultPhysicalDefinitions();
    for (unsigned int i = 0; i < list.count(); ++i) {
        const auto* entry = dynamic_cast<const PhysicalDefinition*>(list.at(i));
        const Material* material = entry ? entry->material() : nullptr;
        if (!material)
            continue;
        const bool header = !previous || previous->classId() != material->classId();
        lines << entry->exportCsvRows(header, numbering);
        previous = material;
    }
    lines << kfx::GridValues::exportCsv(project, &numbering);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

PhysicalDefinitionTable::Result PhysicalDefinitionTable::importText(const QString& text,
                                                                    eng::Project& project) {
    Result result;
    std::vector<QStringList> rows;
    try {
        rows = eng::csv::records(text);
    } catch (const kfx::Exception& e) {
        result.problems << QString::fromUtf8(e.message());
        return result;
    }
    const unsigned int countBefore = project.defaultPhysicalDefinitions().count();
    QStringList columns{QStringLiteral("name"), QStringLiteral("type")};
    int typeColumn = -1;
    bool gridSection = false;
    // Row 0 is the version line.
    for (std::size_t line = 1; line < rows.size(); ++line) {
        const QStringList& fields = rows[line];
        const QString where = tableTr("Line %1: ").arg(line + 1);
        if (gridSection || fields.front() == QLatin1String("Function Key")) {
            gridSection = true;
            continue;
        }
        // A header's first field is "Name" itself: a row of a material named "Unnamed" is a row.
        if (fields.front().compare(QLatin1String("name"), Qt::CaseInsensitive) == 0) {
            columns.clear();
            for (const QString& f : fields)
                columns << f.toLower();
            typeColumn = static_cast<int>(columns.indexOf(QStringLiteral("type")));
            continue;
        }
        if (typeColumn < 0 || typeColumn >= fields.size())
            continue;
        std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(fields.at(typeColumn)));
        auto* material = dynamic_cast<Material*>(made.get());
        if (!material)
            continue;
        if (fields.size() != columns.size()) {
            result.problems
                << where +
                       tableTr("%1 fields where the header has %2.").arg(fields.size()).arg(columns.size());
            continue;
        }
        // The row is read for the project imported into, until the definition made of it takes
        // the material in.
        kfx::setProvisionalParent(*material, &project);
        try {
            const int outcome = material->importCsvRow(fields, columns);
            if (outcome == 0)
                continue;
            if (!material->physicalDefinition()) {
                result.problems
                    << where + tableTr("the material \"%1\" has no row format.").arg(fields.at(typeColumn));
                continue;
            }
            made.release(); // the new definition owns it
            // A value the project file would refuse is refused here: it would be saved, and the
            // file would not open again.
            if (const QString fault = kfx::XmlAttrib::rangeFault(material); !fault.isEmpty())
                result.problems << where + fault + QLatin1Char('.');
            ++result.added;
        } catch (const kfx::Exception& e) {
            if (material->physicalDefinition())
                made.release(); // taken in before the fault: removed with the others below
            result.problems << where + QString::fromUtf8(e.message());
        }
    }
    if (!result.problems.isEmpty()) {
        removeEntriesAfter(project, countBefore);
        result.added = 0;
    }
    return result;
}

} // namespace lo
