/*
 * Exercises the descriptors that connect object members to the property editor, the XML files and
 * the explorer columns, and the list that sums up the values of a selection. Gauge declares one
 * descriptor of each relevant kind, and most tests look one up by display name, then read or write
 * a Gauge through it. A successful edit has two side effects followed here: update() runs on the
 * object, and the project holding the object becomes modified. The descriptor lists are static and
 * shared by all objects and tests, so a change made to a descriptor outlasts the test that made
 * it.
 */
#include "ObjectFixtures.h"

#include "kfx/app/Project.h"
#include "kfxcore/Diagnostic.h"
#include "kfx/object/ExplorerAttribute.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/VariantsList.h"
#include "kfx/units/Units.h"

#include <functional>
#include <memory>

namespace {

using kfx::String;
using kfx::Variant;
using vtest::Thing;

/// A class below Thing with one editor descriptor of each kind that matters here.
class Gauge : public Thing {
    KFX_OBJECT(Gauge, Thing)

public:
    Gauge() = default;
    explicit Gauge(int prototype) : Thing(prototype) {}
    Gauge* create() const override { return new Gauge(); }

    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    // Names the entries to leave out by their text, not by their value.
    QStringList excludedModes() const { return {"Low"}; }
    bool showExtra() const { return extra; }

    bool extra = false;
    // Counts update() calls, which shows whether an edit went through or was refused.
    int updates = 0;
    void update() override { ++updates; }

private:
    int mode_ = 0;
};

KFX_DEFINE_OBJECT(Gauge, Thing)

void Gauge::describeAttributes(kfx::AttributeSet& lists) {
    using namespace kfx;
    // The tag #L in the name is replaced by the current unit label of quantity 0, the last
    // argument, so a lookup must use the finished name. No silent setter is passed, which a test
    // below relies on.
    lists.pe.push_back(new PEAttribute<Gauge, double>(&Thing::length, &Thing::setLength, "Depth #L", "1_0",
                                                      "Depth of the gauge.", 0));
    lists.pe.push_back(new PEAttributeReadOnly<Gauge, int>(&Thing::count, "Count", "1_1"));
    lists.pe.push_back(new PEAttribute<Gauge, double>(&Thing::fragile, &Thing::setFragile, "Fragile", "1_2"));
    // Hidden descriptors stay in the static list but are left out when the rows for an object are
    // collected.
    auto* secret = new PEAttribute<Gauge, QString>(&Thing::label, &Thing::setLabel, "Secret", "1_3");
    secret->setHidden(true);
    lists.pe.push_back(secret);
    // Texts and values are parallel lists: "High" at position 2 stands for Variant(2).
    auto* mode = new PEAttributeEnum<Gauge, int>(&Gauge::mode, &Gauge::setMode, {"Off", "Low", "High"},
                                                 {Variant(0), Variant(1), Variant(2)}, "Mode", "1_4");
    mode->exclusionFunction(&Gauge::excludedModes);
    lists.pe.push_back(mode);
    lists.pe.push_back(new PEAttribList<Gauge, Thing>(&Thing::memberCount, &Thing::member, "Members", "1_5"));

    auto* extra = new PEAttribute<Gauge, bool>(&Thing::flag, &Thing::setFlag, "Extra", "2_0");
    // Must come before the filter is set, because a descriptor that is not dynamic refuses a
    // filter.
    extra->setDynamic(true);
    extra->filterFunction(&Gauge::showExtra);
    lists.dynamicPE.push_back(extra);
    // Has the same name as the root class's "ID" row, to show that a name already listed is not
    // added twice.
    auto* sameName = new PEAttribute<Gauge, QString>(&Thing::label, &Thing::setLabel, String::ID, "2_1");
    sameName->setDynamic(true);
    lists.dynamicPE.push_back(sameName);

    lists.explorer.push_back(new ExplorerAttributeReadOnly<Gauge, int>(&Thing::count, "Count"));
    lists.explorer.push_back(new ExplorerAttributeEnum<Gauge, int>(&Gauge::mode, &Gauge::setMode,
                                                                   {"Off", "Low", "High"}, {}, "Mode"));
}

class Attributes : public vtest::ObjectTest {
protected:
    void SetUp() override {
        vtest::ObjectTest::SetUp();
        application->setProject(new kfx::Project());
        application->project()->setSaved(true); // a new project is unsaved: start from a saved one
    }
    // Searches the shared static list, hidden descriptors included, by exact display name. The
    // descriptor still belongs to that list.
    static kfx::PEAttrib* editor(const char* name) { return Gauge::staticPEAttributes().find(String(name)); }
    static QStringList names(const kfx::PEAttributes& list) {
        QStringList out;
        for (kfx::PEAttrib* a : list)
            out << a->displayName().toQString();
        return out;
    }
    bool modified() const { return application->project()->isModified(); }
};

TEST_F(Attributes, EditorDescriptorsReadAndWriteThroughTheirOwner) {
    Gauge gauge;
    // Only an object held by a project can mark it modified, so the checks of modified() below
    // depend on this.
    gauge.parent(application->project());
    gauge.setLength(2.5);
    gauge.setCount(3);

    kfx::PEAttrib* count = editor("Count");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isReadOnly());
    EXPECT_FALSE(count->setValue(&gauge, Variant(9), true));
    EXPECT_EQ(gauge.count(), 3);
    EXPECT_EQ(count->value(&gauge).toInt(), 3) << "no quantity: the raw number";
    EXPECT_FALSE(modified());

    // A value with a quantity is shown as text in the current units; the tag in the name is
    // replaced by the unit.
    kfx::PEAttrib* depth = editor(QString("Depth " + kfx::Units::currentLabel(0)).toUtf8().constData());
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->value(&gauge).type(), Variant::Text);
    EXPECT_EQ(depth->value(&gauge).toQString(), kfx::Units::formatQuantity(2.5, 0));
    // Reading gives formatted text, but writing takes the plain number.
    EXPECT_TRUE(depth->setValue(&gauge, Variant(4.0), true));
    EXPECT_EQ(gauge.length(), 4.0);
    EXPECT_TRUE(modified());
    EXPECT_EQ(gauge.updates, 1);
    // Clears the mark left by the edit, so that it does not hide what later calls do.
    application->project()->setModified(false);
    depth->setValueSilently(&gauge, Variant(5.0));
    EXPECT_EQ(gauge.length(), 4.0) << "no silent setter was given";

    // An object of another class is treated as no object.
    Thing other;
    EXPECT_FALSE(depth->setValue(&other, Variant(1.0), true));
    EXPECT_EQ(count->value(&other).toInt(), 0);
    EXPECT_FALSE(count->isAvailable(&other));

    kfx::PEAttrib* mode = editor("Mode");
    EXPECT_EQ(mode->groupType(), kfx::PEAttrib::Enumeration);
    // The exclusion needs an object to ask, so without one the full list comes back. The values
    // are not filtered: "High" is at position 1 of the shortened texts, but its value is still at
    // position 2 of enumValues().
    EXPECT_EQ(mode->enumItems(&gauge), (QStringList{"Off", "High"}));
    EXPECT_EQ(mode->enumItems(nullptr), (QStringList{"Off", "Low", "High"}));
    EXPECT_EQ(mode->enumValues().size(), 3u);
}

// A file descriptor remembers the classes it has found to be of its own: whatever order objects
// come in, more classes than it remembers included, an object of its class or of one below it
// gives and takes its value, any other object neither.
TEST_F(Attributes, AFileDescriptorTakesTheObjectsOfItsClassAlone) {
    // As first base of Shifted, Padded moves the Gauge part away from the start of the object. A
    // cast that ignored this shift would read and write the wrong memory.
    struct Padded {
        virtual ~Padded() = default;
        double pad = 0.0;
    };
    struct Shifted : Padded, Gauge {};
    struct Below : Gauge {};
    struct Beside : Thing {};
    struct Further : Beside {};
    std::unique_ptr<kfx::XmlAttrib> length(
        kfx::XmlAttribute<Thing, double>::make(&Thing::length, &Thing::setLength, "len", "vtest_Thing"));
    Thing thing;
    Gauge gauge;
    Shifted shifted;
    Below below;
    Beside beside;
    Further further;
    kfx::Object other;
    struct Case {
        kfx::Base* object;
        Thing* asThing;
    };
    // A null asThing marks an object the descriptor must refuse. The foreign object comes both
    // before and after accepted ones, so an answer remembered for one class cannot leak to another
    // unnoticed.
    const Case cases[] = {{&thing, &thing},   {&other, nullptr},   {&gauge, &gauge},
                          {&shifted, &shifted}, {&below, &below}, {&beside, &beside},
                          {&further, &further}, {&other, nullptr}, {nullptr, nullptr}};
    // Rises with each step, refused ones included, so a stale value cannot pass for a new one: in
    // the first round thing gets 1, gauge 3 and shifted 4, and in the second thing gets 10.
    double next = 1.0;
    // The first round meets classes not seen before; the later ones meet them again.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(round);
            EXPECT_EQ(length->setValue(c.object, Variant(next), false), c.asThing != nullptr);
            // The flag tells a refused read from a value that happens to be zero.
            bool ok = false;
            const Variant read = length->value(c.object, &ok);
            EXPECT_EQ(ok, c.asThing != nullptr);
            if (c.asThing) {
                EXPECT_EQ(c.asThing->length(), next);
                EXPECT_EQ(read.toDouble(), next);
            }
            next += 1.0;
        }
}

TEST_F(Attributes, GetterAndSetterFailuresAreReportedNotHidden) {
    Gauge gauge;
    gauge.parent(application->project());
    kfx::PEAttrib* fragile = editor("Fragile");
    gauge.failGetter = true;
    // The exception does not reach the caller. The value reads as 0, the failure list gains an
    // entry, and the message names the descriptor.
    EXPECT_EQ(fragile->value(&gauge).toDouble(), 0.0);
    ASSERT_EQ(kfx::XmlAttrib::failures().size(), 1);
    EXPECT_TRUE(kfx::XmlAttrib::failures()[0].contains("getter failed"));
    EXPECT_TRUE(messenger.lines.join("\n").contains("Fragile"));

    // The getter is still failing here, yet the write adds just one entry, that of the setter.
    gauge.failSetter = true;
    EXPECT_FALSE(fragile->setValue(&gauge, Variant(1.0), true));
    EXPECT_EQ(kfx::XmlAttrib::failures().size(), 2);
    EXPECT_TRUE(kfx::XmlAttrib::failures()[1].contains("setter failed"));
    EXPECT_FALSE(modified()) << "a failed change is not an unsaved change";
    EXPECT_EQ(gauge.updates, 0);
}

// An edit marks the project that holds the object, not the one the window shows: an edit of an
// object of a project open beside it used to mark the shown project modified and leave its own
// looking saved, so that closing it lost the edit without a question.
TEST_F(Attributes, AnEditMarksItsOwnProjectModified) {
    // Never handed to the application, so it is open but not the project shown.
    kfx::Project beside;
    beside.setSaved(true);
    kfx::PEAttrib* depth = editor(QString("Depth " + kfx::Units::currentLabel(0)).toUtf8().constData());
    ASSERT_NE(depth, nullptr);

    Gauge held;
    held.parent(&beside);
    ASSERT_TRUE(depth->setValue(&held, Variant(4.0), true));
    EXPECT_TRUE(beside.isModified());
    EXPECT_FALSE(modified()) << "the shown project was not edited";

    // An object in no project marks none.
    beside.setSaved(true);
    Gauge loose;
    ASSERT_TRUE(depth->setValue(&loose, Variant(3.0), true));
    EXPECT_FALSE(beside.isModified());
    EXPECT_FALSE(modified());

    // Nor does an edit made while a file is read.
    {
        // The pass lasts as long as this block. The edit itself still succeeds and returns true;
        // just the mark on the project is held back.
        const kfx::ReadingPass reading;
        EXPECT_TRUE(depth->setValue(&held, Variant(5.0), true));
    }
    EXPECT_FALSE(beside.isModified());
}

TEST_F(Attributes, SubAttributesAndFilters) {
    kfx::PEAttribute<Gauge, int> plain(&Gauge::mode, &Gauge::setMode, "Plain");
    EXPECT_EQ(plain.groupType(), kfx::PEAttrib::Plain);
    // The first sub-attribute turns a plain row into an expandable group.
    plain.add(new kfx::PEAttributeReadOnly<Gauge, int>(&Thing::count, "Sub"));
    EXPECT_EQ(plain.groupType(), kfx::PEAttrib::Group);
    EXPECT_TRUE(plain.isExpandable());
    std::unique_ptr<kfx::PEAttrib> copy(plain.clone());
    EXPECT_EQ(&copy->subAttributes(), &plain.subAttributes()) << "a copy shares the sub-attributes";
    // Shared by the original and its copy, so neither deletes it. It goes here by hand, once, and
    // the list must not be read afterwards.
    delete plain.subAttributes().front();

    // A filter on a descriptor that is not dynamic is refused with a diagnostic.
    const int before = kfx::diagnosticCount();
    kfx::PEAttribute<Gauge, bool> stat(&Thing::flag, &Thing::setFlag, "Static");
    stat.filterFunction(&Gauge::showExtra);
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    Gauge gauge;
    // showExtra() returns false for this gauge, so the row would be unavailable had the filter
    // been taken.
    EXPECT_TRUE(stat.isAvailable(&gauge));

    // A list row expands into one pointer row per element, named after the element.
    Thing a, b;
    a.setName("first");
    a.setText("group a");
    b.setName("second");
    gauge.setMember(&a, 0);
    // An empty slot gives no row: three members, two rows.
    gauge.setMember(nullptr, 1);
    gauge.setMember(&b, 2);
    kfx::PEAttributes rows;
    editor("Members")->updateSubAttributes(rows, &gauge);
    EXPECT_EQ(names(rows), (QStringList{"first", "second"}));
    EXPECT_EQ(rows.front()->group(), "group a");
    EXPECT_EQ(rows.front()->pointer(), &a);
    EXPECT_EQ(rows.front()->groupType(), kfx::PEAttrib::ObjectPointer);
    kfx::PEAttributes none;
    editor("Members")->updateSubAttributes(none, nullptr);
    EXPECT_TRUE(none.empty());
}

TEST_F(Attributes, ListsComposeFromTheRootDown) {
    Gauge gauge;
    kfx::PEAttributes pe;
    gauge.peAttributesFor(pe);
    // The dynamic ID of kfx::Object comes first; its key row is filtered out (showKeys is off);
    // the hidden "Secret" and the rejected "Extra" are absent; the second "ID" is listed once.
    const QString depth = "Depth " + kfx::Units::currentLabel(0);
    EXPECT_EQ(names(pe), (QStringList{"ID", depth, "Count", "Fragile", "Mode", "Members"}));
    gauge.extra = true;
    kfx::PEAttributes withExtra;
    gauge.peAttributesFor(withExtra);
    EXPECT_TRUE(names(withExtra).contains("Extra"));

    // This list is made without an object, so the key row that the filter removed above is
    // present. The caller owns the returned list.
    std::unique_ptr<kfx::PEAttributes> visible(kfx::Object::visiblePEAttributes());
    EXPECT_EQ(names(*visible), (QStringList{"ID", "Object Key"}));

    kfx::XmlAttributes xml;
    gauge.xmlAttributes(xml);
    QStringList xmlNames;
    for (kfx::XmlAttrib* a : xml)
        xmlNames << a->name().toQString();
    EXPECT_EQ(xmlNames.mid(0, 5), (QStringList{"C", "S", "k", "P", "length"})) << "root level first";
    // Names are compared with case, and a class name as second argument narrows the search: "k"
    // exists, but not at the level of kfx_Object.
    EXPECT_NE(xml.find("k"), nullptr);
    EXPECT_EQ(xml.find("K"), nullptr);
    EXPECT_EQ(xml.find("k", "kfx_Object"), nullptr);

    kfx::ReportAttributes report;
    gauge.reportAttributes(report);
    EXPECT_TRUE(report.empty());

    kfx::ExplorerAttributes explorer;
    gauge.explorerAttributesFor(explorer);
    // The inherited "ID" column plus the two that Gauge adds.
    ASSERT_EQ(explorer.size(), 3u);
    EXPECT_EQ(explorer.front()->displayName(), "ID");
    kfx::ExplorerAttrib* count = explorer.find("Count");
    EXPECT_FALSE(count->isAvailable(&gauge)) << "read-only columns are never available for editing";
    EXPECT_EQ(explorer.find("Mode")->columnKind(), 2);

    // The list operations change the shared descriptors.
    kfx::PEAttributes& own = Gauge::staticPEAttributes();
    own.setGroup("Count", "9_9");
    EXPECT_EQ(own.find("Count")->group(), "9_9");
    own.hideValue("Count");
    EXPECT_TRUE(static_cast<kfx::PEAttrib*>(own.find("Count"))->hasNoValue());
    // Puts the group back, since the descriptor is shared with every other Gauge.
    own.setGroup("Count", "1_1");
}

TEST(VariantsList, SelectionTexts) {
    Thing a, b;
    // A void pointer forgets its type and may only be cast back to the type it came from, so both
    // go through kfx::Base first.
    const Variant pa(static_cast<const void*>(static_cast<const kfx::Base*>(&a)));
    const Variant pb(static_cast<const void*>(static_cast<const kfx::Base*>(&b)));
    struct Case {
        std::vector<Variant> values;
        QString text;
    };
    // Different numbers read as min ~ max = mean:sum. For 1, 2 and 6 the sum is 9 and the mean 3,
    // which gives "1 ~ 6 = 3:9"; the mean of 4 and 5 stays 4.5 although they are integers. Equal
    // values collapse into one, texts are joined, and different pointers give just "Varies".
    const Case cases[] = {
        {{}, "Empty"},
        {{Variant("a"), Variant("a")}, "a"},
        {{Variant("a"), Variant("b")}, "a, b"},
        {{Variant(true), Variant(false)}, "false/true"},
        {{Variant(true), Variant(true)}, Variant(true).toDisplayString().toQString()},
        {{Variant(1.5), Variant(2.5)}, "1.5 ~ 2.5 = 2:4"},
        {{Variant(1.0), Variant(2.0), Variant(6.0)}, "1 ~ 6 = 3:9"},
        {{Variant(4), Variant(5)}, "4 ~ 5 = 4.5:9"},
        {{pa, pb}, "Varies"},
        {{pa, pa}, pa.toDisplayString().toQString()},
    };
    for (const Case& c : cases) {
        kfx::VariantsList list;
        for (const Variant& v : c.values)
            EXPECT_TRUE(list.add(v));
        EXPECT_EQ(list.toString(), c.text) << c.text.toStdString();
    }

    kfx::VariantsList numbers;
    numbers.add(Variant(1.5));
    const int before = kfx::diagnosticCount();
    // The first value sets the type of the list: an integer is refused among doubles, with a
    // diagnostic, and size and mean stay as they were.
    EXPECT_FALSE(numbers.add(Variant(2)));
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
    EXPECT_EQ(numbers.size(), 1);
    EXPECT_EQ(numbers.mean(), 1.5);
    kfx::VariantsList texts;
    texts.add(Variant("x"));
    EXPECT_EQ(texts.statistics(), "not number");
    // For values that are not numbers, 1e30 stands for "no mean", so callers cannot take it as a
    // result.
    EXPECT_EQ(texts.mean(), 1e30);
}

} // namespace
