#pragma once

#include "lo/Settings.h"

namespace ult {
class Project;
}

namespace in2d {

/// The preferences of the plane layer, under "/defaultOptions/" in the settings store: the water
/// table's display and editing, and how a zone with materials of different unit weights gets its
/// one unit weight. Each value is read from the store on first use. One object, registered under
/// the level name "in2d".
class Settings : public lo::Settings {
public:
    Settings() = default;
    ~Settings() override = default;

    /// The settings of the current level as plane settings; null, with a diagnostic, when the level
    /// holds another class.
    static Settings* instance();
    /// The object registered under "in2d" (registered on first use, lives until the process ends).
    static Settings& layerSettings();
    /// The plane settings the objects of a project read: the project's (ult::Project::settings())
    /// when they are of this layer, else the layer's own object.
    static Settings& of(const ult::Project* project);
    /// Forgets every value read or set in the layer's object (tests and a new process state).
    static void resetLayerSettings();

    /// Unit-weight choices of "unitWeightCalculationType".
    enum UnitWeightChoice { AskUser = 0, UseMaximum = 1, UseMean = 2, UseMinimum = 3 };

    ULT_SETTING(bool, showWaterViewTip, ShowWaterViewTip)
    ULT_SETTING(bool, waterUserPointIsDot, WaterUserPointIsDot)
    ULT_SETTING(bool, snapToWaterTable, SnapToWaterTable)
    ULT_SETTING(double, waterUserPointSize, WaterUserPointSize)
    ULT_SETTING(int, unitWeightCalculationType, UnitWeightCalculationType)

public:
    // Read only: the water table is drawn in front of the model plane (z + 0.01) when true.
    kfx::Variant isWaterTableOnTopValue;
    void readIsWaterTableOnTop();
    bool isWaterTableOnTop();
};

} // namespace in2d
