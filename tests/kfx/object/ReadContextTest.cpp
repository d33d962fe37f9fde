#include "ObjectFixtures.h"

#include "kfx/app/Project.h"
#include "kfx/object/ReadContext.h"

#include <QDomDocument>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

using kfx::Project;
using kfx::ReadContext;
using vtest::Thing;

/// A root that notes the flag of the read its post-read pass runs in.
class FlagNotingThing : public Thing {
public:
    void enterTreePass(kfx::TreePass pass, ReadContext& read) override {
        Thing::enterTreePass(pass, read);
        if (pass != kfx::TreePass::Update)
            return;
        seenOlderFormat = read.olderFileFormat();
        seenVersion = read.fileVersion();
        seenBound = ReadContext::current() == &read;
    }
    bool seenOlderFormat = false;
    QString seenVersion;
    /// The read the pass carries is the one bound to the thread.
    bool seenBound = false;
};

/// A root that notes whether its read is in its reading pass while it is applied, or throws there.
class PassNotingThing : public Thing {
public:
    explicit PassNotingThing(bool throws = false) : throws_(throws) {}
    void enterTreePass(kfx::TreePass pass, ReadContext& read) override {
        if (pass == kfx::TreePass::Apply) {
            readingWhileApplied = Project::isReading();
            if (throws_)
                throw std::runtime_error("apply failed");
        }
        Thing::enterTreePass(pass, read);
    }
    bool readingWhileApplied = false;

private:
    bool throws_;
};

// Both files use the same keys: a table of file keys shared by the two reads would send the
// parents and links of one file to the objects of the other.
const QString readContextFile = QStringLiteral("<vtest_Thing k='1' count='1'>"
                                               "<vtest_Thing k='20' P='1' count='2' link='30'/>"
                                               "<vtest_Thing k='30' P='1' count='3' link='20'/>"
                                               "</vtest_Thing>");

struct ReadCase {
    const char* version;
    bool older;
    int overriddenCount; // given for key 20; 0 for none
};

/// What one read made of the file, checked against its case.
void expectReadAsItsCase(const FlagNotingThing& root, const ReadCase& c, const QStringList& faults) {
    SCOPED_TRACE(c.version);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_EQ(root.seenOlderFormat, c.older);
    EXPECT_EQ(root.seenVersion, c.version);
    EXPECT_TRUE(root.seenBound);
    ASSERT_EQ(root.children().size(), 2u);
    Thing* first = root.children()[0];
    Thing* second = root.children()[1];
    EXPECT_EQ(first->parent(), static_cast<const kfx::Parent*>(&root));
    EXPECT_EQ(second->parent(), static_cast<const kfx::Parent*>(&root));
    EXPECT_EQ(first->link(), second) << "a link goes to the object of the same file";
    EXPECT_EQ(second->link(), first);
    EXPECT_EQ(first->count(), c.overriddenCount != 0 ? c.overriddenCount : 2);
    EXPECT_EQ(second->count(), 3) << "an override of another key leaves the object alone";
    EXPECT_EQ(root.count(), 1);
}

class ReadContexts : public vtest::ObjectTest {
protected:
    static kfx::PropertyOverrides overridesOf(const ReadCase& c) {
        kfx::PropertyOverrides overrides;
        if (c.overriddenCount != 0)
            overrides.addPropertyOverride(20, "count", QString::number(c.overriddenCount));
        return overrides;
    }
    static void prepare(ReadContext& read, const ReadCase& c) {
        read.setFileVersion(c.version);
        read.setOlderFileFormat(c.older);
    }
};

// One read goes a pass further, then the other, on one thread: each pass runs in its own read.
TEST_F(ReadContexts, InterleavedReadsKeepTheirKeysOverridesAndFlagsApart) {
    const ReadCase cases[2] = {{"VIREO_file_V_2_0_0", true, 50}, {"VIREO_file_V_3_6_0", false, 0}};
    QDomDocument document;
    ASSERT_TRUE(document.setContent(readContextFile));
    ReadContext first(overridesOf(cases[0]));
    ReadContext second(overridesOf(cases[1]));
    prepare(first, cases[0]);
    prepare(second, cases[1]);
    FlagNotingThing roots[2];
    ReadContext* reads[2] = {&first, &second};
    const auto pass = [&](auto step) {
        for (int i = 0; i < 2; ++i) {
            const ReadContext::Running running(*reads[i]);
            step(roots[i], *reads[i]);
        }
    };
    pass([&](Thing& root, ReadContext&) { root.readXml(document.documentElement(), true); });
    pass([](Thing& root, ReadContext&) { root.applyXml(); });
    pass([](Thing& root, ReadContext& read) {
        read.propertyOverrides().applyGlobalOverrides(read.searchKey().fileKeyOf(&root));
        if (read.propertyOverrides().hasPropertyOverrides()) {
            root.applyOverrides();
            read.propertyOverrides().judgePropertyOverrides(read.searchKey());
        }
    });
    pass([](Thing& root, ReadContext&) { root.updateAll(); });
    for (int i = 0; i < 2; ++i)
        expectReadAsItsCase(roots[i], cases[i], reads[i]->propertyOverrides().propertyOverrideFaults());
    EXPECT_FALSE(second.propertyOverrides().hasPropertyOverrides())
        << "the other read's overrides stay its own";
    EXPECT_EQ(ReadContext::current(), nullptr) << "no read is left bound";
}

// The reading flag is the read's: seen only where that read runs, back to the read bound before
// when an inner one ends, and clear after a read that threw, so its context can read again.
TEST_F(ReadContexts, TheReadingFlagBelongsToTheReadThatRuns) {
    EXPECT_FALSE(Project::isReading()) << "outside any read nothing is being read";
    EXPECT_FALSE(Project::isPostReadRunning());
    EXPECT_TRUE(Project::geometryUpdatesEnabled());
    ReadContext outer;
    outer.setReading(true);
    EXPECT_FALSE(Project::isReading()) << "a read that is not running is not seen";
    {
        const ReadContext::Running running(outer);
        EXPECT_TRUE(Project::isReading());
        EXPECT_FALSE(Project::geometryUpdatesEnabled());
        bool seenElsewhere = true;
        std::thread([&] { seenElsewhere = Project::isReading(); }).join();
        EXPECT_FALSE(seenElsewhere) << "another thread runs no read";
        {
            ReadContext inner;
            const ReadContext::Running innerRunning(inner);
            EXPECT_FALSE(Project::isReading()) << "the inner read has its own flags";
            {
                const kfx::ReadingPass pass(inner);
                EXPECT_TRUE(Project::isReading());
            }
            EXPECT_FALSE(inner.reading());
        }
        EXPECT_TRUE(Project::isReading()) << "the outer read is back when the inner one ends";
    }
    {
        const kfx::ReadingPass own;
        EXPECT_TRUE(Project::isReading());
        EXPECT_NE(ReadContext::current(), &outer);
    }
    EXPECT_EQ(ReadContext::current(), nullptr);
    EXPECT_FALSE(Project::isReading());

    QDomDocument document;
    ASSERT_TRUE(document.setContent(readContextFile));
    ReadContext read;
    PassNotingThing failing(true);
    EXPECT_FALSE(Project::readTree(failing, document.documentElement(), read));
    EXPECT_TRUE(failing.readingWhileApplied);
    EXPECT_FALSE(read.reading()) << "a read that threw leaves its flags clear";
    EXPECT_FALSE(read.postReadRunning());
    EXPECT_FALSE(Project::isReading());
    PassNotingThing sound;
    EXPECT_TRUE(Project::readTree(sound, document.documentElement()));
    EXPECT_TRUE(sound.readingWhileApplied) << "the next read on the thread reads with its own flags";
    EXPECT_FALSE(Project::isReading());
}

// A project opened while another is read: two threads read their files at once, again and again,
// each with its own overrides and version, and each gets its own file right.
TEST_F(ReadContexts, ReadsOnTwoThreadsAtOnceEachGetTheirOwnFile) {
    const ReadCase cases[2] = {{"VIREO_file_V_1_0", true, 70}, {"VIREO_file_V_3_6_0", false, 0}};
    constexpr int rounds = 150;
    std::atomic<int> ready{0};
    std::vector<QStringList> problems(2);
    const auto reader = [&](int which) {
        const ReadCase& c = cases[which];
        const kfx::PropertyOverrides overrides = overridesOf(c);
        QDomDocument document;
        document.setContent(readContextFile);
        ++ready;
        while (ready.load() < 2) {
        }
        for (int round = 0; round < rounds; ++round) {
            FlagNotingThing root;
            ReadContext read(overrides);
            prepare(read, c);
            if (!Project::readTree(root, document.documentElement(), read))
                problems[which] << QStringLiteral("round %1 was not read").arg(round);
            const Thing* first = root.children().size() == 2 ? root.children()[0] : nullptr;
            const Thing* second = first ? root.children()[1] : nullptr;
            const bool right = first && second && first->link() == second && second->link() == first &&
                               first->parent() == &root && second->parent() == &root &&
                               first->count() == (c.overriddenCount != 0 ? c.overriddenCount : 2) &&
                               second->count() == 3 && root.seenOlderFormat == c.older &&
                               root.seenVersion == c.version && root.seenBound &&
                               read.propertyOverrides().propertyOverrideFaults().isEmpty();
            if (!right)
                problems[which] << QStringLiteral("round %1 read another file's objects or flags").arg(round);
        }
    };
    std::thread one(reader, 0);
    std::thread two(reader, 1);
    one.join();
    two.join();
    EXPECT_TRUE(problems[0].isEmpty()) << problems[0].join('\n').toStdString();
    EXPECT_TRUE(problems[1].isEmpty()) << problems[1].join('\n').toStdString();
    EXPECT_TRUE(kfx::List::unplaced()->isConsistent());
}

} // namespace
