/*
 * Keeps three divisors of soil strength on top of the base's load factors, checks them and carries
 * them to and from XML. The list built in describeAttributes pairs each getter with its checking
 * setter, and writing, reading and the Apply pass all work from that list. Each level handles its
 * own three values and then hands on to eng::DesignFactors, so the nesting of the XML mirrors the
 * class hierarchy.
 */
#include "in2d/DesignFactors.h"

#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Exception.h"

#include <atomic>
#include <cmath>

namespace in2d {

namespace {
const QString factorsClass = QStringLiteral("in2d::DesignFactors");
const QString factorsTag = QStringLiteral("in2d_DesignFactors");

/// A material factor divides a strength: it must be a finite number above 0.
double checkedFactor(double factor, const char* what) {
    // The finite test is needed beside the comparison: NaN <= 0.0 is false, so NaN would otherwise
    // pass. 0 and -1 are refused, 0.5 and 1.25 are accepted.
    if (!std::isfinite(factor) || factor <= 0.0)
        throw kfx::Exception(QStringLiteral("The partial factor on %1 must be a number greater than 0 "
                                            "(a strength is divided by it); %2 was refused")
                                 .arg(QString::fromLatin1(what), QString::number(factor, 'g', 6))
                                 .toUtf8()
                                 .constData());
    return factor;
}
} // namespace

KFX_DEFINE_OBJECT(DesignFactors, eng::DesignFactors)

void DesignFactors::describeAttributes(kfx::AttributeSet& lists) {
    using A = kfx::XmlAttribute<DesignFactors, double>;
    // No defaults: the three are always written.
    // Each divides a strength.
    lists.xml.push_back(A::make(&DesignFactors::partialFactorCohesion,
                                &DesignFactors::setPartialFactorCohesion, "partial Factor Cohesion",
                                factorsTag)
                            ->ranged(kfx::ranges::factor()));
    lists.xml.push_back(A::make(&DesignFactors::partialFactorTanPhi, &DesignFactors::setPartialFactorTanPhi,
                                "partial Factor TanPhi", factorsTag)
                            ->ranged(kfx::ranges::factor()));
    lists.xml.push_back(A::make(&DesignFactors::partialFactorUndrainedCohesion,
                                &DesignFactors::setPartialFactorUndrainedCohesion,
                                "partial Factor Undrained Cohesion", factorsTag)
                            ->ranged(kfx::ranges::factor()));
}

DesignFactors::DesignFactors() { setName(QStringLiteral("User")); }
// Sets no name at this level; "User" belongs to sets made by the default constructor.
DesignFactors::DesignFactors(int prototype) : eng::DesignFactors(prototype) {}

// Every call counts up, even on the same object: the first returns 1, the next 2. The counter is
// shared by all instances, and being atomic it gives concurrent callers different numbers.
int DesignFactors::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

// The check runs before the assignment, so a throw leaves the old factor in place; the two setters
// below rely on the same order.
void DesignFactors::setPartialFactorTanPhi(const double& factor) {
    partialFactorTanPhi_ = checkedFactor(factor, "tan phi");
}

void DesignFactors::setPartialFactorCohesion(const double& factor) {
    partialFactorCohesion_ = checkedFactor(factor, "cohesion");
}

void DesignFactors::setPartialFactorUndrainedCohesion(const double& factor) {
    partialFactorUndrainedCohesion_ = checkedFactor(factor, "undrained cohesion");
}

// The comparison is exact: 1.0000001 already counts as a factor other than one.
bool DesignFactors::hasNonUnitFactor() const {
    for (double f : {favourablePermanent(), unfavourablePermanent(), favourableVariable(),
                     unfavourableVariable(), favourableAccidental(), unfavourableAccidental(),
                     partialFactorCohesion_, partialFactorTanPhi_, partialFactorUndrainedCohesion_})
        if (f != 1.0)
            return true;
    return false;
}

// The base's element is built first and then wrapped in this level's; an unregistered object
// yields a null element.
QDomElement DesignFactors::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    return eng::xml::wrap(document, eng::DesignFactors::xmlElement(document, given, false), *this,
                          factorsClass, staticXmlAttributes());
}

// Reads this level, then passes its first child element to the base, the reverse of the wrapping
// in xmlElement. When this level's element is null the base is not read at all.
bool DesignFactors::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element =
        eng::xml::read(given, *this, factorsClass, staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    return eng::DesignFactors::readXml(element.firstChildElement(), reportUnknown);
}

void DesignFactors::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply) {
        // A factor the element lacks keeps its value; text that is no number, a factor out of its
        // range or one the setter refuses is refused. The set's name is its object's.
        const auto name = values().find(QStringLiteral("C"));
        // Without an entry "C" the name handed over is an empty string.
        eng::xml::applyFactorSet(read, *this, staticXmlAttributes(), levelValues_,
                                 name == values().end() ? QString() : name->second);
    } else if (pass == kfx::TreePass::Override) {
        kfx::Object::overrideAttributes(read, *this, factorsClass);
    }
    // The base runs in every pass, after this level has taken its own values.
    eng::DesignFactors::enterTreePass(pass, read);
}

} // namespace in2d
