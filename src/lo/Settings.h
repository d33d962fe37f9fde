#pragma once

#include "ult/Settings.h"

#include <QVariant>
#include <functional>
#include <optional>

namespace lo {

/// The snap and grid values of the design view, as the settings store keeps them.
struct SnapGridValues {
    bool snap = true;
    int snapTypes = 22;
    double snapSensitivity = 0.1;
    int snapMarkerSize = 1;
    bool showGrid = false;
    bool autoCalculateExtents = false;
    double xSpacing = 0.2; ///< m
    double ySpacing = 0.2; ///< m
    double minExtentX = -1.0;
    double minExtentY = -1.0;
    double maxExtentX = 1.0;
    double maxExtentY = 1.0;
    int xIntervals = 4;
    int yIntervals = 4;
    bool operator==(const SnapGridValues&) const = default;
};

/// The settings of the layout-optimisation level, under "/defaultOptions/" in the settings store:
/// the face key image switches of the solids and the snap and grid values of the design view.
/// Each value is read from the store at most once per process.
class Settings : public ult::Settings {
public:
    Settings() = default;
    ~Settings() override = default;

    /// The object registered under "lo", seen as lo::Settings; null, with a diagnostic, when the
    /// registered object is of another class.
    static Settings* instance();
    /// The object of the layer (registered under "lo" on first use); never null.
    static Settings& layerSettings();
    /// Forgets every value read or set (tests and a new process state).
    static void resetLayerSettings();

    bool showNormal();
    bool showShear();
    bool showMoment();
    /// Stores the value and writes it under "showMoment".
    void setShowMoment(bool show);

    /// The fourteen snap and grid values, each loaded from the store on first use.
    SnapGridValues snapGrid();
    /// The user's change: makes the values current and writes each to the store, except
    /// "showGrid", which is kept for the running program only.
    void setSnapGrid(const SnapGridValues& values);
    /// Makes the values current for the running program; the store is not written.
    void useSnapGrid(const SnapGridValues& values) { snapGrid_ = values; }

private:
    std::optional<bool> showNormal_, showShear_, showMoment_;
    std::optional<SnapGridValues> snapGrid_;
};

} // namespace lo
