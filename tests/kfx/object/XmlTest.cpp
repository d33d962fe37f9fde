/*
 * Checks how trees of Thing objects become XML text and come back, and what is reported when a
 * value cannot be computed, set or parsed. The fixture tests mostly run an object through write()
 * and then look at the parsed element, or run a text through read() and then look at the objects.
 * Faults do not stop a read or a write: they collect in lists behind static functions of XmlAttrib
 * and XmlIO, so a test that counts reports depends on those lists being empty when it starts. The
 * last two tests need no Thing and check only that the attributes of a DOM element come back once
 * each, with their values and in order of name.
 */
#include "ObjectFixtures.h"

#include "kfx/app/Project.h"
#include "kfx/object/DomAttributes.h"
#include "kfx/object/Id.h"
#include "kfx/object/PropertyOverrides.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlIO.h"

#include <QDomDocument>
#include <functional>
#include <map>

namespace {

using kfx::Project;
using vtest::Thing;

// Gives the tests both directions of the conversion, plus element() to look at written text
// without building objects. The tree that read() returns belongs to the caller, while the messages
// of the read go to the fixture's application and so to its messenger.
class Xml : public vtest::ObjectTest {
protected:
    // The element text of an object tree, written as a save does.
    static QString write(Thing& root) {
        QDomDocument document("test");
        document.appendChild(Project::writeTree(root, document));
        return document.toString(1);
    }
    // A new tree read from the text as an open does, reporting to the test's application.
    std::unique_ptr<Thing> read(const QString& text, bool* ok = nullptr,
                                const kfx::PropertyOverrides* overrides = nullptr) {
        // A text that is not well-formed fails the test here but does not end it, since
        // EXPECT_TRUE goes on; readTree then gets a null element.
        QDomDocument document;
        EXPECT_TRUE(document.setContent(text)) << text.toStdString();
        auto root = std::make_unique<Thing>();
        // Without overrides an empty set is used. With them the conditional expression makes a
        // copy, so the read works on that and not on the caller's object.
        kfx::ReadContext context(overrides ? *overrides : kfx::PropertyOverrides());
        // Never used by name, but it has to exist while readTree runs: this object ties the
        // context's messages to the application. Declared after the context, it is also destroyed
        // before it.
        const kfx::ReadMessages messages(context, application.get());
        const bool done = Project::readTree(*root, document.documentElement(), context);
        if (ok)
            *ok = done;
        return root;
    }
    // The returned handle shares its node, so the element and what is below it stay usable after
    // the local document is gone. A text that does not parse gives a null element without a
    // report.
    static QDomElement element(const QString& text) {
        QDomDocument document;
        document.setContent(text);
        return document.documentElement();
    }
};

TEST_F(Xml, TreeWithEveryAttributeKindRoundTripsUnchanged) {
    auto root = std::make_unique<Thing>();
    auto* a = new Thing();
    auto* b = new Thing();
    root->addChild(a);
    root->addChild(b);
    root->setName("root");
    root->setLength(2.5);
    root->setCount(-7);
    root->setFlag(true);
    root->setLabel("x, \"y\" & <z>");
    root->setLink(b);
    root->setMember(a, 0);
    root->setMember(b, 2); // elements 1 and 3 (the last) are missing
    // Setting index 3 makes the list four long although nothing is stored there. In the text the
    // last place is therefore empty, the case in which a reader could easily come back with three
    // members.
    root->setMember(nullptr, 3);
    root->direct = 0.1;
    root->directLink = a;
    a->setLength(1e-12);
    b->setLabel("b");
    // Kept as plain numbers, because the objects they come from are gone by the time the copy is
    // compared.
    const int keys[] = {root->key(), a->key(), b->key()};
    const QString first = write(*root);
    EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty()) << kfx::XmlAttrib::failures().join("\n").toStdString();
    // The first tree goes before the second is read, so the links checked below must lead to
    // objects made from the text, not to the ones that were written.
    root.reset();
    kfx::List::unplaced()->clear();

    auto copy = read(first);
    ASSERT_EQ(copy->children().size(), 2u);
    Thing* ca = copy->children()[0];
    Thing* cb = copy->children()[1];
    EXPECT_EQ(copy->key(), keys[0]);
    EXPECT_EQ(ca->key(), keys[1]);
    EXPECT_EQ(cb->key(), keys[2]);
    EXPECT_EQ(copy->name(), "root");
    EXPECT_EQ(copy->length(), 2.5);
    EXPECT_EQ(copy->count(), -7);
    EXPECT_TRUE(copy->flag());
    EXPECT_EQ(copy->label(), "x, \"y\" & <z>");
    EXPECT_EQ(copy->link(), cb);
    ASSERT_EQ(copy->memberCount(), 4) << "a missing last element must not drop the list";
    EXPECT_EQ(copy->member(0), ca);
    EXPECT_EQ(copy->member(1), nullptr);
    EXPECT_EQ(copy->member(2), cb);
    EXPECT_EQ(copy->member(3), nullptr);
    // An exact comparison on purpose: 0.1 has no finite binary form, so this holds only if the
    // text carries enough digits to give back the same double. The 1e-12 below checks the same for
    // a number with an exponent.
    EXPECT_EQ(copy->direct, 0.1);
    EXPECT_EQ(copy->directLink, ca);
    EXPECT_EQ(ca->length(), 1e-12);
    EXPECT_EQ(ca->parent(), static_cast<kfx::Parent*>(copy.get()));
    EXPECT_TRUE(kfx::XmlIO::unrecognizedProperties().isEmpty());
    EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty()) << kfx::XmlAttrib::failures().join("\n").toStdString();
    // Writing the copy must give the same text again, which also covers attributes that the checks
    // above do not name.
    EXPECT_EQ(write(*copy), first);
}

TEST_F(Xml, AttributesAreWrittenOnlyWhenTheirTextDiffersFromTheDefault) {
    struct Case {
        const char* what;
        std::function<void(Thing&)> change;
        const char* attribute;
        const char* text; // null: not written
    };
    // Each row changes one thing on a new object and names the attribute to look for. "fragile"
    // and "oldThing" appear although nothing was set, as they are not left out for equalling a
    // default. A name equal to "Thing" can be left out because a read without "C" gives that name
    // again, as MissingAttributesTakeTheirDefaults shows.
    const Case cases[] = {
        {"zero number", [](Thing&) {}, "length", nullptr},
        {"non-zero number", [](Thing& t) { t.setLength(0.5); }, "length", "0.5"},
        {"empty text with default", [](Thing&) {}, "label", nullptr},
        {"false bool", [](Thing&) {}, "flag", nullptr},
        {"true bool", [](Thing& t) { t.setFlag(true); }, "flag", "true"},
        {"no reference", [](Thing&) {}, "link", nullptr},
        {"no list", [](Thing&) {}, "members", nullptr},
        {"list of missing elements", [](Thing& t) { t.setMember(nullptr, 1); }, "members", nullptr},
        {"value without default", [](Thing&) {}, "fragile", "2.5"},
        {"obsolete", [](Thing&) {}, "oldThing", "-1"},
        {"name equal to the type text", [](Thing& t) { t.setName("Thing"); }, "C", nullptr},
        {"own name", [](Thing& t) { t.setName("mine"); }, "C", "mine"},
        {"no parent", [](Thing&) {}, "P", nullptr},
        {"not shown", [](Thing&) {}, "S", nullptr},
    };
    for (const Case& c : cases) {
        // A new object for each row, so that a change made by one row cannot show up in the next.
        Thing thing;
        c.change(thing);
        const QDomElement e = element(write(thing));
        // Presence is asked for separately because attribute() gives an empty string both for a
        // missing attribute and for an empty one.
        EXPECT_EQ(e.hasAttribute(c.attribute), c.text != nullptr) << c.what;
        if (c.text) {
            EXPECT_EQ(e.attribute(c.attribute), QString(c.text)) << c.what;
        }
        EXPECT_EQ(e.attribute("k"), QString::number(thing.key())) << "the key is always written";
    }
    // The counterpart to the keys checked above: a Thing made with 0 is written without "k".
    Thing inactive(0);
    EXPECT_FALSE(element(write(inactive)).hasAttribute("k"));
}

TEST_F(Xml, FailingGetterIsReportedAndNothingStandsInForIt) {
    // Declared before the thing, so it is destroyed after it and the thing never outlives its
    // parent.
    Project project; // the failure is logged through the project that holds the object
    Thing thing;
    thing.parent(&project);
    thing.failGetter = true;
    const QDomElement e = element(write(thing));
    EXPECT_FALSE(e.hasAttribute("fragile")) << "a value that was not read must not be written";
    // Stops the test unless there is exactly one failure, since the next line reads the first
    // entry.
    ASSERT_EQ(kfx::XmlAttrib::failures().size(), 1);
    EXPECT_TRUE(kfx::XmlAttrib::failures()[0].contains("getter failed"));
    EXPECT_TRUE(messenger.lines.join("\n").contains("fragile"));
}

TEST_F(Xml, FailingDefaultFunctionNeitherHidesNorReplacesTheValue) {
    Thing thing;
    thing.failDefault = true;
    // Normally a value of 1 would be left out as the default. With the default function failing
    // there is nothing to compare it with, so leaving it out could lose a value that was set.
    thing.setGuarded(1.0); // equal to the default when it can be computed
    const QDomElement e = element(write(thing));
    EXPECT_EQ(e.attribute("guarded"), "1") << "without a default to compare with, the value is written";
    ASSERT_EQ(kfx::XmlAttrib::failures().size(), 1);
    EXPECT_TRUE(kfx::XmlAttrib::failures()[0].contains("default"));

    // A value other than the default, so that a reset that wrongly went through would be seen. The
    // first reset must return false and keep 7; once the default can be computed again, the same
    // call returns true and sets 1.
    thing.setGuarded(7.0);
    kfx::XmlAttrib* guarded = Thing::staticXmlAttributes().find("guarded");
    EXPECT_FALSE(guarded->setToDefault(&thing, false));
    EXPECT_EQ(thing.guarded(), 7.0) << "a default that was not computed is not set";
    thing.failDefault = false;
    EXPECT_TRUE(guarded->setToDefault(&thing, false));
    EXPECT_EQ(thing.guarded(), 1.0);
}

TEST_F(Xml, FailingSetterIsReported) {
    Thing thing;
    thing.failSetter = true;
    kfx::XmlAttrib* fragile = Thing::staticXmlAttributes().find("fragile");
    ASSERT_NE(fragile, nullptr);
    // Calls the attribute directly, with no read around it, so the false result and the failure
    // entry both come from the setter alone.
    EXPECT_FALSE(fragile->setXmlValue(&thing, kfx::Variant("3"), false));
    ASSERT_EQ(kfx::XmlAttrib::failures().size(), 1);
    EXPECT_TRUE(kfx::XmlAttrib::failures()[0].contains("setter failed"));
}

TEST_F(Xml, MissingAttributesTakeTheirDefaults) {
    // The root has a length of 4 and a name of its own, so the child's 0 and "Thing" are seen to
    // be defaults and not values taken over from its parent.
    auto root = read("<vtest_Thing k='3' C='n' length='4'><vtest_Thing k='4' P='3'/></vtest_Thing>");
    Thing* child = root->children().at(0);
    EXPECT_EQ(child->name(), "Thing");
    EXPECT_EQ(child->length(), 0.0);
    EXPECT_EQ(child->parent(), static_cast<kfx::Parent*>(root.get()));
    EXPECT_EQ(root->length(), 4.0);
}

TEST_F(Xml, OverridesWithoutKeyAndForOneKey) {
    const QString text = "<vtest_Thing k='1' count='1'>"
                         "<vtest_Thing k='20' P='1' count='2' length='1'/>"
                         "<vtest_Thing k='30' P='1' count='3'/>"
                         "</vtest_Thing>";
    // Makes "cnt" another name for "count". The override below is given as "CNT", so it reaches
    // the property only if both the alias and the different capitals are resolved.
    kfx::CaseInsensitiveHash::propertyAliases().insert("cnt", "count");
    kfx::PropertyOverrides overrides;
    overrides.addPropertyOverride(20, "CNT", "50");
    overrides.addPropertyOverride(20, "length", "9.5");
    // The key -2 stands for an override given without a key.
    overrides.addPropertyOverride(-2, "Count", "8");
    EXPECT_TRUE(overrides.hasPropertyOverrides());

    // Overrides without key reach the object whose file key they are bound to.
    QDomDocument document;
    document.setContent(text);
    // Binds the override without key to file key 1 and has to come before the read. The root's
    // count then goes from 1 to 8, key 20 goes from 2 to 50 by its own override, and key 30 keeps
    // its 3.
    overrides.applyGlobalOverrides(1);
    auto root = std::make_unique<Thing>();
    ASSERT_TRUE(Project::readTree(*root, document.documentElement(), &overrides));
    EXPECT_EQ(root->count(), 8);
    EXPECT_EQ(root->children()[0]->count(), 50)
        << "the short name and any capitals address the same override";
    EXPECT_EQ(root->children()[0]->length(), 9.5);
    EXPECT_EQ(root->children()[1]->count(), 3);

    // Stored under "count" where the earlier one came as "CNT". Both address one entry, so 60
    // replaces 50.
    overrides.addPropertyOverride(20, "count", "60");
    auto again = read(text, nullptr, &overrides);
    EXPECT_EQ(again->children()[0]->count(), 60) << "a later override of the same key and name wins";

    // A read without the overrides reads the file as it stands.
    auto plain = read(text);
    EXPECT_EQ(plain->count(), 1);
    EXPECT_EQ(plain->children()[0]->count(), 2);
}

TEST_F(Xml, OverrideWithAMalformedValueIsReportedAndNotApplied) {
    kfx::PropertyOverrides overrides;
    overrides.addPropertyOverride(20, "count", "lots");
    auto root =
        read("<vtest_Thing k='1'><vtest_Thing k='20' P='1' count='2'/></vtest_Thing>", nullptr, &overrides);
    // Keeping 2 matters: a text such as "lots" turned into a number regardless would have put a 0
    // in place of the file's value.
    EXPECT_EQ(root->children()[0]->count(), 2) << "the value read from the file is kept";
    ASSERT_EQ(kfx::XmlAttrib::failures().size(), 1);
    EXPECT_TRUE(kfx::XmlAttrib::failures()[0].contains("lots"));
}

TEST_F(Xml, AliasesCollectOldCornerAttributesIntoOneList) {
    kfx::XmlIO::initPolygonAliases();
    kfx::XmlValues values;
    // Each corner passes its own digit as the value, "p1" giving "1", so the joined list also
    // shows that values are appended in the order of the calls.
    for (const char* corner : {"p1", "p2", "p3", "p4"})
        kfx::XmlIO::storeWithAlias(values, "kfx_Polygon", corner, QString(corner).mid(1));
    // The alias belongs to the class as well as the name: for another class "p1" stays an
    // attribute of its own and adds nothing to "points".
    kfx::XmlIO::storeWithAlias(values, "kfx_Other", "p1", "x");
    EXPECT_EQ(values["points"], "1,2,3,4");
    EXPECT_EQ(values["p1"], "x");
    kfx::XmlValues single;
    kfx::XmlIO::storeWithAlias(single, "kfx_Polygon", "p1", "7");
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments. A single corner must come out without a separator.
    EXPECT_EQ(single, (kfx::XmlValues{{"points", "7"}}));
}

TEST_F(Xml, UnrecognisedPropertiesAreReportedForTheFirstElementOfAClass) {
    kfx::XmlIO::initIgnoredProperties();
    auto root =
        read("<vtest_Thing k='1' zz='first'><vtest_Thing k='2' P='1' zz='second' yy='3'/></vtest_Thing>");
    EXPECT_EQ(root->values().at("zz"), "first") << "kept with the values read, never applied";
    const QList<QStringList> rows = kfx::XmlIO::unrecognizedProperties();
    // One row only: the second element is of the same class, so neither its other value for "zz"
    // nor its new name "yy" is listed.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{"vtest::Thing", "zz", "first"}));
    EXPECT_EQ(kfx::XmlIO::unrecognizedPropertiesText(),
              "\n Unrecognized properties: \nClass\tProperty\tFirst value read\n vtest::Thing\tzz\tfirst\n");

    kfx::XmlIO::clearUnrecognizedProperties();
    // With no rows the text is empty altogether, without the heading lines.
    EXPECT_TRUE(kfx::XmlIO::unrecognizedPropertiesText().isEmpty());
    kfx::XmlIO::reportUnrecognizedProperty("Ring", "RJ", "1");
    kfx::XmlIO::reportUnrecognizedProperty("Other", "RJ", "1");
    // Two reports that differ only in their class leave one row. The count does not tell which of
    // the two was kept.
    EXPECT_EQ(kfx::XmlIO::unrecognizedProperties().size(), 1);
}

TEST_F(Xml, MalformedInputIsReportedAndLeavesTheModelConsistent) {
    struct Case {
        const char* xml;
        bool reported;
    };
    // The rows cover numbers that do not parse or do not fit (1e400 is beyond the largest double,
    // about 1.8e308), references to keys that do not exist, an object named as its own parent, two
    // objects naming each other as parent, and unknown classes. The last rows are accepted without
    // a report: capitals in a bool, spaces around a number, text and comments between elements, a
    // missing key and a root tag of another name.
    const Case cases[] = {
        {"<vtest_Thing k='1' count='abc'/>", true},
        {"<vtest_Thing k='1' count='99999999999'/>", true},
        {"<vtest_Thing k='1' length='1e400'/>", true},
        {"<vtest_Thing k='1' length='nan'/>", true},
        {"<vtest_Thing k='1' link='77'/>", true},
        {"<vtest_Thing k='1' link='abc'/>", true},
        {"<vtest_Thing k='1' members='2,,x,99'/>", true},
        {"<vtest_Thing k='1' directLink='55'/>", true},
        {"<vtest_Thing k='1' P='1'/>", true},
        {"<vtest_Thing k='1' P='999'/>", true},
        {"<vtest_Thing k='-1'/>", true},
        {"<vtest_Thing k='1'><vtest_Nothing k='2'/></vtest_Thing>", true},
        {"<vtest_Thing k='1'><kfx_Object k='2'/></vtest_Thing>", true},
        {"<vtest_Thing k='1' unknownName='x'/>", true},
        {"<vtest_Thing k='1' S='maybe'/>", true},
        {"<vtest_Thing k='1' flag='yes'/>", true},
        {"<vtest_Thing k='1' length='-inf'/>", true},
        {"<vtest_Thing k='1' length='1,5'/>", true},
        {"<vtest_Thing k='1' count='0x10'/>", true},
        {"<vtest_Thing k='1'><vtest_Thing k='2' P='3'/><vtest_Thing k='3' P='2'/></vtest_Thing>", true},
        {"<vtest_Thing k='1' flag='TRUE' length=' 2.5 '/>", false},
        {"<vtest_Thing k='1'>text<!-- note --><vtest_Thing k='2' P='1'/></vtest_Thing>", false},
        {"<vtest_Thing/>", false},
        {"<other/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // These lists outlive a single read, so without clearing them a report from one row would
        // be counted for the next.
        kfx::XmlAttrib::clearFailures();
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::List::unplaced()->clear();
        messenger.boxes.clear();
        bool ok = false;
        auto root = read(c.xml, &ok);
        // Faults in values do not make the read fail. It returns true for every row, and only the
        // reports tell that something was wrong.
        EXPECT_TRUE(ok);
        const int reports = kfx::XmlAttrib::failures().size() + kfx::XmlIO::unrecognizedProperties().size();
        EXPECT_EQ(reports > 0, c.reported) << kfx::XmlAttrib::failures().join("\n").toStdString();
        EXPECT_TRUE(kfx::List::unplaced()->isConsistent());
        EXPECT_FALSE(Project::isReading());
        EXPECT_EQ(root->parent(), nullptr);
        EXPECT_TRUE(std::isfinite(root->length()));
        // Holds also for the rows with k='-1' and with no key at all, so the object does not take
        // over an unusable key.
        EXPECT_GT(root->key(), 0);
        for (const Thing* child : root->children()) {
            int depth = 0;
            // The bound of 10 ends the walk if parents form a loop. A child directly under the
            // root takes two steps, itself and the root, while the pair with P='3' and P='2' would
            // never reach a null parent if both links were accepted.
            for (const kfx::Parent* p = child; p && depth < 10; p = p->parent())
                ++depth;
            EXPECT_LT(depth, 10) << "every walk up the tree ends";
        }
        write(*root); // what was read can be saved again
    }
}

TEST_F(Xml, MissingObjectMessageOffersIgnoreAll) {
    messenger.answer = 1; // "Ignore All"
    const QString text(
        "<vtest_Thing k='1'><vtest_Thing k='2' P='1' directLink='55'/><vtest_Thing k='3' P='1' "
        "directLink='56'/></vtest_Thing>");
    read(text);
    // Two references are missing, keys 55 and 56, but the answer to the first box holds for the
    // rest of the read, so the second never asks.
    ASSERT_EQ(messenger.boxes.size(), 1);
    EXPECT_TRUE(messenger.boxes[0].contains("(directLink, key = 55)"));

    // A tree in no project, read by no one who takes its messages, asks nothing of the window.
    messenger.boxes.clear();
    Thing lone;
    EXPECT_TRUE(Project::readTree(lone, element(text)));
    EXPECT_TRUE(messenger.boxes.isEmpty()) << messenger.boxes.join("\n").toStdString();
}

TEST_F(Xml, ElementLookups) {
    const QDomElement root = element("<a><b/><c><kfx_Arc id='1'/><d><e id='2'/></d></c><f/></a>");
    // The start element itself is tried first, then its direct children, and only then the
    // subtrees below them.
    EXPECT_EQ(kfx::XmlIO::findElement("a", root), root);
    EXPECT_EQ(kfx::XmlIO::findElement("c", root).tagName(), "c");
    EXPECT_EQ(kfx::XmlIO::findElement("e", root).attribute("id"), "2");
    // An old "kfx_Arc" counts as "kfx_Curve" whenever it is the element being searched, which the
    // depth-first descent makes of every element below the start ...
    EXPECT_EQ(kfx::XmlIO::findElement("kfx_Curve", root).attribute("id"), "1");
    EXPECT_EQ(
        kfx::XmlIO::findElement("kfx_Curve", root.firstChildElement("c").firstChildElement()).attribute("id"),
        "1");
    // ... but the direct-child step matches written tags only, so it does not take the "kfx_Arc"
    // child ahead of a "kfx_Curve" found in the first child's subtree.
    const QDomElement old = element("<a><b><kfx_Curve id='deep'/></b><kfx_Arc id='direct'/></a>");
    // No direct child is written as "kfx_Curve", so the search goes down into <b> first and finds
    // the deep one before it comes to the "kfx_Arc".
    EXPECT_EQ(kfx::XmlIO::findElement("kfx_Curve", old).attribute("id"), "deep");
    const QDomElement current = element("<a><b><kfx_Curve id='deep'/></b><kfx_Curve id='direct'/></a>");
    EXPECT_EQ(kfx::XmlIO::findElement("kfx_Curve", current).attribute("id"), "direct");
    // A text or comment first child is not descended into; the search goes on with the siblings.
    const QDomElement texty = element("<a><b>t<y><x id='skipped'/></y></b><c><x id='found'/></c></a>");
    EXPECT_EQ(kfx::XmlIO::findElement("x", texty).attribute("id"), "found");
    EXPECT_TRUE(kfx::XmlIO::findElement("zz", root).isNull());
    EXPECT_EQ(kfx::XmlIO::findNestedElement("c", root).tagName(), "c");
    // The first child <b> is empty, so nothing is found, although findElement reaches the same <e>
    // through <c>.
    EXPECT_TRUE(kfx::XmlIO::findNestedElement("e", root).isNull()) << "only the first child's subtree";
    EXPECT_EQ(kfx::XmlIO::findNestedElement("b", root).tagName(), "b");
}

} // namespace

namespace {
// Reading an element's attributes by position walks the toolkit's map from its start each time:
// one element with 32,000 attributes took 38 s to open. They are now read by one walk; each
// attribute comes back once with its own value, whatever characters the value holds, and an
// element with few attributes gives the same as the map itself.
TEST(DomAttributes, RegressionEveryAttributeOfAnElementIsReadOnceWithItsValue) {
    // The count of 0 covers an element without attributes, and 5000 one with far more than usual.
    for (const int count : {0, 1, 32, 33, 5000}) {
        SCOPED_TRACE(count);
        QDomDocument document;
        QDomElement element = document.createElement("kfx_Object");
        document.appendChild(element);
        // An attribute on a child element, which must not turn up among those of its parent.
        element.appendChild(document.createElement("child")).toElement().setAttribute("inner", "1");
        std::map<QString, QString> expected;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("a%1.x-%2").arg(i).arg(i % 7);
            // Every third value holds quotes, markup characters, an equals sign, a line feed and a
            // tab, which would upset a reader that took the attributes from written text without
            // undoing the escapes.
            const QString value = i % 3 == 0 ? QStringLiteral("\"q\" <t> & =\"%1\"\n\tend").arg(i)
                                             : QStringLiteral("%1").arg(i);
            element.setAttribute(name, value);
            expected[name] = value;
        }
        std::map<QString, QString> read;
        // Counted apart from the map, because an attribute that came twice would only overwrite
        // its own entry there and go unnoticed.
        std::size_t seen = 0;
        for (const QDomAttr& a : kfx::domAttributes(element)) {
            read[a.name()] = a.value();
            ++seen;
        }
        EXPECT_EQ(seen, expected.size()) << "each attribute once";
        EXPECT_EQ(read, expected);
    }
    // A null node has no attributes and must give an empty range.
    EXPECT_TRUE(kfx::domAttributes(QDomNode()).empty());
}

// The attributes came in the order of the toolkit's map, a hash seeded afresh in every process:
// a file with attributes the reader does not know listed them in another order on every run, and
// whatever a caller did in their order could differ from run to run. They come ordered by name,
// through both ways of reading them.
TEST(DomAttributes, RegressionTheAttributesComeInTheSameOrderOnEveryRun) {
    for (const int count : {2, 32, 33, 400}) {
        SCOPED_TRACE(count);
        QDomDocument document;
        QDomElement element = document.createElement("kfx_Object");
        document.appendChild(element);
        QStringList names;
        // The names begin z00000, z07919, z05831 (2 * 7919 = 15838, less 10007). As 10007 is prime
        // and larger than any count here, no name occurs twice, so each call adds an attribute and
        // does not replace one.
        for (int i = 0; i < count; ++i) {
            // Set in an order that is neither the names' nor their reverse.
            const QString name = QStringLiteral("z%1").arg((i * 7919) % 10007, 5, 10, QLatin1Char('0'));
            element.setAttribute(name, i);
            names << name;
        }
        names.sort();
        QStringList read;
        for (const QDomAttr& a : kfx::domAttributes(element))
            read << a.name();
        EXPECT_EQ(read, names);
    }
}
} // namespace
