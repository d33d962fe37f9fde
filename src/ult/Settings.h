#pragma once

#include "eng/Settings.h"

// A solve option of this layer: the member keyValue holds it once read or set; readKey loads it
// from the store (with its default), key answers it (reading first), setKey changes only the
// value in memory and writeKey stores the value in memory.
#define ULT_SETTING(Type, name, Key)                                                                         \
public:                                                                                                      \
    kfx::Variant name##Value;                                                                                \
    void read##Key();                                                                                        \
    Type name();                                                                                             \
    void set##Key(const Type& value) {                                                                       \
        const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());                      \
        name##Value = kfx::Variant(value);                                                                   \
    }                                                                                                        \
    void write##Key();

namespace ult {

class Project;

/// The solve options of the ultimate-limit layer, under "/defaultOptions/" in the settings store.
/// Each value is read from the store at most once per process.
class Settings : public eng::Settings {
public:
    /// All values unread. Not registered: the layer registers its object under "ult".
    Settings() = default;
    ~Settings() override = default;

    /// The settings of the current level when they are of this layer, else the object of this
    /// layer itself: never null.
    static Settings* instance();
    /// The object registered under "ult".
    static Settings& layerSettings();
    /// The settings the objects of a project read: the project's (Project::settings()); the
    /// layer's own object for an object in no project.
    static Settings& of(const Project* project);
    /// Forgets every value read or set in the layer's object (tests and a new process state).
    static void resetLayerSettings();

    ULT_SETTING(double, maxIterations, MaxIterations)
    ULT_SETTING(double, memberAddRatio, MemberAddRatio)
    ULT_SETTING(bool, adaptiveProblemRefinement, AdaptiveProblemRefinement)
    ULT_SETTING(bool, displayIterationInformation, DisplayIterationInformation)
    ULT_SETTING(bool, displayScalingInformation, DisplayScalingInformation)
    ULT_SETTING(int, maxNumIterations, MaxNumIterations)
    ULT_SETTING(int, defaultOptimizerBrand, DefaultOptimizerBrand)
    ULT_SETTING(double, displacementScaleFactor, DisplacementScaleFactor)
    ULT_SETTING(bool, animateAfterSolve, AnimateAfterSolve)
    ULT_SETTING(unsigned int, animateAfterSolveThreshold, AnimateAfterSolveThreshold)
    ULT_SETTING(double, minimumForce, MinimumForce)
    ULT_SETTING(int, onSolveWarningDisplayLevel, OnSolveWarningDisplayLevel)
    ULT_SETTING(int, solveAnswerPrecision, SolveAnswerPrecision)

public:
    /// The solver brand (mpl::Brand) the solves of this application use: always the
    /// interior-point back end (brand 2), whatever "defaultOptimizerBrand" holds.
    static int optimizerBrand();
    /// An adequacy value as the solve texts show it: general format, "solveAnswerPrecision"
    /// significant digits, C locale (1.235, 1.235E+05).
    QString answerText(double value);
    /// Asks the project, when there is one, to redraw its deformed display with the settings as
    /// they are now. The settings are the process's, not a project's: whoever changed them names
    /// the project to redraw.
    static void updateDisplay(Project* project);
};

} // namespace ult
