/*
 * Imports the materials and solids of an XML file into a project. importXmlModel reads the file,
 * hands the document to importDocument and turns an exception into a message box and the answer
 * false. importDocument first sends the entries of MATERIALS to importMaterial and then has a
 * ZoneBuilder make the zones of the solids. Problems with single entries do not stop the import:
 * they gather in importProblems_, and the answer is true only if that list stayed empty.
 */
#include "eng/Project.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Polygon.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/DomAttributes.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <cmath>
#include <exception>

namespace eng {

namespace {
QString xmlModelImportTr(const char* text) { return QCoreApplication::translate("eng::Project", text); }

/// The coordinate the attribute gives (m); a missing one counts as 0. One that is no number or lies
/// past the range of a project's coordinates is refused.
double coordinate(const QDomElement& element, const QString& name) {
    if (!element.hasAttribute(name))
        return 0.0;
    const QString text = element.attribute(name);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !kfx::ranges::coordinate().contains(value))
        throw kfx::Exception(
            xmlModelImportTr("The value \"%1\" of %2 in %3 is not valid: it takes a number %4")
                .arg(text, name, element.tagName(), kfx::ranges::coordinate().text())
                .toUtf8()
                .constData());
    return value;
}
} // namespace

const QStringList& Project::importableMaterialClasses() {
    static const QStringList names{QStringLiteral("Material"),         QStringLiteral("MaterialMohrCoulomb"),
                                   QStringLiteral("MaterialCutoff"),   QStringLiteral("MaterialDeBuhan"),
                                   QStringLiteral("MaterialSoilNail"), QStringLiteral("MaterialVoid")};
    return names;
}

std::unique_ptr<ZoneBuilder> Project::createZoneBuilder() { return std::make_unique<ZoneBuilder>(this); }

void Project::adoptImportedMaterial(std::unique_ptr<kfx::Object> material) { material.reset(); }

bool Project::importXmlModel(const QString& fileName) {
    // Cleared before the first return, so the list describes this call alone.
    importProblems_.clear();
    if (fileName.isEmpty())
        return false;
    kfx::Application::messenger().restoreOverrideCursor();
    QDomDocument document;
    QString why;
    if (!readXmlFile(fileName, document, &why)) {
        importProblems_ << xmlModelImportTr("Cannot read xml file")
                        << QStringLiteral("%1: %2").arg(fileName, why);
        return false;
    }
    try {
        importDocument(document);
    } catch (const std::exception& e) {
        importProblems_ << QString::fromUtf8(e.what());
        if (kfx::ApplicationServices* own = services())
            own->messageBox(
                xmlModelImportTr("%1 was unable to open the XML file.").arg(kfx::Application::displayName()),
                kfx::WarningMessage, kfx::OkButton);
        return false;
    } catch (...) {
        if (kfx::ApplicationServices* own = services())
            own->messageBox(
                xmlModelImportTr("%1 was unable to open the XML file.").arg(kfx::Application::displayName()),
                kfx::WarningMessage, kfx::OkButton);
        return false;
    }
    // This point is reached when no exception was thrown, so what the list holds here are entries
    // and values that were passed over while the rest was imported.
    if (importProblems_.isEmpty())
        return true;
    if (kfx::ApplicationServices* own = services())
        for (const QString& problem : importProblems_)
            own->log(xmlModelImportTr("XML import of %1: %2").arg(fileName, problem));
    return false;
}

void Project::importDocument(const QDomDocument& document) {
    // A document without "file" or "MATERIALS" gives null elements here. Their first child is null
    // too, so the loop runs zero times and the solids are still read.
    const QDomElement root = document.firstChildElement(QStringLiteral("file"));
    const QDomElement materials = root.firstChildElement(QStringLiteral("MATERIALS"));
    for (QDomNode node = materials.firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.isElement())
            importMaterial(node);

    std::unique_ptr<ZoneBuilder> builder = createZoneBuilder();
    // Solids are found at any depth of the document, while materials are taken only from directly
    // below file/MATERIALS.
    const QDomNodeList solids = document.elementsByTagName(QStringLiteral("SOLID"));
    for (int i = 0; i < solids.count(); ++i) {
        geometry::Polygon polygon;
        // Each child element counts as a vertex whatever its tag; z is set to 0.
        for (QDomElement vertex = solids.at(i).firstChildElement(); !vertex.isNull();
             vertex = vertex.nextSiblingElement())
            polygon.addPoint(geometry::Point(coordinate(vertex, "x"), coordinate(vertex, "y"), 0.0));
        if (polygon.size() < 3)
            importProblems_ << xmlModelImportTr("A solid needs at least three vertices; solid %1 was skipped")
                                   .arg(solids.at(i).toElement().attribute(QStringLiteral("name")));
        builder->createSolidZones(polygon);
    }
    builder->updateViews();
}

void Project::importMaterial(const QDomNode& node) {
    // The file names a material without its namespace: the node "MaterialCutoff" asks the
    // prototype for "in2d::MaterialCutoff", while the list of permitted classes is searched for
    // the bare name.
    const QString className = QStringLiteral("in2d::") + node.nodeName();
    // Only the material classes are made from a file: a file must not be able to create a
    // project, which would take over as the current one, or any other object.
    if (!importableMaterialClasses().contains(node.nodeName())) {
        importProblems_
            << xmlModelImportTr("%1 is not a material class; the entry was skipped").arg(className);
        return;
    }
    std::unique_ptr<kfx::Object> material(kfx::Prototype::instance().create(className));
    if (!material) {
        importProblems_ << xmlModelImportTr("%1 is not available; the entry was skipped").arg(className);
        return;
    }
    kfx::XmlAttributes attributes;
    // The new object lists its own attributes, so the names a file may use follow from the class
    // created and need no table here.
    material->xmlAttributes(attributes);
    for (const QDomAttr& value : kfx::domAttributes(node)) {
        kfx::XmlAttrib* attribute = attributes.find(kfx::String(value.name()));
        if (!attribute) {
            importProblems_ << xmlModelImportTr("Cannot find %1 in %2").arg(value.name(), className);
            continue;
        }
        // A value that cannot be set is reported and the loop goes on, so the material is handed
        // over with the values that could be set.
        if (!attribute->setXmlValue(material.get(), kfx::Variant(value.value()), false))
            importProblems_ << xmlModelImportTr("The value \"%1\" of %2 in %3 could not be set")
                                   .arg(value.value(), value.name(), className);
    }
    adoptImportedMaterial(std::move(material));
}

} // namespace eng
