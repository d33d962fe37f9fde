/*
 * Stores a material's dry unit weight and two display settings, maps them to XML attributes and
 * copies them between materials. New materials take their display settings from class-wide values,
 * whereas clones are created by class name and then filled through the virtual copyValues, so a
 * derived class can add its own values.
 */
#include "in2d/SolveMaterial.h"

#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"

#include <memory>

namespace in2d {

namespace {
const char* const tag = "ult_Material";
const char* const qualifiedName = "ult::Material";
constexpr int weightDensity = 4;
} // namespace

KFX_DEFINE_OBJECT(SolveMaterial, kfx::Object)

void SolveMaterial::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(
        new kfx::XmlAttributeDirect<SolveMaterial, double>(&SolveMaterial::dryUnitWeight_, "uW", tag));
    lists.xml.push_back(new kfx::XmlAttributeDirect<SolveMaterial, int>(&SolveMaterial::diagramAfterClick_,
                                                                        "diagramAfterClick", tag));
    lists.xml.push_back(new kfx::XmlAttributeDirect<SolveMaterial, int>(&SolveMaterial::diagramAfterSolve_,
                                                                        "diagramAfterSolve", tag));
    // Both display settings default to 0; the unit weight is passed over and gets no default here.
    for (kfx::XmlAttrib* a : lists.xml)
        if (a->name() != kfx::String("uW"))
            a->setDefault(kfx::Variant(0));
}

// The class values are passed in directly because a virtual call in a constructor would not reach
// a derived class's override.
SolveMaterial::SolveMaterial() { applyDiagramDefaults(classDiagramAfterSolve(), classDiagramAfterClick()); }

// Leaves the display settings at 0 instead of reading the class defaults.
SolveMaterial::SolveMaterial(int prototype) : kfx::Object(prototype) {}

SolveMaterial::~SolveMaterial() = default;

ENG_DEFINE_XML_LEVEL(SolveMaterial, kfx::Object, qualifiedName, levelValues_)

int& SolveMaterial::classDiagramAfterSolve() {
    // Returned by reference, so callers can change it; materials already constructed keep their
    // own setting.
    static int value = 0;
    return value;
}

int& SolveMaterial::classDiagramAfterClick() {
    static int value = 0;
    return value;
}

QString SolveMaterial::stressComponentName(int component, bool longForm) const {
    switch (component) {
    case 1:
        return longForm ? QStringLiteral("Normal Stress") : QStringLiteral("Normal");
    case 2:
        return longForm ? QStringLiteral("Shear Stress") : QStringLiteral("Shear");
    default:
        return QStringLiteral("Unknown type");
    }
}

SolveMaterial* SolveMaterial::clone() const {
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(className().toQString()));
    auto* copy = dynamic_cast<SolveMaterial*>(made.get());
    if (!copy)
        return nullptr;
    // Released only after the cast has succeeded; on the null return above, the unique_ptr still
    // deletes the object.
    made.release();
    copy->copyValues(*this);
    return copy;
}

void SolveMaterial::copyValues(const SolveMaterial& other) {
    dryUnitWeight_ = other.dryUnitWeight_;
    diagramAfterClick_ = other.diagramAfterClick_;
    diagramAfterSolve_ = other.diagramAfterSolve_;
}

void SolveMaterial::convertToImperial() {
    setName(name() + QStringLiteral(" [Imperial]"));
    dryUnitWeight_ = kfx::Units::roundInUnit(dryUnitWeight_, weightDensity, 2);
}

} // namespace in2d
