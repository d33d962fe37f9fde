/*
 * Describes a material's stored attributes for the project file and the editor, and supplies the
 * value handling that derived materials build on. The constructor copies two class-wide masks into
 * the object, and from then on each object has its own masks; the editor row turns them into text
 * through diagramOptionsText. A copy is made by class name and then filled through copyValues.
 * When a yield point becomes the parent, the material attaches itself there, and constraintList
 * chooses which hook answers for the point.
 */
#include "ult/Material.h"

#include "kfx/object/ObjectFunction.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"
#include "ult/YieldPoint.h"

#include <QCoreApplication>

#include <memory>

namespace ult {

namespace {
const char* const tag = "ult_Material";
const char* const qualifiedName = "ult::Material";
constexpr int weightDensity = 4;
} // namespace

KFX_DEFINE_OBJECT(Material, kfx::Object)

void Material::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back((new kfx::XmlAttributeDirect<Material, double>(&Material::dryUnitWeight_, "uW", tag))
                            ->ranged(kfx::ranges::unitWeight()));
    // The stress diagrams drawn: one bit per stress component of the material.
    lists.xml.push_back(
        (new kfx::XmlAttributeDirect<Material, int>(&Material::diagramAfterClick_, "diagramAfterClick", tag))
            ->ranged(kfx::ValueRange::between(0, 255)));
    lists.xml.push_back(
        (new kfx::XmlAttributeDirect<Material, int>(&Material::diagramAfterSolve_, "diagramAfterSolve", tag))
            ->ranged(kfx::ValueRange::between(0, 255)));
    // This runs over the whole list, so an attribute pushed above it also gets the default 0
    // unless its name is excluded here.
    for (kfx::XmlAttrib* a : lists.xml)
        if (a->name() != kfx::String("uW"))
            a->setDefault(kfx::Variant(0));

    // The diagram choices are shown as one text and changed in the material's diagram dialog.
    auto* display = new kfx::PEAttribGroup<Material>(
        "Post-Solve Display", "B1_postSolveDisplay",
        "<p>The diagrams to dislay by default following solve.</p><ul><li><strong>Click</strong> - The type "
        "of diagram to display if the object is selected with the mouse.</lu><li><strong>After "
        "Solve</strong> - The type of diagram to display automatically following a successful solve (Rigid "
        "and Engineered Element materials only).</li></ul>",
        &Material::diagramOptionsText);
    // One function object serves every call, since it is static and created only the first time.
    static auto* change =
        new kfx::ObjectFunction<Material>(QStringLiteral("Change..."), &Material::showDiagramsDialog);
    display->setObjectFunction(change);
    lists.pe.push_back(display);
}

// The solve mask comes first in this call and the click mask second. Both are plain ints, so
// swapping them would compile unnoticed.
Material::Material() { applyDiagramDefaults(classDiagramAfterSolve(), classDiagramAfterClick()); }

// Does not read the class defaults: the weight and both masks stay 0.
Material::Material(int prototype) : kfx::Object(prototype) {}

Material::~Material() = default;

ENG_DEFINE_XML_LEVEL(Material, kfx::Object, qualifiedName, levelValues_)

int& Material::classDiagramAfterSolve() {
    // Returned by reference, so a caller can change the default. Materials that already exist keep
    // the value they copied on construction.
    static int value = 0;
    return value;
}

int& Material::classDiagramAfterClick() {
    static int value = 0;
    return value;
}

QString Material::postSolveDisplayGroupName() const {
    return QCoreApplication::translate("ult::Material", "Post-Solve Display (Solids)");
}

void Material::parentChanged(kfx::Parent* newParent) {
    kfx::Object::parentChanged(newParent);
    // Any other parent, null included, gives a null cast and gets only the base handling.
    if (auto* point = dynamic_cast<YieldPoint*>(newParent))
        attach(*this, *this, *point);
}

// Expects a single bit, not a mask: 3 gives "Unknown type", not both names.
QString Material::stressComponentName(int component, bool longForm) const {
    switch (component) {
    case 1:
        return longForm ? QStringLiteral("Normal Stress") : QStringLiteral("Normal");
    case 2:
        return longForm ? QStringLiteral("Shear Stress") : QStringLiteral("Shear");
    case 4:
        return QString();
    default:
        return QStringLiteral("Unknown type");
    }
}

QString Material::diagramOptionsText() const {
    const int click = diagramAfterClick_;
    const int solve = diagramAfterSolve_;
    if (click == 0 && solve == 0)
        return QStringLiteral("None");
    auto components = [this](int bits) {
        QString text;
        bool first = true;
        for (int bit : {1, 2, 4})
            if (bits & bit) {
                // The first name brings its own leading space because the "Click:" and "Solve:"
                // prefixes end at the colon.
                text += first ? QStringLiteral(" ") : QStringLiteral(", ");
                first = false;
                text += stressComponentName(bit, false);
            }
        return text;
    };
    QString text;
    if (click != 0)
        text = QStringLiteral("Click:") + components(click);
    if (solve != 0) {
        // The separator is needed only after a click part: click 0 with solve 1 gives "Solve:
        // Normal".
        if (click != 0)
            text += QStringLiteral("; ");
        text += QStringLiteral("Solve:") + components(solve);
    }
    return text;
}

ConstraintList* Material::constraintList(YieldPoint& point, kfx::Object* element) {
    // A contact element is a kind of element no class of the system makes.
    if (element)
        if (ConstraintList* list = contactElementConstraintList(point, element))
            return list;
    // Reached without an element, and also when the contact hook has no list for the given one.
    return elementConstraintList(point);
}

Material* Material::clone() const {
    // The smart pointer owns the new object until the cast has succeeded, so an object of another
    // type is deleted on the early return.
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(className().toQString()));
    auto* copy = dynamic_cast<Material*>(made.get());
    if (!copy)
        return nullptr;
    made.release();
    // This call is virtual: a derived material with further values must override copyValues and
    // include this level's three.
    copy->copyValues(*this);
    return copy;
}

void Material::copyValues(const Material& other) {
    dryUnitWeight_ = other.dryUnitWeight_;
    diagramAfterClick_ = other.diagramAfterClick_;
    diagramAfterSolve_ = other.diagramAfterSolve_;
}

void Material::convertToImperial() {
    // Every call appends the suffix again, so convert a material once.
    setName(name() + QStringLiteral(" [Imperial]"));
    dryUnitWeight_ = kfx::Units::roundInUnit(dryUnitWeight_, weightDensity, 2);
}

} // namespace ult
