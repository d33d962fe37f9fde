/*
 * Implements a part whose shapes decide whether it acts as a vertex, a boundary or a solid, so
 * much of the code first asks is0D, is1D or is2D. The part's containers own the shapes; the region
 * refers to them and holds the nodal spacing. addShape, removeChild and updateRegion keep region,
 * loads and type in step with the shapes. prepareSolve records the state that variableComponents
 * and commonBoundary read. Reading runs from prepareRead through readXml and the apply pass to
 * updateRegion, which rebuilds the region at the end.
 */
#include "eng/Zone.h"

#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "eng/PhysicalDefinitionSpacer.h"
#include "eng/Project.h"
#include "eng/Registration.h"
#include "eng/XmlLevel.h"
#include "eng/ZoneView.h"
#include "geometry/Polygon.h"
#include "geometry/StraightLine.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/Region.h"
#include "kfx/object/ExplorerAttribute.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

namespace {
// zoneTag must stay what xml::tagOf makes of zoneClass: the attributes are described under the
// tag, while xml::wrap and xml::read derive the element name from the class name. Change the two
// together.
const QString zoneClass = QStringLiteral("eng::Zone");
const QString zoneTag = QStringLiteral("eng_Zone");
const char* const zoneSource = "Zone";
constexpr double pi = 3.14159265358979323846;

/// The project whose parts hold the zone; null for a zone no project holds yet.
Project* engineeringProjectOf(const Zone& zone) { return zone.owningProjectAs<Project>(); }

bool samePoint(const geometry::Point& a, const geometry::Point& b) { return a == b; }

// A null container gives an empty list, so callers can loop without a test of their own. The
// pointers are returned in a vector of their own, which stays as it is if the container changes
// during the loop.
std::vector<PhysicalDefinition*> elementsOf(const BaseContainer<PhysicalDefinition>* list) {
    return list ? list->elements() : std::vector<PhysicalDefinition*>();
}

// The index is unsigned, so a negative number converted to it becomes huge and the one comparison
// refuses it as well. A null list counts as empty and throws too.
PhysicalDefinition* checkedAt(const BaseContainer<PhysicalDefinition>* list, unsigned index) {
    if (!list || index >= list->count())
        throw kfx::Exception("Index out of range\n");
    return list->at(index);
}

int sizeOf(const BaseContainer<PhysicalDefinition>* list) {
    return list ? static_cast<int>(list->count()) : 0;
}

/// The texts of the water boundary types 1 to 4.
const QStringList& waterTypeTexts() {
    // The order matters: a text's place is its type minus 1. "Const" stands at index 2 and is type
    // 3. flowBoundaryTypeText, setFlowBoundaryTypeText and the range of the file attribute rely on
    // this.
    static const QStringList texts{QStringLiteral("Insulated"), QStringLiteral("Flux"),
                                   QStringLiteral("Const"), QStringLiteral("Zero diffusive flux")};
    return texts;
}

/// The angle of the direction from a to b.
double directionAngle(const geometry::Point& a, const geometry::Point& b) {
    // The angle lies between -pi and pi, so the difference of two such angles can reach 2 pi in
    // size. isClockwise brings it back into range.
    return std::atan2(b.y() - a.y(), b.x() - a.x());
}

/// Whether the outline of the points runs clockwise, by the sum of its turning angles.
bool isClockwise(const std::vector<geometry::Point>& points) {
    const std::size_t n = points.size();
    if (n < 3)
        return false;
    // Right turns count as positive. For the square (0,0), (0,1), (1,1), (1,0) the directions are
    // pi/2, 0, -pi/2 and pi; each corner adds pi/2, which makes 2 pi. The same square listed the
    // other way round gives -2 pi and the answer false.
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: for i =
        // 0 the previous point is the last one.
        const geometry::Point& previous = points[(i + n - 1) % n];
        const geometry::Point& current = points[i];
        const geometry::Point& next = points[(i + 1) % n];
        double turn = directionAngle(previous, current) - directionAngle(current, next);
        // Without this step a corner across the cut of atan2 would spoil the sum. From direction
        // -pi/2 to direction pi the raw difference is -3 pi/2, which becomes the right turn of
        // pi/2 that it is.
        while (turn > pi)
            turn -= 2 * pi;
        while (turn < -pi)
            turn += 2 * pi;
        sum += turn;
    }
    // The sum carries rounding errors, so it is compared with a tolerance. An outline that crosses
    // itself may add up to another multiple and is then not clockwise.
    return kfx::equal(sum, 2 * pi);
}

// Points the facet answers as null are left out, so the result can be shorter than numPoints and
// its indices need not match the facet's.
std::vector<geometry::Point> positionsOf(const kfx::Facet& facet) {
    std::vector<geometry::Point> points;
    for (int i = 0; i < facet.numPoints(); ++i)
        if (const kfx::Point* p = facet.point(i))
            points.emplace_back(p->x(), p->y(), p->z());
    return points;
}
} // namespace

/// The zone's region on file: written as the region's key while there is one. A key that names
/// no region is reported and asked about, and the zone keeps the region it has.
class ZoneRegionAttribute : public kfx::XmlAttributePointer<Zone, kfx::Region> {
public:
    // The setter is setRegionFromFile, which does not replace the zone's region. A key read from a
    // file can therefore confirm the region the zone has, but not give it the region of another
    // object.
    ZoneRegionAttribute()
        : kfx::XmlAttributePointer<Zone, kfx::Region>([](const Zone& z) { return z.region(); },
                                                      [](Zone& z, kfx::Region* r) { z.setRegionFromFile(r); },
                                                      "region", zoneTag) {}

protected:
    void missing(int fileKey, const kfx::Base* owner, bool wrongClass) override {
        kfx::XmlAttributePointer<Zone, kfx::Region>::missing(fileKey, owner, wrongClass);
        kfx::XmlAttrib::askAboutMissingObject(this->name(), fileKey);
    }
};

KFX_DEFINE_OBJECT(Zone, kfx::Part)

void Zone::describeAttributes(kfx::AttributeSet& lists) {
    // The number is read straight into the field. It is part of the zone's shown identity, so a
    // zone read from a file keeps the number it was saved with and takes no new one from the
    // project here.
    auto* counter =
        new kfx::XmlAttributeDirect<Zone, unsigned int>(&Zone::zoneCounter_, "zoneCounter", zoneTag);
    counter->setDefault(kfx::Variant(0u));
    counter->setRange(kfx::ranges::count());
    lists.xml.push_back(counter);

    auto* support = kfx::XmlAttribute<Zone, kfx::String>::make(&Zone::supportType, &Zone::setSupportType,
                                                               "SupportType", zoneTag);
    support->setDefault(kfx::Variant(QStringLiteral("Free")));
    lists.xml.push_back(support);

    lists.xml.push_back(new ZoneRegionAttribute());

    // Index 0 empties the list; a key that names no object reaches the setter as no definition,
    // which it reports and otherwise ignores (the list is then not emptied either).
    lists.xml.push_back(new kfx::XmlAttribList<Zone, PhysicalDefinition>(
        [](const Zone& z) { return z.numberOfPhysicalDefinitions(); },
        [](const Zone& z, int i) { return z.physicalDefinitionAt(static_cast<unsigned>(i)); },
        [](Zone& z, PhysicalDefinition* d, int i) { z.physicalDefinition(d, i); }, "physicalDefinitions",
        zoneTag));

    auto* violation =
        kfx::XmlAttribute<Zone, double>::make(&Zone::violation, &Zone::setViolation, "violation", zoneTag);
    violation->setDefaultFunction(&Zone::defaultViolation);
    violation->setRange(kfx::ValueRange()); // what the last solve found, any number
    lists.xml.push_back(violation);

    auto* direction = kfx::XmlAttribute<Zone, kfx::String>::make(
        &Zone::loadingDirectionString, &Zone::setLoadingDirectionString, "loadingDirection", zoneTag);
    direction->setDefault(kfx::Variant(QStringLiteral("Neutral")));
    lists.xml.push_back(direction);

    auto* adequacy =
        kfx::XmlAttribute<Zone, bool>::make(&Zone::adequacy, &Zone::setAdequacy, "adequacy", zoneTag);
    adequacy->setDefault(kfx::Variant(false));
    lists.xml.push_back(adequacy);

    auto* flowType = kfx::XmlAttribute<Zone, int>::make(&Zone::flowBoundaryType, &Zone::setFlowBoundaryType,
                                                        "flowBoundaryType", zoneTag);
    flowType->setDefault(kfx::Variant(3));
    // The upper bound is the number of texts, 4, so that a type read within the range has a text
    // in flowBoundaryTypeText. The default of 3 set above is "Const".
    flowType->setRange(kfx::ValueRange::between(1, waterTypeTexts().size()));
    lists.xml.push_back(flowType);

    auto* flowValue =
        new kfx::XmlAttributeDirect<Zone, double>(&Zone::flowConstBoundary_, "flowConstBoundary", zoneTag);
    flowValue->setDefault(kfx::Variant(20.0));
    flowValue->setRange(kfx::ranges::magnitude());
    lists.xml.push_back(flowValue);

    describeEditorAttributes(lists);
}

namespace {
/// The quantity of the editor's lengths: shown and read in m or ft.
constexpr int zoneLengthQuantity = 0;

// The texts serve as their own values, so an enum row built from this hands its setter the very
// text the user picked.
std::vector<kfx::Variant> variantsOf(const QStringList& texts) {
    std::vector<kfx::Variant> values;
    for (const QString& t : texts)
        values.emplace_back(t);
    return values;
}

QString listTooltip(const char* text, const char* note) {
    // Both places are filled by one arg call, which replaces %1 wherever it occurs and does not
    // look for place markers inside the inserted note.
    return QString::fromLatin1(text).arg(QStringLiteral("material"), QString::fromLatin1(note));
}

const char* const supportTooltip =
    "Defines the <a href=\"sec:boundaryConditions\">type of support</a> given to this "
    "boundary.<br/><br/>This "
    "may be:<br/><center><table border=\"1\"><tr><th>Type</th><th>Description</th></tr><tr><td>Fixed</td><td>"
    "Boundary will not move</td></tr><tr><td>Free</td><td>Boundary able to "
    "move</td></tr><tr><td>Symmetry</td>"
    "<td>Emulates symmetry boundary conditions</td></tr></table></center>";
const char* const loadingTypeTooltip =
    "Defines whether the load or self weight acts to make the adequacy factor higher (<a "
    "href=\"sec:loadingFavourable\">Favourable</a>) or lower (<a "
    "href=\"sec:loadingFavourable\">Unfavourable</a>). "
    "This determines the partial factors applied to it; <a href=\"sec:loadingFavourable\">Neutral</a> "
    "applies no "
    "partial factors.";
const char* const adequacyTooltip = "Set this to 'true' to include the self weight of this solid during the "
                                    "computation of the global problem <a "
                                    "href=\"sec:loadingAdequecyFactor\">adequacy factor</a>. N.B. when in "
                                    "'Factor strength(s)' mode this value may "
                                    "be overridden.";

QString spacingTooltip(const char* link) {
    return QStringLiteral(
               "The <a href=\"sec:analysisZoneNodes\">%1</a> (#L) between nodes. The value is used when "
               "calculating the actual spacing between nodes to achieve the <b>Target Number</b>:"
               "<br/><center>Actual Nodal Spacing = Baseline Nodal Spacing / Scale Factor</center>")
        .arg(QString::fromLatin1(link));
}
} // namespace

// Describes the property editor's rows and the explorer's columns once for zones of every
// dimension. The filter functions ask a zone for its dimension and state, so a vertex, a boundary
// and a solid draw different rows from the same lists. A new row that suits one dimension needs
// such a filter.
void Zone::describeEditorAttributes(kfx::AttributeSet& lists) {
    const QString materialTip =
        listTooltip("A list of the <a href=\"sec:materialAssignment\">%1s</a> assigned for use in this zone "
                    "- click in the "
                    "<b>Value</b> field to show the <b>Change</b> button. Click this to add or remove %1s.%2",
                    "<br/><br/>Where multiple materials are assigned, the materials giving the lowest factor "
                    "of safety will be "
                    "used in the solution.");
    const QString edgeTip = listTooltip(
        "A list of the <a href=\"sec:materialAssignment\">%1s</a> assigned for use on the edge of this zone "
        "- click "
        "in the <b>Value</b> field to show the <b>Change</b> button. Click this to add or remove %1s.%2",
        "<br/><br/>Where multiple materials are assigned, the material giving the lowest factor of safety "
        "will be "
        "used in the solution.");
    const QString elementTip =
        listTooltip("The engineered <a href=\"sec:materialAssignment\">%1s</a> assigned for use in this zone "
                    "- click in the "
                    "<b>Value</b> field to show the <b>Change</b> button. Click this to add or remove %1s.%2",
                    "<br/><br/>Where more than one material is assigned, the material giving the lowest "
                    "factor of safety will "
                    "be used in the solution.");
    using DefinitionList = kfx::PEAttribList<Zone, PhysicalDefinition>;
    using Group = kfx::PEAttribGroup<Zone>;
    // Attributes handed to this go into dynamicPE and are marked as dynamic, in contrast to those
    // put straight into lists.pe.
    auto dynamic = [&](kfx::PEAttrib* attribute) {
        attribute->setDynamic(true);
        lists.dynamicPE.push_back(attribute);
    };

    // Two entries carry the title "Material": this flat list and the group below. Their filters
    // exclude each other. A solid shows the list, a boundary shows the group if it has an
    // engineered element and the list otherwise, and a vertex shows neither.
    auto* material = new DefinitionList(&Zone::numberOfListedMaterials, &Zone::listedMaterialAt, "Material",
                                        kfx::String(), materialTip);
    material->summaryFunction(&Zone::materialsText);
    material->setExpanded(true);
    dynamic(material);
    material->filterFunction(&Zone::showsMaterialList);

    auto* materialGroup = new Group("Material", kfx::String(), materialTip);
    materialGroup->setExpanded(true);
    dynamic(materialGroup);
    materialGroup->filterFunction(&Zone::showsEdgeMaterialGroup);
    auto* edge1 = new DefinitionList(&Zone::numberOfEdge1PhysicalDefinitions,
                                     &Zone::edge1PhysicalDefinitionAt, "Edge 1", "1", edgeTip);
    edge1->summaryFunction(&Zone::edge1MaterialsText);
    auto* edge2 = new DefinitionList(&Zone::numberOfEdge2PhysicalDefinitions,
                                     &Zone::edge2PhysicalDefinitionAt, "Edge 2", "3", edgeTip);
    edge2->summaryFunction(&Zone::edge2MaterialsText);
    auto* element = new DefinitionList(&Zone::numberOfEngineeredElements, &Zone::engineeredElementAt,
                                       "Engineered Element", "2", elementTip);
    element->summaryFunction(&Zone::engineeredElementsText);
    // The three lists share the filter of their group, so they appear and vanish together with it.
    for (DefinitionList* list : {edge1, edge2, element}) {
        list->setParentGroup(materialGroup);
        dynamic(list);
        list->filterFunction(&Zone::showsEdgeMaterialGroup);
    }

    auto* loading = new Group("Loading", kfx::String(),
                              "Define the applied <a href=\"sec:loadingSpecifying\">loads</a> and <a "
                              "href=\"sec:loadingFavourable\">loading type</a>.");
    loading->setExpanded(true);
    dynamic(loading);
    loading->filterFunction(&Zone::isFreeBoundary);
    auto* selfWeight = new Group("Self Weight Loading", "Loading",
                                 "Define how the self weight of this zone is treated during analysis.");
    selfWeight->setExpanded(true);
    dynamic(selfWeight);
    selfWeight->filterFunction(&Zone::is2D);

    auto* loads = new kfx::PEAttribList<Zone, AttachedLoad>(
        &Zone::numberOfLoads, &Zone::loadAt, "Loads", kfx::String(),
        "Lists the <a href=\"sec:loadingSpecifying\">load types</a> used.");
    loads->summaryFunction(&Zone::loadsDescription);
    dynamic(loads);
    loads->filterFunction(&Zone::showsLoadsEntry);

    const QStringList supportTypes = kfx::BaseSupport::typeTexts();
    // The editor goes through editSupportType and not setSupportType, because a change made by the
    // user may have to open the dialog of customized supports and refresh the editor's rows. The
    // file attribute uses the plain setter.
    auto* support = new kfx::PEAttributeEnum<Zone, kfx::String>(
        &Zone::supportType, &Zone::editSupportType, supportTypes, variantsOf(supportTypes), "Support Type",
        kfx::String(), supportTooltip);
    support->exclusionFunction(&Zone::excludedSupportTypes);
    dynamic(support);
    support->filterFunction(&Zone::showsSupportTypeEntry);

    // The choices come from the function setLoadingDirectionString compares with, so a text picked
    // here is found there in whatever language the names are translated to.
    const QStringList directions = loadingDirectionNames();
    auto* loadingType = new kfx::PEAttributeEnum<Zone, kfx::String>(
        &Zone::loadingDirectionString, &Zone::setLoadingDirectionString, directions, variantsOf(directions),
        "Loading Type", "Direction", loadingTypeTooltip);
    dynamic(loadingType);
    loadingType->filterFunction(&Zone::showsLoadingTypeEntry);

    auto* adequacy = new kfx::PEAttribute<Zone, bool>(&Zone::adequacy, &Zone::setAdequacy, "Adequacy",
                                                      kfx::String(), adequacyTooltip);
    dynamic(adequacy);
    adequacy->filterFunction(&Zone::showsAdequacyEntry);

    auto* x = new kfx::PEAttributeReadOnly<Zone, double>(
        &Zone::x, "x (#L)", kfx::String(),
        "The <i>x</i> coordinate of this point. Use the <b>Geometry Editor</b> to modify.",
        zoneLengthQuantity);
    auto* y = new kfx::PEAttributeReadOnly<Zone, double>(
        &Zone::y, "y (#L)", kfx::String(),
        "The <i>y</i> coordinate of this point. Use the <b>Geometry Editor</b> to modify.",
        zoneLengthQuantity);
    // The filter is needed for more than looks: Zone::x and Zone::y throw for a zone that is not a
    // vertex.
    for (auto* coordinate : {x, y}) {
        dynamic(coordinate);
        coordinate->filterFunction(&Zone::is0D);
    }

    auto* spacing =
        new Group("Baseline Nodal Spacing (#L)", kfx::String(), spacingTooltip("baseline spacing"));
    spacing->setExpanded(true);
    dynamic(spacing);
    spacing->filterFunction(&Zone::is2D);
    auto* spacingX = new kfx::PEAttribute<Zone, double>(
        &Zone::baselineSpacingX, &Zone::setBaselineSpacingX, "<i>x</i> spacing (#L)", kfx::String(),
        "Baseline nodal spacing in the <i>x</i> direction.", zoneLengthQuantity);
    auto* spacingY = new kfx::PEAttribute<Zone, double>(
        &Zone::baselineSpacingY, &Zone::setBaselineSpacingY, "<i>y</i> spacing (#L)", kfx::String(),
        "Baseline nodal spacing in the <i>y</i> direction.", zoneLengthQuantity);
    // The group shows the rows it holds; a row only naming its group is shown nowhere.
    for (auto* component : {spacingX, spacingY}) {
        component->setParentGroup(spacing);
        spacing->add(component);
        dynamic(component);
        component->filterFunction(&Zone::is2D);
    }
    // A boundary is one line and needs one spacing, so this row shows the x value under its own
    // title. The y value has no row for a boundary.
    auto* boundarySpacing = new kfx::PEAttribute<Zone, double>(
        &Zone::baselineSpacingX, &Zone::setBaselineSpacingX, "Baseline Nodal Spacing (#L)", "2_spacing",
        spacingTooltip("baseline nodal spacing"), zoneLengthQuantity);
    dynamic(boundarySpacing);
    boundarySpacing->filterFunction(&Zone::is1D);

    auto* objectId = new kfx::PEAttributeReadOnly<Zone, kfx::String>(&Zone::objectIdText, "Object ID",
                                                                     "1_longName", "Long Name");
    dynamic(objectId);

    auto* water = new Group("Water flow", kfx::String(), "Water flow");
    water->setExpanded(true);
    water->setHidden(true);
    dynamic(water);
    water->filterFunction(&Zone::is1D);
    auto* waterType = new kfx::PEAttributeEnum<Zone, kfx::String>(
        &Zone::flowBoundaryTypeText, &Zone::setFlowBoundaryTypeText, waterTypeTexts(),
        variantsOf(waterTypeTexts()), "Water boundary type", kfx::String(), "Water boundary type");
    waterType->exclusionFunction(&Zone::excludedWaterBoundaryTypes);
    waterType->setParentGroup(water);
    dynamic(waterType);
    auto* waterValue =
        new kfx::PEAttribute<Zone, double>(&Zone::flowConstBoundary, &Zone::setFlowConstBoundary,
                                           "Water const boundary", kfx::String(), "Water const boundary");
    waterValue->readOnlyFunction(&Zone::isFlowConstReadOnly);
    waterValue->setParentGroup(water);
    lists.pe.push_back(waterValue);

    // Explorer columns.
    lists.explorer.push_back(
        new kfx::ExplorerAttributeReadOnly<Zone, kfx::String>(&Zone::objectIdText, "Object ID", "1"));
    // A null filter is permitted and leaves the column without one.
    auto explorerDynamic = [&](auto* column, bool (Zone::*filter)() const) {
        if (filter)
            column->filterFunction(filter);
        lists.dynamicExplorer.push_back(column);
    };
    auto* supportColumn = new kfx::ExplorerAttributeEnum<Zone, kfx::String>(
        &Zone::supportType, &Zone::editSupportType, supportTypes, variantsOf(supportTypes), "Support Type",
        "2");
    supportColumn->exclusionFunction(&Zone::excludedSupportTypes);
    explorerDynamic(supportColumn, &Zone::showsSupportTypeColumn);
    explorerDynamic(new kfx::ExplorerAttributeEnum<Zone, kfx::String>(
                        &Zone::loadingDirectionString, &Zone::setLoadingDirectionString, directions,
                        variantsOf(directions), "Loading Type", "3"),
                    &Zone::is1D);
    // The two columns describe the loads of a boundary; a value typed into them is refused with
    // where the loads are given instead.
    auto* loadingColumn = new kfx::ExplorerAttribute<Zone, kfx::String>(
        &Zone::loadingColumnText, &Zone::setLoadingColumnText, "Loading", "4");
    loadingColumn->setListingNote(QCoreApplication::translate(
        "eng::Zone", "\"Loading\" lists the names of the loads acting on this boundary and takes no value. "
                     "To load the boundary, select it and give one of its \"Loads\" (\"Permanent\" or "
                     "\"Variable\") a value in the Property Editor."));
    explorerDynamic(loadingColumn, &Zone::is1D);
    auto* adequacyColumn = new kfx::ExplorerAttribute<Zone, kfx::String>(
        &Zone::adequacyColumnText, &Zone::setAdequacyColumnText, "Adequacy", "5");
    adequacyColumn->setListingNote(QCoreApplication::translate(
        "eng::Zone", "\"Adequacy\" shows, for each load acting on this boundary, whether the adequacy "
                     "factor scales it, and takes no value. Set it on the load in the Property Editor."));
    explorerDynamic(adequacyColumn, &Zone::is1D);
    // A solid's materials beside its name; they are given by dragging or in the property editor.
    auto* materialColumn = new kfx::ExplorerAttribute<Zone, kfx::String>(
        &Zone::materialColumnText, &Zone::setMaterialColumnText, "Material", "1_material");
    materialColumn->setListingNote(QCoreApplication::translate(
        "eng::Zone", "\"Material\" lists the materials of this solid and takes no value. To change them, "
                     "drag a material from the Material Explorer onto the solid, or select the solid and "
                     "use \"Material\" in the Property Editor."));
    explorerDynamic(materialColumn, &Zone::is2D);
    // For a solid this column is the zone's own flag and can be edited. The boundary's column of
    // the same title lists the flags of its loads as text instead.
    explorerDynamic(
        new kfx::ExplorerAttribute<Zone, bool>(&Zone::adequacy, &Zone::setAdequacy, "Adequacy", "2"),
        &Zone::is2D);
    explorerDynamic(new kfx::ExplorerAttributeEnum<Zone, kfx::String>(
                        &Zone::loadingDirectionString, &Zone::setLoadingDirectionString, directions,
                        variantsOf(directions), "Loading Type", "3"),
                    &Zone::is2D);
}

// ---- construction ----

Zone::Zone(PhysicalDefinition* definition)
    : adjacentBodies_(std::make_unique<BaseContainer<kfx::Part>>(QStringLiteral("adjacentBodies"))) {
    physicalDefinitions_ =
        std::make_unique<BaseContainer<PhysicalDefinition>>(QStringLiteral("Physical Definitions"));
    loads_ = std::make_unique<Container<AttachedLoad>>(this, QStringLiteral("Loads"), false);
    // xmlChildren_ holds bare pointers. Being in this list is what gets the loads written, read
    // and visited in the tree passes; loads_ stays their owner, so the list must be emptied before
    // loads_ goes.
    xmlChildren_.push_back(loads_.get());
    if (definition)
        physicalDefinitions_->add(definition);
    support_ = std::make_unique<kfx::BaseSupport>();
    // Together with removeChild this means that a zone losing its last shape may remove itself, so
    // code that takes shapes away must not count on the zone afterwards.
    setDelIfEmpty(true);
    // Zones nested in a zone are its sub-parts.
    if (partContainers() && partsContainer())
        partContainers()->add(partsContainer());
}

// Creates no containers, support or region. The methods therefore test these members for null, and
// parentChanged and enterTreePass take a null loads_ as the sign that no region is to be made.
Zone::Zone(int prototype) : kfx::Part(prototype) {}

Zone::~Zone() {
    AmbiguousCopies::zones().erase(this);
    if (loads_) {
        // The loads are copied out and the container is emptied before the loads remove
        // themselves, so that their removal does not change a list that is being walked and finds
        // no entry of theirs here.
        const std::vector<AttachedLoad*> loads = loads_->elements();
        loads_->clear();
        for (AttachedLoad* load : loads)
            if (load)
                load->remove();
    }
    // Deselecting comes while region_ and loads_ still exist, since deselectView returns early
    // without a region and walks the loads. It is done only if the selection really holds this
    // zone.
    if (const kfx::Selection* selection = kfx::Selection::holding(*this);
        selection && selection->contains(this))
        deselect();
    // The markers updateLoadDisplay put on the shapes must go while the region still lists the
    // shapes: dropRegion clears that list, and the shapes themselves outlive it.
    if (region_)
        for (kfx::Shape* shape : region_->shapes())
            if (shape)
                shape->deleteInternalPoints();
    dropRegion();
    support_.reset();
    edge1Definitions_.reset();
    edge2Definitions_.reset();
    engineeredElementDefinitions_.reset();
    physicalDefinitions_.reset();
    adjacentBodies_.reset();
    // xmlChildren_ and readObjects_ point at objects owned by loads_ and ownedReadObjects_. The
    // pointer lists are emptied before their owners, so that no list refers to a destroyed object
    // in between.
    xmlChildren_.clear();
    readObjects_.clear();
    ownedReadObjects_.clear();
    loads_.reset();
}

int Zone::instanceNumber() const {
    // The counter is shared by all zones and rises with each call, starting at 1. Two calls on one
    // zone give two numbers, so a caller that needs a lasting number has to keep it.
    static std::atomic<int> counter{0};
    return ++counter;
}

QString Zone::tr(const char* text, const char* disambiguation) {
    return QCoreApplication::translate("eng::Zone", text, disambiguation);
}

// ---- identity ----

kfx::String Zone::typeName() const {
    // The type is set by updateType. Until that has run the class name stands in, which also
    // decides the letter typeInitial gives.
    if (!typeId_.type())
        return className();
    return typeId_.name();
}

QChar Zone::typeInitial() const {
    const QString name = typeName().toQString();
    return name.isEmpty() ? QChar() : name.at(0);
}

kfx::String Zone::idString() const {
    // The solid with the number 3 gives "S3", and objectIdText puts the type in front: "Solid S3".
    // The letter comes from the alias set in updateType, so the text changes if the type does.
    return kfx::String(QString(typeInitial()) + QString::number(zoneCounter_));
}

kfx::String Zone::objectIdText() const {
    return kfx::String(typeName().toQString() + QLatin1Char(' ') + idString().toQString());
}

QString Zone::shownName() const {
    // A name the user gave goes first. The built name is used only for a zone that has both a type
    // and a number; 0 counts as not numbered.
    if (hasDefaultName() && typeId_.type() && zoneCounter_ > 0)
        return objectIdText().toQString();
    return kfx::Part::shownName();
}

QString Zone::shownClassName() const {
    return typeId_.type() ? typeName().toQString() : kfx::Part::shownClassName();
}

void Zone::updateType() {
    // Starts again from the class and then adds the alias of the dimension, so nothing of an
    // earlier type remains. A zone without shapes, or with shapes of mixed dimensions, passes no
    // test and keeps the class's own type and rank 1.
    typeId_ = kfx::Id(&typeid(*this));
    selectionRank_ = 1;
    if (is0D()) {
        typeId_.setAlias(kfx::String(QStringLiteral("Vertex")));
    } else if (is1D()) {
        typeId_.setAlias(kfx::String(QStringLiteral("Boundary")));
        selectionRank_ = 3;
    } else if (is2D()) {
        typeId_.setAlias(kfx::String(QStringLiteral("Solid")));
    }
}

unsigned int Zone::initDefault0D() {
    // Vertices, boundaries and solids are numbered in three separate series kept by the project. A
    // zone that no project holds keeps the number it has, so the project must be reachable when
    // the first shape is added for a new number to be taken.
    if (Project* project = engineeringProjectOf(*this))
        zoneCounter_ = project->nextVertexCounter();
    return zoneCounter_;
}

unsigned int Zone::initDefault1D() {
    if (Project* project = engineeringProjectOf(*this))
        zoneCounter_ = project->nextBoundaryCounter();
    return zoneCounter_;
}

unsigned int Zone::initDefault2D() {
    if (Project* project = engineeringProjectOf(*this))
        zoneCounter_ = project->nextSolidCounter();
    return zoneCounter_;
}

void Zone::initDefault3D() {
    kfx::diagnostic("3D is not implemented yet.", "eng::Zone::initDefault3D", __LINE__, zoneSource);
}

// ---- region and shapes ----

void Zone::dropRegion() {
    if (!region_)
        return;
    // The bare pointer has to leave xmlChildren_ before the region is destroyed; otherwise the
    // next write or tree pass would follow a pointer to nothing.
    std::erase(xmlChildren_, static_cast<kfx::XmlIO*>(region_.get()));
    // The shapes belong to the zone's containers, not to the region.
    region_->clearShapes();
    region_.reset();
}

void Zone::createRegion() {
    // Dropping the old region first takes its entry out of xmlChildren_, so the list does not end
    // up with two regions. The new region starts without shapes; addShape or updateRegion fills
    // it.
    dropRegion();
    region_ = std::make_unique<kfx::Region>(this, QStringLiteral("kfx_Region"));
    xmlChildren_.push_back(region_.get());
}

void Zone::setRegionFromFile(kfx::Region* region) {
    // A null pointer and the zone's own region need no action. Any other region is reported and
    // not taken, because the region is owned by the zone it was made for.
    if (!region || region == region_.get())
        return;
    kfx::XmlAttrib::reportFailure(
        QStringLiteral("%1: the region key names another object's region; the zone keeps its own")
            .arg(objectIdText().toQString()),
        this);
}

std::vector<kfx::Shape*> Zone::shapes() const {
    if (!region_)
        return {};
    return region_->shapes();
}

kfx::Shape* Zone::firstShape() const {
    // Null for a zone without a region or with an empty one. Callers pass the result to
    // dynamic_cast, which turns null into null, so one test after the cast covers both a missing
    // shape and one of another kind.
    if (!region_ || region_->numberOfShapes() == 0)
        return nullptr;
    return region_->shape(0);
}

double Zone::baselineSpacingX() const { return region_ ? region_->resX() : 0.0; }
double Zone::baselineSpacingY() const { return region_ ? region_->resY() : 0.0; }

// A spacing of no length is no spacing: one zone's 0 would leave every other zone of the model
// only its corners at the solve's target number of nodes. It is refused as a negative one is.
void Zone::setBaselineSpacingX(const double& value) {
    // The comparison is also false for a value that is not a number, so that is refused along with
    // zero and negative values, and the old spacing stays.
    if (region_ && value > 0.0)
        region_->setResX(value);
}

void Zone::setBaselineSpacingY(const double& value) {
    if (region_ && value > 0.0)
        region_->setResY(value);
}

kfx::Shape* Zone::addShape(kfx::Shape* shape, bool flag) {
    if (!shape)
        return nullptr;
    // A shape has one owner. One that already has a parent is refused, and the null answer is how
    // the caller learns that it was not taken over.
    if (shape->parent()) {
        kfx::diagnostic(QStringLiteral("This shape %1 was not added to this Zone %2")
                            .arg(quintptr(shape), 0, 16)
                            .arg(quintptr(this), 0, 16),
                        "eng::Zone::addShape", __LINE__, zoneSource);
        return nullptr;
    }
    // The part takes the shape into its containers first; the region then only refers to it. A
    // zone without a region gets one here, because the spacing and the dimension tests work
    // through it.
    kfx::Part::addShape(shape);
    if (!region_)
        createRegion();
    region_->addShape(shape, flag);
    // Only the first shape sets the spacing and takes a number from the project. Further shapes
    // leave both alone, so a zone uses up one number however many shapes it gets. A first line
    // gives a spacing of 0.5 and the next boundary number.
    if (region_->numberOfShapes() == 1) {
        if (dynamic_cast<kfx::Point*>(shape)) {
            region_->setResolution(geometry::Vector(1.0, 0.0, 0.0));
            initDefault0D();
        } else if (dynamic_cast<kfx::Line*>(shape)) {
            region_->setResolution(geometry::Vector(0.5, 0.0, 0.0));
            initDefault1D();
        } else if (dynamic_cast<kfx::Facet*>(shape)) {
            region_->setResolution(geometry::Vector(1.0, 1.0, 0.0));
            initDefault2D();
        }
    }
    // This must follow the region's addShape, since the dimension is read from the region's
    // shapes, and must come before setName, whose text is built from the type found here.
    updateType();
    if (loads_)
        for (AttachedLoad* load : loads_->elements())
            if (load)
                load->setLoadedObject(shape);
    if (support_)
        support_->setShape(shape);
    shape->setName(objectIdText().toQString());
    return shape;
}

void Zone::removeChild(kfx::Object* child) {
    // First: a zone that empties may remove itself in the part's removeChild.
    if (const auto* shape = dynamic_cast<const kfx::Shape*>(child)) {
        if (region_)
            region_->removeShape(shape);
        // The zone's loads stand on its shape: none keeps pointing at one that goes.
        if (loads_)
            for (AttachedLoad* load : loads_->elements())
                if (load && load->loadedObject() == child)
                    load->setLoadedObject(nullptr);
    }
    kfx::Part::removeChild(child);
}

void Zone::updateRegion() {
    if (!region_)
        return;
    // The list is cleared first, so that shapes already in the region are not entered twice.
    region_->clearShapes();
    // Points go before lines and lines before facets. That order decides which shape firstShape
    // answers, and so where the loads are put below.
    for (Container<kfx::Shape>* container : {pointsContainer(), linesContainer(), facetsContainer()})
        if (container)
            for (kfx::Shape* shape : container->elements())
                if (shape)
                    region_->addShape(shape, true);
    updateType();
    if (kfx::Shape* first = firstShape())
        if (loads_)
            for (AttachedLoad* load : loads_->elements())
                if (load)
                    load->setLoadedObject(first);
}

void Zone::prepareRead() {
    if (!region_)
        createRegion();
    // Erasing and adding again leaves the region in the list exactly once and moves it to the end.
    // This makes a repeated call harmless, which matters because readXml and the BeforeRead pass
    // both come here.
    std::erase(xmlChildren_, static_cast<kfx::XmlIO*>(region_.get()));
    xmlChildren_.push_back(region_.get());
}

void Zone::parentChanged(kfx::Parent* newParent) {
    kfx::Part::parentChanged(newParent);
    if (!newParent)
        return;
    onParentChanged();
    // During a read prepareRead supplies the region, so none is made here. A null loads_ marks a
    // zone built by the prototype constructor, which gets no region.
    if (!kfx::Project::isReading() && !region_ && loads_)
        createRegion();
}

// ---- copying ----

void Zone::copyFrom(const Zone* source) {
    if (!source) {
        kfx::diagnostic("NULL Pointer Exception", "eng::Zone::copyFrom", __LINE__, zoneSource);
        return;
    }
    // Checked first: a refused copy leaves the zone as it was.
    if (loads_ && source->numberOfLoads() < numberOfLoads())
        throw kfx::Exception("Out of container range or empty Container \n");
    if (region_ && source->region_)
        region_->setResolution(source->region_->resolution());
    if (support_ && source->support_)
        support_->setType(source->support_->type());
    adequacy_ = source->adequacy_;
    loadingDirection_ = source->loadingDirection_;
    int index = -1;
    const bool engineered = source->hasEngineeredElement(index);
    // With an engineered element, the place of a material before or after it tells which edge it
    // belongs to, so one material may stand on both sides. A list of A, element, A has to be
    // copied with its repetition; leaving duplicates out would lose the second edge's material.
    // Without such an element a material already present is not added again.
    for (PhysicalDefinition* definition : elementsOf(source->physicalDefinitions_.get()))
        if (engineered || !physicalDefinitions_->contains(definition))
            physicalDefinitions_->add(definition);
    // The loop runs over this zone's loads, and the check at the top made sure the source has at
    // least as many. Surplus loads of the source are ignored: two loads here and three there copy
    // the first two. The load objects stay; they receive the six components and the adequacy flag.
    for (unsigned int i = 0; loads_ && i < loads_->count(); ++i) {
        AttachedLoad* target = loads_->at(i);
        const AttachedLoad* from = source->loads_->at(i);
        if (!target || !from)
            continue;
        target->setFX(from->FX());
        target->setFY(from->FY());
        target->setFZ(from->FZ());
        target->setMX(from->MX());
        target->setMY(from->MY());
        target->setMZ(from->MZ());
        target->setAdequacy(from->adequacy());
    }
}

// ---- dimension and position ----

namespace {
// The test for an empty list is essential: all_of is true of an empty range, so a zone without
// shapes would be 0D, 1D, 2D and 3D at once. A single shape of another dimension makes the answer
// false, so a mixed zone has no dimension at all.
template <class Test> bool everyShape(const std::vector<kfx::Shape*>& shapes, Test test) {
    return !shapes.empty() &&
           std::all_of(shapes.begin(), shapes.end(), [&](const kfx::Shape* s) { return s && test(*s); });
}
} // namespace

bool Zone::is0D() const {
    return everyShape(shapes(), [](const kfx::Shape& s) { return s.is0D(); });
}
bool Zone::is1D() const {
    return everyShape(shapes(), [](const kfx::Shape& s) { return s.is1D(); });
}
bool Zone::is2D() const {
    return everyShape(shapes(), [](const kfx::Shape& s) { return s.is2D(); });
}
bool Zone::is3D() const {
    return everyShape(shapes(), [](const kfx::Shape& s) { return s.is3D(); });
}

double Zone::x() const {
    // The dimension test and the cast must both succeed. Callers that cannot be sure of a vertex
    // have to ask is0D first, as the editor's filter does.
    auto* point = is0D() ? dynamic_cast<kfx::Point*>(firstShape()) : nullptr;
    if (!point)
        throw kfx::Exception("Zone::x must be used for 0D zones only");
    return point->x();
}

double Zone::y() const {
    auto* point = is0D() ? dynamic_cast<kfx::Point*>(firstShape()) : nullptr;
    if (!point)
        throw kfx::Exception("Zone::y must be used for 0D zones only");
    return point->y();
}

// Asks whether the given shape is the same as the zone's first shape, not whether it lies within
// it: a point in the middle of a solid gives false. Points, lines and polygons are each compared
// with a zone of the matching dimension, and other kinds of shape give false.
bool Zone::contains(const geometry::Shape* value) const {
    if (!value)
        return false;
    if (const auto* point = dynamic_cast<const geometry::Point*>(value)) {
        const auto* own = is0D() ? dynamic_cast<const kfx::Point*>(firstShape()) : nullptr;
        return own && samePoint(*own, *point);
    }
    if (const auto* line = dynamic_cast<const geometry::StraightLine*>(value)) {
        const auto* own = is1D() ? dynamic_cast<const kfx::Line*>(firstShape()) : nullptr;
        if (!own || !own->firstPoint() || !own->lastPoint() || !line->firstPoint() || !line->secondPoint())
            return false;
        const geometry::Point& a = *own->firstPoint();
        const geometry::Point& b = *own->lastPoint();
        const geometry::Point& p = *line->firstPoint();
        const geometry::Point& q = *line->secondPoint();
        // The direction of a line does not matter: from (0,0) to (4,0) is the same as from (4,0)
        // to (0,0).
        return (samePoint(p, a) && samePoint(q, b)) || (samePoint(p, b) && samePoint(q, a));
    }
    if (const auto* polygon = dynamic_cast<const geometry::Polygon*>(value)) {
        const auto* own = is2D() ? dynamic_cast<const kfx::Facet*>(firstShape()) : nullptr;
        if (!own)
            return false;
        const std::vector<geometry::Point> mine = positionsOf(*own);
        const std::vector<geometry::Point*>& theirs = polygon->points();
        const std::size_t n = mine.size();
        // Empty outlines have to leave here, because below the first point is read and n is used
        // as a divisor.
        if (n == 0 || theirs.size() != n)
            return false;
        // The two outlines may start at different corners and run in opposite directions, so the
        // first given point is looked up among the zone's own. The rest is then compared both
        // ways. With own points A, B, C, D and given C, B, A, D the start is 2; walking backwards
        // gives C, B, A, D, which matches.
        std::size_t start = n;
        for (std::size_t k = 0; k < n; ++k)
            if (theirs[0] && samePoint(mine[k], *theirs[0])) {
                start = k;
                break;
            }
        if (start == n)
            return false;
        bool forwards = true;
        bool backwards = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (!theirs[i])
                return false;
            forwards = forwards && samePoint(mine[(start + i) % n], *theirs[i]);
            // n is added before i is subtracted to keep the unsigned index from wrapping: with
            // start 2, n 4 and i 3 this reads point 3.
            backwards = backwards && samePoint(mine[(start + n - i) % n], *theirs[i]);
        }
        return forwards || backwards;
    }
    return false;
}

bool Zone::isSolidAbove() const {
    if (!is2D())
        return false;
    const auto* facet = dynamic_cast<const kfx::Facet*>(firstShape());
    if (!facet) {
        kfx::diagnostic(
            QStringLiteral("This zone %1 does not have a valid polygon!").arg(quintptr(this), 0, 16),
            "eng::Zone::isSolidAbove", __LINE__, zoneSource);
        return false;
    }
    return facet->signedArea() < 0.0;
}

// ---- topology ----

int Zone::numberOfAdjacentBodies() const {
    return adjacentBodies_ ? static_cast<int>(adjacentBodies_->count()) : 0;
}

bool Zone::isAdjacentBody(const kfx::Object* object) const {
    if (!adjacentBodies_)
        return false;
    for (kfx::Part* body : adjacentBodies_->elements())
        if (static_cast<const kfx::Object*>(body) == object)
            return true;
    return false;
}

void Zone::removeAdjacentBody(kfx::Part* body) {
    if (adjacentBodies_)
        adjacentBodies_->remove(body);
}

void Zone::addAdjacentBody(kfx::Part* body) {
    if (adjacentBodies_)
        adjacentBodies_->add(body);
}

void Zone::clearAdjacentBodies() {
    if (adjacentBodies_)
        adjacentBodies_->clear();
}

bool Zone::isExternalBoundary() const {
    // For a boundary exactly one of isExternalBoundary and isInternalBoundary is true. It is
    // internal with two neighbours of which neither holds a void material. One that parts a solid
    // from a void is therefore external although two bodies touch it, and so is one whose
    // neighbours have not been entered.
    return is1D() && (numberOfAdjacentBodies() != 2 || isAdjacentToVoid());
}

bool Zone::isInternalBoundary() const {
    return is1D() && numberOfAdjacentBodies() == 2 && !isAdjacentToVoid();
}

bool Zone::isFreeBoundary() const {
    // A free support alone is not enough: between two solids with material the boundary is
    // internal and hence not free. The editor's loading group and the columns for loads and
    // adequacy depend on this answer.
    const int code = supportTypeCode();
    return isExternalBoundary() && (code == FreeSupport || code == FreeEvolvingSupport);
}

Zone* Zone::adjacent1DZone(const geometry::Point& p1, const geometry::Point& p2) const {
    if (!is2D())
        throw kfx::Exception("adjacent1DZone called with 1D or 0D zone");
    const auto* facet = dynamic_cast<const kfx::Facet*>(firstShape());
    if (!facet)
        return nullptr;
    // The facet's lines belong to the boundary zones, so the parent of an edge is the zone looked
    // for. Comparing through contains accepts p1 and p2 in either order. Null means that no edge
    // of this solid joins the two points.
    const geometry::StraightLine segment(p1, p2);
    for (int i = 0; i < facet->numLines(); ++i) {
        kfx::Line* edge = facet->line(i);
        auto* owner = edge ? dynamic_cast<Zone*>(edge->parent()) : nullptr;
        if (owner && owner->contains(&segment))
            return owner;
    }
    return nullptr;
}

bool Zone::commonBoundary(const Zone* other, const Zone* solid, Zone** found) const {
    if (!other || !adjacentBodies_ || !other->adjacentBodies_)
        return false;
    for (kfx::Part* mine : adjacentBodies_->elements()) {
        auto* r = dynamic_cast<Zone*>(mine);
        // dimension_ holds the dimension plus one, so 2 means a boundary. prepareSolve sets it and
        // clearSolution puts it back to 0, so this search finds something only between those two
        // calls.
        if (!r || r->dimension_ != 2)
            continue;
        for (kfx::Part* theirs : other->adjacentBodies_->elements()) {
            if (theirs != mine)
                continue;
            // With a solid given, the shared boundary must touch that solid as well; without one
            // the first boundary both zones list is taken.
            if (solid && !r->isAdjacentBody(solid))
                continue;
            if (found)
                *found = r;
            return true;
        }
    }
    return false;
}

std::vector<Zone*> Zone::adjacentSolids() const {
    std::vector<Zone*> solids;
    if (adjacentBodies_)
        for (kfx::Part* body : adjacentBodies_->elements())
            if (auto* zone = dynamic_cast<Zone*>(body); zone && zone->is2D())
                solids.push_back(zone);
    return solids;
}

kfx::StraightLine* Zone::straightLine() const {
    // Null for zones that are not boundaries and for boundaries whose first shape is another kind
    // of line, so callers need one test for both.
    return is1D() ? dynamic_cast<kfx::StraightLine*>(firstShape()) : nullptr;
}

Zone* Zone::solidAbove() const {
    const kfx::StraightLine* line = straightLine();
    if (!line || !line->firstPoint() || !line->lastPoint())
        return nullptr;
    // The probe lies just above the middle of the line, so that it falls inside the solid on top
    // and not on the shared edge. For a line from (0,2) to (4,2) it is (2, 2.00001).
    const geometry::Point middle((line->firstX() + line->lastX()) / 2,
                                 (line->firstY() + line->lastY()) / 2 + 0.00001, line->firstZ());
    for (Zone* solid : adjacentSolids())
        if (auto* facet = dynamic_cast<kfx::Facet*>(solid->firstShape()); facet && facet->contains(middle))
            return solid;
    return nullptr;
}

Zone* Zone::zoneAbove(const kfx::StraightLine& line, bool& vertical) const {
    const geometry::Point a(line.firstX(), line.firstY(), 0.0);
    const geometry::Point b(line.lastX(), line.lastY(), 0.0);
    if (kfx::equal(a.x(), b.x())) {
        vertical = false;
        if (numberOfAdjacentBodies() == 0)
            throw kfx::Exception("No 2D zone adjacent to 1D zone in findDy.", 2565);
        // Both ends have the same x, so neither side lies above the line and the first neighbour
        // is answered.
        return dynamic_cast<Zone*>(adjacentBodies_->at(0));
    }
    vertical = true;
    for (kfx::Part* part : adjacentBodies_->elements()) {
        auto* body = dynamic_cast<Zone*>(part);
        auto* facet = body ? dynamic_cast<kfx::Facet*>(body->firstShape()) : nullptr;
        if (!facet)
            continue;
        const std::vector<geometry::Point> points = positionsOf(*facet);
        // Solids with a point away from z = 0 are passed over, since the comparison with a and b
        // works in the plane z = 0.
        if (points.empty() ||
            !std::all_of(points.begin(), points.end(), [](const geometry::Point& p) { return p.z() == 0.0; }))
            continue;
        const std::size_t n = points.size();
        std::size_t k = n;
        for (std::size_t i = 0; i < n; ++i)
            if (samePoint(points[i], a))
                k = i;
        if (k == n)
            throw kfx::Exception("zoneAbove adjacent 2D zone has no matching points to calling 1D zone.",
                                 2566);
        const bool clockwise = isClockwise(points);
        // Tells whether a clockwise walk round the solid passes from a to b. If the points are
        // stored clockwise and b comes right after a, this holds. If they are stored the other way
        // round, it holds when b comes right before a.
        bool follows = false;
        if (samePoint(b, points[(k + 1) % n]))
            follows = clockwise;
        else if (samePoint(b, points[(k + n - 1) % n]))
            follows = !clockwise;
        else
            throw kfx::Exception("zoneAbove adjacent 2D zone has no matching 2nd point to calling 1D zone.",
                                 2567);
        // On a clockwise walk the inside is on the right, so an edge walked towards smaller x has
        // the solid above it. For the clockwise square (0,0), (0,1), (1,1), (1,0) with a = (1,0)
        // and b = (0,0), b follows a and a.x is the larger, so the square lies above.
        if ((a.x() > b.x() && follows) || (a.x() < b.x() && !follows))
            return body;
    }
    return nullptr;
}

Zone* Zone::vertexZoneAt(const kfx::Project& project, const geometry::Point& point) {
    for (kfx::Part* part : project.parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        // The cast lets only zones whose first shape is a point through, so a boundary ending at
        // the point is not mistaken for the vertex.
        auto* first = zone ? dynamic_cast<kfx::Point*>(zone->firstShape()) : nullptr;
        if (first && samePoint(*first, point))
            return zone;
    }
    return nullptr;
}

geometry::Vector Zone::boundaryNormal() const {
    const auto* line = dynamic_cast<const kfx::StraightLine*>(firstShape());
    if (!line || !line->firstPoint() || !line->lastPoint())
        return geometry::Vector(0.0, 0.0, 0.0);
    bool side = false;
    if (numberOfAdjacentBodies() > 0) {
        auto* body = dynamic_cast<Zone*>(adjacentBodies_->at(0));
        auto* polygon = body ? dynamic_cast<kfx::Polygon*>(body->firstShape()) : nullptr;
        if (polygon) {
            // The sign of the area gives the side for an edge that runs with the outline. The line
            // may be stored the other way round, and then the side has to be turned to fit the
            // line's own direction. Without a polygon next to it the side stays false.
            side = polygon->signedArea() < 0.0;
            if (!polygon->hasDirectedEdge(line->firstPoint(), line->lastPoint()))
                side = !side;
        }
    }
    return kfx::StraightLine::normal(line->firstPoint(), line->lastPoint(), side) * -1.0;
}

bool Zone::isCoarserThanAdjacentSolid() const {
    if (!is1D())
        return false;
    const double s = baselineSpacingX();
    // A boundary is too coarse if its spacing exceeds 0.55 times the geometric mean of a
    // neighbouring solid's two spacings. With the starting values of addShape, 1 by 1 for a solid,
    // the limit is 0.55: the 0.5 of a new boundary passes and 0.6 does not.
    for (Zone* solid : adjacentSolids())
        if (s > 0.5 * 1.1 / 1.0 * std::sqrt(solid->baselineSpacingX() * solid->baselineSpacingY()))
            return true;
    return false;
}

// ---- vertical stress ----

Zone* Zone::findDy(const double& x, bool flag, double& dy, double& stress) const {
    (void)flag;
    // Steps from this boundary to the next one straight above it at x, through the solid between
    // them. dy is the height of the step and stress the solid's unit weight times dy: 20 times 1.5
    // gives 30. If no solid lies above, both are 0 and the answer is null, which is how
    // findSurface knows that it has arrived.
    const kfx::StraightLine* line = straightLine();
    if (!line)
        throw kfx::Exception("findDy called with non 1D zone.", 5003);
    int position = 0;
    const double y0 = line->findYPosition(x, position);
    constexpr int inside = 8, on = 1;
    if (position != inside && position != on)
        throw kfx::Exception("x-coordinate does not lie on 1D zone in findDy.", 0);
    bool vertical = false;
    Zone* body = zoneAbove(*line, vertical);
    if (!body) {
        dy = 0.0;
        stress = 0.0;
        return nullptr;
    }
    auto* facet = dynamic_cast<kfx::Facet*>(body->firstShape());
    const kfx::StraightLine* remembered = nullptr;
    double best = 1e30;
    bool positive = false;
    for (int i = 0; facet && i < facet->numLines(); ++i) {
        const auto* edge = dynamic_cast<const kfx::StraightLine*>(facet->line(i));
        if (!edge)
            throw kfx::Exception("Straightline not found in facet in findDy", 5002);
        if (edge == line)
            continue;
        int edgePosition = 0;
        const double h = edge->findYPosition(x, edgePosition);
        // The zone's own line may answer "inside" or "on" for x, but an edge above must answer
        // "inside". Edges below y0 are passed over, with a tolerance for those at the same height.
        if (edgePosition != inside || !kfx::greaterOrEqual(h, y0))
            continue;
        const double distance = h - y0;
        if (!(distance < best))
            continue;
        // An edge at distance 0 is kept only as a fallback and does not lower best, so an edge
        // truly above still replaces it. Distances 0 and then 2 choose the edge at 2; 2 and then 0
        // keep it, because positive is already set. With nothing but zeros dy is 0.
        if (kfx::equal(distance, 0.0)) {
            if (!positive)
                remembered = edge;
        } else {
            best = distance;
            remembered = edge;
            positive = true;
        }
    }
    if (!remembered)
        throw kfx::Exception("findDy failed to find an upper boundary.", 5004);
    dy = positive ? best : 0.0;
    stress = body->unitWeight() * dy;
    // The const_cast is there to reach the line's parent. If that parent is not a zone the cast
    // gives null, which ends the walk in findSurface in the same way as a missing solid.
    return dynamic_cast<Zone*>(const_cast<kfx::StraightLine*>(remembered)->parent());
}

// Climbs from boundary to boundary with findDy and adds up heights and stresses until a step
// answers null; the zone reached by then is the surface. Two layers, 2 high at unit weight 18 and
// 3 high at 20, give a total height of 5 and a stress of 36 + 60 = 96.
Zone* Zone::findSurface(const double& x, bool flag, double& totalDy, double& totalStress) const {
    if (!is1D())
        throw kfx::Exception("findSurface called with non 1D zone.", 5008);
    totalDy = 0.0;
    totalStress = 0.0;
    const Zone* current = this;
    // A bounded walk: the chain of boundaries above must end at the surface.
    constexpr int maximumCalls = 1000;
    for (int calls = 1;; ++calls) {
        double dy = 0.0, stress = 0.0;
        const Zone* next = current->findDy(x, flag, dy, stress);
        totalDy += dy;
        totalStress += stress;
        // Tested before the end of the walk is, so the 1000th step throws whatever it found. This
        // bounds a chain of boundaries that leads back to itself.
        if (calls >= maximumCalls)
            throw kfx::Exception("Geometry of zones above an engineered element is too complex. Cannot "
                                 "determine vertical stress.",
                                 5011);
        if (!next)
            return const_cast<Zone*>(current);
        current = next;
    }
}

double Zone::surfaceStress(const double& x) const {
    const kfx::StraightLine* line = straightLine();
    double stress = 0.0;
    if (line) {
        kfx::Point* a = nullptr;
        kfx::Point* b = nullptr;
        bool clockwise = false;
        line->orientedPoints(a, b, clockwise);
        double fx = 0.0, fy = 0.0;
        if (loads_)
            for (const AttachedLoad* load : loads_->elements())
                if (load) {
                    fx += load->FX();
                    fy += load->FY();
                }
        const double length = a && b ? std::hypot(b->x() - a->x(), b->y() - a->y()) : 0.0;
        // A line of no length carries no surface load (and must not divide by zero).
        if (length > 0.0) {
            // This is the summed load's component across the line: dividing by the length turns
            // the direction into a unit vector and does not spread the load. For a line from (0,0)
            // to (4,0) with fx = 0 and fy = -10 it is -10 * 4 / 4 = -10. The sign is turned if the
            // ends are not in clockwise order, so that it does not depend on how the line was
            // drawn.
            stress = (fy * (b->x() - a->x()) - fx * (b->y() - a->y())) / length;
            if (!clockwise)
                stress = -stress;
        }
    }
    return stress + porePressure(x);
}

double Zone::totalVerticalStress(const double& x) const {
    if (!is1D())
        throw kfx::Exception("totalVerticalStress called with non 1D zone.", 5009);
    double dy = 0.0, stress = 0.0;
    // findSurface either throws or answers a zone, so the pointer needs no test. Its stress is the
    // weight of the layers in between; the surface zone adds the loads and the pressure acting on
    // top of them.
    const Zone* surface = findSurface(x, true, dy, stress);
    return surface->surfaceStress(x) + stress;
}

double Zone::porePressure(const double& x) const {
    (void)x;
    return 0.0;
}

// ---- physical definitions ----

bool Zone::hasAtMostOnePhysicalDefinition() const { return numberOfPhysicalDefinitions() < 2; }
bool Zone::hasNoPhysicalDefinition() const { return numberOfPhysicalDefinitions() == 0; }

bool Zone::isRigid() const {
    const std::vector<PhysicalDefinition*> list = elementsOf(physicalDefinitions_.get());
    // all_of is true of an empty list, so without this test a zone with no material would count as
    // rigid. Null entries do not decide anything. isVoid follows the same pattern.
    if (list.empty())
        return false;
    return std::all_of(list.begin(), list.end(),
                       [](const PhysicalDefinition* d) { return !d || d->isRigid(); });
}

bool Zone::isVoid() const {
    const std::vector<PhysicalDefinition*> list = elementsOf(physicalDefinitions_.get());
    if (list.empty())
        return false;
    return std::all_of(list.begin(), list.end(),
                       [](const PhysicalDefinition* d) { return !d || d->isVoid(); });
}

void Zone::addPhysicalDefinition(PhysicalDefinition* definition) {
    // A material already in the list is left where it is, so repeated calls do not add it twice.
    // Null and a zone without the container are ignored without a report.
    if (!definition || !physicalDefinitions_ || physicalDefinitions_->contains(definition))
        return;
    physicalDefinitions_->add(definition);
}

void Zone::removePhysicalDefinition(PhysicalDefinition* definition) {
    if (!definition || !physicalDefinitions_)
        return;
    physicalDefinitions_->remove(definition);
    // The material's colour is taken off lines and faces at once, so the display follows without a
    // call of updateColor. Points are left out here.
    for (kfx::Shape* shape : shapes())
        if (shape && (shape->is1D() || shape->is2D()) && definition->color())
            shape->removeColor(definition->color(), 0);
}

PhysicalDefinition* Zone::edge1PhysicalDefinitionAt(const unsigned& index) const {
    return checkedAt(edge1PhysicalDefinitions(), index);
}

PhysicalDefinition* Zone::edge2PhysicalDefinitionAt(const unsigned& index) const {
    return checkedAt(edge2PhysicalDefinitions(), index);
}

BaseContainer<PhysicalDefinition>* Zone::edge1PhysicalDefinitions(const kfx::Id&) const {
    // reversed has to start as false, because edgeOrientation leaves it untouched for a zone
    // without a straight line. Swapping the two containers makes edge 1 the top or right side
    // whichever way the line was drawn. The containers exist from updateEdgeNames to
    // deleteEdgeContainers; outside that time the answer is null, which counts as no materials.
    bool horizontal = false, reversed = false;
    edgeOrientation(horizontal, reversed);
    return reversed ? edge2Definitions_.get() : edge1Definitions_.get();
}

BaseContainer<PhysicalDefinition>* Zone::edge2PhysicalDefinitions(const kfx::Id&) const {
    bool horizontal = false, reversed = false;
    edgeOrientation(horizontal, reversed);
    return reversed ? edge1Definitions_.get() : edge2Definitions_.get();
}

BaseContainer<PhysicalDefinition>* Zone::engineeredElements(const kfx::Id&) const {
    return engineeredElementDefinitions_.get();
}

int Zone::numberOfEdge1PhysicalDefinitions() const { return sizeOf(edge1PhysicalDefinitions()); }
int Zone::numberOfEdge2PhysicalDefinitions() const { return sizeOf(edge2PhysicalDefinitions()); }
int Zone::numberOfEngineeredElements() const { return sizeOf(engineeredElements()); }

PhysicalDefinition* Zone::engineeredElementAt(const unsigned& index) const {
    return checkedAt(engineeredElements(), index);
}

void Zone::physicalDefinition(PhysicalDefinition* definition, const int& index) {
    if (!definition) {
        kfx::diagnostic("aPhysicalDefinition is NULL", "eng::Zone::physicalDefinition", __LINE__, zoneSource);
        return;
    }
    if (!physicalDefinitions_)
        return;
    // Index 0 starts the list anew and later indices add to its end, so the entries have to arrive
    // in order beginning with 0. The index is not used as a place. This method does not look for
    // duplicates, unlike addPhysicalDefinition.
    if (index == 0)
        physicalDefinitions_->clear();
    physicalDefinitions_->add(definition);
}

PhysicalDefinition* Zone::physicalDefinitionOfTypeAt(const unsigned& index, kfx::Id kind) const {
    if (kind == kfx::Id::any())
        return physicalDefinitionAt(index);
    // The index counts matching definitions only: if the second and third entries are of the kind,
    // index 1 answers the third. Too large an index gives null here, whereas the path for any kind
    // throws.
    unsigned found = 0;
    for (PhysicalDefinition* d : elementsOf(physicalDefinitions_.get()))
        if (d && d->classId().isA(kind) && found++ == index)
            return d;
    return nullptr;
}

PhysicalDefinition* Zone::physicalDefinitionAt(const unsigned& index) const {
    return checkedAt(physicalDefinitions_.get(), index);
}

int Zone::numberOfPhysicalDefinitionsOfType(kfx::Id kind) const {
    if (kind == kfx::Id::any())
        return numberOfPhysicalDefinitions();
    int count = 0;
    for (PhysicalDefinition* d : elementsOf(physicalDefinitions_.get()))
        if (d && d->classId().isA(kind))
            ++count;
    return count;
}

int Zone::numberOfPhysicalDefinitions() const { return sizeOf(physicalDefinitions_.get()); }

kfx::String Zone::assignedText(int count) {
    return kfx::String(QStringLiteral("%1 %2 assigned...")
                           .arg(count)
                           .arg(count == 1 ? QStringLiteral("material") : QStringLiteral("materials")));
}

kfx::String Zone::materialsText() const { return assignedText(numberOfListedMaterials()); }
kfx::String Zone::edge1MaterialsText() const { return assignedText(numberOfEdge1PhysicalDefinitions()); }
kfx::String Zone::edge2MaterialsText() const { return assignedText(numberOfEdge2PhysicalDefinitions()); }
kfx::String Zone::engineeredElementsText() const { return assignedText(numberOfEngineeredElements()); }

std::vector<PhysicalDefinition*> Zone::defaultPhysicalDefinitions() const {
    Project* project = engineeringProjectOf(*this);
    // A zone that no project holds has no defaults and gets an empty list.
    return project ? project->defaultPhysicalDefinitions().elements() : std::vector<PhysicalDefinition*>();
}

kfx::String Zone::physicalDefinitionNames() const {
    QStringList names;
    for (PhysicalDefinition* d : elementsOf(physicalDefinitions_.get()))
        if (d)
            names << d->name();
    return kfx::String(names.join(QStringLiteral(", ")));
}

void Zone::clearPhysicalDefinitions() {
    if (physicalDefinitions_)
        physicalDefinitions_->clear();
    // The colours go together with the materials, so that faces and lines do not keep showing
    // materials the zone no longer has.
    for (kfx::Shape* shape : shapes())
        if (shape && (shape->is1D() || shape->is2D()))
            shape->removeAllColors();
}

// Decides what may be done with the material and changes nothing in the zone. The order of the
// tests matters: the rules for a soil nail beside an engineered element come first, then a
// material already present, then an empty zone, which accepts freely. Only after these can the
// question of adding or replacing arise. The message is filled for AlreadyAssigned and
// AddOrReplace; in the other cases it stays as the caller gave it.
int Zone::checkAddPhysicalDefinition(PhysicalDefinition* definition, QString& message, int listKind) {
    int index = -1;
    if (hasEngineeredElement(index) && definition) {
        if ((listKind == Edge1List || listKind == Edge2List) && definition->isSoilNail())
            return NotAllowed;
        if (listKind == EngineeredElementList && !definition->isSoilNail())
            return NotAllowed;
    }
    if (physicalDefinitions_ && physicalDefinitions_->contains(definition)) {
        message = tr("Object already contains this property!");
        return AlreadyAssigned;
    }
    if (numberOfPhysicalDefinitions() == 0)
        return AddFreely;
    if (definition && definition->classId().isA(PhysicalDefinition::buildId())) {
        message =
            tr("This object already contains one or more materials. Do you want to replace the existing "
               "material(s) or add to it to create a <a href=\"sec:theoryMaterialsCombined\">combined "
               "material</a>?)");
        return AddOrReplace;
    }
    return AddFreely;
}

QString Zone::link() const { return kfx::Project::objectLink(*this, idString().toQString()); }

QString Zone::linkWithName() const { return typeName().toQString() + QLatin1Char(' ') + link(); }

// Answers false and leaves index untouched. Callers start index at -1 and take that value to mean
// that there is no element.
bool Zone::hasEngineeredElement(int& index) const {
    (void)index;
    return false;
}

int Zone::engineeredElementIndex() const {
    int index = -1;
    if (hasEngineeredElement(index))
        return index;
    // Without an engineered element the first material stands in, so the answer is 0 if there is
    // one and -1 if the zone has none.
    return numberOfPhysicalDefinitions() > 0 ? 0 : index;
}

PhysicalDefinition* Zone::newPhysicalDefinition() {
    auto* definition = new PhysicalDefinition();
    definition->parent(this);
    return definition;
}

QString& Zone::edge1Name() {
    // One text shared by all zones and handed out by reference: updateEdgeNames overwrites it for
    // the zone being selected. It must not be taken for a property of a single zone.
    static QString name = QStringLiteral("Edge 1");
    return name;
}

QString& Zone::edge2Name() {
    static QString name = QStringLiteral("Edge 2");
    return name;
}

// Finds whether a boundary counts as horizontal and whether it is drawn against the direction that
// the edge names assume. A zone without a straight line gets horizontal = false, and reversed is
// not written, so callers must give it a value first.
void Zone::edgeOrientation(bool& horizontal, bool& reversed) const {
    const kfx::StraightLine* line = straightLine();
    if (!line || !line->firstPoint() || !line->lastPoint()) {
        horizontal = false;
        return;
    }
    double a = line->angle();
    // The two directions of a line have the same slope, so half a turn is taken off: 3.5 becomes
    // about 0.36, which is below pi/4 and therefore horizontal.
    if (a > pi)
        a -= pi;
    if (a < pi / 4 || a > 3 * pi / 4) {
        horizontal = true;
        // A flat line is reversed if it runs from right to left, a steep one if it runs upwards
        // (below). From (0,0) to (4,1) is flat and not reversed; from (0,0) to (0,3) is steep and
        // reversed.
        reversed = line->lastX() - line->firstX() < 0;
    } else {
        horizontal = false;
        reversed = line->lastY() - line->firstY() > 0;
    }
}

void Zone::updateEdgeNames() {
    if (!is1D())
        return;
    bool horizontal = false, reversed = false;
    edgeOrientation(horizontal, reversed);
    bool mixed = false;
    const kfx::ProjectContext* project = owningProject();
    // With several zones selected one pair of names has to fit them all. As soon as one has the
    // other orientation the combined names are used, and looking further would change nothing.
    if (project && project->selection().objects().size() > 1)
        for (kfx::Object* object : project->selection().objects()) {
            auto* zone = dynamic_cast<Zone*>(object);
            if (!zone)
                continue;
            bool otherHorizontal = false, otherReversed = false;
            zone->edgeOrientation(otherHorizontal, otherReversed);
            if (otherHorizontal != horizontal) {
                mixed = true;
                break;
            }
        }
    if (mixed) {
        edge1Name() = QStringLiteral("Top/Right");
        edge2Name() = QStringLiteral("Bottom/Left");
    } else if (horizontal) {
        edge1Name() = QStringLiteral("Top");
        edge2Name() = QStringLiteral("Bottom");
    } else {
        edge1Name() = QStringLiteral("Right");
        edge2Name() = QStringLiteral("Left");
    }
    // The three containers start empty with each call, and what earlier ones held is dropped.
    // selectView brings them into being and deselectView removes them, so pointers to them must
    // not be kept beyond a selection.
    edge1Definitions_ = std::make_unique<BaseContainer<PhysicalDefinition>>(QStringLiteral("BaseContainer"));
    edge2Definitions_ = std::make_unique<BaseContainer<PhysicalDefinition>>(QStringLiteral("BaseContainer"));
    engineeredElementDefinitions_ =
        std::make_unique<BaseContainer<PhysicalDefinition>>(QStringLiteral("BaseContainer"));
}

void Zone::deleteEdgeContainers() {
    edge1Definitions_.reset();
    edge2Definitions_.reset();
    engineeredElementDefinitions_.reset();
}

bool Zone::isVoidSolid() const {
    if (!is2D() || numberOfPhysicalDefinitions() == 0)
        return false;
    for (PhysicalDefinition* d : elementsOf(physicalDefinitions_.get()))
        if (d && !d->isVoid())
            return false;
    return true;
}

bool Zone::isAdjacentToVoid() const {
    if (!adjacentBodies_)
        return false;
    // One void material in one neighbour is enough. That is less strict than isVoid, which asks it
    // of all the materials of a zone.
    for (kfx::Part* body : adjacentBodies_->elements())
        if (auto* zone = dynamic_cast<Zone*>(body))
            for (PhysicalDefinition* d : elementsOf(zone->physicalDefinitions_.get()))
                if (d && d->isVoid())
                    return true;
    return false;
}

// Looks for a reason to answer false, so a zone without neighbours counts as surrounded. A
// neighbouring solid with no material is such a reason, as it is not known to be void; a boundary
// without material is not. One material that is not void settles it as well.
bool Zone::isSurroundedByVoid() const {
    if (!adjacentBodies_)
        return true;
    for (kfx::Part* body : adjacentBodies_->elements()) {
        auto* zone = dynamic_cast<Zone*>(body);
        if (!zone)
            continue;
        if (zone->is2D() && zone->numberOfPhysicalDefinitions() == 0)
            return false;
        for (PhysicalDefinition* d : elementsOf(zone->physicalDefinitions_.get()))
            if (d && !d->isVoid())
                return false;
    }
    return true;
}

// ---- loads, support, loading direction ----

bool Zone::hasNoSupport() const {
    if (!support_)
        return true;
    switch (support_->type()) {
    case SymmetrySupport:
    case SimpleSupport:
    case FixedSupport:
    case PartiallyFixedSupport:
    case KnifeEdgeSupport:
        return false;
    // Types not named above are judged by what they hold: fixing a single axis makes them a
    // support, and if no axis is fixed the zone has none.
    default:
        return !(support_->isXFixed() || support_->isYFixed() || support_->isZFixed());
    }
}

namespace {
// Any component that is not 0 is a force: a load of 1e-6 kN, inside its range, once counted as
// none (the comparison's tolerance), and the checks said that no load carried the adequacy factor.
bool hasForce(const AttachedLoad& load) { return load.FX() != 0.0 || load.FY() != 0.0 || load.FZ() != 0.0; }
} // namespace

bool Zone::hasNonZeroLoad() const {
    if (!loads_)
        return false;
    for (const AttachedLoad* load : loads_->elements())
        if (load && hasForce(*load))
            return true;
    return false;
}

kfx::String Zone::supportType() const { return support_ ? support_->typeName() : kfx::String("Free"); }

void Zone::setSupportType(const kfx::String& text) {
    if (!support_)
        return;
    support_->setTypeName(text);
    if (region_)
        updateSupport();
}

int Zone::supportTypeCode() const { return support_ ? support_->type() : FreeSupport; }

void Zone::setSupportTypeCode(int code) {
    if (!support_)
        return;
    support_->setType(code);
    updateSupport();
}

void Zone::load(AttachedLoad* load) {
    if (!load) {
        kfx::diagnostic("aLoad is NULL", "eng::Zone::load", __LINE__, zoneSource);
        return;
    }
    if (!loads_)
        return;
    loads_->add(load);
    // A load that already names an affected zone keeps it; only one without is given this zone.
    if (!load->affectedZone())
        load->setAffectedZone(this);
    // A zone that has no shape yet leaves the load without a place. addShape or updateRegion puts
    // it on a shape later.
    if (kfx::Shape* first = firstShape())
        load->setLoadedObject(first);
}

AttachedLoad* Zone::loadAt(const unsigned& index) const {
    if (!loads_ || index >= loads_->count())
        throw kfx::Exception("Index out of range\n");
    return loads_->at(index);
}

// Throws if the zone has no loads, because loadAt refuses index 0 of an empty list. It does not
// answer null for that.
AttachedLoad* Zone::firstLoad() const { return loadAt(0); }

int Zone::numberOfLoads() const { return loads_ ? static_cast<int>(loads_->count()) : 0; }

kfx::String Zone::loadsDescription() const {
    int used = 0;
    QStringList names;
    if (loads_)
        for (const AttachedLoad* load : loads_->elements())
            if (load && hasForce(*load)) {
                ++used;
                names << load->name();
            }
    // With two loads of which only "Permanent" carries a force, the text becomes "1/2 loads used
    // (Permanent)...". The names are filled in by an arg call of their own, so a percent sign in a
    // load's name cannot disturb the numbers.
    QString wrapped = names.join(QStringLiteral(", "));
    if (!wrapped.isEmpty())
        wrapped = QStringLiteral(" (") + wrapped + QLatin1Char(')');
    const int n = numberOfLoads();
    const QString word = n <= 1 ? tr("load") : tr("loads");
    return kfx::String(QStringLiteral("%1/%2 %3").arg(used).arg(n).arg(word) +
                       QStringLiteral(" used%1...").arg(wrapped));
}

void Zone::clearLoads() {
    // The loads themselves stay in the zone and have their components cleared, so loadAt keeps
    // working afterwards.
    if (loads_)
        for (AttachedLoad* load : loads_->elements())
            if (load)
                load->clearComponents();
}

void Zone::deactivateLoads() {
    if (loads_)
        for (AttachedLoad* load : loads_->elements())
            if (load)
                load->deactivate();
}

void Zone::activateLoads() {
    if (loads_)
        for (AttachedLoad* load : loads_->elements())
            if (load)
                load->activate();
}

namespace {
const std::vector<std::pair<int, const char*>>& loadingDirectionTable() {
    // loadingDirectionNames lists the texts in the order of this table, so one index serves both.
    // A new direction needs just one entry here.
    static const std::vector<std::pair<int, const char*>> table{
        {Zone::Favourable, "Favourable"}, {Zone::Neutral, "Neutral"}, {Zone::Unfavourable, "Unfavourable"}};
    return table;
}
} // namespace

QStringList Zone::loadingDirectionNames() {
    QStringList names;
    for (const auto& [code, text] : loadingDirectionTable())
        names << tr(text);
    return names;
}

kfx::String Zone::loadingDirectionString() const {
    const QStringList names = loadingDirectionNames();
    const auto& table = loadingDirectionTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].first == loadingDirection_)
            return kfx::String(names.at(static_cast<int>(i)));
    return kfx::String(tr("Undefined loading direction"));
}

void Zone::setLoadingDirectionString(const kfx::String& text) {
    // The text is compared with the translated names. One that matches none of them leaves the
    // direction as it was, without a report.
    const QStringList names = loadingDirectionNames();
    const auto& table = loadingDirectionTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (names.at(static_cast<int>(i)) == text.toQString()) {
            loadingDirection_ = table[i].first;
            return;
        }
}

void Zone::setLoadComponent(bool adequacy, const int& category, const int& component, const double& value) {
    if (!loads_)
        return;
    for (AttachedLoad* load : loads_->elements()) {
        // Every load of the category receives the component, not just the first one. The adequacy
        // flag belongs to the whole load, so it also applies to components set earlier.
        if (!load || load->loadCategory() != category)
            continue;
        load->setForce(component, value);
        load->setAdequacy(adequacy);
    }
}

// Something contributes if the zone's own flag is set or if a load has both a force and its flag.
// A load that is flagged but has no force does not count.
bool Zone::hasNoAdequacyContribution() const {
    if (adequacy())
        return false;
    if (loads_)
        for (const AttachedLoad* load : loads_->elements())
            if (load && hasForce(*load) && load->adequacy())
                return false;
    return true;
}

bool Zone::addsNothingToAdequacy() const {
    // The zone's flag alone moves nothing: with adequacy set, but neither self weight nor a load
    // with a force, the zone still adds nothing.
    return hasNoAdequacyContribution() || (!hasSelfWeight() && !hasNonZeroLoad());
}

kfx::String Zone::flowBoundaryTypeText() const {
    // The type starts at 1 and the list at 0, so type 2 reads index 1, "Flux". A type outside the
    // list gives an empty text.
    if (flowBoundaryType_ >= 1 && flowBoundaryType_ <= waterTypeTexts().size())
        return kfx::String(waterTypeTexts().at(flowBoundaryType_ - 1));
    return kfx::String();
}

void Zone::setFlowBoundaryTypeText(const kfx::String& text) {
    // indexOf answers -1 for an unknown text, and the type then stays as it is. "Const" is found
    // at 2 and sets type 3.
    const int index = waterTypeTexts().indexOf(text.toQString());
    if (index >= 0)
        flowBoundaryType_ = index + 1;
}

// ---- aggregation ----

template <class F> bool Zone::everyNestedZone(F visit) const {
    // Visits the zones nested in this one but not the zone itself; parts of other kinds are passed
    // over. It stops at the first visit that answers false. Going deeper is left to the visit,
    // which calls the same operation on the nested zone, so callers treat their own zone first.
    if (!partContainers())
        return true;
    for (IteratorOfIterators<kfx::Part> it(partContainers()); !it.atEnd(); ++it)
        if (auto* zone = dynamic_cast<Zone*>(*it); zone && !visit(*zone))
            return false;
    return true;
}

bool Zone::allTrueConst(bool (Zone::*test)() const) const {
    // The zone's own answer comes first, so the nested zones are not asked once it is false.
    // allTrue works the same way with tests that may change the zone.
    if (!(this->*test)())
        return false;
    return everyNestedZone([test](const Zone& z) { return z.allTrueConst(test); });
}

bool Zone::allTrue(bool (Zone::*test)()) {
    if (!(this->*test)())
        return false;
    return everyNestedZone([test](Zone& z) { return z.allTrue(test); });
}

void Zone::forAllConst(void (Zone::*operation)() const) const {
    (this->*operation)();
    everyNestedZone([operation](const Zone& z) {
        z.forAllConst(operation);
        // Answering true keeps the walk going, so that no nested zone is left out.
        return true;
    });
}

void Zone::forAll(void (Zone::*operation)()) {
    (this->*operation)();
    everyNestedZone([operation](Zone& z) {
        z.forAll(operation);
        return true;
    });
}

void Zone::forAll(void (Zone::*operation)(SolveRun&), SolveRun& run) {
    (this->*operation)(run);
    everyNestedZone([operation, &run](Zone& z) {
        z.forAll(operation, run);
        return true;
    });
}

unsigned int Zone::sumInt(unsigned int (Zone::*count)() const) const {
    // A nested zone returns the sum of its own subtree, so each zone counts once: a value of 3
    // here and two nested zones with 2 and 4 give 9.
    unsigned int sum = (this->*count)();
    everyNestedZone([&](const Zone& z) {
        sum += z.sumInt(count);
        return true;
    });
    return sum;
}

double Zone::sumDouble(double (Zone::*value)()) {
    double sum = 0.0;
    sum += (this->*value)();
    everyNestedZone([&](Zone& z) {
        sum += z.sumDouble(value);
        return true;
    });
    return sum;
}

// ---- solve hooks ----

void Zone::prepareSolve(SolveRun& run) {
    setSolveRun(&run);
    // The value recorded is the dimension plus one, which leaves 0 free for "not prepared", the
    // state clearSolution restores. commonBoundary compares with these numbers.
    if (is0D())
        dimension_ = 1;
    else if (is1D())
        dimension_ = 2;
    else if (is2D())
        dimension_ = 3;
    else if (is3D())
        dimension_ = 4;
    // The state at the start of the solve is recorded so that later questions do not depend on
    // changes to materials or support. It has to be set before the line for freeAtSolve_, which
    // reads it.
    externalAtSolve_ = isExternalBoundary();
    freeAtSolve_ = symmetryAtSolve_ = simpleAtSolve_ = false;
    const int code = supportTypeCode();
    // For a boundary this is the rule of isFreeBoundary. A vertex is not a boundary and so cannot
    // be external; it counts as free if it lies on an evolving boundary.
    freeAtSolve_ = ((code == FreeSupport || code == FreeEvolvingSupport) && externalAtSolve_) ||
                   (dimension_ == 1 && isOnEvolvingBoundary());
    symmetryAtSolve_ = code == SymmetrySupport;
    simpleAtSolve_ = code == SimpleSupport;
}

void Zone::clearSolution() {
    clearLoadCaseObjects();
    if (region_)
        region_->clearPoints();
    externalAtSolve_ = false;
    dimension_ = 0;
}

double Zone::numberOfPotentialNodes() const {
    if (!takesNodes() || !region_)
        return 0.0;
    return region_->numPotentialPoints(false);
}

double Zone::potentialNodeOffset() const {
    // Two counts on a straight line give its value at 0. If density 1 needs 5 points and density 2
    // needs 9, then 2 * 5 - 9 = 1 point remains however thin the nodes are.
    if (!is1D() || !takesNodes() || !region_)
        return 0.0;
    // The count grows linearly with the density along a line: what is left at density 0.
    return 2.0 * region_->numPotentialPointsAt(1.0) - region_->numPotentialPointsAt(2.0);
}

int Zone::variableComponents(bool flag) const {
    // The support decides before the materials do, and the order gives free precedence over
    // symmetry and symmetry over simple. The flags come from prepareSolve, so that must have run
    // for the current solve.
    if (freeAtSolve_)
        return freeComponents();
    if (symmetryAtSolve_)
        return symmetryComponents();
    if (simpleAtSolve_)
        return simpleComponents();
    // The definitions' components are bit sets joined by "or": 1 and 4 together give 5, and a
    // component asked for twice counts once. A zone without definitions has none.
    int components = 0;
    for (PhysicalDefinition* d : elementsOf(physicalDefinitions_.get()))
        if (d)
            components |= d->variableTypes(const_cast<Zone*>(this), flag);
    return components;
}

kfx::String Zone::materialColumnText() const {
    QStringList names;
    for (int i = 0; i < numberOfListedMaterials(); ++i)
        if (const PhysicalDefinition* material = listedMaterialAt(i))
            names << material->name();
    // A dash stands for an empty list, so a solid without materials can be told from a column that
    // has no text.
    return kfx::String(names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", ")));
}

kfx::String Zone::loadingColumnText() const {
    QStringList names;
    if (isFreeBoundary() && loads_)
        for (const AttachedLoad* load : loads_->elements())
            if (load && hasForce(*load))
                names << load->name();
    return kfx::String(names.isEmpty() ? QStringLiteral("-") : names.join(QStringLiteral(", ")));
}

kfx::String Zone::adequacyColumnText() const {
    QStringList flags;
    // The same condition and order as in loadingColumnText, so the entries of the two columns
    // match one to one: "Permanent, Variable" beside "false, true". Change both together.
    if (isFreeBoundary() && loads_)
        for (const AttachedLoad* load : loads_->elements())
            if (load && hasForce(*load))
                flags << (load->adequacy() ? QStringLiteral("true") : QStringLiteral("false"));
    return kfx::String(flags.isEmpty() ? QStringLiteral("-") : flags.join(QStringLiteral(", ")));
}

// ---- diagram ----

PhysicalDefinition* Zone::diagramDefinition() const {
    int index = -1;
    // An engineered element decides which definition gives the diagram; otherwise the first one
    // does. The test for a negative index comes before the conversion to unsigned, which would
    // turn -1 into a huge index and make physicalDefinitionAt throw.
    if (hasEngineeredElement(index))
        return index < 0 ? nullptr : physicalDefinitionAt(static_cast<unsigned>(index));
    return numberOfPhysicalDefinitions() > 0 ? physicalDefinitionAt(0) : nullptr;
}

int Zone::diagramAfterClick() const {
    const PhysicalDefinition* d = diagramDefinition();
    return d ? d->diagramAfterClick() : 0;
}

int Zone::diagramAfterSolve() const {
    const PhysicalDefinition* d = diagramDefinition();
    return d ? d->diagramAfterSolve() : 0;
}

void Zone::setDiagramAfterClick(int code) {
    // The code is kept by the material, not by the zone, so other zones that refer to the same
    // definition see the change too. Without a definition nothing happens.
    if (PhysicalDefinition* d = diagramDefinition())
        d->setDiagramAfterClick(code);
}

// ---- display ----

void Zone::updateView() {
    if (!region_)
        return;
    updateColor();
    updateSupport();
    updateLoadDisplay();
}

void Zone::updateColor() {
    if (!region_)
        return;
    for (kfx::Shape* shape : region_->shapes()) {
        if (!shape)
            continue;
        // addColor adds to what the shape has, so the old colours must go first or each update
        // would pile up more.
        shape->removeAllColors();
        int k = -1;
        const bool engineered = hasEngineeredElement(k);
        const std::vector<PhysicalDefinition*> list = elementsOf(physicalDefinitions_.get());
        for (std::size_t i = 0; i < list.size(); ++i) {
            PhysicalDefinition* d = list[i];
            // Spacers are not drawn, but they still count in i, so the places of the other
            // materials relative to the engineered element stay right.
            if (!d || d->isSpacer() || d->classId().isA(PhysicalDefinitionSpacer::buildId()))
                continue;
            int kind = 0;
            // Materials before the element get 1 and those after it get 2; the element itself gets
            // 0, as does everything in a zone without one. For A, element, B with k = 1 that is 1,
            // 0, 2.
            if (engineered)
                kind = static_cast<int>(i) < k ? 1 : (static_cast<int>(i) > k ? 2 : 0);
            if (d->color())
                shape->addColor(d->color(), -1, kind);
            else
                kfx::diagnostic(QStringLiteral("This physicalDefinition %1 %2 does not have a color!")
                                    .arg(quintptr(d), 0, 16)
                                    .arg(d->name()),
                                "eng::Zone::updateColor", __LINE__, zoneSource);
        }
    }
}

void Zone::updateSupport() {
    // The support is drawn on the views of the zone's shapes alone.
    if (!region_ || !support_ || !mayHaveView())
        return;
    for (kfx::Shape* shape : region_->shapes()) {
        if (dynamic_cast<kfx::Point*>(shape)) {
            if (auto* view = dynamic_cast<ZoneShapeView*>(shape->currentView()))
                view->showSupport(*support_);
        } else if (auto* line = dynamic_cast<kfx::StraightLine*>(shape)) {
            // Without both end points there is no direction to draw a symbol along, so the shape
            // is passed over.
            if (!line->firstPoint() || !line->lastPoint())
                continue;
            const bool single = numberOfAdjacentBodies() == 1;
            const kfx::Point* p = line->firstPoint();
            const kfx::Point* q = line->lastPoint();
            bool side = false;
            if (numberOfAdjacentBodies() > 0) {
                auto* body = dynamic_cast<Zone*>(adjacentBodies_->at(0));
                auto* polygon = body ? dynamic_cast<kfx::Polygon*>(body->firstShape()) : nullptr;
                if (polygon) {
                    // Looks up the places of the line's ends in the neighbouring polygon, taking
                    // the first match of each, to learn whether the line runs with the outline or
                    // against it.
                    int a = -1, b = -1;
                    const int n = polygon->numPoints();
                    for (int i = 0; i < n; ++i) {
                        if (polygon->point(i) == p && a < 0)
                            a = i;
                        if (polygon->point(i) == q && b < 0)
                            b = i;
                    }
                    // The closing edge from the last point to the first runs with the outline
                    // although its index falls. With 4 points, 3 to 0 is left alone, while 2 to 1
                    // and the reversed closing edge 0 to 3 are swapped. Afterwards p to q follows
                    // the outline and the side can be taken from the area alone.
                    const bool wraps = a == n - 1 && b == 0;
                    if (!wraps && ((a > 0 && b < a) || (a == 0 && b == n - 1)))
                        std::swap(p, q);
                    side = polygon->signedArea() < 0.0;
                }
            }
            const geometry::Vector normal = kfx::StraightLine::normal(p, q, side);
            // The water types 2 and 4 share one symbol, 1 and 3 have their own, and any other
            // value gives 0.
            int kind = 0;
            if (flowBoundaryType_ == 1)
                kind = 1;
            else if (flowBoundaryType_ == 2 || flowBoundaryType_ == 4)
                kind = 2;
            else if (flowBoundaryType_ == 3)
                kind = 3;
            if (auto* view = dynamic_cast<ZoneShapeView*>(line->currentView()))
                view->showBoundarySymbol(*support_, kind, *p, *q, normal, single);
        }
    }
}

void Zone::updateLoadDisplay() {
    // The load arrows are scene nodes: a zone of a project without views (the copy a solve cuts
    // at the water table) has none, and the window draws them once the solved copy is shown.
    if (!region_ || !loads_ || !mayHaveView())
        return;
    const kfx::Color green(0, 255, 0, 255);
    const kfx::Color red(255, 0, 0, 255);
    for (kfx::Shape* shape : region_->shapes()) {
        if (!shape)
            continue;
        // The markers of the last update are removed first; otherwise old arrows would stay beside
        // the new ones.
        shape->deleteInternalPoints();
        geometry::Vector resultant(0.0, 0.0, 0.0);
        bool fixedDrawn = false;
        // The first round draws the loads the adequacy factor does not scale, in green at the
        // shape itself, and adds up their forces. The second round draws the scaled ones in red.
        // It has to come second, because its offset depends on whether green arrows were drawn and
        // where they point.
        for (AttachedLoad* load : loads_->elements()) {
            if (!load || load->adequacy() || !hasForce(*load))
                continue;
            resultant = resultant + load->force();
            if (auto* view = dynamic_cast<kfx::LoadView*>(load->view()))
                shape->showInternalMarkers(view, green, geometry::Vector(0.0, 0.0, 0.0));
            // The load's own update: its zone update would come back here.
            load->Load::update();
            fixedDrawn = true;
        }
        // Only the direction is needed below; the distance comes from the arrow's length.
        resultant.normalize();
        for (AttachedLoad* load : loads_->elements()) {
            if (!load || !load->adequacy() || !hasForce(*load))
                continue;
            // The load's own update: its zone update would come back here.
            load->Load::update();
            auto* view = dynamic_cast<kfx::LoadView*>(load->view());
            if (!view)
                continue;
            geometry::Vector offset(0.0, 0.0, 0.0);
            // Moves the red arrow clear of the green ones by one arrow length. On a line the shift
            // follows the normal. On a point it goes against the resultant: for a resultant of
            // (0,-1) and a length of 2 the offset is (0,2). Without green arrows the red ones
            // start at the shape.
            if (fixedDrawn) {
                const double size = view->arrowLength();
                if (auto* line = dynamic_cast<kfx::StraightLine*>(shape)) {
                    kfx::Point* first = nullptr;
                    kfx::Point* last = nullptr;
                    bool clockwise = false;
                    line->orientedPoints(first, last, clockwise);
                    if (first && last)
                        offset = kfx::StraightLine::normal(first, last, clockwise) * size;
                } else if (dynamic_cast<kfx::Point*>(shape)) {
                    offset = resultant * (-size);
                }
            }
            shape->showInternalMarkers(view, red, offset);
        }
    }
}

void Zone::selectView() {
    if (!region_)
        return;
    // Null in a project without views. The shapes are then selected without being entered in a
    // viewer.
    kfx::ViewerSelection* viewer = mayHaveView() ? kfx::ViewFactory::viewerSelection() : nullptr;
    for (kfx::Shape* shape : region_->shapes()) {
        if (!shape)
            continue;
        shape->selectView();
        if (viewer)
            viewer->addPickedObject(*shape);
    }
    if (loads_)
        for (AttachedLoad* load : loads_->elements())
            if (load)
                load->selectView();
    // The zone may hold no results for the current load case. An index out of range then ends the
    // selection of results and nothing more, so the edge names below are still updated.
    try {
        if (kfx::Object* results = currentLoadCaseObject(static_cast<unsigned>(kfx::currentLoadCaseIndex())))
            for (kfx::Shape* shape : results->shapes())
                if (shape)
                    shape->selectView();
    } catch (const std::out_of_range&) {
    }
    // Creates the containers for the edge materials, which live as long as the zone is selected;
    // deselectView removes them.
    updateEdgeNames();
}

void Zone::deselectView() {
    if (!region_)
        return;
    for (kfx::Shape* shape : region_->shapes())
        if (shape)
            shape->deselectView();
    if (loads_)
        for (AttachedLoad* load : loads_->elements())
            if (load)
                load->deselectView();
    // The counterpart of the step in selectView: missing results must not keep the edge containers
    // from being removed.
    try {
        if (kfx::Object* results = currentLoadCaseObject(static_cast<unsigned>(kfx::currentLoadCaseIndex())))
            for (kfx::Shape* shape : results->shapes())
                if (shape)
                    shape->deselectView();
    } catch (const std::out_of_range&) {
    }
    deleteEdgeContainers();
}

void Zone::showView() {
    if (region_)
        region_->showView();
    forEachShape(static_cast<void (kfx::Shape::*)()>(&kfx::Shape::showView));
}

void Zone::hideView() {
    if (region_)
        region_->hideView();
    forEachShape(static_cast<void (kfx::Shape::*)()>(&kfx::Shape::hideView));
}

void Zone::editSupportType(const kfx::String& text) {
    // The old type has to be read before the setter overwrites it. Read afterwards, it would equal
    // the new text, and the editor's rows would not be refreshed.
    const kfx::String previous = supportType();
    setSupportType(text);
    afterSupportTypeEdit(text, previous);
}

void Zone::afterSupportTypeEdit(const kfx::String& text) { afterSupportTypeEdit(text, supportType()); }

void Zone::afterSupportTypeEdit(const kfx::String& text, const kfx::String& current) {
    kfx::ApplicationServices* app = services();
    // Comes before the comparison with the old type, so choosing "Customized" again opens the
    // dialog once more. The symbol is redrawn after the dialog, since the fixed directions may
    // have changed in it.
    if (text.toQString() == QLatin1String("Customized")) {
        if (app)
            app->dialogs().editCustomizedSupports();
        updateSupport();
    }
    if (text.toQString() == current.toQString())
        return;
    if (text.toQString().contains(QStringLiteral(", ")))
        return;
    // The rows the editor shows depend on the support type.
    if (app)
        app->dialogs().refreshPropertyEditor();
}

bool Zone::showsMaterialList() const {
    int index = -1;
    return !is0D() && (is2D() || !hasEngineeredElement(index));
}

bool Zone::showsEdgeMaterialGroup() const {
    int index = -1;
    return is1D() && hasEngineeredElement(index);
}

// ---- XML and tree hooks ----

QDomElement Zone::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // The base level's element becomes the first child of this one. readXml depends on that: it
    // gives the first child to the part and looks for the zone's own children from the second one
    // on.
    QDomElement element = xml::wrap(document, kfx::Part::xmlElement(document, given, false), *this, zoneClass,
                                    staticXmlAttributes());
    // An element without a name stands for an object that is not written, so no children are
    // attached to it.
    if (element.isNull() || element.tagName().isEmpty())
        return element;
    // A QDomNode copy refers to the same node, so what a container writes into node ends up in
    // element.
    QDomNode node = element;
    for (kfx::XmlIO* child : xmlChildren_) {
        if (!child)
            continue;
        // A container writes itself below the node it is given, and an empty one is left out.
        // Other children, such as the region, answer an element that has to be appended here.
        if (child->isContainer()) {
            if (!child->isEmpty())
                child->xmlElement(document, node, false);
        } else {
            element.appendChild(child->xmlElement(document, node, false));
        }
    }
    // Objects a file brought along that have no place in the zone's own containers are written
    // back, so reading and saving does not lose them.
    for (kfx::XmlIO* child : readObjects_)
        if (child)
            element.appendChild(child->xmlElement(document, node, false));
    return element;
}

bool Zone::readXml(const QDomElement& given, bool reportUnknown) {
    // Must come first: the region has to stand in xmlChildren_ when the child elements are matched
    // with that list by their tags.
    prepareRead();
    const QDomElement element =
        xml::read(given, *this, zoneClass, staticXmlAttributes(), xmlValues_, reportUnknown);
    if (element.isNull())
        return false;
    const bool result = kfx::Part::readXml(element.firstChildElement(), true);
    // The bare pointers are dropped before the objects they point to. Clearing also keeps a second
    // read from adding to the objects of the first.
    readObjects_.clear();
    ownedReadObjects_.clear();
    for (QDomElement sibling = element.firstChildElement().nextSiblingElement(); !sibling.isNull();
         sibling = sibling.nextSiblingElement()) {
        // A tag known to one of the zone's own children is read into that child. What remains is
        // taken for the class name of an object to be created.
        const auto child = kfx::XmlIO::findContainer(&xmlChildren_, kfx::String(sibling.tagName()));
        if (child != xmlChildren_.end()) {
            (*child)->readXml(sibling, true);
            continue;
        }
        // Reverses the element naming: "kfx_Region" becomes "kfx::Region". A class the prototype
        // cannot create gives null, and the element is passed over.
        const QString className = QString(sibling.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(className));
        // Whole parts and projects are not children of a zone.
        if (!object || dynamic_cast<kfx::Part*>(object.get()) || dynamic_cast<kfx::Project*>(object.get()))
            continue;
        object->readXml(sibling, true);
        // The bare pointer is stored before the move, after which object would be null.
        // readObjects_ serves the writing and the tree passes; ownedReadObjects_ keeps the objects
        // alive.
        readObjects_.push_back(object.get());
        ownedReadObjects_.push_back(std::move(object));
    }
    // The answer is that of the base level; a child that could not be read does not change it.
    return result;
}

void Zone::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {
    kfx::Part::forEachInTreePass(pass, visit);
    // Counts with an index and asks for the size in each round, because a visit may change the
    // list, as prepareRead does. An iterator would not survive that.
    for (std::size_t i = 0; i < xmlChildren_.size(); ++i)
        if (kfx::XmlIO* child = xmlChildren_[i])
            visit(*child);
    // The objects read from the file take part in the passes like the zone's own children and come
    // after them, so loads and region have been visited first.
    for (std::size_t i = 0; i < readObjects_.size(); ++i)
        if (kfx::XmlIO* child = readObjects_[i])
            visit(*child);
}

void Zone::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply) {
        // A zone without the list keeps the definitions it has. The list attribute is not asked
        // for a default, which a list does not have (it would report so for every such zone of a
        // file).
        if (xmlValues_.find(QStringLiteral("physicalDefinitions")) == xmlValues_.end())
            xmlValues_[QStringLiteral("physicalDefinitions")] = QString();
        kfx::Object::applyAttributes(read, *this, zoneClass, xmlValues_);
    } else if (pass == kfx::TreePass::Override) {
        kfx::Object::overrideAttributes(read, *this, zoneClass);
    }
    // The region has to be in place before the read begins. A zone without loads_ comes from the
    // prototype constructor and is left without one.
    if (pass == kfx::TreePass::BeforeRead && loads_)
        prepareRead();
    kfx::Part::enterTreePass(pass, read);
}

void Zone::leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    kfx::Part::leaveTreePass(pass, read);
    // After the loads, the region and the objects read have been through the pass as well: none
    // of their post-read steps reads the region or the loaded object this sets.
    if (pass == kfx::TreePass::PostRead)
        updateRegion();
}

} // namespace eng
