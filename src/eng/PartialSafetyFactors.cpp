#include "eng/PartialSafetyFactors.h"

#include "kfx/object/XmlAttrib.h"

namespace eng {

KFX_DEFINE_OBJECT(PartialSafetyFactors, kfx::Object)
ENG_DEFINE_XML_LEVEL(PartialSafetyFactors, kfx::Object, "eng::PartialSafetyFactors", levelValues_)

void PartialSafetyFactors::describeAttributes(kfx::AttributeSet& lists) {
    auto* readOnly = kfx::XmlAttribute<PartialSafetyFactors, bool>::make(
        &PartialSafetyFactors::isReadOnly, &PartialSafetyFactors::setReadOnly, "readOnly",
        "eng_PartialSafetyFactors");
    readOnly->setDefault(kfx::Variant(false));
    lists.xml.push_back(readOnly);
}

} // namespace eng
