// What the property editor shows of a plane zone beyond the engineering zone's entries: its water
// regimes, per side on a boundary that carries an engineered element; and the boundary's stresses
// at its midpoint, which the engineered element reads.

#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "eng/Project.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/Zone.h"
#include "kfxcore/Exception.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/model/CodeTable.h"
#include "kfx/object/ExplorerAttribute.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "ult/Project.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace in2d {

namespace {

using List = kfx::PEAttribList<Zone, eng::PhysicalDefinition>;

/// The Edge 1 and Edge 2 water-regime rows, renamed as the boundaries are updated.
List*& edge1Row() {
    // One pointer serves every zone: describeAttributes stores the row it built last, and
    // updateEdgeNames relabels it for whichever boundary was updated last. It is null until
    // describeAttributes has run, so test it before use.
    static List* row = nullptr;
    return row;
}

List*& edge2Row() {
    static List* row = nullptr;
    return row;
}

// Negative indices are refused before the cast to size_t, which would turn -1 into a huge
// position. An empty list therefore throws for every index.
eng::PhysicalDefinition* at(const std::vector<eng::PhysicalDefinition*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw kfx::Exception("Index out of range\n");
    return list[static_cast<std::size_t>(index)];
}

/// The solid's water regime, chosen among the project's regimes ("-" for none).
class WaterRegimeColumn : public kfx::ExplorerAttribute<Zone, kfx::String> {
public:
    using ExplorerAttribute::ExplorerAttribute;
    WaterRegimeColumn* clone() const override { return new WaterRegimeColumn(*this); }
    int columnKind() const override { return EnumerationColumn; }
    // The choices are worked out per object, since they come from the project the zone belongs to.
    // An object that is not a plane zone gets an empty list, without even the "-" entry.
    QStringList enumItems(const kfx::Base* object) const override {
        const auto* zone = dynamic_cast<const Zone*>(object);
        return zone ? zone->waterRegimeChoices() : QStringList();
    }
    std::vector<kfx::Variant> enumValues() const override { return {}; }
};

} // namespace

// Builds the water rows, then adds buttons and loading rows to the engineering zone's own list,
// which is edited in place. Which rows a given zone shows is left to the filter functions,
// evaluated on that zone: is2D for solids, is1D for boundaries, showsEdgeWaterRegimes for
// boundaries with an engineered element.
void Zone::describeAttributes(kfx::AttributeSet& lists) {
    using Group = kfx::PEAttribGroup<Zone>;
    const char* tip = "Details of the water regime present in this zone.";
    const char* edgeTip = "Details of the water regime present on the edge of this zone.";
    const char* elementTip = "Details of the water regime present in the engineered element of this zone.";
    // Marks a row as dynamic and hands it to the list in one step. The list holds the pointer, so
    // filters and functions set on the row afterwards still take effect.
    const auto dynamic = [&](kfx::PEAttrib* row) {
        row->setDynamic(true);
        lists.dynamicPE.push_back(row);
    };

    auto* regimes = new List(&Zone::numberOfWaterPhysicalDefinitions, &Zone::waterPhysicalDefinitionAt,
                             "Water Regime", kfx::String(), tip);
    regimes->summaryFunction(&Zone::waterRegimesText);
    dynamic(regimes);
    regimes->filterFunction(&Zone::is2D);

    auto* group = new Group("Water Regime", kfx::String(), tip);
    group->setExpanded(true);
    dynamic(group);
    group->filterFunction(&Zone::showsEdgeWaterRegimes);
    auto* edge1 = new List(&Zone::numberOfEdge1WaterPhysicalDefinitions,
                           &Zone::edge1WaterPhysicalDefinitionAt, "Edge 1", "1", edgeTip);
    edge1->summaryFunction(&Zone::edge1WaterRegimesText);
    auto* edge2 = new List(&Zone::numberOfEdge2WaterPhysicalDefinitions,
                           &Zone::edge2WaterPhysicalDefinitionAt, "Edge 2", "3", edgeTip);
    edge2->summaryFunction(&Zone::edge2WaterRegimesText);
    auto* element =
        new List(&Zone::numberOfEngineeredElementWaterPhysicalDefinitions,
                 &Zone::engineeredElementWaterPhysicalDefinitionAt, "Engineered Element", "2", elementTip);
    element->summaryFunction(&Zone::engineeredElementWaterRegimesText);
    // The three rows carry the same filter as their group, so group and members appear and vanish
    // together.
    for (List* list : {edge1, edge2, element}) {
        list->setParentGroup(group);
        dynamic(list);
        list->filterFunction(&Zone::showsEdgeWaterRegimes);
    }
    // Kept so that updateEdgeNames can replace "Edge 1" and "Edge 2" with names such as "Left" and
    // "Right".
    edge1Row() = edge1;
    edge2Row() = edge2;

    // "Change..." opens the material dialog on the list.
    using Change = kfx::ObjectFunction<Zone>;
    const auto change = [](kfx::PEAttrib* row, void (Zone::*run)()) {
        row->setObjectFunction(new Change(QStringLiteral("Change..."), run));
    };
    change(regimes, &Zone::editWaterRegimes);
    change(edge1, &Zone::editEdge1WaterRegimes);
    change(edge2, &Zone::editEdge2WaterRegimes);
    change(element, &Zone::editEngineeredElementWaterRegimes);
    // The engineering zone's edge material lists show only on boundaries that carry an
    // engineered element, which only plane zones do.
    kfx::PEAttributes& engineering = eng::Zone::createAttributeLists().dynamicPE;
    // Rows and groups are looked up by display name, in separate maps because a group and a row
    // can share one, as "Material" may. If two rows share a name the later one wins. Looking up a
    // name that is absent yields a null pointer, which the code below has to allow for.
    std::map<QString, kfx::PEAttrib*> groups;
    std::map<QString, kfx::PEAttrib*> rows;
    for (kfx::PEAttrib* row : engineering)
        (row->groupType() == kfx::PEAttrib::Group ? groups : rows)[row->displayName().toQString()] = row;
    kfx::PEAttrib* materialGroup = groups[QStringLiteral("Material")];
    kfx::PEAttrib* loadingGroup = groups[QStringLiteral("Loading")];
    kfx::PEAttrib* selfWeightGroup = groups[QStringLiteral("Self Weight Loading")];
    // Borrows the tip of the engineering zone's row of the same name, so both rows read alike; the
    // tip is empty if there is no such row.
    const auto tipOf = [&](const char* name) {
        const kfx::PEAttrib* row = rows[QString::fromLatin1(name)];
        return row ? row->description() : kfx::String();
    };
    // The material list of solids and of boundaries without an engineered element: its tip
    // offers the Change button too.
    if (kfx::PEAttrib* materials = rows[QStringLiteral("Material")]; materials && !materials->parentGroup())
        change(materials, &Zone::editPhysicalDefinitions);
    // The edge rows are recognised by their parent group as well as by name, so a row called "Edge
    // 1" in another group gets no button from here. Without a "Material" group the loop changes
    // nothing.
    for (kfx::PEAttrib* row : engineering) {
        if (!materialGroup || row->parentGroup() != materialGroup)
            continue;
        const QString name = row->displayName().toQString();
        if (name == QLatin1String("Edge 1"))
            change(row, &Zone::editEdge1Materials);
        else if (name == QLatin1String("Edge 2"))
            change(row, &Zone::editEdge2Materials);
        else if (name == QLatin1String("Engineered Element"))
            change(row, &Zone::editEngineeredElementMaterials);
    }

    // The loads of a boundary and its loading type in the "Loading" group; the loading type and
    // the adequacy of a solid's self weight in the "Self Weight Loading" group.
    auto* loads = new kfx::PEAttribList<Zone, eng::AttachedLoad>(&Zone::numberOfLoads, &Zone::loadAt, "Loads",
                                                                 kfx::String(), tipOf("Loads"));
    loads->summaryFunction(&Zone::loadsDescription);
    // A group shows the rows it holds: a member only named as such was shown nowhere, and a
    // boundary's loads could not be reached in the property editor.
    const auto member = [](kfx::PEAttrib* group, kfx::PEAttrib* row) {
        row->setParentGroup(group);
        if (group)
            group->add(row);
    };
    member(loadingGroup, loads);
    // Opened, the list shows a link row per load, and each opens on the load's own values.
    loads->setExpandable(true);
    dynamic(loads);
    loads->filterFunction(&Zone::is1D);
    // The direction texts serve both as the items shown and as the stored values, because the
    // getter and setter exchange text. The two lists must therefore keep the same order and
    // length.
    const QStringList directions = loadingDirectionNames();
    std::vector<kfx::Variant> directionValues;
    for (const QString& text : directions)
        directionValues.emplace_back(text);
    const kfx::String loadingTypeTip = tipOf("Loading Type");
    // Two rows edit the same property, one in each group. The filters exclude each other, so a
    // boundary finds it under "Loading" and a solid under "Self Weight Loading".
    for (auto [group, filter] :
         {std::pair{loadingGroup, &Zone::is1D}, std::pair{selfWeightGroup, &Zone::is2D}}) {
        auto* loadingType = new kfx::PEAttributeEnum<Zone, kfx::String>(
            &Zone::loadingDirectionString, &Zone::setLoadingDirectionString, directions, directionValues,
            "Loading Type", "Direction", loadingTypeTip);
        member(group, loadingType);
        dynamic(loadingType);
        loadingType->filterFunction(filter);
    }
    auto* adequacy = new kfx::PEAttribute<Zone, bool>(&Zone::adequacy, &Zone::setAdequacy, "Adequacy",
                                                      kfx::String(), tipOf("Adequacy"));
    member(selfWeightGroup, adequacy);
    dynamic(adequacy);
    adequacy->filterFunction(&Zone::is2D);

    // Explorer: the first water regime of a solid.
    auto* waterColumn = new WaterRegimeColumn(&Zone::waterRegimeColumnText, &Zone::setWaterRegimeColumnText,
                                              "Water Regime", "3");
    waterColumn->filterFunction(&Zone::is2D);
    lists.dynamicExplorer.push_back(waterColumn);
}

// ---- editing actions ----

void Zone::editPhysicalDefinitions() { showEditMaterialDialog(PhysicalDefinition::buildId(), 0, false); }
void Zone::editEdge1Materials() { showEditMaterialDialog(PhysicalDefinition::buildId(), 1, false); }
void Zone::editEdge2Materials() { showEditMaterialDialog(PhysicalDefinition::buildId(), 2, false); }
void Zone::editEngineeredElementMaterials() {
    showEditMaterialDialog(PhysicalDefinition::buildId(), 3, false);
}
void Zone::editWaterRegimes() { showEditMaterialDialog(WaterPhysicalDefinition::buildId(), 0, true); }
void Zone::editEdge1WaterRegimes() { showEditMaterialDialog(WaterPhysicalDefinition::buildId(), 1, true); }
void Zone::editEdge2WaterRegimes() { showEditMaterialDialog(WaterPhysicalDefinition::buildId(), 2, true); }
void Zone::editEngineeredElementWaterRegimes() {
    showEditMaterialDialog(WaterPhysicalDefinition::buildId(), 3, true);
}

// Returns the distinct entries of one list in order of first appearance, without null pointers.
// The result is a copy, so a caller may assign or remove entries while looping over it. An unknown
// list kind gives an empty result.
std::vector<eng::PhysicalDefinition*> Zone::listedEntries(int listKind, bool waterMode) const {
    std::vector<eng::PhysicalDefinition*> found;
    // Collects through a count and an accessor, since the edge and element lists are reached by
    // index. The search before each insertion drops repeats: entries A, B, A give A, B.
    const auto gather = [&found](int count, const std::function<eng::PhysicalDefinition*(int)>& at) {
        for (int i = 0; i < count; ++i)
            if (eng::PhysicalDefinition* d = at(i);
                d && std::find(found.begin(), found.end(), d) == found.end())
                found.push_back(d);
    };
    switch (listKind) {
    case 0:
        // Kind 0 reads the zone's entries directly, so spacers have to be skipped here. The other
        // kinds rely on the per-side lists, from which updateEdgeNames has already left spacers
        // out.
        for (eng::PhysicalDefinition* d : entries())
            if (d && !d->isSpacer() && isWaterRegime(d) == waterMode &&
                std::find(found.begin(), found.end(), d) == found.end())
                found.push_back(d);
        break;
    case 1:
        if (waterMode)
            gather(numberOfEdge1WaterPhysicalDefinitions(),
                   [this](int i) { return edge1WaterPhysicalDefinitionAt(i); });
        else
            gather(numberOfEdge1PhysicalDefinitions(),
                   [this](int i) { return edge1PhysicalDefinitionAt(i); });
        break;
    case 2:
        if (waterMode)
            gather(numberOfEdge2WaterPhysicalDefinitions(),
                   [this](int i) { return edge2WaterPhysicalDefinitionAt(i); });
        else
            gather(numberOfEdge2PhysicalDefinitions(),
                   [this](int i) { return edge2PhysicalDefinitionAt(i); });
        break;
    case 3:
        if (waterMode)
            gather(numberOfEngineeredElementWaterPhysicalDefinitions(),
                   [this](int i) { return engineeredElementWaterPhysicalDefinitionAt(i); });
        else
            gather(numberOfEngineeredElements(), [this](int i) { return engineeredElementAt(i); });
        break;
    default:
        break;
    }
    return found;
}

// A null definition or a kind outside 0 to 3 changes nothing. The per-side lists are only sorted
// copies of the entries, so they are rebuilt after the base class has made the change; otherwise
// the editor would go on showing the previous assignment.
void Zone::assignEntry(eng::PhysicalDefinition* definition, int listKind, bool add) {
    if (!definition || listKind < 0 || listKind > 3)
        return;
    dlo::Zone::assignEntry(definition, listKind, add);
    updateEdgeNames();
}

// The "-" shown for no regime is also the first item of waterRegimeChoices and the text that
// setWaterRegimeColumnText takes as a request to clear. The three must stay the same.
kfx::String Zone::waterRegimeColumnText() const {
    const WaterPhysicalDefinition* regime = firstWaterPhysicalDefinition();
    return regime ? kfx::String(regime->name()) : kfx::String(QStringLiteral("-"));
}

// Without an engineering project the only choice is "-". The const_cast is there because the list
// is fetched through a non-const project; the loop only reads it.
QStringList Zone::waterRegimeChoices() const {
    QStringList names{QStringLiteral("-")};
    if (const auto* project = dynamic_cast<const eng::Project*>(solvedProject())) {
        auto& list = const_cast<eng::Project*>(project)->defaultPhysicalDefinitions();
        for (unsigned int i = 0; i < list.count(); ++i)
            if (const auto* regime = dynamic_cast<const WaterPhysicalDefinition*>(list.at(i)))
                names << regime->name();
    }
    return names;
}

// Does nothing on a zone that is not a solid. A name the project does not know is ignored rather
// than treated as a request to clear; only "-" removes the regimes without adding one.
void Zone::setWaterRegimeColumnText(const kfx::String& text) {
    if (!is2D())
        return;
    const QString name = text.toQString();
    const auto* project = dynamic_cast<const eng::Project*>(solvedProject());
    WaterPhysicalDefinition* chosen = project ? WaterPhysicalDefinition::findByName(*project, name) : nullptr;
    if (!chosen && name != QLatin1String("-"))
        return;
    // Choosing the sole regime again leaves the zone untouched. With regimes A and B assigned,
    // choosing A gets past this test because the count is 2: both are removed and A is added back
    // alone.
    if (chosen && firstWaterPhysicalDefinition() == chosen && numberOfWaterPhysicalDefinitions() == 1)
        return;
    // A solid holds one water regime: the chosen one replaces what it had.
    for (eng::PhysicalDefinition* old : listedEntries(0, true))
        assignEntry(old, 0, false);
    if (chosen)
        assignEntry(chosen, 0, true);
    // Runs once, after the removals and the addition, so that the colour is worked out from the
    // final entries.
    updateColor();
}

// ---- support types ----

QStringList Zone::supportTypeNames() const {
    // Texts and table entries are matched by position, text i naming the code of entry i. The loop
    // below stops at the shorter of the two.
    const QStringList& all = kfx::BaseSupport::typeTexts();
    const std::vector<kfx::CodeTable::Entry>& table = kfx::BaseSupport::typeTable().entries();
    if (!is1D())
        return all;
    // A boundary is fixed, free or a line of symmetry: the types its support help describes, the
    // shipped examples use and the solve reads on a boundary. Between two solids it is free.
    const bool internal = isInternalBoundary();
    QStringList offered;
    for (std::size_t i = 0; i < table.size() && i < static_cast<std::size_t>(all.size()); ++i) {
        const int code = table[i].first;
        const bool onExternal = code == FreeSupport || code == SymmetrySupport || code == FixedSupport;
        const QString& text = all[static_cast<int>(i)];
        // An internal boundary is offered the free type alone; an external one gets free, symmetry
        // and fixed. Codes sharing a text add it once.
        if ((internal ? code == FreeSupport : onExternal) && !offered.contains(text))
            offered << text;
    }
    return offered;
}

// The complement of supportTypeNames within all type texts. For a zone that is not a boundary
// everything is offered, so nothing is excluded.
QStringList Zone::excludedSupportTypes() const {
    const QStringList offered = supportTypeNames();
    QStringList excluded;
    for (const QString& text : kfx::BaseSupport::typeTexts())
        if (!offered.contains(text))
            excluded << text;
    return excluded;
}

// ---- water regimes ----

int Zone::numberOfWaterPhysicalDefinitions() const {
    int n = 0;
    for (const eng::PhysicalDefinition* d : entries())
        n += isWaterRegime(d) ? 1 : 0;
    return n;
}

eng::PhysicalDefinition* Zone::waterPhysicalDefinitionAt(const int& index) const {
    std::vector<eng::PhysicalDefinition*> regimes;
    for (eng::PhysicalDefinition* d : entries())
        if (isWaterRegime(d))
            regimes.push_back(d);
    return at(regimes, index);
}

// The stored sides follow the order of the entry list, while Edge 1 and Edge 2 are the sides as
// displayed. On a reversed boundary Edge 1 therefore reads the second side. The matching count
// functions make the same swap; if only one of them did, an index could pass the count and still
// be out of range.
eng::PhysicalDefinition* Zone::edge1WaterPhysicalDefinitionAt(const int& index) const {
    return at(edgeReversed() ? secondSideWater_ : firstSideWater_, index);
}

eng::PhysicalDefinition* Zone::edge2WaterPhysicalDefinitionAt(const int& index) const {
    return at(edgeReversed() ? firstSideWater_ : secondSideWater_, index);
}

// The engineered element lies between the sides, so reversing the boundary does not affect it.
eng::PhysicalDefinition* Zone::engineeredElementWaterPhysicalDefinitionAt(const int& index) const {
    return at(elementWater_, index);
}

int Zone::numberOfEdge1WaterPhysicalDefinitions() const {
    return static_cast<int>((edgeReversed() ? secondSideWater_ : firstSideWater_).size());
}

int Zone::numberOfEdge2WaterPhysicalDefinitions() const {
    return static_cast<int>((edgeReversed() ? firstSideWater_ : secondSideWater_).size());
}

int Zone::numberOfEngineeredElementWaterPhysicalDefinitions() const {
    return static_cast<int>(elementWater_.size());
}

// Only a count of exactly 1 takes the singular: 0 and 2 give "0 water regimes assigned..." and "2
// water regimes assigned...".
QString Zone::waterRegimeCountText(int count) {
    const QString noun = count == 1 ? QCoreApplication::translate("in2d::Zone", "water regime")
                                    : QCoreApplication::translate("in2d::Zone", "water regimes");
    return QString::number(count) + QLatin1Char(' ') + noun + QStringLiteral(" assigned...");
}

bool Zone::showsEdgeWaterRegimes() const { return is1D() && hasEngineeredElement(); }

// Holds the row's label and its group text. The pair is shared by all zones and describes the
// boundary that updateEdgeNames handled last, not a particular zone.
std::pair<QString, QString>& Zone::waterEdge1Label() {
    static std::pair<QString, QString> label{QStringLiteral("Edge 1"), QStringLiteral("1")};
    return label;
}

std::pair<QString, QString>& Zone::waterEdge2Label() {
    static std::pair<QString, QString> label{QStringLiteral("Edge 2"), QStringLiteral("3")};
    return label;
}

// Rebuilds everything derived from the boundary's direction and entry order, so it has to run
// after either changes. The water lists are emptied before the dimension is tested, so that a zone
// that is not a boundary keeps no stale pointers.
void Zone::updateEdgeNames() {
    createAttributeLists();
    Super::updateEdgeNames();
    firstSideWater_.clear();
    secondSideWater_.clear();
    elementWater_.clear();
    if (!is1D())
        return;

    // The names follow the boundary's direction: "Right" and "Top" sort first, "Left" and
    // "Bottom" last, the engineered element between them.
    const auto* line = dynamic_cast<const kfx::StraightLine*>(firstShape());
    // Without a straight line that has both end points, the labels and rows keep their previous
    // names, but the entries are still sorted below.
    if (line && line->firstPoint() && line->lastPoint()) {
        const double dx = line->lastX() - line->firstX(), dy = line->lastY() - line->firstY();
        // Reduces the direction to an angle from 0 to pi, so that a line and its reverse share one
        // slope. A boundary drawn upwards, dx = 0 and dy = 5, gives -pi/2, then 3pi/2, then pi/2.
        double theta = std::atan2(-dy, -dx);
        if (theta < 0)
            theta += 2 * M_PI;
        if (theta > M_PI)
            theta -= M_PI;
        const std::pair<QString, QString> right{QStringLiteral("Right"), QStringLiteral("1")};
        const std::pair<QString, QString> left{QStringLiteral("Left"), QStringLiteral("3")};
        const std::pair<QString, QString> top{QStringLiteral("Top"), QStringLiteral("1")};
        const std::pair<QString, QString> bottom{QStringLiteral("Bottom"), QStringLiteral("3")};
        // Steep boundaries are named left and right, flat ones top and bottom; the sign of dy or
        // dx then settles which is Edge 1. It is the side on the left hand when going from first
        // to last point: upwards gives "Left", and dx = 5, dy = 0 gives "Top".
        if (theta >= M_PI / 4 && theta <= 3 * M_PI / 4) {
            waterEdge1Label() = dy > 0 ? left : right;
            waterEdge2Label() = dy > 0 ? right : left;
        } else {
            waterEdge1Label() = dx > 0 ? top : bottom;
            waterEdge2Label() = dx > 0 ? bottom : top;
        }
        if (edge1Row()) {
            edge1Row()->setLabel(waterEdge1Label().first);
            edge1Row()->setGroup(waterEdge1Label().second);
        }
        if (edge2Row()) {
            edge2Row()->setLabel(waterEdge2Label().first);
            edge2Row()->setGroup(waterEdge2Label().second);
        }
    }

    // The sides of the list, and the engineering zone's material lists with them.
    int first = -1, last = -1;
    // The spacers cut the entry list into first side, element and second side. With A, W, spacer,
    // N, spacer, B the spacers stand at 2 and 4: material A and regime W go to the first side, N
    // to the element and B to the second side.
    const bool split = spacers(first, last);
    const bool reversed = edgeReversed();
    // Materials are swapped here, when stored, because their containers are named after the
    // displayed edges. Water regimes are stored in list order and swapped when read. Swapping them
    // here as well would undo the exchange on reversed boundaries.
    BaseContainer<eng::PhysicalDefinition>* firstMaterials =
        reversed ? edge2PhysicalDefinitions() : edge1PhysicalDefinitions();
    BaseContainer<eng::PhysicalDefinition>* secondMaterials =
        reversed ? edge1PhysicalDefinitions() : edge2PhysicalDefinitions();
    BaseContainer<eng::PhysicalDefinition>* elementMaterials = engineeredElements();
    const std::vector<eng::PhysicalDefinition*> list = entries();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        eng::PhysicalDefinition* d = list[static_cast<std::size_t>(i)];
        if (!d || d->isSpacer())
            continue;
        const bool water = isWaterRegime(d);
        // When the list is not split there are no sides to tell apart, and all entries count as
        // the element's.
        if (!split || (i > first && i < last)) {
            if (water)
                elementWater_.push_back(d);
            else if (elementMaterials)
                elementMaterials->add(d);
        } else if (i < first) {
            if (water)
                firstSideWater_.push_back(d);
            else if (firstMaterials)
                firstMaterials->add(d);
        } else {
            if (water)
                secondSideWater_.push_back(d);
            else if (secondMaterials)
                secondMaterials->add(d);
        }
    }
}

// The water lists are cleared along with the base class's containers, so that neither outlives the
// other.
void Zone::deleteEdgeContainers() {
    Super::deleteEdgeContainers();
    firstSideWater_.clear();
    secondSideWater_.clear();
    elementWater_.clear();
}

// ---- stresses ----

void Zone::midPointStresses(double& total, double& pore, double& effective) const {
    if (!is1D())
        throw kfx::Exception("midPointStresses called with non 1D zone.", 7009);
    const auto* line = dynamic_cast<const kfx::StraightLine*>(firstShape());
    const double x =
        line && line->firstPoint() && line->lastPoint() ? (line->firstX() + line->lastX()) / 2 : 0.0;
    total = totalVerticalStress(x);
    pore = porePressure(x);
    effective = total - pore;
}

} // namespace in2d
