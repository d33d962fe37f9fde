/*
 * Writes and reads a point subclass that declares no attributes of its own. Each operation handles
 * this class's level first and then passes on to kfx::Point. Both levels share one flat element,
 * so the base reads and writes the same element as this class.
 */
#include "eng/CalculationPoint.h"

namespace eng {

namespace {
const char* const qualifiedName = "eng::CalculationPoint";
}

KFX_DEFINE_OBJECT(CalculationPoint, kfx::Point)

void CalculationPoint::describeAttributes(kfx::AttributeSet&) {}

QDomElement CalculationPoint::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    if (!isRegistered())
        return QDomElement();
    QDomElement element = useGiven ? given.toElement() : document.createElement("eng_CalculationPoint");
    writeAttributes(element, *this, qualifiedName, staticXmlAttributes());
    // The node is another handle to the same element, and passing true makes the base fill it
    // instead of creating its own; what it adds therefore appears in the returned element.
    QDomNode node = element;
    kfx::Point::xmlElement(document, node, true);
    return element;
}

bool CalculationPoint::readXml(const QDomElement& element, bool reportUnknown) {
    readAttributes(element, *this, qualifiedName, qualifiedName, staticXmlAttributes(), levelValues_,
                   reportUnknown, QString());
    return kfx::Point::readXml(element, reportUnknown);
}

void CalculationPoint::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply) {
        applyAttributes(read, *this, qualifiedName, levelValues_);
    } else if (pass == kfx::TreePass::Override) {
        overrideAttributes(read, *this, qualifiedName);
    }
    kfx::Point::enterTreePass(pass, read);
}

} // namespace eng
