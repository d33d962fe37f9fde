/*
 * Turns a pressed block or engineered element into a diagram menu and a CSV text of forces.
 * prepare must run first: it stores the object and its zone, labels and checks the entries, and
 * sets the export caption. The diagram slots then work on that stored zone, while the export reads
 * the caption back to choose between the block table and the element table. The element table
 * first orders the elements into chains, so that each one can be written from the end by which its
 * chain enters it.
 */
#include "kfx/gui/ShownSelection.h"
#include "product/gui/SolidDisplayMenu.h"

#include "dlo/Solid.h"
#include "dlo/Zone.h"
#include "eng/ChainBuilder.h"
#include "eng/PhysicalDefinition.h"
#include "in2d/Material.h"
#include "in2d/Project.h"
#include "in2d/Zone.h"
#include "in2d/ZoneSoilNail.h"
#include "kfx/app/Application.h"
#include "kfx/app/Settings.h"
#include "kfxcore/Exception.h"
#include "kfx/selection/Selection.h"
#include "kfx/units/Units.h"
#include "ovk/FileDialog.h"
#include "ovk/Form.h"
#include "product/PhysicalDefinition.h"
#include "product/Project.h"

#include "kfx/app/Project.h"
#include "product/gui/ShownProject.h"
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace vireo {

namespace {

QString solidMenuTr(const char* text) { return QCoreApplication::translate("vireo::DesignViewer", text); }

// Entry k of the menu stands for diagramCodes[k], so the third entry is code 4, not 3. The code 0
// is kept for "no diagram".
constexpr std::array<int, 3> diagramCodes{1, 2, 4};

// The tolerance is absolute and applies to x and y separately: ends 5e-10 apart in x match, ends
// 1e-9 or more apart do not.
bool sameEnd(const geometry::Point& a, const geometry::Point& b) {
    return std::fabs(a.x() - b.x()) < 1e-9 && std::fabs(a.y() - b.y()) < 1e-9;
}

/// The entry whose material draws the zone's diagram: its engineered element's, else its first.
eng::PhysicalDefinition* diagramEntry(const eng::Zone& zone) {
    // Starting at -1 means that an index left unset gives null below. An engineered element with
    // an index out of range also gives null and does not fall back to the first entry.
    int index = -1;
    if (zone.hasEngineeredElement(index))
        return index < 0 || index >= zone.numberOfPhysicalDefinitions()
                   ? nullptr
                   : zone.physicalDefinitionAt(static_cast<unsigned>(index));
    return zone.numberOfPhysicalDefinitions() > 0 ? zone.physicalDefinitionAt(0) : nullptr;
}

in2d::ZoneSoilNail* elementOfZone(eng::Zone* zone) {
    // A null zone, or one that is not an in2d::Zone, fails the cast and gives null, so callers
    // need no check of their own.
    auto* planeZone = dynamic_cast<in2d::Zone*>(zone);
    return planeZone ? planeZone->zoneSoilNail() : nullptr;
}

/// The end of the element that a chain enters it by: the end shared with the element before,
/// else the end not shared with the element after, else its start.
geometry::Point chainEntry(const in2d::ZoneSoilNail& element, const in2d::ZoneSoilNail* before,
                           const in2d::ZoneSoilNail* after) {
    const geometry::Point a = element.startPoint(), b = element.endPoint();
    const auto touches = [](const geometry::Point& p, const in2d::ZoneSoilNail* other) {
        return other && (sameEnd(p, other->startPoint()) || sameEnd(p, other->endPoint()));
    };
    // With an element before, the one after is not looked at. For an element from (0,0) to (2,0)
    // whose predecessor ends at (2,0), only b touches, so the entry is (2,0). If both ends touch
    // or neither does, the start is taken.
    if (before)
        return touches(b, before) && !touches(a, before) ? b : a;
    // The first element of a chain has only its successor to go by: if the start touches it, the
    // chain leaves there and so must have entered by b.
    if (after && touches(a, after) && !touches(b, after))
        return b;
    return a;
}

} // namespace

SolidDisplayMenu::SolidDisplayMenu(QObject* parent) : QObject(parent) {
    // The menu has no parent, since this object is not a widget, so the destructor deletes it. The
    // actions are children of this object and outlive the menu for that moment.
    solidDisplayMenu = new QMenu(solidMenuTr("Solid Display Type"));
    diagramGroup = new QActionGroup(this);
    // An exclusive group would not let a click uncheck the checked entry, and that click is how a
    // diagram is switched off.
    diagramGroup->setExclusive(false);
    for (std::size_t i = 0; i < diagramActions.size(); ++i) {
        QAction* action = new QAction(this);
        action->setCheckable(true);
        action->setEnabled(true);
        diagramGroup->addAction(action);
        solidDisplayMenu->addAction(action);
        diagramActions[i] = action;
    }
    // triggered comes from the user's click and not from setChecked, so prepare can set the check
    // marks without changing a diagram.
    connect(diagramActions[0], &QAction::triggered, this, &SolidDisplayMenu::changeDiagram1);
    connect(diagramActions[1], &QAction::triggered, this, &SolidDisplayMenu::changeDiagram2);
    connect(diagramActions[2], &QAction::triggered, this, &SolidDisplayMenu::changeDiagram3);
    solidDisplayMenu->addSeparator();
    exportForcesAction = new QAction(blockExportText(), this);
    exportForcesAction->setEnabled(true);
    solidDisplayMenu->addAction(exportForcesAction);
    connect(exportForcesAction, &QAction::triggered, this, &SolidDisplayMenu::exportForces);
}

SolidDisplayMenu::~SolidDisplayMenu() { delete solidDisplayMenu; }

QString SolidDisplayMenu::blockExportText() { return solidMenuTr("Export Selected Block Forces..."); }

QString SolidDisplayMenu::elementExportText() {
    return solidMenuTr("Export All Engineered Element Forces...");
}

bool SolidDisplayMenu::prepare(kfx::Object* picked, kfx::Object* owner) {
    // Cleared before any test, so that after a refused press changeDiagram finds no zone and does
    // nothing.
    contextZone = nullptr;
    vireo::Project* project = vireo::shownProject();
    if (!project || !project->isLocked())
        return false;
    auto* block = dynamic_cast<dlo::Solid*>(picked);
    if (!block)
        block = dynamic_cast<dlo::Solid*>(owner);
    // The element is looked for in the owner and then in the owner's own selection owner. It
    // counts only if no block was found.
    in2d::ZoneSoilNail* element = dynamic_cast<in2d::ZoneSoilNail*>(owner);
    if (!element && owner)
        element = dynamic_cast<in2d::ZoneSoilNail*>(owner->selectionOwner());

    contextObject = nullptr;
    eng::Zone* zone = nullptr;
    if (block) {
        contextObject = block;
        // A zone that is not 2D is dropped when it has no entry to draw from. A 2D zone without
        // one is kept: its diagram entries are all hidden, but its forces can still be exported.
        zone = block->zone();
        if (zone && !zone->is2D() && !diagramEntry(*zone))
            zone = nullptr;
    } else if (element) {
        contextObject = element;
        for (eng::Zone* candidate : project->zones())
            if (elementOfZone(candidate) == element)
                zone = candidate;
    }
    if (!zone)
        return false;

    contextZone = zone;
    int components = 0;
    eng::PhysicalDefinition* definition = diagramEntry(*zone);
    auto* entry = dynamic_cast<vireo::PhysicalDefinition*>(definition);
    const in2d::Material* material = entry ? entry->material() : nullptr;
    if (material)
        components = material->stressComponentCount();
    // A material with 2 components shows the entries for codes 1 and 2 and hides the one for code
    // 4. Without a material the count stays 0, so all are hidden and their old texts do not
    // matter.
    for (std::size_t k = 0; k < diagramActions.size(); ++k) {
        QAction* action = diagramActions[k];
        action->setVisible(static_cast<int>(k) < components);
        if (material)
            action->setText(material->stressComponentName(diagramCodes[k], true));
        // At most one entry is checked, although the group is not exclusive, because the zone
        // holds a single code.
        action->setChecked(zone->diagram() == diagramCodes[k]);
    }
    // This caption is also the state that forcesText tests, so it must come from one of these two
    // functions.
    exportForcesAction->setText(block ? blockExportText() : elementExportText());
    // A press outside the selection drops it, so the block export then covers the clicked block
    // alone. A press on a selected block keeps the others in the export.
    if (!contextObject->isSelected())
        kfx::shownSelection().clear();
    return true;
}

void SolidDisplayMenu::changeDiagram(int code, bool checked) {
    if (!contextZone)
        return;
    // Unchecking passes 0, which turns the diagram off. The entry is looked up again by the same
    // rule that prepare used for the names.
    if (eng::PhysicalDefinition* definition = diagramEntry(*contextZone))
        definition->setDiagramAfterClick(checked ? code : 0);
    if (contextObject) {
        contextObject->deselect();
        contextObject->select();
    }
}

void SolidDisplayMenu::changeDiagram1(bool checked) { changeDiagram(diagramCodes[0], checked); }

void SolidDisplayMenu::changeDiagram2(bool checked) { changeDiagram(diagramCodes[1], checked); }

void SolidDisplayMenu::changeDiagram3(bool checked) { changeDiagram(diagramCodes[2], checked); }

QString SolidDisplayMenu::blockForcesText(const dlo::Solid* clicked,
                                          const std::vector<kfx::Object*>& selection) {
    QString text;
    if (clicked)
        text += clicked->facesCsv() + QLatin1Char('\n');
    // The clicked block is skipped here because it was written first: with B clicked and A, B, C
    // selected the order is B, A, C. Selected objects of other kinds are passed over.
    for (kfx::Object* object : selection)
        if (auto* block = dynamic_cast<const dlo::Solid*>(object); block && block != clicked)
            text += block->facesCsv() + QLatin1Char('\n');
    return text;
}

QString SolidDisplayMenu::engineeredElementForcesText(in2d::Project& project) {
    const std::vector<eng::Zone*> zones = project.zones();
    const auto elementOf = elementOfZone;

    // Elements in the order their chains run: vertex zones joined by the elements around them.
    eng::ChainBuilder<eng::Zone, eng::Zone> builder;
    for (eng::Zone* vertex : zones) {
        if (!vertex->is0D() || !vertex->adjacentBodies())
            continue;
        std::vector<eng::Zone*> around;
        for (kfx::Part* part : vertex->adjacentBodies()->elements())
            if (auto* zone = dynamic_cast<eng::Zone*>(part); zone && elementOf(zone))
                around.push_back(zone);
        builder.addItem(vertex, around);
    }
    std::vector<std::vector<in2d::ZoneSoilNail*>> chains;
    // Shared by all chains, so an element met at several vertices or in several chains is written
    // once, where it is first reached.
    std::vector<in2d::ZoneSoilNail*> placed;
    for (const auto& chain : builder.generateChains()) {
        std::vector<in2d::ZoneSoilNail*> elements;
        for (int i = 0; i <= chain.lastIndex(); ++i)
            if (in2d::ZoneSoilNail* element = elementOf(chain.endAt(i));
                element && std::find(placed.begin(), placed.end(), element) == placed.end()) {
                elements.push_back(element);
                placed.push_back(element);
            }
        if (!elements.empty())
            chains.push_back(std::move(elements));
    }
    // Elements no chain reached come one by one, in the project's order.
    for (eng::Zone* zone : zones)
        if (in2d::ZoneSoilNail* element = elementOf(zone);
            element && std::find(placed.begin(), placed.end(), element) == placed.end()) {
            // Such an element has no neighbours, so chainEntry gives its start point.
            chains.push_back({element});
            placed.push_back(element);
        }
    // No header is written on its own: the empty text tells the export that there is nothing to
    // save.
    if (chains.empty())
        return QString();

    QString text = kfx::Units::replaceTags(QStringLiteral(
                       "Point x (#L), Point y (#L), Engineered Element ID, Axial Force (#F_L), "
                       "Shear Force (#F_L), Moment (#BM_L)")) +
                   QLatin1Char('\n');
    for (const auto& chain : chains)
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const in2d::ZoneSoilNail* before = i > 0 ? chain[i - 1] : nullptr;
            const in2d::ZoneSoilNail* after = i + 1 < chain.size() ? chain[i + 1] : nullptr;
            // An element that throws gets its message as a line in place of its rows, and the
            // elements after it are still written. The rows are added only after the call returns,
            // so no half-filled pair gets in.
            try {
                QString rows[2];
                chain[i]->exportForceRows(rows, chainEntry(*chain[i], before, after));
                text += rows[0] + rows[1];
            } catch (const kfx::Exception& e) {
                text += QString::fromUtf8(e.message()) + QLatin1Char('\n');
            }
        }
    // The note is added once, as the last line, however many stars there are.
    if (text.contains(QLatin1Char('*')))
        text += solidMenuTr("* Sign corrected to account for local coordinate system along this section");
    return text;
}

QString SolidDisplayMenu::forcesText() const {
    vireo::Project* project = vireo::shownProject();
    if (!project || !project->isLocked())
        return QString();
    const QString caption = exportForcesAction->text();
    if (caption == blockExportText()) {
        // If the context object is not a block the cast gives null, and only the selected blocks
        // are written.
        return blockForcesText(dynamic_cast<const dlo::Solid*>(contextObject),
                               kfx::shownSelection().objects());
    }
    if (caption == elementExportText())
        return engineeredElementForcesText(*project);
    kfx::diagnostic("Check the export action text!", "vireo::DesignViewer::exportForces", __LINE__, __FILE__);
    return QString();
}

bool SolidDisplayMenu::writeForces(const QString& path, const QString& text, QString& error) {
    return kfx::Project::writeFileAtomically(path, text.toUtf8(), &error);
}

void SolidDisplayMenu::exportForces() {
    // Tested before the dialog opens, so nobody is asked for a file when there is nothing to
    // write. The text itself is built again in exportForcesTo.
    if (forcesText().isEmpty())
        return;
    const QString name = QStringLiteral("forces.csv");
    QString proposed;
    if (ovk::Form* form = ovk::Form::current()) {
        proposed = form->proposedPath(name);
    } else {
        QString home;
        if (kfx::Settings* settings = kfx::Settings::instance())
            home = settings->homePath();
        proposed = QDir(home).filePath(name);
    }
    ovk::FileDialog dialog(nullptr, solidMenuTr("Save Solid Forces csv File"),
                           solidMenuTr("Comma Separated Values Files (*.csv)"));
    const QString path = dialog.getSaveFileName(proposed, true);
    // An empty path means the dialog was cancelled, which ends the export without a message.
    if (!path.isEmpty())
        exportForcesTo(path);
}

bool SolidDisplayMenu::exportForcesTo(const QString& path) {
    const QString text = forcesText();
    if (text.isEmpty())
        return false;
    QString error;
    // The result is true even without a current form; only the notice is left out then.
    if (writeForces(path, text, error)) {
        if (ovk::Form* form = ovk::Form::current())
            form->showExported(path);
        return true;
    }
    // Both values go into one arg call, so a "%2" inside the path is not taken for the place of
    // the error text.
    if (kfx::Application::exists())
        kfx::Application::instance()->messageBox(
            solidMenuTr("The forces could not be written to %1: %2").arg(path, error), kfx::CriticalMessage);
    return false;
}

} // namespace vireo
