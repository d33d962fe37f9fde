/*
 * Implements the base plane material: its unit weights, its neutral solve operations and its rows
 * in the material table. A material reaches its parent through the entry that owns it, and the
 * unit weight getters follow that chain to its root while the setters write to this object alone.
 * The solve operations add nothing to the program, so other kinds override them. A table row is
 * parsed into a fresh material first, and only then is the project searched for a match or given a
 * new entry.
 */
#include "in2d/Material.h"

#include "eng/Project.h"
#include "in2d/MaterialTable.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/PlaneDialogs.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"
#include "kfxcore/Color.h"
#include "kfxcore/Exception.h"

namespace in2d {

namespace {
const char* const tag = "in2d_Material";
const char* const qualifiedName = "in2d::Material";
constexpr int weightDensity = 4;
} // namespace

KFX_DEFINE_OBJECT(Material, lo::Material)

void Material::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back((new kfx::XmlAttributeDirect<Material, double>(&Material::saturatedUnitWeight_,
                                                                       "saturatedUnitWeight", tag))
                            ->ranged(kfx::ranges::unitWeight()));
    // The setter is empty on purpose: the key is written for the reader of the file, but reading
    // it back never changes who owns the material. The default 0 equals what ownerKey() answers
    // without an owner.
    auto* link =
        new kfx::XmlAttribute<Material, int>([](const Material& m) { return m.ownerKey(); },
                                             [](Material&, const int&) {}, "physicalDefinition", tag);
    link->setDefault(kfx::Variant(0));
    link->setRange(kfx::ranges::key());
    lists.xml.push_back(link);

    auto* dry = new kfx::PEAttribute<Material, double>(
        &Material::dryUnitWeight, &Material::setDryUnitWeight, "Unit Weight (#F_V)", "7_dryUnitWeight",
        "<p><a href=\"sec:materialStandardUnitWeight\">Unit weight (weight density)</a> of material located "
        "above "
        "the water table and in a zone where no water regime is applied (#F_V).</p><p>In general this is "
        "synonymous "
        "with dry unit weight. However if for example a saturated clay lies above the water table, then its "
        "saturated unit weight should be entered here.</p>",
        weightDensity);
    dry->setDynamic(true);
    // The getter answers the chain root's weight but the setter stores here, so without this
    // filter an edit on a derived material would seem to have no effect.
    dry->filterFunction(&Material::showsUnitWeights);
    lists.dynamicPE.push_back(dry);
    auto* saturated = new kfx::PEAttribute<Material, double>(
        &Material::saturatedUnitWeight, &Material::setSaturatedUnitWeight, "Sat. Unit Weight (#F_V)",
        "8_satUnitWeight",
        "<p><a href=\"sec:materialStandardUnitWeight\">Unit weight (weight density)</a> of material located "
        "below "
        "the water table or within a zone containing a water regime (#F_V).</p><p>In general this is "
        "synonymous "
        "with saturated unit weight. However if for example a saturated clay lies above the water table, "
        "then its "
        "saturated unit weight should also be entered under 'Unit Weight'.</p>",
        weightDensity);
    saturated->setDynamic(true);
    saturated->filterFunction(&Material::showsUnitWeights);
    lists.dynamicPE.push_back(saturated);
}

// A constructor can't reach a subclass's virtual defaults, so the class values are passed in
// directly. A subclass with its own defaults has to apply them again in its own constructor, as
// MaterialCutoff does.
Material::Material() { applyDiagramDefaults(classDiagramAfterSolve(), classDiagramAfterClick()); }

Material::Material(int prototype) : lo::Material(prototype) {}

Material::~Material() = default;

ENG_DEFINE_XML_LEVEL_IO(Material, lo::Material, qualifiedName, levelValues_)

int Material::ownerKey() const { return physicalDefinition() ? physicalDefinition()->key() : 0; }

PhysicalDefinition* Material::physicalDefinition() const {
    return dynamic_cast<PhysicalDefinition*>(lo::Material::physicalDefinition());
}

bool Material::isDerived() const { return physicalDefinition() && physicalDefinition()->master() != nullptr; }

Material* Material::sourceMaterial() const {
    if (!isDerived())
        return nullptr;
    const auto* parent = dynamic_cast<const PhysicalDefinition*>(physicalDefinition()->master());
    return parent ? parent->material() : nullptr;
}

const Material& Material::chainRoot() const {
    // A chain of parents ends at a material that is not derived; a broken or circular chain ends
    // at the last material reached.
    const Material* material = this;
    // The bound makes a circular chain end. For A under B under C the loop takes two steps and
    // stops at C; for two entries that are each other's parent it takes all 1000 steps and ends
    // where it began.
    for (int depth = 0; depth < 1000; ++depth) {
        const Material* source = material->sourceMaterial();
        if (!source)
            break;
        material = source;
    }
    return *material;
}

bool Material::showsUnitWeights() const {
    if (isDerived())
        return false;
    // Walks up the base classes, so subclasses of the soil nail are caught as well. The match is
    // on the class's name as text, so renaming or moving that class means changing this string
    // too.
    for (const std::type_info* type = classId().type(); type; type = kfx::Id::baseOf(type))
        if (kfx::Id::demangle(*type) == QLatin1String("in2d::MaterialSoilNail"))
            return false;
    return true;
}

// Asks the root for its stored value. Calling dryUnitWeight() on the root would come straight back
// here and never end, because a material that isn't derived is its own root.
double Material::dryUnitWeight() const { return chainRoot().storedDryUnitWeight(); }

double Material::saturatedUnitWeight() const { return chainRoot().saturatedUnitWeight_; }

void Material::showDiagramsDialog() {
    if (PlaneDialogs* dialogs = PlaneDialogs::of(services()))
        dialogs->showDiagramsDialog(*this);
}

// Hands out a reference to one value shared by the whole class: assigning through it changes the
// default that materials constructed later start with.
int& Material::classDiagramAfterSolve() {
    static int value = 0;
    return value;
}

int& Material::classDiagramAfterClick() {
    static int value = 0;
    return value;
}

// Deals with this class's own level first, then always passes the same pass on to the base, so an
// early return here would leave the base levels unprocessed.
void Material::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply)
        kfx::Object::applyAttributes(read, *this, qualifiedName, levelValues_);
    else if (pass == kfx::TreePass::Override)
        kfx::Object::overrideAttributes(read, *this, qualifiedName);
    if (pass == kfx::TreePass::Update && read.olderFileFormat()) {
        setDiagramAfterClick(1);
        setDiagramAfterSolve(0);
    }
    lo::Material::enterTreePass(pass, read);
}

void Material::copyValues(const ult::Material& other) {
    lo::Material::copyValues(other);
    if (const auto* plane = dynamic_cast<const Material*>(&other)) {
        const Material* source = plane->sourceMaterial();
        // Takes the effective weight when other is derived, because its stored one may be out of
        // date: if other stores 18 and its chain root 20, this material gets 20. A derived
        // material whose parent holds no plane material falls back to its stored value, and a
        // material of another model leaves this weight unchanged.
        saturatedUnitWeight_ = source ? source->saturatedUnitWeight() : plane->saturatedUnitWeight_;
    }
}

void Material::convertToImperial() {
    lo::Material::convertToImperial();
    saturatedUnitWeight_ = kfx::Units::roundInUnit(saturatedUnitWeight_, weightDensity, 2);
}

void Material::buildLP(eng::Connection*) {}
void Material::changeLP(eng::Connection*) {}
double Material::check(eng::Connection*) { return 1.0; }
double Material::potentialViolation(const eng::PotentialConnection*) const { return 0.0; }
// Has to give the same answer as potentialViolation(), here 0.0, or a search using the resolved
// check would judge candidates differently from a direct call.
std::unique_ptr<CandidateCheck> Material::candidateCheck() const { return constantCandidateCheck(0.0); }
void Material::update(eng::Connection*) {}

int Material::variableTypes(const eng::Zone*, bool) const { return 0; }

// ---- material table rows ----

QStringList Material::csvHeader() const {
    // The order here must match csvFields(), since the two lists are joined separately. Subclasses
    // append their columns to both.
    return {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Dry Unit Weight"),
            QStringLiteral("Saturated Unit Weight"), QStringLiteral("Color")};
}

QStringList Material::csvFields(kfx::KeyReorder&) const {
    const PhysicalDefinition* entry = physicalDefinition();
    // Writes the effective weights, so the row of a derived material carries its root's values and
    // can be read back without the parent.
    return {name(), PhysicalDefinition::materialTypeText(*this), csv::number(dryUnitWeight()),
            csv::number(saturatedUnitWeight()), csv::colorText(entry ? entry->color() : nullptr)};
}

QStringList Material::exportCsvRows(bool header, kfx::KeyReorder& numbering) const {
    QStringList lines;
    if (header)
        lines << csv::joinFields(csvHeader());
    lines << csv::joinFields(csvFields(numbering));
    return lines;
}

void Material::readCsvValues(const csv::Row& row) {
    // Both numbers are parsed before either is stored, so a malformed second one leaves the first
    // setter uncalled.
    const double dry = row.number("Dry Unit Weight", 0.0);
    const double saturated = row.number("Saturated Unit Weight", 0.0);
    setDryUnitWeight(dry);
    setSaturatedUnitWeight(saturated);
}

bool Material::isSameCsvMaterial(const Material& existing) const {
    // Compares exactly, using effective weights on both sides: 18 and 18.001 are different
    // materials, and the row then goes on to another name.
    return existing.dryUnitWeight() == dryUnitWeight() &&
           existing.saturatedUnitWeight() == saturatedUnitWeight();
}

int Material::importCsvRow(const QStringList& fields, const QStringList& headerFields) {
    const csv::Row row(fields, headerFields);
    const QString rowName = row.text("Name").value_or(QString());
    const std::optional<QString> colourText = row.text("Color");
    // A row without a colour counts as opaque black. The values are read next, before adoption, so
    // a malformed number throws while the project is still untouched.
    const kfx::Color colour = colourText ? csv::toColor(*colourText) : kfx::Color(0, 0, 0, 255);
    readCsvValues(row);
    return adoptCsvRow(rowName, colour);
}

// On 1 the new entry owns this object, so it must have been created with new and the caller must
// let go of it. On 0 the caller still owns it.
int Material::adoptCsvRow(const QString& rowName, const kfx::Color& colour) {
    auto* project = owningProjectAs<eng::Project>();
    if (!project)
        throw kfx::Exception("There is no project to import materials into.");
    QString free = rowName;
    // Tests every taken name, not just the first. If "Clay" exists with other values, the row is
    // stored under a modified name; importing the same row again passes "Clay", finds its equal
    // under the modified name and returns 0 instead of adding another copy.
    while (lo::PhysicalDefinition* found = lo::PhysicalDefinition::findByName(*project, free)) {
        const auto* entry = dynamic_cast<const PhysicalDefinition*>(found);
        const Material* existing = entry ? entry->material() : nullptr;
        const kfx::Color* existingColour = entry ? entry->color() : nullptr;
        // Alpha is left out of the comparison, and an entry without a colour counts as black, like
        // a row without one.
        const bool sameColour = existingColour
                                    ? existingColour->red() == colour.red() &&
                                          existingColour->green() == colour.green() &&
                                          existingColour->blue() == colour.blue()
                                    : colour.red() == 0 && colour.green() == 0 && colour.blue() == 0;
        if (existing && sameColour && isSameCsvMaterial(*existing))
            return 0;
        free = kfx::Application::modifiedName(free);
    }
    setName(free);
    auto* entry = new PhysicalDefinition(std::unique_ptr<Material>(this));
    entry->setColor(std::make_unique<kfx::Color>(colour));
    entry->setReadOnly(false);
    project->addDefaultPhysicalDefinition(entry);
    return 1;
}

} // namespace in2d
