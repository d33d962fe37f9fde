/*
 * Stores six partial load factors as ranged XML attributes and looks them up for a load. Writing
 * nests the base object's element inside one for this class, and reading unwraps it in the same
 * order. Values read are held in levelValues_ until the Apply pass puts them into the factors.
 * loadFactor then picks one by category and direction.
 */
#include "eng/DesignFactors.h"

#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Exception.h"

#include <atomic>

namespace eng {

namespace {
const QString factorsClass = QStringLiteral("eng::DesignFactors");
const QString factorsTag = QStringLiteral("eng_DesignFactors");
} // namespace

KFX_DEFINE_OBJECT(DesignFactors, kfx::Object)

void DesignFactors::describeAttributes(kfx::AttributeSet& lists) {
    using A = kfx::XmlAttribute<DesignFactors, double>;
    // No defaults: all six are always written.
    lists.xml.push_back(A::make(&DesignFactors::favourablePermanent, &DesignFactors::setFavourablePermanent,
                                "favourable permanent", factorsTag)
                            ->ranged(kfx::ranges::loadFactor()));
    lists.xml.push_back(A::make(&DesignFactors::favourableVariable, &DesignFactors::setFavourableVariable,
                                "favourable variable", factorsTag)
                            ->ranged(kfx::ranges::loadFactor()));
    lists.xml.push_back(A::make(&DesignFactors::favourableAccidental, &DesignFactors::setFavourableAccidental,
                                "favourable accidental", factorsTag)
                            ->ranged(kfx::ranges::loadFactor()));
    lists.xml.push_back(A::make(&DesignFactors::unfavourablePermanent,
                                &DesignFactors::setUnfavourablePermanent, "unfavourable permanent",
                                factorsTag)
                            ->ranged(kfx::ranges::loadFactor()));
    lists.xml.push_back(A::make(&DesignFactors::unfavourableVariable, &DesignFactors::setUnfavourableVariable,
                                "unfavourable variable", factorsTag)
                            ->ranged(kfx::ranges::loadFactor()));
    lists.xml.push_back(A::make(&DesignFactors::unfavourableAccidental,
                                &DesignFactors::setUnfavourableAccidental, "unfavourable accidental",
                                factorsTag)
                            ->ranged(kfx::ranges::loadFactor()));
}

DesignFactors::DesignFactors() = default;
// Neither constructor sets the factors, so a prototype also starts with the 1.0 of the member
// initializers.
DesignFactors::DesignFactors(int prototype) : kfx::Object(prototype) {}

// The counter is shared by all sets and starts at 1. Each call takes a new number, so a second
// call on the same set returns a different one; being atomic, it gives concurrent calls distinct
// numbers.
int DesignFactors::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

QDomElement DesignFactors::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // The base element is built first because it becomes the content of this level's element.
    // Unlike a level that shares the element of its base, this one needs readXml to step down one
    // element again.
    return xml::wrap(document, kfx::Object::xmlElement(document, given, false), *this, factorsClass,
                     staticXmlAttributes());
}

bool DesignFactors::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element =
        xml::read(given, *this, factorsClass, staticXmlAttributes(), levelValues_, reportUnknown);
    // A null element means this level could not be read, so the base is not tried and the caller
    // gets false.
    if (element.isNull())
        return false;
    // The first child element is the one the base wrote; handing over the outer element would give
    // the base the wrong level.
    return kfx::Object::readXml(element.firstChildElement(), reportUnknown);
}

void DesignFactors::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply) {
        // A factor the element lacks keeps its value; one that is no number, or out of its range, is
        // refused. The set's name is its object's.
        const auto name = values().find(QStringLiteral("C"));
        xml::applyFactorSet(read, *this, staticXmlAttributes(), levelValues_,
                            name == values().end() ? QString() : name->second);
    } else if (pass == kfx::TreePass::Override) {
        kfx::Object::overrideAttributes(read, *this, factorsClass);
    }
    // The base runs for every pass, including those this class ignores, and after this level's own
    // values are handled.
    kfx::Object::enterTreePass(pass, read);
}

double DesignFactors::loadFactor(const DesignFactors* set, int direction, int category) {
    // This test must stay ahead of the null check, so that a neutral zone works without a set. It
    // also keeps the second index within 0 to 1.
    if (direction != 0 && direction != 1)
        return 1.0;
    if (!set)
        throw kfx::Exception(
            "The load case has no design factors to apply to a favourable or unfavourable load");
    // Guards the first index, since the table has just three rows.
    if (category < 0 || category > 2)
        throw kfx::Exception("A load of an unknown category cannot be given a partial factor");
    // With an unfavourable variable factor of 1.5, category 1 and direction 1 read factors_[1][1]
    // and give 1.5, while direction 2 has already returned 1.0 above.
    return set->factors_[category][direction];
}

double DesignFactors::selfWeightFactor(const DesignFactors* set, int direction) {
    return loadFactor(set, direction, 0);
}

} // namespace eng
