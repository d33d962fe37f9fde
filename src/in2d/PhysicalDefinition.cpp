/*
 * Serves the plane model's material entry: it saves and loads the entry as XML, derives new
 * entries from existing ones, translates between material classes and their display texts, and
 * passes the solve's calls on to the material. Nearly everything goes through material(), which
 * looks up the owned material afresh on each call and narrows it to the plane kind, so a material
 * of another kind is treated like none. Reading is split in two: readXml collects this level's
 * values, and enterTreePass applies them later. Kinds are mostly told apart by class name, which
 * spares this code the headers of the concrete materials.
 */
#include "in2d/PhysicalDefinition.h"

#include "in2d/Material.h"
#include "in2d/Registration.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "lo/Connection.h"
#include "lo/PotentialConnection.h"

#include <QCoreApplication>

namespace in2d {

namespace {
const char* const physicalDefinitionTag = "in2d_PhysicalDefinition";
const char* const physicalDefinitionQualifiedName = "in2d::PhysicalDefinition";

/// True when the object's class, or one of its bases, is the named class.
bool classOrBaseIs(const kfx::Object& object, const char* name) {
    // Starts at the object's own class and climbs one base at a time until baseOf answers null, so
    // a class derived from the named one matches on a later step.
    for (const std::type_info* type = object.classId().type(); type; type = kfx::Id::baseOf(type))
        if (kfx::Id::demangle(*type) == QLatin1String(name))
            return true;
    return false;
}

// The map is keyed by the pointer, not by the characters, so callers must pass string literals or
// other text that lives as long as the program. Equal texts at two addresses simply get two
// entries. The returned reference stays valid because inserting into a std::map never moves its
// existing elements.
const QString& fixedText(const char* value) {
    // The type texts are made once, before any worker thread reads them.
    static std::map<const char*, QString> texts;
    auto found = texts.find(value);
    if (found == texts.end())
        found = texts.emplace(value, QString::fromUtf8(value)).first;
    return found->second;
}
} // namespace

KFX_DEFINE_OBJECT(PhysicalDefinition, lo::PhysicalDefinition)

void PhysicalDefinition::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(kfx::XmlAttribute<PhysicalDefinition, bool>::make(
        &PhysicalDefinition::isReadOnly, &PhysicalDefinition::setReadOnly, "isReadOnly",
        physicalDefinitionTag));
    // The key is written for information only: the setter ignores what is read, as the material
    // comes from its own nested element. Without a material the getter answers 0, which is also
    // the default set below.
    auto* key = new kfx::XmlAttribute<PhysicalDefinition, int>(
        [](const PhysicalDefinition& d) { return d.loMaterial() ? d.loMaterial()->key() : 0; },
        [](PhysicalDefinition&, const int&) {}, "material", physicalDefinitionTag);
    key->setDefault(kfx::Variant(0));
    key->setRange(kfx::ranges::key());
    lists.xml.push_back(key);

    // The cast picks the member overload without arguments; the name alone is ambiguous because a
    // static overload takes a material.
    auto* type = new kfx::PEAttributeReadOnly<PhysicalDefinition, QString>(
        static_cast<QString (PhysicalDefinition::*)() const>(&PhysicalDefinition::materialTypeText), "Type",
        "20_Type",
        QCoreApplication::translate(
            "in2d::PhysicalDefinition",
            "The underlying <a href=\"sec:materialProperties\">material type</a>, can be:<br/><table "
            "border=\"1\" "
            "cellpadding=\"3\" align=\"center\"><tr><th>Type</th><th>Description</th></tr>") +
            QCoreApplication::translate(
                "in2d::PhysicalDefinition",
                "<tr><td><a href=\"sec:materialStandardMohrCoulomb\">Mohr-Coulomb</a></td><td>The yield "
                "surface is "
                "defined in terms of effective stress parameters <i>c'</i> and <i><font "
                "face=\"symbol\">f</font>'</i>, "
                "or undrained parameter <i>c<sub>u</sub></i> where <i>c'</i> or <i>c<sub>u</sub></i> is the "
                "intercept "
                "on the shear stress axis and <i><font face=\"symbol\">f</font>'</i> the angle of shearing "
                "resistance.</td></tr>") +
            QCoreApplication::translate(
                "in2d::PhysicalDefinition",
                "<tr><td><a href=\"sec:materialRelativeMohrCoulomb\">Mohr-Coulomb (Derived)</a></td><td "
                "width=\"50%\">A Mohr-Coulomb material derived from one already existing in the materials "
                "library. "
                "Adopts the same material properties as the parent but has multipliers on the cohesion and "
                "tan "
                "<font face=\"symbol\"><i>f</i></font>.</td></tr>") +
            QCoreApplication::translate(
                "in2d::PhysicalDefinition",
                "<tr><td><a href=\"sec:materialTensionCutOff\">No-Tension Cutoff</a></td><td>The yield "
                "surface is "
                "defined in terms of a limiting tensile stress <i><font "
                "face=\"symbol\">s</font><sub>T</sub></i> and a "
                "limiting compressive stress <i><font face=\"symbol\">s</font><sub>C</sub></i>.</td>") +
            QCoreApplication::translate("in2d::PhysicalDefinition",
                                        "</tr><tr><td><a href=\"sec:theoryRigid\">Rigid</a></td><td>This "
                                        "simple material type is fully rigid. "
                                        "No slipline can pass through it at any load.</td></tr>") +
            QCoreApplication::translate("in2d::PhysicalDefinition",
                                        "<tr><td><a href=\"sec:materialSoilNail\">Engineered "
                                        "Element</a></td><td>This material type may be "
                                        "used to represent 1D engineered materials such as soil "
                                        "reinforcement and sheet piles. It is defined "
                                        "in terms of resistance factors to pullout (T), lateral displacement "
                                        "(N), rupture strength (R) and "
                                        "plastic moment (M<sub>p</sub>).</td></tr>") +
            QCoreApplication::translate(
                "in2d::PhysicalDefinition",
                "<tr><td>Void</td><td>This material type is for void.</td></tr></table></center><br/>"));
    lists.pe.push_back(type);
}

// Registration runs for each entry built this way, so registerMaterialClasses has to tolerate
// repeated calls.
PhysicalDefinition::PhysicalDefinition() { registerMaterialClasses(); }

PhysicalDefinition::PhysicalDefinition(std::unique_ptr<Material> material)
    : lo::PhysicalDefinition(std::move(material)) {
    registerMaterialClasses();
}

// The base is default-constructed on purpose instead of copied, which is why name, colour and
// flags start out new. A source without a material still becomes the parent, and the new entry
// then has no material either.
PhysicalDefinition::PhysicalDefinition(const PhysicalDefinition& source) : lo::PhysicalDefinition() {
    // Derived for the project of the definition it derives from. The copy of the source's
    // material is made once it is derived, so that it takes only what a derived material keeps of
    // its own (it reads the rest, its strength grid among them, through its source).
    setProvisionalProject(source.holdingProject());
    // The source arrives const while the parent link takes a mutable pointer, hence the cast.
    setMaster(const_cast<PhysicalDefinition*>(&source));
    if (const Material* sourceMaterial = source.material()) {
        // Creating by class name gives the copy the source's actual class, for example
        // in2d::MaterialCutoff, where naming Material here would give a rigid one.
        std::unique_ptr<kfx::Object> made(
            kfx::Prototype::instance().create(sourceMaterial->className().toQString()));
        if (auto* typed = dynamic_cast<Material*>(made.get())) {
            // Ownership leaves the first pointer only after the cast has succeeded; otherwise the
            // made object is destroyed at the end of the block. The raw pointer typed is kept for
            // the copy that follows the hand-over.
            made.release();
            setMaterial(std::unique_ptr<lo::Material>(typed));
            typed->copyValues(*sourceMaterial);
        }
    }
}

PhysicalDefinition::PhysicalDefinition(int prototype) : lo::PhysicalDefinition(prototype) {}

PhysicalDefinition::~PhysicalDefinition() = default;

QDomElement PhysicalDefinition::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    // An unregistered entry gives a null element, so callers must be ready for one.
    if (!isRegistered())
        return QDomElement();
    // The level below is built first and becomes the child of this level's element; readXml relies
    // on that nesting when it descends to the first child.
    return eng::xml::wrap(document, lo::PhysicalDefinition::xmlElement(document, given, false), *this,
                          physicalDefinitionQualifiedName, staticXmlAttributes());
}

bool PhysicalDefinition::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element = eng::xml::read(given, *this, physicalDefinitionQualifiedName,
                                               staticXmlAttributes(), levelValues_, reportUnknown);
    // A null element means this level was not recognised, and the levels below are then not read
    // at all.
    if (element.isNull())
        return false;
    // Only the lower level decides the answer; the late material elements read afterwards do not
    // change it.
    const bool result = lo::PhysicalDefinition::readXml(element.firstChildElement(), reportUnknown);
    // A material element filed at this level (by files whose entry received its material late).
    readMaterialElements(element, physicalDefinitionQualifiedName);
    return result;
}

void PhysicalDefinition::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    // Apply sets the values that readXml stored in levelValues_, so it must come after reading. In
    // both passes this level is handled before the base's.
    if (pass == kfx::TreePass::Apply) {
        eng::xml::applyPresent(read, *this, staticXmlAttributes(), levelValues_);
    } else if (pass == kfx::TreePass::Override) {
        kfx::Object::overrideAttributes(read, *this, physicalDefinitionQualifiedName);
    }
    lo::PhysicalDefinition::enterTreePass(pass, read);
}

Material* PhysicalDefinition::material() const { return dynamic_cast<Material*>(loMaterial()); }

bool PhysicalDefinition::isRigid() const {
    // Materials such as Mohr-Coulomb and void derive from Material, so a dynamic_cast would call
    // them rigid too; comparing identities accepts the base class alone.
    return material() && material()->classId() == Material::buildId();
}

bool PhysicalDefinition::isVoid() const {
    return material() &&
           kfx::Id::demangle(*material()->classId().type()) == QLatin1String("in2d::MaterialVoid");
}

bool PhysicalDefinition::isSoilNail() const {
    return material() && classOrBaseIs(*material(), "in2d::MaterialSoilNail");
}

PhysicalDefinition* PhysicalDefinition::master() {
    // The qualified call bypasses virtual dispatch. A plain master() would reach this override
    // again and recurse without end.
    return dynamic_cast<PhysicalDefinition*>(eng::PhysicalDefinition::master());
}

const PhysicalDefinition* PhysicalDefinition::master() const {
    return dynamic_cast<const PhysicalDefinition*>(eng::PhysicalDefinition::master());
}

Material* PhysicalDefinition::masterMaterial() const {
    const PhysicalDefinition* parent = master();
    return parent ? parent->material() : nullptr;
}

QString PhysicalDefinition::materialTypeText() const {
    return material() ? materialTypeText(*material()) : QStringLiteral("Unknown material");
}

QString PhysicalDefinition::materialTypeText(const Material& material) {
    // Mohr-Coulomb is the one class with two texts, and only the object knows which applies. For a
    // derived one this answers "Mohr-Coulomb (Derived)", whereas materialTypeName, given just the
    // class, answers "Mohr-Coulomb".
    if (kfx::Id::demangle(*material.classId().type()) == QLatin1String("in2d::MaterialMohrCoulomb"))
        return material.isNotDerived() ? fixedText("Mohr-Coulomb") : fixedText("Mohr-Coulomb (Derived)");
    return materialTypeName(material.classId());
}

QString PhysicalDefinition::materialTypeName(const kfx::Id& classId) {
    static const std::pair<const char*, const char*> names[] = {
        {"in2d::MaterialMohrCoulomb", "Mohr-Coulomb"},
        {"in2d::MaterialCutoff", "Cutoff"},
        {"in2d::MaterialSoilNail", "Engineered Element (1D)"},
        {"in2d::MaterialVoid", "Void"},
        {"in2d::MaterialDeBuhan", "Masonry"},
        {"in2d::Material", "Rigid"},
    };
    // An identity without a type, such as the null one, skips the search and ends at the unknown
    // text.
    if (classId.type()) {
        const QString name = kfx::Id::demangle(*classId.type());
        for (const auto& [className, typeText] : names)
            if (name == QLatin1String(className))
                return fixedText(typeText);
    }
    return QStringLiteral("Unknown material");
}

// Not a strict inverse of materialTypeName: "Mohr-Coulomb (Derived)" leads to
// in2d::MaterialMohrCoulomb, and that class leads back to "Mohr-Coulomb". A new kind needs a row
// in both tables.
QString PhysicalDefinition::materialClassName(const QString& typeText) {
    static const std::pair<const char*, const char*> classes[] = {
        {"Mohr-Coulomb", "in2d::MaterialMohrCoulomb"},
        {"Mohr-Coulomb (Derived)", "in2d::MaterialMohrCoulomb"},
        {"Cutoff", "in2d::MaterialCutoff"},
        {"Masonry", "in2d::MaterialDeBuhan"},
        {"Engineered Element (1D)", "in2d::MaterialSoilNail"},
        {"Void", "in2d::MaterialVoid"},
        {"Rigid", "in2d::Material"},
    };
    for (const auto& [type, className] : classes)
        if (typeText.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(className);
    return kfx::Id::null().typeName().toQString();
}

int PhysicalDefinition::kindLabel(QString& label, bool& flag) const {
    // Both outputs are overwritten whatever they held and whether or not the entry has a material.
    label = QCoreApplication::translate("in2d::PhysicalDefinition", "Material");
    flag = true;
    return kindCode();
}

int PhysicalDefinition::variableTypes(eng::Zone* zone, bool alongEdge) const {
    const Material* m = material();
    // Without a material the answer is 0, so no variable type is reported.
    return m ? m->variableTypes(zone, alongEdge) : 0;
}

void PhysicalDefinition::convertToImperial() {
    if (Material* m = material())
        m->convertToImperial();
}

void PhysicalDefinition::copyFrom(const eng::PhysicalDefinition& other) {
    lo::PhysicalDefinition::copyFrom(other);
    // The read-only flag is set here only when the other entry is of the lo level or below; for
    // any other entry this step is skipped.
    if (const auto* entry = dynamic_cast<const lo::PhysicalDefinition*>(&other))
        setReadOnly(entry->isReadOnly());
}

void PhysicalDefinition::buildLP(lo::Connection& connection) {
    // A missing material leaves the connection untouched, here as in changeLP and update.
    if (Material* m = material())
        m->buildLP(&connection);
}

void PhysicalDefinition::changeLP(lo::Connection& connection) {
    if (Material* m = material())
        m->changeLP(&connection);
}

double PhysicalDefinition::check(const lo::PotentialConnection& candidate) const {
    const Material* m = material();
    // This overload reports a violation, so 0.0 means that a candidate is not violated when there
    // is no material to judge it.
    return m ? m->potentialViolation(&candidate) : 0.0;
}

double PhysicalDefinition::check(lo::Connection& connection) {
    Material* m = material();
    // The fallback differs from the candidate overload's: 1.0 here, 0.0 there. The two must not be
    // merged.
    return m ? m->check(&connection) : 1.0;
}

void PhysicalDefinition::update(lo::Connection& connection) {
    if (Material* m = material())
        m->update(&connection);
}

double PhysicalDefinition::localMultiplier() const {
    const Material* m = material();
    // As a multiplier, 1.0 leaves the value it scales unchanged.
    return m ? m->adjacentDistanceMultiplier() : 1.0;
}

} // namespace in2d
