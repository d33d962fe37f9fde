#pragma once

#include "in2d/WaterObject.h"
#include "kfx/model/GridValues.h"

#include <functional>

namespace in2d {

/// Pore pressures given by a grid of values (kPa) interpolated bilinearly; 0 outside the grid's
/// rectangle. The grid belongs to the project's "spatialValues"; the regime refers to it. A regime
/// without a grid cannot take part in a solve.
class WaterObjectSpatialFunction : public WaterObject, public kfx::GridUser {
    KFX_OBJECT(WaterObjectSpatialFunction, WaterObject)
public:
    WaterObjectSpatialFunction() = default;
    /// The prototype constructor.
    explicit WaterObjectSpatialFunction(int prototype) : WaterObject(prototype) {}
    ~WaterObjectSpatialFunction() override;
    WaterObjectSpatialFunction* create() const override { return new WaterObjectSpatialFunction(); }

    /// "in2d_WaterObjectSpatialFunction" with "spatialValues" (the grid's key, when there is one).
    ENG_XML_LEVEL

    kfx::SpatialValues* spatialValues() const { return spatialValues_; }
    /// Links a grid (not owned; null for none) and hides its view.
    void setSpatialValues(kfx::SpatialValues* values);
    /// The file's setter: keeps the object when it is a grid, else none; the view is left alone.
    void setSpatialValuesObject(kfx::SpatialValues* values);
    void gridDestroyed(const kfx::GridValues& grid) override;
    QString gridUserName() const override { return name(); }
    /// The grid number read from a CSV row, until the importer hands the regime its grid.
    int pendingGridNumber() const { return pendingGridNumber_; }
    /// The grid of the file that the next importCsvRow compares with the present regimes' grids.
    void setImportedGrid(const kfx::GridValues* grid) { importedGrid_ = grid; }
    /// Ends an import's wait for the grid numbered pendingGridNumber: the file's grid becomes the
    /// regime's grid (setSpatialValues) and the comparison grid is forgotten.
    void setGrid(kfx::GridValues* grid);
    /// "Interpolated grid (bilinear interpolation)", translated.
    static QString functionText();
    QString functionTextValue() const { return functionText(); }
    /// The "Function" row's setter: the text names the kind of function and never changes.
    void setFunctionText(const QString&) {}
    /// Opens the window's grid dialog on the regime's grid, or on a new 2 x 2 grid of zeros,
    /// which the project takes in only when the dialog accepts it. Nothing without a window. The
    /// "Function" row's " Change..." runs it.
    void editGrid();

    /// A field over a new bilinear function of the grid's values as they are now. Without a grid
    /// throws kfx::Exception (see solveProblem) rather than solving with no water.
    std::unique_ptr<PoreWaterPressure> generatePoreWaterPressureObject() const override;
    QString solveProblem() const override;
    int regimeType() const override { return InterpolatedGrid; }
    bool allowsDryUnitWeight() const override { return false; }
    /// A copy of the other regime's grid, added to the project's grids.
    void copyFrom(const WaterObject& other) override;
    QString csvTypeText() const override { return QStringLiteral("Interpolated Grid"); }
    QStringList csvHeader() const override { return {QStringLiteral("Function Key")}; }
    /// 1 added without a grid ("None"), -1 added and waiting for the grid numbered in the row, 0
    /// when a regime of that name and colour with an equal grid is present.
    int importCsvRow(const QStringList& fields, const QStringList& headerFields) override;

protected:
    QStringList csvValues(kfx::KeyReorder& numbering) const override;
    bool sameCsvValues(const WaterObject& existing) const override;

private:
    kfx::XmlValues levelValues_;
    kfx::SpatialValues* spatialValues_ = nullptr;
    int pendingGridNumber_ = 0;
    const kfx::GridValues* importedGrid_ = nullptr;
};

} // namespace in2d
