/*
 * Takes pore pressures from a grid that the project owns and the regime only points to. Linking
 * goes through setSpatialValuesObject, which keeps the grid's list of users in step with the
 * pointer, and gridDestroyed clears the pointer when the grid goes first. A CSV import has two
 * stages: importCsvRow notes the grid number and may answer that it is waiting, then setGrid
 * supplies the grid. Generating a field needs a linked grid, and solveProblem gives the reason
 * when there is none.
 */
#include "in2d/WaterObjectSpatialFunction.h"

#include "in2d/MaterialTable.h"
#include "in2d/PoreWaterPressureSpatialFunction.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/app/Project.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/List.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Exception.h"

#include <QCoreApplication>

namespace in2d {

namespace {
const char* const waterObjectSpatialFunctionTag = "in2d_WaterObjectSpatialFunction";
using W = WaterObjectSpatialFunction;

/// The same grid geometry and the same value at every node, whatever the order of the values.
bool sameGrid(const kfx::GridValues& a, const kfx::GridValues& b) {
    // Geometry is compared exactly and first, so that node values are looked at only for grids
    // with the same nodes.
    if (a.xOrigin() != b.xOrigin() || a.yOrigin() != b.yOrigin() || a.dx() != b.dx() || a.dy() != b.dy() ||
        a.nx() != b.nx() || a.ny() != b.ny())
        return false;
    // The node table makes the comparison independent of the order of the values. Where a grid
    // cannot deliver one and throws, the grids' own equality decides.
    try {
        return a.nodeTable() == b.nodeTable();
    } catch (const kfx::Exception&) {
        return a == b;
    }
}
} // namespace

KFX_DEFINE_OBJECT(WaterObjectSpatialFunction, WaterObject)

void WaterObjectSpatialFunction::describeAttributes(kfx::AttributeSet& lists) {
    // Loading uses the setter that registers the regime with the grid but does not touch the
    // grid's view.
    lists.xml.push_back(kfx::XmlAttributePointer<W, kfx::SpatialValues>::make(
        &W::spatialValues, &W::setSpatialValuesObject, "spatialValues", waterObjectSpatialFunctionTag));
    // The grid is edited through the row's button: the text itself never changes.
    auto* function = new kfx::PEAttribute<W, QString>(
        &W::functionTextValue, &W::setFunctionText, "Function", kfx::String(),
        "Type of <a href=\"sec:typesOfRegimeGrid\">spatial function</a> used to determine pore pressure at "
        "any point");
    // Static, so repeated calls share one button object instead of making another each time.
    static auto* change = new kfx::ObjectFunction<W>(QStringLiteral(" Change..."), &W::editGrid);
    function->setObjectFunction(change);
    function->setDynamic(true);
    lists.dynamicPE.push_back(function);
}

// Unlinking takes this regime off the grid's user list; otherwise the grid would be left with a
// pointer to a destroyed user.
WaterObjectSpatialFunction::~WaterObjectSpatialFunction() { setSpatialValuesObject(nullptr); }

IN2D_DEFINE_WATER_XML_LEVEL(WaterObjectSpatialFunction, WaterObject, "in2d::WaterObjectSpatialFunction",
                            levelValues_)

void WaterObjectSpatialFunction::setSpatialValuesObject(kfx::SpatialValues* values) {
    // Setting the same object again must not remove and re-add the user. Otherwise the old grid
    // loses this user before the new one gains it; a null pointer simply fails the cast.
    if (values == spatialValues_)
        return;
    if (auto* grid = dynamic_cast<kfx::GridValues*>(spatialValues_))
        grid->removeUser(this);
    spatialValues_ = values;
    if (auto* grid = dynamic_cast<kfx::GridValues*>(spatialValues_))
        grid->addUser(this);
}

void WaterObjectSpatialFunction::setSpatialValues(kfx::SpatialValues* values) {
    setSpatialValuesObject(values);
    if (spatialValues_)
        spatialValues_->hideView();
}

void WaterObjectSpatialFunction::setGrid(kfx::GridValues* grid) {
    // The comparison grid is borrowed from the importer and has served its purpose once the row
    // was adopted, so the pointer is dropped.
    importedGrid_ = nullptr;
    setSpatialValues(grid);
}

void WaterObjectSpatialFunction::gridDestroyed(const kfx::GridValues& grid) {
    // Clears the pointer directly: setSpatialValuesObject would call removeUser on a grid that is
    // being destroyed. Notice of a grid no longer linked here is ignored.
    if (spatialValues_ == &grid)
        spatialValues_ = nullptr;
}

QString WaterObjectSpatialFunction::functionText() {
    return QCoreApplication::translate("in2d::WaterObjectSpatialFunction",
                                       "Interpolated grid (bilinear interpolation)");
}

void WaterObjectSpatialFunction::editGrid() {
    kfx::ApplicationServices* app = services();
    if (!app)
        return;
    auto* own = dynamic_cast<kfx::GridValues*>(spatialValues_);
    std::unique_ptr<kfx::GridValues> fresh;
    if (!own)
        fresh = std::make_unique<kfx::GridValues>(true, 0.0);
    kfx::GridValues* accepted =
        app->dialogs().editGrid(own ? *own : *fresh, kfx::GridKind::Pressure, fresh != nullptr);
    // A null answer means nothing was accepted; a fresh grid is then freed by its unique_ptr and
    // the regime keeps its present link.
    if (!accepted)
        return;
    // The dialog may answer with a different grid from the one it was given. Only when it returns
    // the fresh one does that grid need a home in the project; without a project it is discarded.
    if (fresh && accepted == fresh.get()) {
        auto* project = owningProjectAs<kfx::Project>();
        if (!project)
            return;
        project->spatialValues.add(fresh.get());
        // Ownership is released only after the project's list has taken the grid in.
        setSpatialValues(fresh.release());
        return;
    }
    setSpatialValues(accepted);
}

QString WaterObjectSpatialFunction::solveProblem() const {
    if (spatialValues_)
        return QString();
    return QCoreApplication::translate(
               "in2d::WaterObjectSpatialFunction",
               "The water regime \"%1\" has no grid of pore pressures. Define its grid "
               "before solving.")
        .arg(name());
}

std::unique_ptr<PoreWaterPressure> WaterObjectSpatialFunction::generatePoreWaterPressureObject() const {
    if (!spatialValues_)
        throw kfx::Exception(solveProblem().toUtf8().constData());
    return std::make_unique<PoreWaterPressureSpatialFunction>(spatialValues_->createSpatialFunction());
}

void WaterObjectSpatialFunction::copyFrom(const WaterObject& other) {
    const auto* same = dynamic_cast<const WaterObjectSpatialFunction*>(&other);
    const auto* grid = same ? dynamic_cast<const kfx::GridValues*>(same->spatialValues_) : nullptr;
    // A source of another class or without a grid changes nothing: this regime keeps the grid it
    // has.
    if (!grid)
        return;
    // A deep copy of its own keeps later edits of one regime's grid from showing in the other.
    auto copy = std::make_unique<kfx::GridValues>(*grid);
    if (auto* project = owningProjectAs<kfx::Project>())
        project->spatialValues.add(copy.get());
    setSpatialValuesObject(copy.release());
    spatialValues_->update();
}

QStringList WaterObjectSpatialFunction::csvValues(kfx::KeyReorder& numbering) const {
    if (!spatialValues_)
        return {QStringLiteral("None")};
    // A grid another regime named already keeps its number (see the material rows).
    const int known = numbering.find(spatialValues_->key());
    // Two regimes sharing a grid write the same number: the first gets a new one, say 1, and the
    // second finds 1 again.
    return {QString::number(known > 0 ? known : numbering.newKey(spatialValues_->key()))};
}

bool WaterObjectSpatialFunction::sameCsvValues(const WaterObject& existing) const {
    const auto* same = dynamic_cast<const WaterObjectSpatialFunction*>(&existing);
    if (!same)
        return false;
    const auto* theirs = dynamic_cast<const kfx::GridValues*>(same->spatialValues_);
    // Zero stands for a row with "None", which matches only a regime that has no grid either.
    if (pendingGridNumber_ == 0)
        return theirs == nullptr;
    // A row naming a grid matches only a regime whose grid equals the file's grid.
    return importedGrid_ && theirs && sameGrid(*theirs, *importedGrid_);
}

int WaterObjectSpatialFunction::importCsvRow(const QStringList& fields, const QStringList& headerFields) {
    // Checked here because field 3 is read before the base class sees the row.
    if (fields.size() < 4)
        throw kfx::Exception(QString("An Interpolated Grid row needs 4 fields and has %1.")
                                 .arg(fields.size())
                                 .toUtf8()
                                 .constData());
    const QString gridText = fields.at(3).trimmed();
    if (gridText.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) {
        // The number must be set before the base import runs, since sameCsvValues reads it when
        // looking for an existing regime. " none " gives 0 and "3" gives 3; "0" and "2.5" throw,
        // which keeps 0 free to mean no grid.
        pendingGridNumber_ = 0;
    } else {
        bool ok = false;
        pendingGridNumber_ = gridText.toInt(&ok);
        if (!ok || pendingGridNumber_ < 1)
            throw kfx::Exception(
                QString("The column \"Function Key\" holds \"%1\", neither a grid number nor None.")
                    .arg(fields.at(3))
                    .toUtf8()
                    .constData());
    }
    const int added = WaterObject::importCsvRow(fields, headerFields);
    if (added == 0)
        return 0;
    // A row with "None" is complete and answers 1; one with "3" answers -1, and the importer still
    // has to call setGrid.
    return pendingGridNumber_ == 0 ? 1 : -1;
}

} // namespace in2d
