/*
 * Lets the user edit a shape's coordinates in a dock: one list of rows belongs to the editor, the
 * table model reads and writes that same list through a pointer, and Apply carries the rows to the
 * shape. A selection change or a shape being drawn decides the edited object and refills the list.
 * Changes in the table only turn Apply on; the mode then decides whether the rows move existing
 * points, with a check and a way back, or become the geometry of the drawn shape. No rows show
 * until createModel has run.
 */
#include "ovk/GeometryEditor.h"
#include "kfx/app/ShownProject.h"

#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/model/BaseRegion.h"
#include "kfx/model/Region.h"
#include "kfx/part/Part.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"
#include "kfxcore/Diagnostic.h"
#include "ovk/Form.h"
#include "ovk/FormViewer.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>

#include <algorithm>

namespace ovk {

namespace {

Form* geometryEditorForm() {
    kfx::Application* application = kfx::Application::instance();
    return application ? dynamic_cast<Form*>(application->currentForm()) : nullptr;
}

/// The manager of the project a moved point belongs to; the shown project's for a point of none.
kfx::GeometryManager* geometryManagerOf(kfx::Object& object) {
    if (auto* project = object.owningProjectAs<kfx::ProjectRoot>())
        return &project->geometryManager();
    kfx::Application* application = kfx::Application::instance();
    kfx::Project* shown = application ? application->project() : nullptr;
    return shown ? &shown->geometryManager() : nullptr;
}

// The line comes from the caller because __LINE__ in here would name this helper; the function
// name is fixed, so the helper suits applyData alone.
void geometryDiagnostic(const char* text, int line) {
    kfx::diagnostic(text, "ovk::GeometryEditor::applyData", line, __FILE__);
}

} // namespace

GeometryEditor::GeometryEditor(QWidget* parent, const int* dockArea) : QDockWidget(parent) {
    if (dockArea)
        dockArea_ = *dockArea;
    setWindowTitle(tr("Geometry Editor"));
    setObjectName(QStringLiteral("GeometryEditor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    view_ = new GeometryEditorTableView(this);
    view_->setParent(splitter);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    apply_ = new QPushButton(splitter);
    apply_->setMaximumHeight(22);
    // Apply's enabled state doubles as the mark for typed but unapplied rows, so it starts off.
    apply_->setEnabled(false);
    splitter->addWidget(view_);
    splitter->addWidget(apply_);
    setWidget(splitter);
    delegate_ = new GeometryEditorTableDelegate(this, this);
    view_->setItemDelegate(delegate_);
    connect(apply_, &QPushButton::clicked, this, &GeometryEditor::applyData);
    // Changes from the view and the delegate pass through the editor's own valueChanged signal and
    // end in enableApply. The model is connected straight to enableApply in createModel.
    connect(view_, &GeometryEditorTableView::valueChanged, this, &GeometryEditor::valueChanged);
    connect(delegate_, &GeometryEditorTableDelegate::valueChanged, this, &GeometryEditor::valueChanged);
    connect(this, &GeometryEditor::valueChanged, this, &GeometryEditor::enableApply);
    resetUi();
}

GeometryEditor::~GeometryEditor() = default;

void GeometryEditor::createModel() {
    model_ = new GeometryEditorTableModel(1, 2, this);
    // The model gets the address of the list, so after records_ is refilled the table needs update
    // to have the right number of rows.
    model_->setRecords(&records_);
    model_->setHeaderTexts();
    connect(model_, &GeometryEditorTableModel::valueChanged, this, &GeometryEditor::enableApply);
    view_->setModel(model_);
}

// Tries a shape first, then a region, then a part's region. Of a region with three shapes only
// shape(0) is reachable here; a region without shapes gives null.
kfx::Shape* GeometryEditor::shapeOf(kfx::Object* object) {
    if (auto* shape = dynamic_cast<kfx::Shape*>(object))
        return shape->shape();
    // A zone (picking a solid selects it) is edited through its region's first shape.
    kfx::BaseRegion* region = dynamic_cast<kfx::BaseRegion*>(object);
    if (auto* part = region ? nullptr : dynamic_cast<kfx::Part*>(object))
        region = part->region();
    return region && region->numberOfShapes() > 0 ? region->shape(0) : nullptr;
}

void GeometryEditor::resetUi() {
    apply_->setText(tr("Apply"));
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(apply_->sizePolicy().hasHeightForWidth());
    apply_->setSizePolicy(policy);
    apply_->setMinimumWidth(view_->columnWidth(1));
    view_->setupTexts();
    if (model_)
        model_->setHeaderTexts();
}

void GeometryEditor::update() {
    if (!model_)
        return;
    if (mode_ == EditMode)
        model_->fillForEditing();
    else
        model_->fillForEntry(defaultRowCount_);
    view_->show();
    // The fill removes and inserts the rows, and new rows do not keep a height set earlier, so it
    // is set again each time.
    for (int r = 0; r < model_->rowCount(); ++r)
        view_->setRowHeight(r, 19);
}

// Clearing first means an object without a shape leaves an empty list. The list takes ownership of
// the row pointers it gets from geometryData.
void GeometryEditor::loadRecords(kfx::Object* object) {
    records_.clear();
    // While solved the window shows the solve's copy, whose solids the water table may have cut
    // (a vertex where the table crosses an edge): the rows are those of the model as drawn, which
    // an edit changes. The solve's own results (a block of the mechanism) have only the copy.
    if (kfx::Application* application = kfx::Application::instance())
        if (kfx::Object* drawn = application->drawnObjectOf(object))
            object = drawn;
    if (kfx::Shape* shape = shapeOf(object))
        for (kfx::GeometryDataRow* row : shape->geometryData())
            records_.emplace_back(row);
}

// Only the first selected object counts. When another object comes first, rows typed for the old
// one are dropped without a question; asking is left to askToApplyChanges, which reload and
// setShape call.
void GeometryEditor::updateSelection() {
    // While an edit is applied its undo snapshot announces the selection again: the rows being
    // applied stay. A shape being drawn stays the edited object.
    if (keepEdited_ || applying_)
        return;
    kfx::Object* first = nullptr;
    if (!kfx::shownSelection().isEmpty())
        first = kfx::shownSelection().objects().front();
    // Typed rows of the object still selected wait for Apply; anything else shows the model as
    // it is now. Nothing selected leaves nothing to apply to.
    if (first && first == editedObject_ && apply_->isEnabled())
        return;
    editedObject_ = first;
    records_.clear();
    if (editedObject_)
        loadRecords(editedObject_);
    else if (model_)
        model_->clearRows();
    apply_->setEnabled(false);
    update();
}

void GeometryEditor::refresh() { updateSelection(); }

void GeometryEditor::enableApply() { apply_->setEnabled(true); }

// Without an application the answer counts as No. After No the typed values are still in records_,
// so reload and setShape refill or clear the list next.
void GeometryEditor::askToApplyChanges() {
    if (apply_->isEnabled()) {
        kfx::Application* application = kfx::Application::instance();
        const int answer = application
                               ? application->messageBox(
                                     tr("Changes have not been applied. Do you want to apply your changes?"),
                                     kfx::WarningMessage, kfx::YesButton | kfx::NoButtonAnswer, kfx::NoButton,
                                     kfx::NoButtonAnswer)
                               : kfx::NoButtonAnswer;
        if (answer == kfx::YesButton)
            applyData();
    }
    apply_->setEnabled(false);
}

// Once the question has turned Apply off, updateSelection no longer holds back for pending rows.
// While a drawn shape is kept it returns early, and the explicit loadRecords rereads that shape.
void GeometryEditor::reload() {
    askToApplyChanges();
    updateSelection();
    if (editedObject_) {
        loadRecords(editedObject_);
    } else {
        if (model_)
            model_->clearRows();
        apply_->setEnabled(false);
        records_.clear();
    }
    update();
}

// Null ends the hold on the drawn shape, so selection changes count again. The question comes
// before editedObject_ changes, since Yes applies the rows to the old object.
void GeometryEditor::setShape(kfx::Object* shape) {
    askToApplyChanges();
    // A shape being drawn is not selected: it stays the edited object until the drawing ends.
    editedObject_ = shape;
    keepEdited_ = shape != nullptr;
    records_.clear();
    if (shape)
        loadRecords(shape);
    update();
}

// Drops typed rows without asking. In EditMode the table ends up empty, while in EntryMode update
// puts blank rows back: the default count, or four when that is 0.
void GeometryEditor::clear() {
    if (model_)
        model_->clearRows();
    editedObject_ = nullptr;
    keepEdited_ = false;
    apply_->setEnabled(false);
    records_.clear();
    update();
}

void GeometryEditor::hideEditor() {
    editedObject_ = nullptr;
    keepEdited_ = false;
    records_.clear();
    hide();
    // The show() inside update acts on a child of the hidden dock, so the dock stays hidden.
    update();
}

// Works in stages: unlock a solved project and carry the typed values over, turn down a missing
// object or an empty list with a message, then write the rows by mode.
void GeometryEditor::applyData() {
    kfx::Application* application = kfx::Application::instance();
    kfx::Project* project = application ? application->project() : nullptr;
    const auto tell = [application](const QString& text) {
        if (application)
            application->messageBox(text, kfx::WarningMessage, kfx::OkButton);
    };
    if (project && project->isLocked()) {
        // The rows typed for a shape of the solved copy: the unlock sets the copy aside and
        // reloads the rows, and the coordinates go to the same shape of the model as drawn.
        std::vector<std::pair<double, double>> typed;
        // Only the numbers are saved, because the unlock can replace both the rows and the points
        // they refer to.
        for (const auto& record : records_)
            typed.emplace_back(record->newX, record->newY);
        kfx::Object* edited = editedObject_;
        const bool wasEdited = keepEdited_;
        // With Apply on, updateSelection would keep the present rows for an unchanged selection.
        // Turning it off lets the model's rows come back, also when the unlock is declined.
        apply_->setEnabled(false);
        bool unlocked = false;
        project->askToUnlock(unlocked);
        if (!unlocked) {
            updateSelection();
            return;
        }
        editedObject_ = application ? application->drawnObjectOf(edited) : edited;
        keepEdited_ = wasEdited;
        if (mode_ == EditMode) {
            loadRecords(editedObject_);
            // Values go back by position, which holds only for equal counts: with four typed and
            // five reloaded rows none is carried over.
            if (records_.size() == typed.size())
                for (std::size_t i = 0; i < typed.size(); ++i) {
                    records_[i]->newX = typed[i].first;
                    records_[i]->newY = typed[i].second;
                }
        } else {
            records_.clear();
            for (const auto& [x, y] : typed)
                records_.push_back(std::make_unique<kfx::GeometryDataRow>(x, y));
        }
    }
    apply_->setEnabled(false);
    if (!editedObject_) {
        geometryDiagnostic("You must select an object to apply data to.", __LINE__);
        tell(tr("You must select an object to apply data to."));
        return;
    }
    if (records_.empty()) {
        geometryDiagnostic("There is no data.", __LINE__);
        tell(tr("There is no data."));
        return;
    }
    // Holds the flag true for one block and lowers it on each way out, exceptions included; a flag
    // left on would make updateSelection ignore the selection from then on.
    struct ApplyingScope {
        explicit ApplyingScope(bool& flag) : flag_(flag) { flag_ = true; }
        ~ApplyingScope() { flag_ = false; }
        bool& flag_;
    };
    kfx::Shape* shape = shapeOf(editedObject_);
    if (!shape) {
        geometryDiagnostic("cannot apply data for this object", __LINE__);
        tell(tr("The coordinates of this object cannot be edited."));
    } else if (mode_ == EntryMode) {
        const ApplyingScope scope(applying_);
        if (inputKind_ == twoCornerRectangle && records_.size() >= 2) {
            // Both corners are read before inserting, as the first insertion shifts the second
            // corner to index 2. Corners (0,0) and (4,3) become (0,0), (4,0), (4,3), (0,3), in
            // order around the rectangle.
            const double x0 = records_[0]->newX, y0 = records_[0]->newY;
            const double x1 = records_[1]->newX, y1 = records_[1]->newY;
            records_.insert(records_.begin() + 1, std::make_unique<kfx::GeometryDataRow>(x1, y0));
            records_.insert(records_.begin() + 3, std::make_unique<kfx::GeometryDataRow>(x0, y1));
        }
        std::vector<kfx::GeometryDataRow*> rows;
        for (const auto& record : records_)
            rows.push_back(record.get());
        shape->setGeometryData(rows);
        if (Form* form = geometryEditorForm())
            form->viewer()->cancelDrawing();
    } else if (mode_ == EditMode) {
        const ApplyingScope scope(applying_);
        if (!applyEdits(shape))
            tell(tr("The coordinates were not applied: the shape would become invalid (edges crossing, "
                    "solids overlapping or a water line doubling back)."));
    }
    if (Form* form = geometryEditorForm())
        form->refresh();
}

// Moves first and checks afterwards, because the check is given only the points and has to find
// the new positions in them.
bool GeometryEditor::applyEdits(kfx::Shape* shape) {
    std::unique_ptr<kfx::DefaultAction> action;
    kfx::DefaultAction::start(action, kfx::String(tr("Edit Coordinates")));
    std::vector<kfx::Point*> moved;
    std::vector<kfx::GeometryDataRow*> movedRecords;
    for (const auto& record : records_) {
        // Only rows whose apply returns 1 enter the two lists, so a refusal reverts just these and
        // the other rows stay out of the check.
        if (record->apply() == 1) {
            moved.push_back(record->point());
            movedRecords.push_back(record.get());
        }
    }
    if (auto* construction = dynamic_cast<kfx::ConstructionLine*>(shape)) {
        // A construction line spans the model: moved ends are taken to its enlarged box again.
        if (!moved.empty())
            if (auto* project = construction->owningProjectAs<kfx::ProjectRoot>()) {
                construction->extendToModel(project);
                construction->update();
            }
        kfx::DefaultAction::cancel(action);
        return true;
    }
    // Points that a part keeps for itself (a water table's) are its to check and place; the
    // others belong to the model's geometry.
    kfx::Part* owner = moved.empty() ? nullptr : ownerOf(moved.front());
    bool unchanged = false;
    kfx::GeometryManager* manager = moved.empty() ? nullptr : geometryManagerOf(*moved.front());
    // The cases in order: nothing moved is accepted, a part that takes edited points decides
    // itself, no manager means accepted, and otherwise the manager checks.
    const bool accepted = moved.empty() || (owner && owner->takesEditedPoints()
                                                ? owner->takeEditedPoints(moved)
                                                : !manager || manager->checkMovedPoints(moved, unchanged));
    Form* form = geometryEditorForm();
    if (accepted && !moved.empty()) {
        kfx::DefaultAction::end(action);
        // A vertex is shared by every line drawn to it: moving it moves those lines too, which the
        // user did not edit and may not see.
        const QStringList sharing = manager ? sharingLines(shape, moved, *manager) : QStringList();
        if (!sharing.isEmpty())
            if (kfx::Application* application = kfx::Application::instance())
                application->log(tr("The edited points are shared: %1 moved with them.")
                                     .arg(sharing.join(QStringLiteral(", "))));
    } else {
        // Also reached when nothing moved: the loop then has no rows, and the action is cancelled
        // instead of ended as an undo step.
        for (kfx::GeometryDataRow* record : movedRecords) {
            record->revert();
            if (kfx::Point* point = record->point())
                point->update();
        }
        kfx::DefaultAction::cancel(action);
    }
    if (form && form->viewer()) {
        form->viewer()->updateView();
        if (!accepted)
            form->viewer()->cancelDrawing();
    }
    return accepted;
}

QStringList GeometryEditor::sharingLines(kfx::Shape* edited, const std::vector<kfx::Point*>& moved,
                                         kfx::GeometryManager& manager) {
    const std::vector<kfx::Point*> own = edited->definingPoints();
    const bool closed = own.size() > 2;
    const auto isOwnEdge = [&](const std::vector<kfx::Point*>& ends) {
        if (ends.size() != 2)
            return false;
        // Three or more points form a ring, so points 0, 1, 2 give edges 0-1, 1-2 and 2-0. Two
        // points give 0-1 alone, as the break cuts off the way back to 0. Ends match in either
        // direction.
        for (std::size_t i = 0; i < own.size(); ++i) {
            const kfx::Point* a = own[i];
            const kfx::Point* b = own[(i + 1) % own.size()];
            if (!closed && i + 1 == own.size())
                break;
            if ((ends[0] == a && ends[1] == b) || (ends[0] == b && ends[1] == a))
                return true;
        }
        return false;
    };
    const kfx::Part* editedOwner = edited->parent() ? dynamic_cast<kfx::Part*>(edited->parent()) : nullptr;
    std::vector<kfx::Line*> lines;
    manager.collectLines(lines);
    QStringList names;
    for (kfx::Line* line : lines) {
        if (line == edited)
            continue;
        const std::vector<kfx::Point*> ends = line->definingPoints();
        const bool shares = std::any_of(ends.begin(), ends.end(), [&moved](kfx::Point* p) {
            return std::find(moved.begin(), moved.end(), p) != moved.end();
        });
        if (!shares || isOwnEdge(ends))
            continue;
        // A boundary's line belongs to its zone, whose name the user knows.
        const auto* owner = dynamic_cast<kfx::Part*>(line->parent());
        // Lines of another part appear under that part's name, and the contains test lists it once
        // even if two of its edges share the corner. Lines of the edited shape's own part, or of
        // none, appear under their own names.
        const QString name = owner && owner != editedOwner ? owner->shownName() : line->shownName();
        if (!names.contains(name))
            names << name;
    }
    return names;
}

kfx::Part* GeometryEditor::ownerOf(kfx::Point* point) {
    // Climbs from the point's parent and stops at the nearest part, so with nested parts the inner
    // one wins; a null point gives null.
    for (kfx::Parent* up = point ? point->parent() : nullptr; up; up = up->parent())
        if (auto* part = dynamic_cast<kfx::Part*>(up))
            return part;
    return nullptr;
}

} // namespace ovk
