/*
 * Turns the physical definitions of a project or zone into rows of an icon list, and carries
 * changes of a zone's rows back to the zone. fill() reads the container through definitions(),
 * narrows the result to the shown class and appends a painted row for each one left. rowsChanged()
 * works in the other direction, comparing the rows with what the zone holds; for a project it does
 * nothing. The viewer's setContainer() joins a model to the container and lets it accept copy
 * drops.
 */
#include "lo/gui/PhysicalDefinitionViewer.h"

#include "eng/PhysicalDefinition.h"
#include "kfxcore/Exception.h"
#include "lo/PhysicalDefinition.h"
#include "lo/Project.h"
#include "lo/Zone.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace lo {

namespace {

bool isReadOnlyEntry(const eng::PhysicalDefinition* d) {
    const auto* analysis = dynamic_cast<const lo::PhysicalDefinition*>(d);
    return analysis && analysis->isReadOnly();
}

/// The picture of a definition: its icon shape in its colour.
QPixmap definitionPicture(const eng::PhysicalDefinition& d) {
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const kfx::Color* c = d.color();
    // A definition without a colour is drawn light grey.
    const QColor fill = c ? QColor(c->red(), c->green(), c->blue()) : QColor(Qt::lightGray);
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRoundedRect(QRectF(6, 6, 52, 52), 8, 8);
    // The short stroke at the lower right is the corner mark that the tool tip in data() refers
    // to.
    if (isReadOnlyEntry(&d)) {
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(QPointF(44, 44), QPointF(56, 56));
    }
    return picture;
}

} // namespace

PhysicalDefinitionModel::PhysicalDefinitionModel(kfx::Object* parent) : ovk::ObjectsModel(parent) {}

PhysicalDefinitionModel::~PhysicalDefinitionModel() = default;

// A null container fails both casts and throws as well, which is why fill() tests for it first. A
// zone that has no list yet gives an empty result.
std::vector<eng::PhysicalDefinition*> PhysicalDefinitionModel::definitions(const kfx::Id& classId) const {
    std::vector<eng::PhysicalDefinition*> source;
    if (auto* project = dynamic_cast<lo::Project*>(container()))
        source = project->defaultPhysicalDefinitions().elements();
    else if (auto* zone = dynamic_cast<lo::Zone*>(container()))
        source = zone->physicalDefinitions() ? zone->physicalDefinitions()->elements()
                                             : std::vector<eng::PhysicalDefinition*>();
    else
        throw kfx::Exception("_parentPart must be either Zone or Project");
    const auto matches = [&classId](const eng::PhysicalDefinition* d) {
        return d && !d->isSpacer() && (classId == kfx::Id::any() || d->classId().isA(classId));
    };
    std::vector<eng::PhysicalDefinition*> listed;
    // Two passes over the same source keep the list order within each group: read-only sand, then
    // editable clay and rock, come out as clay, rock, sand.
    for (bool readOnly : {false, true})
        for (eng::PhysicalDefinition* d : source)
            if (matches(d) && isReadOnlyEntry(d) == readOnly)
                listed.push_back(d);
    return listed;
}

void PhysicalDefinitionModel::fill() {
    clearRows();
    if (!container())
        return;
    QPoint position;
    bool first = true;
    for (eng::PhysicalDefinition* d : definitions(kfx::Id::any())) {
        // A default Id and Id::any() both mean no restriction, so the class is tested here and not
        // handed to definitions(), which knows only the second.
        if (shownClass() != kfx::Id() && shownClass() != kfx::Id::any() && !d->classId().isA(shownClass()))
            continue;
        position = nextPosition(position, first);
        // Cleared only once a row has been placed, so definitions skipped above do not use up a
        // position.
        first = false;
        appendRow(d, position, definitionPicture(*d));
    }
}

QVariant PhysicalDefinitionModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::ToolTipRole)
        return ovk::ObjectsModel::data(index, role);
    const auto* d = dynamic_cast<const eng::PhysicalDefinition*>(objectAt(index));
    if (!d)
        return {};
    // The name is escaped because the text may carry markup: a "<" in it must not start a tag.
    QString text = d->shownName().toHtmlEscaped();
    if (isReadOnlyEntry(d))
        text += QStringLiteral("<br>") + tr("Built-in material (marked in its corner): it cannot be edited, "
                                            "but Duplicate makes a copy that can.");
    return text;
}

void PhysicalDefinitionModel::rowsChanged() {
    auto* zone = dynamic_cast<lo::Zone*>(container());
    if (!zone)
        return;
    std::vector<eng::PhysicalDefinition*> items;
    for (int row = 0; row < rowCount(); ++row)
        if (auto* d = dynamic_cast<eng::PhysicalDefinition*>(objectAt(row)))
            items.push_back(d);
    const auto held = [zone] {
        return zone->physicalDefinitions() ? zone->physicalDefinitions()->elements()
                                           : std::vector<eng::PhysicalDefinition*>();
    };
    // A copy taken before the additions. New definitions are added first and surplus ones removed
    // after: rows soil and rock against a zone holding rock and clay add soil, then remove clay.
    const std::vector<eng::PhysicalDefinition*> before = held();
    for (eng::PhysicalDefinition* d : items)
        if (std::find(before.begin(), before.end(), d) == before.end())
            zone->addPhysicalDefinition(d);
    // Only definitions of the listed class leave: a material list never takes a water regime off.
    const auto listed = [this](const eng::PhysicalDefinition* d) {
        return shownClass() == kfx::Id() || shownClass() == kfx::Id::any() || d->classId().isA(shownClass());
    };
    // held() is called again and returns a copy, so removing from the zone does not disturb the
    // loop. Spacers stay, since fill() never lists them and their absence from the rows means
    // nothing.
    for (eng::PhysicalDefinition* d : held())
        if (d && !d->isSpacer() && listed(d) && std::find(items.begin(), items.end(), d) == items.end())
            zone->removePhysicalDefinition(d);
}

PhysicalDefinitionViewer::~PhysicalDefinitionViewer() = default;

void PhysicalDefinitionViewer::setContainer(kfx::Object* container, const std::vector<kfx::Id>& identities,
                                            const kfx::Id& shown, ovk::ObjectsModel* model, void* extra) {
    // The container becomes the parent of a model made here. Copy drops are allowed on a model
    // passed in as well.
    ovk::ObjectsModel* used = model ? model : new PhysicalDefinitionModel(container);
    ovk::ObjectsViewer::setContainer(container, identities, shown, used, extra);
    used->setCopyDropsAllowed(true);
}

} // namespace lo
