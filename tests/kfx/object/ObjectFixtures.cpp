#include "ObjectFixtures.h"

#include "kfx/object/Registration.h"
#include "kfx/object/XmlIO.h"

namespace vtest {

KFX_DEFINE_OBJECT(Thing, kfx::Object)

namespace {
const char* const level = "vtest::Thing";
}

void Thing::describeAttributes(kfx::AttributeSet& lists) {
    using namespace kfx;
    const String tag("vtest_Thing");
    auto* length = XmlAttribute<Thing, double>::make(&Thing::length, &Thing::setLength, "length", tag, 0);
    length->setDefault(Variant(0.0));
    lists.xml.push_back(length);
    auto* count = XmlAttribute<Thing, int>::make(&Thing::count, &Thing::setCount, "count", tag);
    count->setDefault(Variant(0));
    lists.xml.push_back(count);
    auto* flag = XmlAttribute<Thing, bool>::make(&Thing::flag, &Thing::setFlag, "flag", tag);
    flag->setDefault(Variant(false));
    lists.xml.push_back(flag);
    auto* label = XmlAttribute<Thing, QString>::make(&Thing::label, &Thing::setLabel, "label", tag);
    label->setDefault(Variant(QString()));
    lists.xml.push_back(label);
    lists.xml.push_back(XmlAttributePointer<Thing, Thing>::make(&Thing::link, &Thing::setLink, "link", tag));
    lists.xml.push_back(XmlAttribList<Thing, Thing>::make(&Thing::memberCount, &Thing::member,
                                                          &Thing::setMember, "members", tag));
    auto* direct = new XmlAttributeDirect<Thing, double>(&Thing::direct, "direct", tag);
    direct->setDefault(Variant(0.0));
    lists.xml.push_back(direct);
    lists.xml.push_back(new XmlAttributePointerDirect<Thing, Thing>(&Thing::directLink, "directLink", tag));
    lists.xml.push_back(
        XmlAttribute<Thing, double>::make(&Thing::fragile, &Thing::setFragile, "fragile", tag));
    lists.xml.push_back(new XmlAttributeObsolete("oldThing", tag));
    auto* guarded = XmlAttribute<Thing, double>::make(&Thing::guarded, &Thing::setGuarded, "guarded", tag);
    guarded->setDefaultFunction(&Thing::guardedDefault);
    lists.xml.push_back(guarded);
}

Thing::~Thing() {
    for (Thing* child : children_)
        delete child;
}

void Thing::addChild(Thing* child) {
    children_.push_back(child);
    child->parent(this);
}

QDomElement Thing::xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) {
    if (!isRegistered())
        return QDomElement();
    QDomElement element = useGiven ? given.toElement() : document.createElement(tagName().toQString());
    writeAttributes(element, *this, level, staticXmlAttributes());
    kfx::Object::xmlElement(document, element, true);
    for (Thing* child : children_) {
        const QDomElement written = child->xmlElement(document, element, false);
        if (!written.isNull())
            element.appendChild(written);
    }
    return element;
}

bool Thing::readXml(const QDomElement& element, bool reportUnknown) {
    readAttributes(element, *this, level, idName().toQString(), staticXmlAttributes(), thingValues_,
                   reportUnknown, tagName().toQString());
    const bool ok = kfx::Object::readXml(element, false);
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        QString className = child.tagName();
        className.replace("_", "::");
        kfx::Object* made = kfx::Prototype::instance().create(className);
        auto* thing = dynamic_cast<Thing*>(made);
        if (!thing) {
            delete made;
            kfx::XmlAttrib::reportFailure("Unknown element " + child.tagName());
            continue;
        }
        thing->readXml(child, true);
        children_.push_back(thing);
    }
    return ok;
}

void Thing::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply)
        applyAttributes(read, *this, level, thingValues_);
    else if (pass == kfx::TreePass::Override)
        overrideAttributes(read, *this, level);
    kfx::Object::enterTreePass(pass, read);
}

void Thing::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {
    kfx::Object::forEachInTreePass(pass, visit);
    if (pass == kfx::TreePass::Apply || pass == kfx::TreePass::Override)
        for (Thing* child : children_)
            visit(*child);
}

void registerTestClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    static const kfx::ClassRegistration rows[] = {{"vtest::Thing", &kfx::makePrototype<Thing>}};
    kfx::registerClasses(rows);
}

void ObjectTest::SetUp() {
    kfx::Application::setMessenger(&messenger);
    application = std::make_unique<kfx::Application>();
    registerTestClasses();
    kfx::List::unplaced()->clear();
    kfx::XmlAttrib::clearFailures();
    kfx::XmlIO::clearUnrecognizedProperties();
}

void ObjectTest::TearDown() {
    application.reset();
    kfx::Application::setMessenger(nullptr);
}

} // namespace vtest
