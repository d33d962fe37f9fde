/*
 * Loads the layer's solve options from the settings store on first use, keeps them in memory and
 * writes them back only when asked. A macro generates the read, get and write methods of most
 * options, while the default optimizer brand has the same three written out by hand. The getters
 * and the reset share one recursive mutex, so a value is not cleared between the check that it is
 * defined and its use. Callers that look for a settings object fall back to one layer object,
 * created and registered on first request.
 */
#include "ult/Settings.h"

#include "kfx/part/ProjectRoot.h"
#include "mpl/Matrix.h"
#include "ult/Project.h"

#include <QSettings>

namespace ult {

namespace {
// Reads one key: the store's value converted to the key's type, the default when it is missing;
// a number key whose text is not a number reads as 0.
QVariant stored(const char* key, const QVariant& fallback) {
    return kfx::Settings::qSettings().value(kfx::Settings::key(QString::fromLatin1(key)), fallback);
}
double toDouble(const QVariant& v) { return v.toDouble(); }
int toInt(const QVariant& v) { return v.toInt(); }
bool toBool(const QVariant& v) { return v.toBool(); }
unsigned int toUnsigned(const QVariant& v) { return v.toUInt(); }
QVariant toStore(double v) { return v; }
QVariant toStore(int v) { return v; }
QVariant toStore(bool v) { return v; }
QVariant toStore(unsigned int v) { return v; }
} // namespace

// The option's name doubles as its store key, so renaming one loses the values users have stored.
// The getter reads the store only while the member is undefined: with nothing stored,
// maxNumIterations gives 100 and keeps it, and a later change in the store goes unnoticed until
// the value is read again. The write method goes through the getter, so writing an option that was
// never read loads it first and may put its default into the store.
#define ULT_DEFINE_SETTING(Type, name, Key, fallback, convert, from)                                         \
    void Settings::read##Key() {                                                                             \
        name##Value =                                                                                        \
            kfx::Variant(static_cast<Type>(convert(stored(#name, QVariant(static_cast<Type>(fallback))))));  \
    }                                                                                                        \
    Type Settings::name() {                                                                                  \
        const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());                      \
        if (!name##Value.isDefined())                                                                        \
            read##Key();                                                                                     \
        return static_cast<Type>(name##Value.from());                                                        \
    }                                                                                                        \
    void Settings::write##Key() {                                                                            \
        kfx::Settings::qSettings().setValue(kfx::Settings::key(QStringLiteral(#name)), toStore(name()));     \
    }

ULT_DEFINE_SETTING(double, maxIterations, MaxIterations, 100.0, toDouble, toDouble)
ULT_DEFINE_SETTING(double, memberAddRatio, MemberAddRatio, 0.2, toDouble, toDouble)
ULT_DEFINE_SETTING(bool, adaptiveProblemRefinement, AdaptiveProblemRefinement, false, toBool, toBool)
ULT_DEFINE_SETTING(bool, displayIterationInformation, DisplayIterationInformation, false, toBool, toBool)
ULT_DEFINE_SETTING(bool, displayScalingInformation, DisplayScalingInformation, false, toBool, toBool)
ULT_DEFINE_SETTING(int, maxNumIterations, MaxNumIterations, 100, toInt, toInt)
ULT_DEFINE_SETTING(double, displacementScaleFactor, DisplacementScaleFactor, 1.0, toDouble, toDouble)
ULT_DEFINE_SETTING(bool, animateAfterSolve, AnimateAfterSolve, true, toBool, toBool)
ULT_DEFINE_SETTING(unsigned int, animateAfterSolveThreshold, AnimateAfterSolveThreshold, 1000u, toUnsigned,
                   toUInt)
ULT_DEFINE_SETTING(double, minimumForce, MinimumForce, 0.01, toDouble, toDouble)
ULT_DEFINE_SETTING(int, onSolveWarningDisplayLevel, OnSolveWarningDisplayLevel, 1, toInt, toInt)
ULT_DEFINE_SETTING(int, solveAnswerPrecision, SolveAnswerPrecision, 4, toInt, toInt)

QString Settings::answerText(double value) { return QString::number(value, 'G', solveAnswerPrecision()); }

void Settings::readDefaultOptimizerBrand() {
    defaultOptimizerBrandValue = kfx::Variant(toInt(stored("defaultOptimizerBrand", QVariant(5))));
}
int Settings::defaultOptimizerBrand() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    if (!defaultOptimizerBrandValue.isDefined())
        readDefaultOptimizerBrand();
    return defaultOptimizerBrandValue.toInt();
}
// Takes the value through the getter, so an unread brand is loaded first and the default of 5 is
// stored if the key was missing.
void Settings::writeDefaultOptimizerBrand() {
    kfx::Settings::qSettings().setValue(kfx::Settings::key(QStringLiteral("defaultOptimizerBrand")),
                                        defaultOptimizerBrand());
}

Settings& Settings::layerSettings() {
    // Lives until the process ends: the settings registry may be gone before static objects are.
    static auto* settings = [] {
        // Creation and registration sit in the initialiser of a static, which C++ runs once even
        // when several threads arrive together.
        auto* s = new Settings();
        kfx::Settings::registerSettings(QStringLiteral("ult"), s);
        return s;
    }();
    return *settings;
}

Settings* Settings::instance() {
    // The cast gives null both for a null result and for settings of another class, and either way
    // the layer's object is used.
    if (auto* found = dynamic_cast<Settings*>(kfx::Settings::find(kfx::Settings::level())))
        return found;
    return &layerSettings();
}

Settings& Settings::of(const Project* project) { return project ? *project->settings() : layerSettings(); }

// An undefined variant makes the getter read the store again; the store itself is not touched, so
// values set but not written are lost. A new option must be added to this list, or it keeps its
// old value through a reset.
void Settings::resetLayerSettings() {
    const std::lock_guard<std::recursive_mutex> lock(kfx::Settings::valuesMutex());
    Settings& s = layerSettings();
    for (kfx::Variant* v :
         {&s.maxIterationsValue, &s.memberAddRatioValue, &s.adaptiveProblemRefinementValue,
          &s.displayIterationInformationValue, &s.displayScalingInformationValue, &s.maxNumIterationsValue,
          &s.defaultOptimizerBrandValue, &s.displacementScaleFactorValue, &s.animateAfterSolveValue,
          &s.animateAfterSolveThresholdValue, &s.minimumForceValue, &s.onSolveWarningDisplayLevelValue,
          &s.solveAnswerPrecisionValue})
        *v = kfx::Variant();
}

int Settings::optimizerBrand() { return mpl::BrandMosek; }

void Settings::updateDisplay(Project* project) {
    if (project)
        project->update_display();
}

} // namespace ult
