// What the property editor shows of a plane zone beyond the engineering zone's entries: its water
// regimes, per side on a boundary that carries an engineered element; and the boundary's stresses
// at its midpoint, which the engineered element reads.

#include "eng/PhysicalDefinition.h"
#include "in2d/Zone.h"
#include "kfx/core/Exception.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"

#include <QCoreApplication>
#include <cmath>

namespace in2d {

namespace {

using List = kfx::PEAttribList<Zone, eng::PhysicalDefinition>;

/// The Edge 1 and Edge 2 water-regime rows, renamed as the boundaries are updated.
List*& edge1Row() {
    static List* row = nullptr;
    return row;
}

List*& edge2Row() {
    static List* row = nullptr;
    return row;
}

eng::PhysicalDefinition* at(const std::vector<eng::PhysicalDefinition*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw kfx::Exception("Index out of range\n");
    return list[static_cast<std::size_t>(index)];
}

} // namespace

void Zone::describeAttributes(kfx::AttributeSet& lists) {
    using Group = kfx::PEAttribGroup<Zone>;
    const char* tip = "Details of the water regime present in this zone.";
    const char* edgeTip = "Details of the water regime present on the edge of this zone.";
    const char* elementTip = "Details of the water regime present in the engineered element of this zone.";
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
    for (List* list : {edge1, edge2, element}) {
        list->setParentGroup(group);
        dynamic(list);
        list->filterFunction(&Zone::showsEdgeWaterRegimes);
    }
    edge1Row() = edge1;
    edge2Row() = edge2;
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

eng::PhysicalDefinition* Zone::edge1WaterPhysicalDefinitionAt(const int& index) const {
    return at(edgeReversed() ? secondSideWater_ : firstSideWater_, index);
}

eng::PhysicalDefinition* Zone::edge2WaterPhysicalDefinitionAt(const int& index) const {
    return at(edgeReversed() ? firstSideWater_ : secondSideWater_, index);
}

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

QString Zone::waterRegimeCountText(int count) {
    const QString noun = count == 1 ? QCoreApplication::translate("in2d::Zone", "water regime")
                                    : QCoreApplication::translate("in2d::Zone", "water regimes");
    return QString::number(count) + QLatin1Char(' ') + noun + QStringLiteral(" assigned...");
}

bool Zone::showsEdgeWaterRegimes() const { return is1D() && hasEngineeredElement(); }

std::pair<QString, QString>& Zone::waterEdge1Label() {
    static std::pair<QString, QString> label{QStringLiteral("Edge 1"), QStringLiteral("1")};
    return label;
}

std::pair<QString, QString>& Zone::waterEdge2Label() {
    static std::pair<QString, QString> label{QStringLiteral("Edge 2"), QStringLiteral("3")};
    return label;
}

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
    if (line && line->firstPoint() && line->lastPoint()) {
        const double dx = line->lastX() - line->firstX(), dy = line->lastY() - line->firstY();
        double theta = std::atan2(-dy, -dx);
        if (theta < 0)
            theta += 2 * M_PI;
        if (theta > M_PI)
            theta -= M_PI;
        const std::pair<QString, QString> right{QStringLiteral("Right"), QStringLiteral("1")};
        const std::pair<QString, QString> left{QStringLiteral("Left"), QStringLiteral("3")};
        const std::pair<QString, QString> top{QStringLiteral("Top"), QStringLiteral("1")};
        const std::pair<QString, QString> bottom{QStringLiteral("Bottom"), QStringLiteral("3")};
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
    const bool split = spacers(first, last);
    const bool reversed = edgeReversed();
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
