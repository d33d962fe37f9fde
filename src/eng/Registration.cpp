/*
 * Registers the engineering classes and the settings level "eng" while static objects are
 * initialised, and holds the code-to-name tables and the record of ambiguous copies. One array
 * drives both the registration and the list of class names, so the two keep the same order. The
 * code tables are function-local statics built at their first use, and their lookups scan the
 * pairs in table order. The ambiguous-copy set and its flag are shared by the whole process.
 */
#include "eng/Registration.h"

#include "eng/CalculationPoint.h"
#include "eng/Connection.h"
#include "eng/DesignFactors.h"
#include "eng/FreeLoad.h"
#include "eng/Load.h"
#include "eng/LoadInfo.h"
#include "eng/PartialSafetyFactors.h"
#include "eng/PhysicalDefinition.h"
#include "eng/PhysicalDefinitionSpacer.h"
#include "eng/PressureLoad.h"
#include "eng/Settings.h"
#include "eng/Zone.h"
#include "eng/ZoneBuilder.h"
#include "eng/ZoneProperties.h"
#include "kfx/object/Registration.h"

#include <QCoreApplication>

namespace eng {

namespace {
// The creatable engineering classes, in registration order.
const kfx::ClassRegistration engineeringClasses[] = {
    {"eng::PhysicalDefinition", &kfx::makePrototype<PhysicalDefinition>},
    {"eng::Zone", &kfx::makePrototype<Zone>},
    {"eng::ZoneBuilder", &kfx::makePrototype<ZoneBuilder>},
    {"eng::ZoneProperties", &kfx::makePrototype<ZoneProperties>},
    {"eng::AttachedLoad", &kfx::makePrototype<AttachedLoad>},
    {"eng::PressureLoad", &kfx::makePrototype<PressureLoad>},
    {"eng::SelfWeightLoad", &kfx::makePrototype<SelfWeightLoad>},
    {"eng::PointLoadInfo", &kfx::makePrototype<PointLoadInfo>},
    {"eng::LineLoadInfo", &kfx::makePrototype<LineLoadInfo>},
    {"eng::PressureLoadInfo", &kfx::makePrototype<PressureLoadInfo>},
    {"eng::DesignFactors", &kfx::makePrototype<DesignFactors>},
    {"eng::PointLoad", &kfx::makePrototype<PointLoad>},
    {"eng::LineLoad", &kfx::makePrototype<LineLoad>},
    {"eng::PartialSafetyFactors", &kfx::makePrototype<PartialSafetyFactors>},
    {"eng::PhysicalDefinitionSpacer", &kfx::makePrototype<PhysicalDefinitionSpacer>},
    {"eng::CalculationPoint", &kfx::makePrototype<CalculationPoint>},
    {"eng::Connection", &kfx::makePrototype<Connection>},
};

// Translates at the moment of the call. The tables keep the result, so a translator installed
// after a table's first use does not change its names.
QString registrationTr(const char* text) { return QCoreApplication::translate("eng", text); }
} // namespace

void registerEngineeringClasses() {
    static bool done = false;
    if (done)
        return;
    // Set before registering, so that a nested call returns at once instead of registering a
    // second time.
    done = true;
    kfx::registerClasses(engineeringClasses);
    // Lives until the process ends: the settings registry may be gone before static objects are.
    static auto* settings = new Settings();
    kfx::Settings::registerSettings(QStringLiteral("eng"), settings);
}

const QStringList& engineeringClassNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const kfx::ClassRegistration& row : engineeringClasses)
            list << QString::fromUtf8(row.className);
        return list;
    }();
    return names;
}

namespace {
// The classes are there before main, as for every creatable class.
[[maybe_unused]] const bool registered = (registerEngineeringClasses(), true);
} // namespace

CodeNames::CodeNames(std::vector<std::pair<int, QString>> pairs, QString unknownName)
    : pairs_(std::move(pairs)), unknownName_(std::move(unknownName)) {}

// Positions are not codes: loadingTypes() lists code 2 second and code 1 third, so a chosen row
// has to go back through code().
QStringList CodeNames::names() const {
    QStringList list;
    for (const auto& [code, name] : pairs_)
        list << name;
    return list;
}

QString CodeNames::name(int code) const {
    for (const auto& [c, name] : pairs_)
        if (c == code)
            return name;
    return unknownName_;
}

// The match is exact, so a translated table needs the translated name. With current 1, the text
// "Flux" in waterBoundaryTypes() gives 2, while "flux" matches nothing and gives 1.
int CodeNames::code(const QString& name, int current) const {
    for (const auto& [c, n] : pairs_)
        if (n == name)
            return c;
    return current;
}

const CodeNames& loadCategories() {
    static const CodeNames table({{0, registrationTr("Permanent Load")},
                                  {1, registrationTr("Variable Load")},
                                  {2, registrationTr("Accidental Load")}},
                                 registrationTr("Undefined load category"));
    return table;
}

const CodeNames& loadingTypes() {
    static const CodeNames table({{0, registrationTr("Favourable")},
                                  {2, registrationTr("Neutral")},
                                  {1, registrationTr("Unfavourable")}},
                                 registrationTr("Undefined loading direction"));
    return table;
}

// These names are not translated, unlike those of the two tables above. The codes start at 1, so
// name(0) finds no pair and gives a null string.
const CodeNames& waterBoundaryTypes() {
    static const CodeNames table({{1, QStringLiteral("Insulated")},
                                  {2, QStringLiteral("Flux")},
                                  {3, QStringLiteral("Const")},
                                  {4, QStringLiteral("Zero diffusive flux")}},
                                 QString());
    return table;
}

QStringList SafetyFactorEntries::actions() {
    return {QStringLiteral("<New...>"), QStringLiteral("<Delete...>"), QStringLiteral("{Export...}"),
            QStringLiteral("{Import...}"), QStringLiteral("{Manage...}")};
}

std::set<Zone*>& AmbiguousCopies::zones() {
    static std::set<Zone*> set;
    return set;
}

bool& AmbiguousCopies::added() {
    static bool flag = false;
    return flag;
}

// A zone already in the set is not inserted twice, yet the flag is raised even then. Inserting
// through zones() directly leaves the flag as it is.
void AmbiguousCopies::add(Zone* zone) {
    zones().insert(zone);
    added() = true;
}

// Forgets the pointers without deleting the zones, and lowers the flag with them.
void AmbiguousCopies::clear() {
    zones().clear();
    added() = false;
}

} // namespace eng
