/*
 * Builds zones, materials and loads in a project from an XML model file. run loads the file and
 * hands the document to runDocument, which reads materials, solids and boundaries into plain
 * records, then lets build turn them into project objects. Small defects are collected in
 * messages_ and skipped, while a bad number or attribute value throws and ends the import. If
 * build throws, rollBack takes out what was added, using the part count noted just before and the
 * entries listed in added_. Solids have to be built before boundaries, because a boundary is
 * looked up as an edge of an existing zone.
 */
#include "product/XmlModelImport.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Project.h"
#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "geometry/Point.h"
#include "geometry/Polygon.h"
#include "in2d/Material.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/DomAttributes.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Part.h"
#include "kfxcore/Color.h"
#include "kfxcore/Exception.h"
#include "product/PhysicalDefinition.h"

#include <QCoreApplication>
#include <QDomNamedNodeMap>
#include <cmath>
#include <exception>
#include <utility>

namespace vireo {

namespace {
QString xmlModelImportTr(const char* text) { return QCoreApplication::translate("vireo::Project", text); }

/// The coordinate the attribute gives (m); a missing one counts as 0. One that is no number or lies
/// past the range of a project's coordinates is refused.
double numberOf(const QDomElement& element, const char* name) {
    const QString attribute = QString::fromUtf8(name);
    // A missing attribute and an empty one differ: without x the coordinate is 0, but x="" is no
    // number and is refused.
    if (!element.hasAttribute(attribute))
        return 0.0;
    const QString text = element.attribute(attribute);
    bool ok = false;
    // Outer blanks are allowed and the decimal sign is a point, so " 2.50 " gives 2.5 while "2,5"
    // throws.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !kfx::ranges::coordinate().contains(value))
        throw kfx::Exception(
            xmlModelImportTr("The value \"%1\" of %2 in %3 is not valid: it takes a number %4")
                .arg(text, attribute, element.tagName(), kfx::ranges::coordinate().text())
                .toUtf8()
                .constData());
    return value;
}

// The tag of the node is not looked at. Any element child counts as a point, and one without x and
// y lands at the origin.
geometry::Point pointOf(const QDomNode& node) {
    const QDomElement e = node.toElement();
    return geometry::Point(numberOf(e, "x"), numberOf(e, "y"), 0.0);
}

/// The element children of a node (comments and text are not points).
std::vector<QDomNode> elementChildren(const QDomNode& node) {
    std::vector<QDomNode> found;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement())
            found.push_back(child);
    return found;
}

// Sets one attribute of an object from file text. The form is tested before the value is set, and
// a failure of either throws, which ends the whole import.
void setFromText(kfx::Object& object, kfx::XmlAttrib& attribute, const QString& text, const QString& where) {
    if (!attribute.isWellFormed(text) || !attribute.setXmlValue(&object, kfx::Variant(text), false))
        throw kfx::Exception(xmlModelImportTr("The value \"%1\" of %2 in %3 is not valid")
                                 .arg(text, QString(attribute.name()), where)
                                 .toUtf8()
                                 .constData());
}
} // namespace

// A material read from the file, waiting for build, which moves the object out and leaves the
// pointer empty.
struct XmlModelImport::Material {
    std::unique_ptr<in2d::Material> material;
    // This colour stays when the file gives none or gives one that is not valid.
    kfx::Color colour{240, 120, 60, 255};
};

// An outline of at least three points, with its material names still as one comma-separated text.
// The names are resolved in build, once the entries exist.
struct XmlModelImport::Solid {
    QString materials;
    std::vector<geometry::Point> points;
};

struct XmlModelImport::Boundary {
    // The position among all boundaries of the file, skipped ones included. If boundary 0 is
    // skipped, the next one is stored first but is still reported as 1.
    int index = 0;
    QString name;
    QString materials;
    geometry::Point start;
    geometry::Point end;
    // Every attribute of the element as raw text. They can be applied only after build has found
    // the zone.
    std::vector<std::pair<QString, QString>> attributes;
};

XmlModelImport::XmlModelImport(eng::Project& project) : project_(project) {}

// Defined here because the nested record types are complete only in this file, and destroying the
// lists that hold them needs the full types.
XmlModelImport::~XmlModelImport() = default;

void XmlModelImport::collectMaterials(const QString& names,
                                      const std::map<QString, PhysicalDefinition*>& table,
                                      std::vector<PhysicalDefinition*>& out) {
    // The order of the list is kept and a name without an entry is passed over: with Sand and Clay
    // in the table, "Sand, Peat,Clay" gives Sand, then Clay. Names are trimmed but must match in
    // case.
    for (const QString& part : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto found = table.find(part.trimmed());
        if (found != table.end())
            out.push_back(found->second);
    }
}

bool XmlModelImport::run(const QString& fileName) {
    messages_.clear();
    failure_.clear();
    // An empty name returns false without a message or a failure text, so a caller can't tell the
    // reason from those two.
    if (fileName.isEmpty())
        return false;
    kfx::Application::messenger().restoreOverrideCursor();
    QDomDocument document;
    QString why;
    if (!kfx::Project::readXmlFile(fileName, document, &why)) {
        messages_ << xmlModelImportTr("Cannot read xml file") << QStringLiteral("%1: %2").arg(fileName, why);
        failure_ = messages_.join(QStringLiteral(": "));
        if (kfx::ApplicationServices* services = project_.services())
            services->messageBox(messages_.join(QLatin1Char('\n')), kfx::WarningMessage, kfx::OkButton);
        return false;
    }
    return runDocument(document);
}

bool XmlModelImport::runDocument(const QDomDocument& document) {
    messages_.clear();
    failure_.clear();
    materials_.clear();
    solids_.clear();
    boundaries_.clear();
    added_.clear();
    bool ok = true;
    try {
        // Everything is read and checked before the project changes.
        readMaterials(document);
        readSolids(document);
        readBoundaries(document);
        // Counted after reading and directly before build, so rollBack can tell the parts that
        // were there from those the import adds.
        partsBefore_ = project_.parts.count();
        try {
            build();
        } catch (...) {
            // The project is restored first, then the exception goes on to the outer handlers,
            // which set the failure text. A failure while reading skips this step, as nothing has
            // been added yet.
            rollBack();
            throw;
        }
    } catch (const kfx::Exception& e) {
        failure_ = QString::fromUtf8(e.message());
        ok = false;
    } catch (const std::exception& e) {
        failure_ = QString::fromUtf8(e.what());
        ok = false;
    } catch (...) {
        failure_ = xmlModelImportTr("unknown failure");
        ok = false;
    }
    materials_.clear();
    if (kfx::ApplicationServices* services = project_.services()) {
        if (!ok)
            services->messageBox(
                xmlModelImportTr("%1 was unable to open the XML file.").arg(kfx::Application::displayName()) +
                    QLatin1Char('\n') + failure_,
                kfx::WarningMessage, kfx::OkButton);
        else if (!messages_.isEmpty())
            services->messageBox(messages_.join(QLatin1Char('\n')), kfx::WarningMessage, kfx::OkButton);
    }
    return ok;
}

// ---- reading ----

void XmlModelImport::readMaterials(const QDomDocument& document) {
    const QDomElement root = document.firstChildElement(QStringLiteral("file"));
    const QDomElement settings = root.firstChildElement(QStringLiteral("SETTINGS"));
    // If SETTINGS is missing, the element is null and both texts are empty, which leaves solids
    // and boundaries without default materials.
    defaultBoundaryNames_ = settings.attribute(QStringLiteral("defaultBoundaryMaterials"));
    defaultSolidNames_ = settings.attribute(QStringLiteral("defaultSolidMaterials"));
    const QDomElement materials = root.firstChildElement(QStringLiteral("MATERIALS"));
    for (QDomNode node = materials.firstChild(); !node.isNull(); node = node.nextSibling())
        readMaterial(node);
}

void XmlModelImport::readMaterial(const QDomNode& node) {
    if (!node.isElement()) {
        // White space between the materials is passed over silently. Other text, and nodes such as
        // comments, are reported.
        if (!node.isText() || !node.nodeValue().trimmed().isEmpty())
            messages_ << xmlModelImportTr("%1 is not a material; it was skipped").arg(node.nodeName());
        return;
    }
    const QString className = QStringLiteral("in2d::") + node.nodeName();
    // The file names the class to create: only the material classes are made, so that a file
    // cannot create a project, a zone or any other object in their place.
    const auto* prototype =
        dynamic_cast<const in2d::Material*>(kfx::Prototype::instance().prototype(className));
    std::unique_ptr<in2d::Material> material = prototype ? createMaterial(className) : nullptr;
    if (!material) {
        messages_ << xmlModelImportTr("%1 is not a material class; it was skipped").arg(className);
        return;
    }
    auto entry = std::make_unique<Material>();
    kfx::XmlAttributes attributes;
    material->xmlAttributes(attributes);
    for (const QDomAttr& value : kfx::domAttributes(node)) {
        // A known attribute with a bad value throws, whereas an unknown name or a bad colour only
        // adds a message and the material is still used.
        if (kfx::XmlAttrib* attribute = attributes.find(kfx::String(value.name()))) {
            setFromText(*material, *attribute, value.value(), className);
        } else if (value.name() == QLatin1String("color")) {
            const QStringList parts = value.value().split(QLatin1Char(','), Qt::SkipEmptyParts);
            int channel[4] = {0, 0, 0, 0};
            bool valid = parts.size() == 4;
            // The loop stops at the first channel that is no whole number from 0 to 255.
            // "200,180,90,255" is taken, while "200,180,90,300" fails at the fourth channel and
            // leaves the default colour as a whole.
            for (int k = 0; valid && k < 4; ++k) {
                channel[k] = parts.at(k).trimmed().toInt(&valid);
                valid = valid && channel[k] >= 0 && channel[k] <= 255;
            }
            if (valid)
                entry->colour = kfx::Color(channel[0], channel[1], channel[2], channel[3]);
            else
                messages_ << xmlModelImportTr("Color %1 requires four arguments").arg(value.name());
        } else {
            messages_ << xmlModelImportTr("Cannot find %1 in %2").arg(value.name(), className);
        }
    }
    entry->material = std::move(material);
    materials_.push_back(std::move(entry));
}

void XmlModelImport::readSolids(const QDomDocument& document) {
    // The search covers the whole document, so solids count at any depth.
    const QDomNodeList solids = document.elementsByTagName(QStringLiteral("SOLID"));
    for (int i = 0; i < solids.count(); ++i) {
        Solid solid;
        solid.materials = solids.at(i).toElement().attribute(QStringLiteral("materials"));
        // The points are read before they are counted, so a bad coordinate ends the import even in
        // a solid with too few points.
        for (const QDomNode& child : elementChildren(solids.at(i)))
            solid.points.push_back(pointOf(child));
        if (solid.points.size() < 3) {
            messages_ << xmlModelImportTr("Solid %1 has fewer than three points; it was skipped").arg(i);
            continue;
        }
        solids_.push_back(std::move(solid));
    }
}

void XmlModelImport::readBoundaries(const QDomDocument& document) {
    const QDomNodeList boundaries = document.elementsByTagName(QStringLiteral("BOUNDARY"));
    for (int j = 0; j < boundaries.count(); ++j) {
        const QDomElement element = boundaries.at(j).toElement();
        Boundary boundary;
        boundary.index = j;
        boundary.name = element.attribute(QStringLiteral("name"));
        boundary.materials = element.attribute(QStringLiteral("materials"));
        const std::vector<QDomNode> ends = elementChildren(element);
        // The count is tested before the points are read, so the coordinates of a skipped boundary
        // are never checked.
        if (ends.size() != 2) {
            messages_ << xmlModelImportTr("Boundary %1:%2 assigned more or less than two points")
                             .arg(j)
                             .arg(boundary.name);
            continue;
        }
        boundary.start = pointOf(ends[0]);
        boundary.end = pointOf(ends[1]);
        for (const QDomAttr& value : kfx::domAttributes(element))
            boundary.attributes.emplace_back(value.name(), value.value());
        boundaries_.push_back(std::move(boundary));
    }
}

// ---- building ----

void XmlModelImport::build() {
    std::map<QString, PhysicalDefinition*> table;
    for (std::unique_ptr<Material>& m : materials_) {
        auto* entry = new PhysicalDefinition(std::move(m->material));
        entry->setColor(std::make_unique<kfx::Color>(m->colour));
        // The entry is listed before the project receives it, so that rollBack also covers it if
        // adding throws.
        added_.push_back(entry);
        project_.addDefaultPhysicalDefinition(entry);
        // emplace keeps the first entry of a name. A second material with the same name is still
        // added to the project, but the name lists of solids and boundaries can't reach it.
        table.emplace(entry->name(), entry);
    }
    std::vector<PhysicalDefinition*> boundaryDefaults;
    std::vector<PhysicalDefinition*> solidDefaults;
    collectMaterials(defaultBoundaryNames_, table, boundaryDefaults);
    collectMaterials(defaultSolidNames_, table, solidDefaults);

    eng::ZoneBuilder builder(&project_);
    auto append = [](eng::Zone& zone, const std::vector<PhysicalDefinition*>& entries) {
        for (PhysicalDefinition* entry : entries)
            zone.physicalDefinitions()->add(entry);
    };

    for (std::size_t i = 0; i < solids_.size(); ++i) {
        const Solid& solid = solids_[i];
        std::vector<PhysicalDefinition*> own;
        collectMaterials(solid.materials, table, own);
        geometry::Polygon outline;
        for (const geometry::Point& p : solid.points)
            outline.addPoint(p);
        builder.createSolidZones(outline);
        eng::Zone* zone = builder.zoneContaining(&outline);
        if (!zone) {
            messages_ << xmlModelImportTr("Solid %1 could not be made; it was skipped").arg(i);
            continue;
        }
        // The default list stands in only when none of the solid's own names was found; the two
        // lists are not merged.
        append(*zone, own.empty() ? solidDefaults : own);
        const std::size_t n = solid.points.size();
        for (std::size_t k = 0; k < n; ++k) {
            // Adding n before taking the remainder keeps the index from going below zero. With
            // four points, k = 0 pairs point 3 with point 0 and closes the outline, then come 0-1,
            // 1-2 and 2-3.
            const geometry::Point& a = solid.points[(k + n - 1) % n];
            const geometry::Point& b = solid.points[k];
            eng::Zone* edge = builder.zoneContainingLine(a, b);
            // Default boundary materials go only to edges that have a body on both sides at this
            // moment. An outer edge of the model gets none.
            if (edge && edge->adjacentBodies() && edge->adjacentBodies()->count() == 2)
                append(*edge, boundaryDefaults);
        }
    }

    for (const Boundary& boundary : boundaries_) {
        eng::Zone* zone = builder.zoneContainingLine(boundary.start, boundary.end);
        if (!zone) {
            messages_ << xmlModelImportTr("Boundary %1:%2 is no edge of a solid; it was skipped")
                             .arg(boundary.index)
                             .arg(boundary.name);
            continue;
        }
        std::vector<PhysicalDefinition*> listed;
        collectMaterials(boundary.materials, table, listed);
        // Materials named by the boundary replace what the edge has, including defaults given
        // above. If no name is found, the edge keeps its materials.
        if (!listed.empty()) {
            zone->physicalDefinitions()->clear();
            append(*zone, listed);
        }
        buildBoundary(boundary, *zone);
    }
    builder.updateViews();
}

void XmlModelImport::buildBoundary(const Boundary& boundary, eng::Zone& zone) {
    constexpr int permanent = 0;
    constexpr int fy = 1;
    constexpr int unfavourable = 1;
    kfx::XmlAttributes attributes;
    zone.xmlAttributes(attributes);
    const QString where = xmlModelImportTr("boundary %1:%2").arg(boundary.index).arg(boundary.name);
    for (const auto& [name, text] : boundary.attributes) {
        // Attributes of the zone itself come first, so load and liveLoad are handled below only if
        // the zone has no attribute of that name. Other names are ignored without a message.
        if (kfx::XmlAttrib* attribute = attributes.find(kfx::String(name))) {
            setFromText(zone, *attribute, text, where);
            continue;
        }
        const bool dead = name == QLatin1String("load");
        if (!dead && name != QLatin1String("liveLoad"))
            continue;
        bool ok = false;
        double value = text.trimmed().toDouble(&ok);
        // Unlike the zone's own attributes, a load that can't be read does not end the import:
        // "abc" or "inf" counts as 0.
        if (!ok || !std::isfinite(value))
            value = 0.0;
        // A dead load is not factored by the adequacy factor, a live load is.
        zone.setLoadComponent(!dead, permanent, fy, value);
        zone.setLoadingDirection(unfavourable);
    }
}

void XmlModelImport::rollBack() {
    // Zones first (with the shapes they stand on), then the entries no zone lists any more. The
    // parts the project held before stay where they were.
    const std::vector<kfx::Part*> all = project_.parts.elements();
    // This relies on new parts standing after the old ones. With 5 parts before and 8 now, the
    // first 5 are taken out, deleteParts removes the other 3, and the 5 go back in their former
    // order.
    std::vector<kfx::Part*> kept(all.begin(), all.begin() + std::min(partsBefore_, all.size()));
    for (kfx::Part* part : kept)
        project_.parts.remove(part);
    project_.deleteParts();
    // The qualified call runs the base container's add directly, bypassing any add that the parts
    // container defines itself.
    for (kfx::Part* part : kept)
        project_.parts.BaseContainer<kfx::Part>::add(part);
    for (PhysicalDefinition* entry : added_) {
        // The entry leaves the project's list before it is deleted, so the list never holds a
        // pointer to a deleted object.
        project_.defaultPhysicalDefinitions().remove(entry);
        delete entry;
    }
    added_.clear();
}

} // namespace vireo
