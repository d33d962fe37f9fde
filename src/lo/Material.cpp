/*
 * Lets a material answer for the definition that owns it, through a plain back pointer that may be
 * null. Key, read-only mark and, as a fallback, project are taken from that owner, so each of
 * these copes with a material not yet adopted. The table row methods are defaults for derived
 * kinds to override.
 */
#include "lo/Material.h"

#include "kfx/app/Application.h"
#include "kfx/object/XmlAttrib.h"
#include "lo/PhysicalDefinition.h"

namespace lo {

namespace {
const char* const tag = "lo_Material";
const char* const qualifiedName = "lo::Material";
} // namespace

KFX_DEFINE_OBJECT(Material, ult::Material)

void Material::describeAttributes(kfx::AttributeSet& lists) {
    // Written for other readers; the link itself comes from where the material sits.
    auto* link =
        new kfx::XmlAttribute<Material, int>([](const Material& m) { return m.definitionKey(); },
                                             [](Material&, const int&) {}, "physicalDefinition", tag);
    // Zero is also what definitionKey() answers for a material without an owner.
    link->setDefault(kfx::Variant(0));
    link->setRange(kfx::ranges::key());
    lists.xml.push_back(link);
}

Material::~Material() = default;

ENG_DEFINE_XML_LEVEL(Material, ult::Material, qualifiedName, levelValues_)

int Material::definitionKey() const { return owner_ ? owner_->key() : 0; }

bool Material::isReadOnly() const { return owner_ && owner_->isReadOnly(); }

kfx::Object* Material::keyOwner() { return owner_; }

kfx::ProjectContext* Material::owningProject() const {
    if (kfx::ProjectContext* own = ult::Material::owningProject())
        return own;
    return owner_ ? owner_->owningProject() : nullptr;
}

const QStringList& Material::csvColumnNames() {
    static const QStringList names{QStringLiteral("Name"), QStringLiteral("Type")};
    return names;
}

QStringList Material::exportCsvRows(bool withHeader, kfx::KeyReorder& numbering) const {
    (void)withHeader;
    (void)numbering;
    return {};
}

QStringList Material::exportCsvRows(bool withHeader) const {
    // The numbering starts afresh on each call, and the virtual overload does the work, so a
    // derived kind's rows come out here too.
    kfx::KeyReorder numbering;
    return exportCsvRows(withHeader, numbering);
}

int Material::importCsvRow(const QStringList& values, const QStringList& columnNames) {
    (void)values;
    (void)columnNames;
    return 1;
}

} // namespace lo
