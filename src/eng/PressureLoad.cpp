/*
 * Implements two loads that act on a whole zone: a pressure, whose value text comes from the
 * downward force kept by Load, and a self weight, which shows no number. Both are built from a
 * LoadInfo and a Zone, and keep the zone as a plain pointer described as the affectedZone
 * attribute. That pointer is null after default construction, so affectedShape and update test it
 * first.
 */
#include "eng/PressureLoad.h"

#include "eng/LoadInfo.h"
#include "eng/Zone.h"
#include "kfx/app/Project.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"

#include <atomic>

namespace eng {

namespace {
const QString pressureTag = QStringLiteral("eng_PressureLoad");
const QString pressureClass = QStringLiteral("eng::PressureLoad");
const QString selfWeightTag = QStringLiteral("eng_SelfWeightLoad");
const QString selfWeightClass = QStringLiteral("eng::SelfWeightLoad");
constexpr int pressureQuantity = 8;
} // namespace

// ---- PressureLoad ----

KFX_DEFINE_OBJECT(PressureLoad, Load)
KFX_DEFINE_LEVEL_XML(PressureLoad, pressureTag, pressureClass)

void PressureLoad::describeAttributes(kfx::AttributeSet& lists) {
    lists.pe.push_back(new kfx::PEAttributeReadOnly<PressureLoad, kfx::String>(
        &PressureLoad::valueString, "Value (#P)", "A0", "Pressure load (positive downward)"));
    lists.xml.push_back(new kfx::XmlAttributePointerDirect<PressureLoad, Zone>(&PressureLoad::affectedZone_,
                                                                               "affectedZone", pressureTag));
}

PressureLoad::PressureLoad() = default;

PressureLoad::PressureLoad(LoadInfo* info, Zone* zone)
    : Load(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1), affectedZone_(zone) {
    setInfo(info);
}

PressureLoad::PressureLoad(int prototype) : Load(prototype) {}

// Clearing the vector drops the pointers only; the containers they point to are not deleted here.
PressureLoad::~PressureLoad() { levelContainers_.clear(); }

// One counter serves all pressure loads and grows with each call, so asking the same load twice
// gives two different numbers.
int PressureLoad::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

kfx::Shape* PressureLoad::affectedShape() const {
    return affectedZone_ ? affectedZone_->firstShape() : nullptr;
}

kfx::String PressureLoad::locationString() const { return zoneIdText(affectedZone_); }

kfx::String PressureLoad::valueString() const {
    return kfx::String(kfx::Units::formatQuantity(fzDownward(), pressureQuantity, 1.0, 'g', 6));
}

// The load's own update runs in either case; the zone's view is left alone while a project is
// being read.
void PressureLoad::update() {
    Load::update();
    if (affectedZone_ && !kfx::Project::isReading())
        affectedZone_->updateView();
}

// ---- SelfWeightLoad ----

KFX_DEFINE_OBJECT(SelfWeightLoad, Load)
KFX_DEFINE_LEVEL_XML(SelfWeightLoad, selfWeightTag, selfWeightClass)

void SelfWeightLoad::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(new kfx::XmlAttributePointerDirect<SelfWeightLoad, Zone>(
        &SelfWeightLoad::affectedZone_, "affectedZone", selfWeightTag));
}

SelfWeightLoad::SelfWeightLoad() = default;

SelfWeightLoad::SelfWeightLoad(LoadInfo* info, Zone* zone) : affectedZone_(zone) { setInfo(info); }

SelfWeightLoad::SelfWeightLoad(int prototype) : Load(prototype) {}

SelfWeightLoad::~SelfWeightLoad() { levelContainers_.clear(); }

// Counts apart from the pressure loads: each function has its own static counter, and both
// sequences start at 1.
int SelfWeightLoad::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

kfx::String SelfWeightLoad::locationString() const { return zoneIdText(affectedZone_); }

} // namespace eng
