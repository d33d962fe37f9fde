/*
 * Gives the material level its XML attribute, its read-only answer and the empty table-row
 * defaults that kinds override. Whatever depends on the owning entry is asked through owner_ at
 * call time, so a material without an owner answers key 0 and is not read-only.
 */
#include "in2d/LayoutMaterial.h"

#include "in2d/LayoutPhysicalDefinition.h"
#include "kfx/object/XmlAttrib.h"

namespace in2d {

namespace {
const char* const tag = "lo_Material";
const char* const qualifiedName = "lo::Material";
} // namespace

KFX_DEFINE_OBJECT(LayoutMaterial, SolveMaterial)

void LayoutMaterial::describeAttributes(kfx::AttributeSet& lists) {
    // Written for other readers; the link itself comes from where the material sits.
    auto* link = new kfx::XmlAttribute<LayoutMaterial, int>(
        [](const LayoutMaterial& m) { return m.ownerKey(); }, [](LayoutMaterial&, const int&) {},
        "physicalDefinition", tag);
    // The same 0 that ownerKey() gives for a null owner_, so a material no entry has adopted
    // carries the default.
    link->setDefault(kfx::Variant(0));
    lists.xml.push_back(link);
}

LayoutMaterial::~LayoutMaterial() = default;

ENG_DEFINE_XML_LEVEL(LayoutMaterial, SolveMaterial, qualifiedName, levelValues_)

int LayoutMaterial::ownerKey() const { return owner_ ? owner_->key() : 0; }

bool LayoutMaterial::isReadOnly() const { return owner_ && owner_->isReadOnly(); }

QStringList LayoutMaterial::exportCsvRow(bool header) const {
    (void)header;
    return {};
}

int LayoutMaterial::importCsvRow(const QStringList& fields, const QStringList& headerFields) {
    (void)fields;
    (void)headerFields;
    return 1;
}

} // namespace in2d
