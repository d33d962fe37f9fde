/*
 * Keeps reusable load definitions and the bookkeeping between them and the loads made from them.
 * An ordinary constructor enters the definition in a program-wide live set and gives it a load
 * list; the destructor takes it out again and clears the link of listed loads that still point to
 * it. For saving, LoadInfo wraps the XML of its base in an element of its own; reading unwraps in
 * the same order, and the tree pass later turns the stored texts into members. The three concrete
 * kinds come from one macro and differ here in shape number, display word and imperial start
 * value.
 */
#include "eng/LoadInfo.h"

#include "eng/Load.h"
#include "kfx/app/Settings.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"
#include "kfxcore/Exception.h"

#include <QCoreApplication>
#include <QSettings>
#include <atomic>

namespace eng {

namespace {
// Built at first use, so a definition constructed during static initialisation elsewhere still
// finds the set ready.
std::set<LoadInfo*>& live() {
    static std::set<LoadInfo*> definitions;
    return definitions;
}
const QString infoClass = QStringLiteral("eng::LoadInfo");
const QString infoTag = QStringLiteral("eng_LoadInfo");
} // namespace

KFX_DEFINE_OBJECT(LoadInfo, kfx::Object)

QDomElement LoadInfo::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // The base's element becomes the content of this level's element; readXml relies on that
    // nesting when it hands the first child on.
    return xml::wrap(document, kfx::Object::xmlElement(document, given, false), *this, infoClass,
                     staticXmlAttributes());
}

bool LoadInfo::readXml(const QDomElement& given, bool reportUnknown) {
    // The attribute texts wait in levelValues_ until the Apply pass puts them into the members.
    const QDomElement element =
        xml::read(given, *this, infoClass, staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    return kfx::Object::readXml(element.firstChildElement(), reportUnknown);
}

void LoadInfo::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply) {
        // Attributes the element lacks keep what the constructor gave.
        xml::applyPresent(read, *this, staticXmlAttributes(), levelValues_);
    } else if (pass == kfx::TreePass::Override) {
        kfx::Object::overrideAttributes(read, *this, infoClass);
    }
    kfx::Object::enterTreePass(pass, read);
}

void LoadInfo::describeAttributes(kfx::AttributeSet& lists) {
    using Number = kfx::XmlAttributeDirect<LoadInfo, double>;
    using Code = kfx::XmlAttributeDirect<LoadInfo, int>;
    lists.xml.push_back((new Number(&LoadInfo::value_, "value", infoTag))->ranged(kfx::ranges::magnitude()));
    // The shape (0 before one is given) and the load category (permanent, variable, accidental).
    lists.xml.push_back(
        (new Code(&LoadInfo::shape_, "shape", infoTag))->ranged(kfx::ValueRange::between(0, PressureShape)));
    lists.xml.push_back(
        (new Code(&LoadInfo::category_, "category", infoTag))->ranged(kfx::ValueRange::between(0, 2)));
    // Reading goes through addLoad, which appends, so the index handed to the setter plays no
    // part: the loads end up in the order they arrive.
    lists.xml.push_back(new kfx::XmlAttribList<LoadInfo, Load>(
        [](const LoadInfo& info) { return info.numberOfLoads(); },
        [](const LoadInfo& info, int i) { return info.loadAt(static_cast<unsigned>(i)); },
        [](LoadInfo& info, Load* load, int) {
            // A null is passed over here because addLoad would append it.
            if (load)
                info.addLoad(load);
        },
        "usedInLoads", infoTag));
}

LoadInfo::LoadInfo(const int& shape, const QString& name)
    : shape_(shape), loads_(std::make_unique<BaseContainer<Load>>(QStringLiteral("BaseContainer"))) {
    live().insert(this);
    // The static name lookup is used because the virtual defaultLoadName is still pure while this
    // base constructor runs.
    setName(name.isEmpty() ? defaultLoadNameFor(shape) : name);
}

// A prototype is not entered in the live set and has no load list, which is why the list methods
// test loads_ first.
LoadInfo::LoadInfo(int prototype) : kfx::Object(prototype) {}

LoadInfo::~LoadInfo() {
    // Does nothing for a prototype, which was never entered. In the loop below, a load since bound
    // to another definition keeps that link, as only a link to this one is cleared.
    live().erase(this);
    // The loads keep no link to a definition that is gone.
    if (loads_)
        for (Load* load : loads_->elements())
            if (load && load->info() == this)
                load->forgetInfo();
}

const std::set<LoadInfo*>& LoadInfo::liveDefinitions() { return live(); }

int LoadInfo::instanceNumber() const {
    // One counter for all calls, going up each time: the first call answers 1, the next 2. The
    // kinds override this with counters of their own.
    static std::atomic<int> counter{0};
    return ++counter;
}

LoadInfo* LoadInfo::newLoadInfo(int shape, const QString& name) {
    // Shape 2 gives a LineLoadInfo; 0 or 4 gives null, which the caller has to test for.
    switch (shape) {
    case PointShape:
        return new PointLoadInfo(name);
    case LineShape:
        return new LineLoadInfo(name);
    case PressureShape:
        return new PressureLoadInfo(name);
    default:
        return nullptr;
    }
}

QString LoadInfo::defaultLoadNameFor(int shape) {
    switch (shape) {
    case PointShape:
        return QStringLiteral("Point Load");
    case LineShape:
        return QStringLiteral("Line Load");
    case PressureShape:
        return QStringLiteral("Pressure Load");
    default:
        return QString();
    }
}

void LoadInfo::addLoad(Load* load) {
    if (loads_)
        loads_->add(load);
}

Load* LoadInfo::loadAt(unsigned index) const {
    // Also catches a negative position from the XML list: -1 cast to unsigned is 4294967295, far
    // past the count. A prototype throws for every index.
    if (!loads_ || index >= loads_->count())
        throw kfx::Exception("Index out of range\n");
    return loads_->at(index);
}

int LoadInfo::numberOfLoads() const { return loads_ ? static_cast<int>(loads_->count()) : 0; }

void LoadInfo::forgetLoad(const Load* load) {
    if (!loads_)
        return;
    // addLoad accepts repeats, so one load can have several entries; a single removal could leave
    // a pointer to a load that is going away.
    while (loads_->remove(const_cast<Load*>(load))) {
    }
}

QString LoadInfo::valueString() const {
    return kfx::Units::formatQuantity(value_, valueQuantity(), 1.0, 'g', 6);
}

QString LoadInfo::unitString() const { return kfx::Units::currentLabel(valueQuantity()); }

void LoadInfo::applyUnitDefault(double roundedImperialValue) {
    // Outside imperial units the value stays at the 1.0 of its initialiser. With imperial units
    // and rounding on, a new point definition starts at 0.444822 kN, which is 100 lb, instead of 1
    // kN, about 224.8 lb.
    if (!kfx::Units::imperial())
        return;
    // A setting that was never stored counts as true, so rounding applies until it is switched
    // off.
    const bool rounded = kfx::Settings::qSettings()
                             .value(kfx::Settings::key(QStringLiteral("isRoundedUnitValues")), true)
                             .toBool();
    if (rounded)
        setValue(roundedImperialValue);
}

// ---- the three kinds ----

#define ENG_LOAD_INFO_KIND(Kind, shapeNumber, word, imperialValue)                                           \
    KFX_DEFINE_OBJECT(Kind, LoadInfo)                                                                        \
    ENG_DEFINE_XML_LEVEL(Kind, LoadInfo, "eng::" #Kind, kindValues_)                                         \
    void Kind::describeAttributes(kfx::AttributeSet&) {}                                                     \
    Kind::Kind(const QString& name) : LoadInfo(shapeNumber, name) { applyUnitDefault(imperialValue); }       \
    QString Kind::shapeName() const { return QCoreApplication::translate("eng::" #Kind, word); }             \
    int Kind::instanceNumber() const {                                                                       \
        static std::atomic<int> counter{0};                                                                  \
        return ++counter;                                                                                    \
    }

// The imperial values are 100 lb, 100 lb/ft and 10 psf in the internal units.
ENG_LOAD_INFO_KIND(PointLoadInfo, PointShape, "Point", 0.444822)
ENG_LOAD_INFO_KIND(LineLoadInfo, LineShape, "Line", 1.45939)
ENG_LOAD_INFO_KIND(PressureLoadInfo, PressureShape, "Pressure", 0.478803)

#undef ENG_LOAD_INFO_KIND

} // namespace eng
