/*
 * Brings the XML tree of an older project file to a newer layout by rules that conversion flags
 * switch on. moveNodes wraps elements in new parts, createElement and copyAttributes settle the
 * tag and the attribute values of a copied element, and convert shifts attributes between a class
 * element and its parts. convert and renameNodes work on tags that createElement has already
 * renamed, so a change to the renaming there must be matched in both. Attributes that find no new
 * place stay put and are gathered in problems_.
 */
#include "product/XmlIOConverter.h"

#include "kfx/object/ApplicationServices.h"
#include "kfx/object/XmlIO.h"
#include "product/FileTags.h"

#include <QCoreApplication>
#include <vector>

namespace vireo {

namespace {

/// Every element below the element, parents before their children (a snapshot).
std::vector<QDomElement> allBelow(const QDomElement& element) {
    // The walk uses its own stack instead of recursion. Children are pushed last to first, so they
    // are popped in document order: for a root holding a (with child b) and c, the stack starts as
    // c, a and the result is a, b, c. The root itself is not in the list.
    std::vector<QDomElement> found;
    std::vector<QDomElement> pending;
    for (QDomElement c = element.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
        pending.push_back(c);
    while (!pending.empty()) {
        const QDomElement e = pending.back();
        pending.pop_back();
        found.push_back(e);
        for (QDomElement c = e.lastChildElement(); !c.isNull(); c = c.previousSiblingElement())
            pending.push_back(c);
    }
    return found;
}

/// The value translation of one attribute, exact comparisons; other values stay.
QString translated(const QString& value,
                   const std::initializer_list<std::pair<const char*, const char*>>& table) {
    // The first matching row wins. A value that already has the new spelling matches no row and
    // comes back unchanged, so translating twice does no harm.
    for (const auto& [from, to] : table)
        if (value == QLatin1String(from))
            return QString::fromUtf8(to);
    return value;
}

// The attributes that convert moves from vireo_Project into its in2d_Project part. A name that is
// not listed here stays on vireo_Project.
const QStringList& projectAttributes() {
    static const QStringList names{"Name",
                                   "reference",
                                   "location",
                                   "MapReference",
                                   "engineer",
                                   "organization",
                                   "comments",
                                   "waterTable",
                                   "isWaterTableActive",
                                   "useRuCoefficient",
                                   "ruAverageUnitWeight",
                                   "ru",
                                   "rotationFlag",
                                   "seismicHorizAccel",
                                   "seismicHorizAccelAdequacy",
                                   "seismicVertAccel",
                                   "seismicVertAccelAdequacy",
                                   "waterDatum"};
    return names;
}

} // namespace

XmlIOConverter::XmlIOConverter(const int& writeToFile) : kfx::XmlIOConverter(writeToFile) {}

XmlIOConverter::~XmlIOConverter() = default;

void XmlIOConverter::moveNodes(QDomDocument& document, QDomElement& element) {
    if (has(ConvertVersion1_0) || has(ConvertVersion1_0_0)) {
        insertNode(document, element, QStringLiteral("ult_LoadCase"), QStringLiteral("eng_DesignFactors"),
                   QStringLiteral("vireo_DesignFactors"));
        insertNode(document, element, QStringLiteral("ult_Project"), QString(),
                   QStringLiteral("designFactors_container"));
    }
    if (has(ConvertMaterials))
        insertNode(document, element, QStringLiteral("vireo_Material"), QStringLiteral("ult_Material"),
                   QStringLiteral("lo_Material"));
    // Either flag asks for this wrapping. One shared condition keeps it to a single call when both
    // are set.
    if (has(ConvertMaterials) || has(ConvertVersion3_1a))
        insertNode(document, element, QStringLiteral("Loads_container"), QStringLiteral("eng_Load"),
                   QStringLiteral("eng_AttachedLoad"));
    if (has(ConvertPlaneModel)) {
        insertNode(document, element, QStringLiteral("vireo_Project"), QStringLiteral("dlo_Project"),
                   QStringLiteral("in2d_Project"));
        insertNode(document, element, QStringLiteral("vireo_Zone"), QStringLiteral("dlo_Zone"),
                   QStringLiteral("in2d_Zone"));
        insertNode(document, element, QStringLiteral("vireo_PhysicalDefinition"),
                   QStringLiteral("lo_PhysicalDefinition"), QStringLiteral("in2d_PhysicalDefinition"));
    }
}

QDomElement XmlIOConverter::createElement(QDomDocument& document, const QDomElement& old,
                                          const QDomElement& oldParent) {
    static const QString definition = QStringLiteral("vireo_PhysicalDefinition");
    QString tag = old.tagName();
    // The nested base part of a definition of the oldest layout.
    if (tag == definition && oldParent.tagName() == definition)
        tag = QStringLiteral("lo_PhysicalDefinition");
    // With the plane flag, vireo_Scenario becomes in2d_Scenario, while vireo_Project keeps its tag
    // in all cases. vireo_Zone and vireo_PhysicalDefinition are renamed only when
    // ConvertVersion1_0 is set too; otherwise they stay as the class elements from which convert
    // moves attributes down.
    if (has(ConvertPlaneModel) && tag.startsWith(QLatin1String("vireo_")) &&
        tag != QLatin1String("vireo_Project") &&
        (has(ConvertVersion1_0) || (tag != definition && tag != QLatin1String("vireo_Zone"))))
        tag.replace(QLatin1String("vireo_"), QLatin1String("in2d_"));
    return document.createElement(tag);
}

void XmlIOConverter::copyAttributes(QDomDocument& document, const QDomElement& old,
                                    const QDomElement& oldParent, QDomElement& element) {
    // The base class copies first, because the translations below read and overwrite the values on
    // the new element.
    kfx::XmlIOConverter::copyAttributes(document, old, oldParent, element);
    // The rules are matched against the tags of the old elements, so they hold whatever tag
    // createElement gave the copy.
    const QString tag = old.tagName();
    const QString parentTag = oldParent.tagName();
    if (tag == QLatin1String("eng_Load") && parentTag == QLatin1String("Loads_container") &&
        element.hasAttribute(QStringLiteral("loadCategory")))
        element.setAttribute(QStringLiteral("loadCategory"),
                             translated(element.attribute(QStringLiteral("loadCategory")),
                                        {{"PermanentLoad", "Permanent Load"},
                                         {"VariableLoad", "Variable Load"},
                                         {"AccidentalLoad", "Accidental Load"}}));
    if (tag == QLatin1String("eng_Zone") && parentTag == QLatin1String("ult_Zone") &&
        element.hasAttribute(QStringLiteral("loadingDirection")))
        element.setAttribute(QStringLiteral("loadingDirection"),
                             translated(element.attribute(QStringLiteral("loadingDirection")),
                                        {{"unfavourable", "Unfavourable"}, {"favourable", "Favourable"}}));
}

// Records an attribute that could not be moved. It stays in place simply because the callers skip
// their removeAttribute after this call. The text is stored whether or not there is a service to
// log it.
void XmlIOConverter::keep(const QDomElement& element, const QString& attribute, const QString& target) {
    const QString text =
        QCoreApplication::translate("vireo::XmlIOConverter",
                                    "The attribute %1 of %2 has no %3 to move to; it was kept where it was")
            .arg(attribute, element.tagName(), target);
    problems_ << text;
    if (kfx::ApplicationServices* services = messages())
        services->log(text);
}

void XmlIOConverter::moveDown(QDomElement& root, const QString& tag, const QString& partTag,
                              const QString& attribute) {
    // The elements are handles to nodes of the tree, so setting or removing an attribute through
    // them changes the document itself.
    for (QDomElement& e : allBelow(root)) {
        if (e.tagName() != tag || !e.hasAttribute(attribute))
            continue;
        const QDomElement first = e.firstChildElement();
        QDomElement target = first.isNull() ? QDomElement() : kfx::XmlIO::findElement(partTag, first);
        // The tag is compared again after the search, so the attribute is never written to an
        // element other than the wanted part.
        if (target.isNull() || target.tagName() != partTag) {
            keep(e, attribute, partTag);
            continue;
        }
        // With ru="0.3" on the class element, a part without ru receives 0.3, while a part that
        // already has ru="0.1" keeps 0.1. In both cases the outer attribute is removed, so just
        // one place holds the value afterwards.
        if (!target.hasAttribute(attribute))
            target.setAttribute(attribute, e.attribute(attribute));
        e.removeAttribute(attribute);
    }
}

void XmlIOConverter::moveUp(QDomElement& root, const QString& tag, const QString& ancestorTag,
                            const QString& attribute) {
    for (QDomElement& e : allBelow(root)) {
        if (e.tagName() != tag || !e.hasAttribute(attribute))
            continue;
        QDomElement ancestor;
        // The climb ends below the root, so the root is never the target even if it bears the
        // wanted tag. Stopping at the first match picks the innermost ancestor when several are
        // nested.
        for (QDomNode up = e.parentNode(); !up.isNull() && up != root; up = up.parentNode())
            if (up.nodeName() == ancestorTag) {
                ancestor = up.toElement();
                break;
            }
        if (ancestor.isNull()) {
            keep(e, attribute, ancestorTag);
            continue;
        }
        // When several elements share one ancestor, the first in document order sets the value.
        // Later ones find the attribute already there and only lose their own.
        if (!ancestor.hasAttribute(attribute))
            ancestor.setAttribute(attribute, e.attribute(attribute));
        e.removeAttribute(attribute);
    }
}

bool XmlIOConverter::convert(QDomElement& root) {
    const bool plane = has(ConvertPlaneModel);
    if (has(ConvertVersion1_0) || has(ConvertVersion1_0_0)) {
        // createElement has renamed the scenario and its factors if the plane flag is set, so the
        // tags to search for depend on the same flag.
        const QString scenario = plane ? QStringLiteral("in2d_Scenario") : QStringLiteral("vireo_Scenario");
        const QString factors =
            plane ? QStringLiteral("in2d_DesignFactors") : QStringLiteral("vireo_DesignFactors");
        for (const char* name :
             {"partialFactorUndrainedCohesion", "partialFactorCohesion", "partialFactorTanPhi"})
            moveDown(root, scenario, factors, QString::fromUtf8(name));
    }
    // This runs before the plane step, which also moves material. A material that goes into
    // lo_PhysicalDefinition here is gone from the outer element, so the later step finds only one
    // that had to stay behind.
    if (has(ConvertMaterials))
        moveDown(root, QStringLiteral("vireo_PhysicalDefinition"), QStringLiteral("lo_PhysicalDefinition"),
                 QStringLiteral("material"));
    if (has(ConvertMaterials) || has(ConvertVersion3_1a))
        moveUp(root, QStringLiteral("eng_Load"), QStringLiteral("eng_AttachedLoad"),
               QStringLiteral("affectedZone"));
    if (plane) {
        for (const QString& name : projectAttributes())
            moveDown(root, QStringLiteral("vireo_Project"), QStringLiteral("in2d_Project"), name);
        moveDown(root, QStringLiteral("vireo_Zone"), QStringLiteral("in2d_Zone"),
                 QStringLiteral("poreWaterPressure"));
        for (const char* name : {"isReadOnly", "material"})
            moveDown(root, QStringLiteral("vireo_PhysicalDefinition"),
                     QStringLiteral("in2d_PhysicalDefinition"), QString::fromUtf8(name));
    }
    return true;
}

// The steps run in order and the first failure ends the check, so the materials are not touched
// when the design factors could not be moved.
bool XmlIOConverter::checkConversion(QDomElement& root) {
    // The tags of the old file: after the copy pass they are found only when the plane-model
    // renaming did not run, which the flags never allow; the reading copes with them in place.
    if (has(ConvertVersion1_0) || has(ConvertVersion1_0_0))
        if (!moveNode(root, QStringLiteral("vireo_DesignFactors"), QStringLiteral("designFactors_container")))
            return false;
    if (has(ConvertMaterials))
        return moveNodesOneLevelDown(root,
                                     {QStringLiteral("vireo_MaterialMohrCoulomb"),
                                      QStringLiteral("vireo_MaterialCutoff"),
                                      QStringLiteral("vireo_MaterialSoilNail")},
                                     QStringLiteral("lo_PhysicalDefinition"));
    return true;
}

bool XmlIOConverter::renameNodes(QDomElement& root) {
    if (!has(ConvertVersion1_0))
        return true;
    // Under ConvertVersion1_0 createElement renames definitions too when the plane flag is set, so
    // the tag given to shareNodes has to follow that flag.
    const QString definition = has(ConvertPlaneModel) ? QStringLiteral("in2d_PhysicalDefinition")
                                                      : QStringLiteral("vireo_PhysicalDefinition");
    return shareNodes(root, QStringLiteral("vireo_Project"), QStringLiteral("eng_Zone"),
                      QStringLiteral("PhysicalDefinitions_container"), definition, QStringLiteral("k"),
                      QStringLiteral("physicalDefinitions"), QStringLiteral("kfx_Object"),
                      QStringLiteral("defaultPhysicalDefinitions_container"));
}

// Adds the container tag to skipTags, once, if such an element lies at least two levels below the
// root. allBelow leaves out the child it starts from, so a container directly under the root does
// not count.
bool XmlIOConverter::finishConversion(QDomElement& root) {
    static const QString container = QStringLiteral("PhysicalDefinitions_container");
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        for (const QDomElement& e : allBelow(child))
            if (e.tagName() == container && !skipTags.contains(container))
                skipTags << container;
    return true;
}

} // namespace vireo
