/*
 * Supplies material entries in two ways: as the default library of a new project and as presets
 * for the wizards. Both create a material object, fill it with fixed values and attach a colour;
 * materials whose class is only known by name are made through the prototype registry and filled
 * through their XML attributes, so this code needs no header for them. A class the registry cannot
 * make is reported and passed over, while a value name that a material does not know throws. The
 * XML methods nest the base class's element inside one of this class.
 */
#include "product/PhysicalDefinition.h"

#include "in2d/Material.h"
#include "in2d/MaterialCutoff.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfxcore/Color.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "product/Registration.h"

#include <QCoreApplication>
#include <functional>
#include <vector>

namespace vireo {

namespace {
// Serves both as the element name in XML and as the translation context of tr(), so changing it
// affects saved files and translations alike.
const char* const qualifiedName = "vireo::PhysicalDefinition";
// Stands for "no limit". It is a finite number, so it passes through the text conversion of
// setMaterialValue() like any other value.
constexpr double unlimited = 1e30;

// Post-solve diagram codes of the engineered elements.
constexpr int tensileForceDiagram = 1;
constexpr int momentDiagram = 4;

/// One Mohr-Coulomb entry of the library, values in kN/m³, kPa and degrees.
struct SoilRow {
    // The English name is the key under which the entry is made and later listed, as well as the
    // source text for translation.
    const char* name;
    double dryWeight;
    double saturatedWeight;
    double drainedCohesion;
    double drainedPhi;
    double undrainedCohesion;
    int drainage;
    int red, green, blue;
};

// In the order the library makes them.
const SoilRow soilRows[] = {
    {"Dense Sand", 18, 21, 0, 45, 0, 0, 130, 123, 78},
    {"Medium-Dense Sand", 16, 20, 0, 37.5, 0, 0, 165, 156, 99},
    {"Loose Sand", 14, 19, 0, 30, 0, 0, 200, 190, 120},
    {"Very Stiff Clay", 22, 22, 5, 25, 150, 1, 122, 99, 88},
    {"Stiff Clay", 21, 21, 4, 22, 120, 1, 154, 125, 111},
    {"Firm Clay", 20, 20, 3, 20, 60, 1, 173, 134, 115},
    {"Soft Clay", 19, 19, 2, 18, 30, 1, 199, 162, 144},
    {"Very Soft Clay", 18, 18, 1, 16, 10, 1, 222, 181, 161},
    {"Concrete", 23, 23, 0, 0, 10000, 2, 170, 170, 170},
    {"Steel", 78, 78, 0, 0, 125000, 2, 137, 151, 152},
    {"Weightless Cohesive Soil", 0, 0, 0, 0, 1, 2, 180, 150, 155},
    {"Weightless Concrete", 0, 0, 10000, 0, 10000, 2, 200, 200, 200},
    {"Frictionless", 0, 0, 0, 0, 0, 0, 190, 215, 215},
};

// Seventeen significant digits are enough for a double to survive the trip through text unchanged;
// 0.25 stays "0.25" and 1e30 becomes "1e+30".
QString number(double value) { return QString::number(value, 'g', 17); }

// Five neighbouring parameters are doubles, so a swapped pair compiles without complaint; the
// order is dry weight, saturated weight, drained cohesion, drained angle, undrained cohesion. The
// undrained friction angle is not touched here.
void setSoilValues(in2d::MaterialMohrCoulomb& m, double dry, double saturated, double c, double phi,
                   double cu, int drainage) {
    m.setDryUnitWeight(dry);
    m.setSaturatedUnitWeight(saturated);
    m.setDrainedCohesion(c);
    m.setDrainedPhi(phi);
    m.setUndrainedCohesion(cu);
    m.setDrainageBehaviour(drainage);
}

std::unique_ptr<kfx::Color> colour(int red, int green, int blue) {
    return std::make_unique<kfx::Color>(red, green, blue, 255);
}

/// The values of an engineered element: pullout Tc, lateral Nc, Mp, rupture R and compression C.
void setElementValues(in2d::Material& m, double tc, double nc, double mp, double r, double c) {
    // Each value goes in by attribute name, so the material must have all five attributes; the
    // first one it lacks throws and leaves the earlier ones already set.
    setMaterialValue(m, "slipFactor", tc);
    setMaterialValue(m, "bearingFactor", nc);
    setMaterialValue(m, "mp", mp);
    setMaterialValue(m, "tensileLimit", r);
    setMaterialValue(m, "compLimit", c);
}

// Known only by name here: createMaterial() returns null when the registry has no such class, and
// callers must handle that.
const char* const soilNailClass = "in2d::MaterialSoilNail";
const char* const masonryClass = "in2d::MaterialDeBuhan";
} // namespace

KFX_DEFINE_OBJECT(PhysicalDefinition, in2d::PhysicalDefinition)

void PhysicalDefinition::describeAttributes(kfx::AttributeSet&) {}

PhysicalDefinition::PhysicalDefinition() { registerProductClasses(); }

PhysicalDefinition::PhysicalDefinition(std::unique_ptr<in2d::Material> material)
    : in2d::PhysicalDefinition(std::move(material)) {
    registerProductClasses();
}

PhysicalDefinition::PhysicalDefinition(const PhysicalDefinition& source) : in2d::PhysicalDefinition(source) {}

PhysicalDefinition::PhysicalDefinition(int prototype) : in2d::PhysicalDefinition(prototype) {}

PhysicalDefinition::~PhysicalDefinition() = default;

QString PhysicalDefinition::tr(const char* text) { return QCoreApplication::translate(qualifiedName, text); }

QDomElement PhysicalDefinition::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // The base class writes its own element first, and that element becomes the content of this
    // class's element. readXml() relies on this nesting. An unregistered class yields a null
    // element instead.
    return eng::xml::wrap(document, in2d::PhysicalDefinition::xmlElement(document, given, false), *this,
                          qualifiedName, staticXmlAttributes());
}

bool PhysicalDefinition::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element =
        eng::xml::read(given, *this, qualifiedName, staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    // Unwraps what xmlElement() wrapped: the first child element belongs to the base class. The
    // material elements are then read from the outer element, and the result reported is that of
    // the base class.
    const bool result = in2d::PhysicalDefinition::readXml(element.firstChildElement(), reportUnknown);
    readMaterialElements(element, qualifiedName);
    return result;
}

void PhysicalDefinition::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    // In the override pass this class's own attributes are handled before the base class gets its
    // turn; the other passes go straight to the base.
    if (pass == kfx::TreePass::Override)
        kfx::Object::overrideAttributes(read, *this, qualifiedName);
    in2d::PhysicalDefinition::enterTreePass(pass, read);
}

// ---- material values by their file names ----

void setMaterialValue(in2d::Material& material, const char* name, const QString& text) {
    // Finds the attribute by the name it has in files, which allows setting values on classes
    // whose type is unknown here. Nothing is ignored silently: an unknown name and a refused value
    // both throw, naming the class and the value.
    kfx::XmlAttributes attributes;
    material.xmlAttributes(attributes);
    kfx::XmlAttrib* attribute = attributes.find(kfx::String(QString::fromUtf8(name)));
    if (!attribute)
        throw kfx::Exception(QStringLiteral("%1 has no value %2")
                                 .arg(QString(material.className()), QString::fromUtf8(name))
                                 .toUtf8()
                                 .constData());
    // The format is checked first, so malformed text never reaches the setter; the setter may
    // still refuse a well-formed value.
    if (!attribute->isWellFormed(text) || !attribute->setXmlValue(&material, kfx::Variant(text), false))
        throw kfx::Exception(QStringLiteral("%1 refused %2 = %3")
                                 .arg(QString(material.className()), QString::fromUtf8(name), text)
                                 .toUtf8()
                                 .constData());
}

// Goes through text so that numbers and strings share one lookup and one set of checks.
void setMaterialValue(in2d::Material& material, const char* name, double value) {
    setMaterialValue(material, name, number(value));
}

std::unique_ptr<in2d::Material> createMaterial(const QString& className) {
    std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(className));
    // Covers two cases at once: nothing was created, or the object is not a material. In the
    // second, the unique_ptr still owns the object and destroys it on return; ownership is
    // released only after the cast has succeeded.
    auto* material = dynamic_cast<in2d::Material*>(object.get());
    if (!material)
        return nullptr;
    object.release();
    return std::unique_ptr<in2d::Material>(material);
}

// ---- default material library ----

const QStringList& PhysicalDefinition::defaultMaterialNames() {
    // Fixes the order in which the library appears, which differs from the order of creation:
    // "Dense Sand" is made first but listed sixth. The names must match the keys used in
    // addDefaultMaterials() exactly, since an entry whose key is not here is not put in the list.
    static const QStringList names{"Very Stiff Clay",
                                   "Stiff Clay",
                                   "Firm Clay",
                                   "Soft Clay",
                                   "Very Soft Clay",
                                   "Dense Sand",
                                   "Medium-Dense Sand",
                                   "Loose Sand",
                                   "Concrete",
                                   "Steel",
                                   "Weightless Cohesive Soil",
                                   "Weightless Concrete",
                                   "Frictionless",
                                   "No-Tension Cutoff",
                                   "Rigid",
                                   "Soil Nail (Rigid)",
                                   "Sheet Pile Wall (Rigid)",
                                   "Geotextile",
                                   "Masonry"};
    return names;
}

void PhysicalDefinition::addDefaultMaterials(BaseContainer<eng::PhysicalDefinition>& list) {
    // Made in one order, listed in another: keyed by the English name.
    std::map<QString, PhysicalDefinition*> made;
    // Keyed by the untranslated name, because the material's own name may be translated and would
    // not match the list of names.
    auto add = [&made](const char* englishName, std::unique_ptr<in2d::Material> material, int red, int green,
                       int blue, bool readOnly) {
        auto* entry = new PhysicalDefinition(std::move(material));
        entry->setColor(colour(red, green, blue));
        entry->setReadOnly(readOnly);
        made[QString::fromUtf8(englishName)] = entry;
        return entry;
    };

    for (const SoilRow& row : soilRows) {
        auto material = std::make_unique<in2d::MaterialMohrCoulomb>(1.0, 0.0);
        // "Frictionless" is a term of the analysis and keeps its English name.
        material->setName(QLatin1String(row.name) == QLatin1String("Frictionless")
                              ? QString::fromUtf8(row.name)
                              : tr(row.name));
        setSoilValues(*material, row.dryWeight, row.saturatedWeight, row.drainedCohesion, row.drainedPhi,
                      row.undrainedCohesion, row.drainage);
        // Set separately because setSoilValues() leaves this angle alone.
        material->setUndrainedPhi(0.0);
        add(row.name, std::move(material), row.red, row.green, row.blue, true);
    }

    {
        // Takes no tension and has practically unlimited compressive strength.
        auto cutoff = std::make_unique<in2d::MaterialCutoff>(0.0, unlimited);
        cutoff->setName(tr("No-Tension Cutoff"));
        cutoff->setDryUnitWeight(0.0);
        cutoff->setSaturatedUnitWeight(0.0);
        add("No-Tension Cutoff", std::move(cutoff), 30, 30, 30, true);
    }

    // The library classes this program may lack are made by name; a missing one is reported and
    // left out rather than replaced by something else.
    auto byName = [](const char* className, const char* englishName) {
        std::unique_ptr<in2d::Material> material = createMaterial(QString::fromUtf8(className));
        if (!material)
            kfx::diagnostic(
                QStringLiteral("The material class %1 is not available; \"%2\" is left out of the "
                               "default material library")
                    .arg(QString::fromUtf8(className), QString::fromUtf8(englishName)),
                "vireo::PhysicalDefinition::addDefaultMaterials", __LINE__, __FILE__);
        return material;
    };

    // The one library entry that is not read-only.
    if (std::unique_ptr<in2d::Material> masonry = byName(masonryClass, "Masonry")) {
        masonry->setName(tr("Masonry"));
        masonry->setDryUnitWeight(20.0);
        setMaterialValue(*masonry, "frictionHorizontal", 0.6);
        setMaterialValue(*masonry, "frictionVertical", 0.6);
        setMaterialValue(*masonry, "aspectRatio", 0.3);
        setMaterialValue(*masonry, "interlockRatio", 0.5);
        setMaterialValue(*masonry, "cohesionHorizontal", 0.0);
        setMaterialValue(*masonry, "cohesionVertical", 0.0);
        add("Masonry", std::move(masonry), 30, 100, 30, false);
    }

    {
        // The plain base class, given no strength values, only a name and zero weights.
        auto rigid = std::make_unique<in2d::Material>();
        rigid->setName(tr("Rigid"));
        rigid->setDryUnitWeight(0.0);
        rigid->setSaturatedUnitWeight(0.0);
        add("Rigid", std::move(rigid), 120, 120, 120, true);
    }

    struct ElementRow {
        const char* name;
        double tc, nc;
        // When false, mp, r and c are not written and their zeros in the row mean nothing; the
        // material keeps the values its class starts with. "Geotextile" sets it, so its tensile
        // limit of 100 and its zeros for mp and compression do count.
        bool allValues;
        double mp, r, c;
        int diagram;
        int red, green, blue;
    };
    const ElementRow elements[] = {
        {"Sheet Pile Wall (Rigid)", unlimited, unlimited, false, 0, 0, 0, momentDiagram, 170, 40, 80},
        {"Soil Nail (Rigid)", 50, 5, false, 0, 0, 0, tensileForceDiagram, 180, 0, 5},
        {"Geotextile", unlimited, unlimited, true, 0, 100, 0, tensileForceDiagram, 103, 24, 49},
    };
    for (const ElementRow& row : elements) {
        std::unique_ptr<in2d::Material> element = byName(soilNailClass, row.name);
        // All three rows use the same class, so if it is missing, each is reported and skipped in
        // turn.
        if (!element)
            continue;
        element->setName(tr(row.name));
        element->setDryUnitWeight(0.0);
        element->setSaturatedUnitWeight(0.0);
        setMaterialValue(*element, "slipFactor", row.tc);
        setMaterialValue(*element, "bearingFactor", row.nc);
        if (row.allValues) {
            setMaterialValue(*element, "mp", row.mp);
            setMaterialValue(*element, "tensileLimit", row.r);
            setMaterialValue(*element, "compLimit", row.c);
        }
        setMaterialValue(*element, "isFailureBetweenVertices", QStringLiteral("true"));
        // add() takes the unique_ptr, leaving element empty; this pointer still reaches the
        // material, now held by the entry, for the diagram codes.
        in2d::Material* material = element.get();
        add(row.name, std::move(element), row.red, row.green, row.blue, true);
        material->setDiagramAfterSolve(row.diagram);
        material->setDiagramAfterClick(row.diagram);
    }

    // Added as any entry is, so that the list's owner owns them as it does the entries read from
    // a file: a new project is saved in the form it is read back in.
    for (const QString& name : defaultMaterialNames()) {
        auto found = made.find(name);
        // A name without an entry is normal when its class was not available; the list is then
        // simply shorter.
        if (found != made.end())
            list.add(found->second);
    }
}

// ---- wizard presets ----

void PhysicalDefinition::setupWizardMaterial(QChar letter, int kind) {
    // Chooses a material by letter, then fills it according to the type actually held. A letter
    // without a case keeps the present material but still has the preset applied to it.
    const bool reinforcementKind = kind == 9;
    auto setColour = [this](int red, int green, int blue) { setColor(colour(red, green, blue)); };
    const char l = letter.toLatin1();
    switch (l) {
    case 'A':
    case 'B':
    case 'C': {
        setMaterial(std::make_unique<in2d::MaterialMohrCoulomb>(1.0, 0.0));
        static const int soilColours[3][2][3] = {{{110, 128, 71}, {180, 165, 125}},
                                                 {{170, 200, 110}, {148, 122, 80}},
                                                 {{108, 90, 59}, {160, 150, 110}}};
        // The letter picks the row and kind 9 the second colour: 'B' with kind 9 reads
        // soilColours[1][1], which is 148, 122, 80. The case labels limit the letter to 'A' to
        // 'C', so the index stays within 0 to 2.
        const int* c = soilColours[l - 'A'][reinforcementKind ? 1 : 0];
        setColour(c[0], c[1], c[2]);
        break;
    }
    case 'F':
        setMaterial(std::make_unique<in2d::Material>());
        setColour(121, 121, 121);
        break;
    case 'R':
        setColour(190, 0, 0);
        // If the class is missing, the entry keeps whatever material it had, though its colour has
        // already changed.
        if (std::unique_ptr<in2d::Material> element = createMaterial(QString::fromUtf8(soilNailClass)))
            setMaterial(std::move(element));
        else
            kfx::diagnostic(QStringLiteral("The material class %1 is not available").arg(soilNailClass),
                            "vireo::PhysicalDefinition::setupWizardMaterial", __LINE__, __FILE__);
        break;
    default:
        break;
    }

    in2d::Material* held = material();
    // Possible when no case supplied a material and the entry had none before; there is nothing to
    // fill then.
    if (!held)
        return;
    // The type decides, not the letter. Whatever is neither Mohr-Coulomb nor a soil nail falls
    // through to the structure preset.
    if (auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(held))
        setSoilPreset(*soil, letter, kind);
    else if (isSoilNail())
        setReinforcementPreset(*held, kind);
    else
        setStructurePreset(*held, letter, kind);
}

void PhysicalDefinition::setSoilPreset(in2d::MaterialMohrCoulomb& m, QChar letter, int kind) {
    // A default name from the letter, as in "Soil A"; kind 2 replaces it.
    m.setName(QStringLiteral("Soil %1").arg(letter));
    const char l = letter.toLatin1();
    switch (kind) {
    case 2:
        m.setName(QStringLiteral("Footing Soil"));
        setSoilValues(m, 20, 20, 0, 30, 50, 2);
        return;
    case 8:
        // Only the undrained cohesion depends on the letter: 25 for 'A', 20 for 'C' and 50
        // otherwise. Kind 10 below gives the 20 to 'B' instead, so there 'C' gets 50.
        setSoilValues(m, 20, 20, 0, 30, l == 'A' ? 25 : l == 'C' ? 20 : 50, 2);
        return;
    case 9:
        // The one kind with drainage code 0 and no undrained cohesion for its soils 'A' to 'C';
        // other letters get the same values as the default case.
        if (l == 'A' || l == 'B')
            setSoilValues(m, 19, 21, 0, 28, 0, 0);
        else if (l == 'C')
            setSoilValues(m, 18, 18, 0, 32, 0, 0);
        else
            setSoilValues(m, 20, 20, 0, 30, 50, 2);
        return;
    case 10:
        setSoilValues(m, 20, 20, 0, 30, l == 'A' ? 25 : l == 'B' ? 20 : 50, 2);
        return;
    default:
        setSoilValues(m, 20, 20, 0, 30, 50, 2);
        return;
    }
}

void PhysicalDefinition::setReinforcementPreset(in2d::Material& m, int kind) {
    if (kind == 9) {
        m.setName(QStringLiteral("Reinforcement"));
        // The arguments run pullout, lateral, mp, rupture, compression, so 100 is the tensile
        // limit. Pullout starts at 0 here, and this is the one kind with a slip stress multiplier
        // above zero, 0.25.
        setElementValues(m, 0, 0.1, 0, 100, 0);
        setMaterialValue(m, "slipFactorStressMultiplier", 0.25);
        setMaterialValue(m, "bearingFactorStressMultiplier", 0.0);
        setMaterialValue(m, "isFailureBetweenVertices", QStringLiteral("true"));
        m.setDiagramAfterSolve(tensileForceDiagram);
    } else if (kind == 10) {
        m.setName(QStringLiteral("Sheet Pile"));
        // Everything is unlimited except mp, which is 150.
        setElementValues(m, unlimited, unlimited, 150, unlimited, unlimited);
        setMaterialValue(m, "slipFactorStressMultiplier", 0.0);
        setMaterialValue(m, "bearingFactorStressMultiplier", 0.0);
        setMaterialValue(m, "isFailureBetweenVertices", QStringLiteral("true"));
        m.setDiagramAfterSolve(momentDiagram);
    } else {
        m.setName(QStringLiteral("Reinforcement"));
        // No value limits the element here. The failure setting between vertices and the diagram
        // code are not written, so they stay as the material has them.
        setElementValues(m, unlimited, unlimited, unlimited, unlimited, unlimited);
        setMaterialValue(m, "slipFactorStressMultiplier", 0.0);
        setMaterialValue(m, "bearingFactorStressMultiplier", 0.0);
    }
}

void PhysicalDefinition::setStructurePreset(in2d::Material& m, QChar letter, int kind) {
    m.setName(QStringLiteral("Soil %1").arg(letter));
    // Other letters receive just the name; weights and the names by kind apply to 'F' alone.
    if (letter != QLatin1Char('F'))
        return;
    m.setDryUnitWeight(24.0);
    m.setSaturatedUnitWeight(24.0);
    switch (kind) {
    // Shares its name with the default case but is weightless, overriding the 24 set above.
    case 2:
        m.setName(QStringLiteral("Footing"));
        m.setDryUnitWeight(0.0);
        m.setSaturatedUnitWeight(0.0);
        break;
    case 3:
    case 4:
    case 6:
        m.setName(QStringLiteral("Wall"));
        break;
    case 5:
        m.setName(QStringLiteral("Pipe"));
        break;
    case 8:
        m.setName(QStringLiteral("Gabion Wall"));
        break;
    case 9:
        m.setName(QStringLiteral("Facing-Block"));
        break;
    default:
        m.setName(QStringLiteral("Footing"));
        break;
    }
}

} // namespace vireo
