#include "ObjectFixtures.h"

#include "kfx/app/Project.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/object/Id.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/Registration.h"

#include <QDomDocument>

namespace {

using kfx::Id;
using vtest::Thing;

class Stray : public kfx::Object {
public:
    Stray() = default;
    explicit Stray(int p) : kfx::Object(p) {}
};

TEST(Identity, DerivationFollowsTheClassBaseTable) {
    const Id& thing = Thing::buildId();
    const Id& object = kfx::Object::buildId();
    EXPECT_TRUE(thing.isA(object));
    EXPECT_TRUE(thing.isA(kfx::Base::buildId()));
    EXPECT_TRUE(thing.isA(thing));
    EXPECT_FALSE(object.isA(thing));
    EXPECT_TRUE(Id::null().isA(Id::null()));
    EXPECT_TRUE(thing.isA(Id::null()));
    EXPECT_FALSE(thing.isA(Id::any()));
    // A class never registered is its own class only.
    const Id stray(&typeid(Stray));
    EXPECT_TRUE(stray.isA(stray));
    EXPECT_FALSE(stray.isA(object));
    EXPECT_EQ(Id(&typeid(Thing), "one"), Id(&typeid(Thing), "two"));
}

TEST(Identity, NamesAreQualifiedClassNames) {
    EXPECT_EQ(Thing::buildId().typeName(), "vtest::Thing");
    EXPECT_EQ(kfx::Object::buildId().typeName(), "kfx::Object");
    EXPECT_EQ(Id::null().typeName(), "unknown type");
    EXPECT_EQ(Id::null().name(), "unknown type");
    Id named(&typeid(Thing), "Widget");
    EXPECT_EQ(named.name(), "Widget");
    EXPECT_EQ(kfx::detail::typeText("kfx::Point"), "Point");
    EXPECT_EQ(kfx::detail::typeText("Plain"), "Plain");
    EXPECT_EQ(kfx::detail::typeText("a::b::C"), "b::C");
}

TEST(Identity, SecondBaseRegistrationIsReportedAndKeepsTheFirst) {
    // The first registration happens on first use; this case must not rely on an earlier one.
    ASSERT_TRUE(Thing::buildId().isA(kfx::Object::buildId()));
    const int before = kfx::diagnosticCount();
    EXPECT_FALSE(Id::registerBase(&typeid(Thing), &typeid(Stray), "test"));
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    EXPECT_TRUE(Thing::buildId().isA(kfx::Object::buildId()));
}

TEST(CaseInsensitiveHash, LookupRules) {
    struct Case {
        bool caseSensitive;
        const char* key;
        const char* value;
        const char* probe;
        const char* expected;
    };
    const Case cases[] = {
        {true, "Node", "lo::Node", "Node", "lo::Node"},
        {true, "Node", "lo::Node", "node", "node"},
        {false, "CU", "undrainedCohesion", "cu", "undrainedcohesion"},
        {false, "cu", "undrainedCohesion", "Cu", "undrainedcohesion"},
        {false, "cu", "x", "Absent", "absent"},
    };
    for (const Case& c : cases) {
        kfx::CaseInsensitiveHash hash(c.caseSensitive);
        hash.insert(c.key, c.value);
        EXPECT_EQ(hash.lookup(c.probe), QString(c.expected)) << c.probe;
    }
}

class Registry : public vtest::ObjectTest {};

TEST_F(Registry, CreatesByNameAndByDisplayNameOnly) {
    kfx::Prototype& registry = kfx::Prototype::instance();
    std::unique_ptr<kfx::Object> byName(registry.create("vtest::Thing"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->className(), "vtest::Thing");
    EXPECT_TRUE(byName->isActive());
    EXPECT_GT(byName->key(), 0);

    Id alias = Thing::buildId();
    alias.setAlias("Gadget");
    std::unique_ptr<kfx::Object> byAlias(registry.create("Gadget"));
    ASSERT_TRUE(byAlias);
    EXPECT_EQ(byAlias->className(), "vtest::Thing");
    EXPECT_EQ(registry.create("gadget"), nullptr);
    EXPECT_EQ(registry.create("vtest::Nothing"), nullptr);
    EXPECT_EQ(Thing::buildId().name(), "vtest::Thing") << "a copied identity renames only itself";

    // A class switched off is registered but cannot be made by name.
    Thing::classFlag() = false;
    const int keysBefore = kfx::List::unplaced()->size();
    EXPECT_EQ(registry.create("vtest::Thing"), nullptr);
    EXPECT_EQ(kfx::List::unplaced()->size(), keysBefore)
        << "the refused object must not stay in the key list";
    EXPECT_NE(registry.prototype("vtest::Thing"), nullptr);
    Thing::classFlag() = true;

    // Prototypes never hold a key.
    kfx::Object* prototype = registry.prototype("vtest::Thing");
    EXPECT_EQ(prototype->keyField(), -2);
    EXPECT_EQ(prototype->key(), 0);
    EXPECT_FALSE(prototype->isActive());
}

TEST_F(Registry, EveryRegisteredClassRoundTripsItsKeyAndParent) {
    kfx::Prototype& registry = kfx::Prototype::instance();
    const QStringList names = registry.classNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<kfx::Object> owner(registry.create("vtest::Thing"));
        kfx::Object* made = registry.create(name);
        if (!made)
            continue; // switched off: never written or created by name
        made->parent(owner.get());
        // Parts and shapes sit only under parts (and shapes): a file naming another owner is refused.
        const bool accepted = made->acceptsParent(owner.get());
        const int ownerKey = owner->key();
        const int madeKey = made->key();

        QDomDocument document("test");
        QDomElement root = document.createElement("root");
        document.appendChild(root);
        QDomNode rootNode = root;
        root.appendChild(owner->xmlElement(document, rootNode, false));
        QDomElement element = made->xmlElement(document, rootNode, false);
        ASSERT_FALSE(element.isNull());
        root.appendChild(element);
        delete made;
        owner.reset();
        kfx::List::unplaced()->clear();

        // Read as an open does: objects are made and applied with the reading flag set.
        std::vector<std::unique_ptr<kfx::Object>> read;
        kfx::ReadContext context;
        const kfx::ReadContext::Running running(context);
        context.setReading(true);
        for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            QString className = e.tagName();
            className.replace("_", "::");
            read.emplace_back(registry.create(className));
            ASSERT_TRUE(read.back());
            read.back()->readXml(e, true);
        }
        for (auto& object : read)
            object->applyXml();
        context.setReading(false);
        kfx::List::unplaced()->renumber(context.searchKey());
        EXPECT_EQ(read[0]->key(), ownerKey);
        EXPECT_EQ(read[1]->key(), madeKey);
        EXPECT_EQ(read[1]->parent(), accepted ? static_cast<kfx::Parent*>(read[0].get()) : nullptr);
        EXPECT_EQ(read[1]->className().toQString(), name);
        read[1]->clearParent();
    }
}

TEST_F(Registry, RegistrationRefusesAMismatchedRowAndTheCheckNamesMissingClasses) {
    const int before = kfx::diagnosticCount();
    const kfx::ClassRegistration rows[] = {{"vtest::Wrong", &kfx::makePrototype<Thing>},
                                           {"vtest::Null", nullptr}};
    EXPECT_EQ(kfx::registerClasses(rows), 0);
    EXPECT_EQ(kfx::diagnosticCount(), before + 2);
    EXPECT_FALSE(kfx::isClassRegistered("vtest::Wrong"));
    EXPECT_EQ(kfx::Prototype::instance().prototype("vtest::Wrong"), nullptr);

    EXPECT_TRUE(kfx::isClassRegistered("vtest::Thing"));
    const QStringList missing = kfx::Application::checkClassRegistrations({"vtest::Thing", "kfx::Missing"});
    EXPECT_EQ(missing, QStringList{"kfx::Missing"});
    EXPECT_TRUE(kfx::Application::checkClassRegistrations({"vtest::Thing"}).isEmpty());
}

} // namespace
