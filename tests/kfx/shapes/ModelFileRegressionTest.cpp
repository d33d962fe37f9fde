#include "ShapeFixture.h"

#include "common/TestSupport.h"
#include "kfx/object/ReadContext.h"
#include "kfx/part/ModelFileCheck.h"
#include "kfx/part/Ownership.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/StraightLine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

/// Model files that once broke the reader or the writer, replayed through the whole check that
/// the fuzz target runs: open, check owners, walk, move, save, delete every line, reopen, save
/// again and compare. Under the sanitizers a use after free or a leak fails the run as well.
class ModelFileRegressionTest : public shapetest::ShapeTest {
protected:
    static QByteArray contents(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    /// The whole check; it leaves the application a fresh project, which the fixture then uses.
    kfx::ModelFileCheck run(const QByteArray& bytes) {
        deleteParts();
        kfx::ModelFileCheck result = kfx::ModelFileCheck::run(*app, bytes);
        project = app->project();
        return result;
    }
    kfx::ModelFileCheck check(const QString& name) {
        return run(contents(vireo::test::dataPath("fuzz-regressions/" + name)));
    }

    /// Opens a recorded file as the check does and answers its first part (null when none).
    kfx::Part* open(const QString& name) {
        QDomDocument document;
        if (!document.setContent(contents(vireo::test::dataPath("fuzz-regressions/" + name))))
            return nullptr;
        kfx::Part* first = nullptr;
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            auto* part = [] {
                const kfx::ReadingPass building;
                return dynamic_cast<kfx::Part*>(kfx::Prototype::instance().create("kfx::Part"));
            }();
            EXPECT_TRUE(kfx::Project::readTree(*part, e))
                << kfx::XmlAttrib::failures().join("\n").toStdString();
            EXPECT_EQ(part->parent(), nullptr);
            part->parent(project);
            part->activate();
            first = first ? first : part;
        }
        return first;
    }

    QString save() {
        QDomDocument document(kfx::Project::documentName());
        QDomElement root = document.createElement("project");
        document.appendChild(root);
        for (kfx::Part* p : project->parts.elements())
            root.appendChild(kfx::Project::writeTree(*p, document));
        return document.toString(1);
    }

    QStringList faults() {
        std::vector<kfx::Object*> roots(project->parts.elements().begin(), project->parts.elements().end());
        return kfx::ownershipFaults(roots, project);
    }

    static QStringList failuresMatching(const QString& pattern) {
        return kfx::XmlAttrib::failures().filter(QRegularExpression(pattern));
    }

    void TearDown() override {
        deleteParts();
        ShapeTest::TearDown();
    }
};

TEST_F(ModelFileRegressionTest, RegressionPointsBelongToThePartTheyAreReadIntoAndASaveTakesNothing) {
    // The points name no parent, a wrong one, and a line: the part holds them all. Before, the
    // first two stayed parentless, the save made the line and the arc their owners, and deleting
    // the line freed a point that the part still listed.
    kfx::Part* part = open("fault-1-point-with-two-owners.xml");
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->pointsContainer()->count(), 3u);
    for (kfx::Shape* p : part->pointsContainer()->elements())
        EXPECT_EQ(p->parent(), static_cast<kfx::Parent*>(part));
    EXPECT_EQ(failuresMatching("^Attribute \"P\" of kfx::Point .*stays its owner").size(), 2)
        << kfx::XmlAttrib::failures().join("\n").toStdString();
    EXPECT_TRUE(faults().isEmpty()) << faults().join("\n").toStdString();

    auto* line = dynamic_cast<kfx::StraightLine*>(part->linesContainer()->at(0));
    ASSERT_NE(line, nullptr);
    const QString first = save();
    for (kfx::Shape* p : part->pointsContainer()->elements())
        EXPECT_EQ(p->parent(), static_cast<kfx::Parent*>(part)) << "saving took a point";
    EXPECT_TRUE(line->childObjects()->empty());
    EXPECT_EQ(kfx::ModelFileCheck::canonicalKeys(save()), kfx::ModelFileCheck::canonicalKeys(first));

    line->remove();
    ASSERT_EQ(part->pointsContainer()->count(), 3u);
    for (kfx::Shape* p : part->pointsContainer()->elements()) {
        p->update(); // the redraw that read freed memory
        EXPECT_EQ(p->parent(), static_cast<kfx::Parent*>(part));
    }
}

TEST_F(ModelFileRegressionTest, ASaveWritesAPointNothingHoldsOnceWithoutTakingIt) {
    kfx::Part::registerPrototypes();
    auto* part = new kfx::Part();
    part->parent(project);
    part->activate();
    auto* a = new kfx::Point(0, 0, 0);
    auto* b = new kfx::Point(3, 0, 0);
    auto* ab = new kfx::StraightLine(a, b);
    auto* again = new kfx::StraightLine(b, a);
    part->addShape(ab);
    part->addShape(again);
    const QString text = save();
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(ab->childObjects()->empty());
    EXPECT_TRUE(again->childObjects()->empty());
    EXPECT_EQ(text.count("<kfx_Point"), 2) << text.toStdString();
    EXPECT_EQ(kfx::ownershipFaults({part}, project).filter("nothing holds").size(), 4);
    part->linesContainer()->remove(ab);
    part->linesContainer()->remove(again);
    delete ab;
    delete again;
    delete a;
    delete b;

    // Read back, the line that wrote them owns them, and a second save is the same.
    const kfx::ModelFileCheck check = run(text.toUtf8());
    EXPECT_TRUE(check.faults.isEmpty()) << check.faults.join("\n").toStdString();
}

TEST_F(ModelFileRegressionTest, RegressionAPartIsNeverAttachedToAnObjectThatCannotHoldIt) {
    // The part names as its parent the key of one of its own points (in the file the project's
    // key): it stays for the project to take. Before, the point became its parent and the part
    // vanished from the next save.
    kfx::Part* part = open("fault-2-part-under-a-point.xml");
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(project->parts.contains(part));
    EXPECT_EQ(part->parent(), static_cast<kfx::Parent*>(project));
    EXPECT_TRUE(save().contains("kfx_StraightLine"));

    // Read on its own, a part whose "P" names a point outside it is refused that parent.
    auto* point = new kfx::Point(1, 2, 0);
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral("<kfx_Part><kfx_Object k=\"50\" P=\"60\"/></kfx_Part>")));
    kfx::ReadContext context;
    context.searchKey().add(60, point);
    auto* lone = [] {
        const kfx::ReadingPass building;
        return dynamic_cast<kfx::Part*>(kfx::Prototype::instance().create("kfx::Part"));
    }();
    kfx::XmlAttrib::clearFailures();
    EXPECT_TRUE(kfx::Project::readTree(*lone, document.documentElement(), context));
    EXPECT_EQ(lone->parent(), nullptr);
    EXPECT_EQ(failuresMatching("names kfx::Point .*cannot hold it").size(), 1)
        << kfx::XmlAttrib::failures().join("\n").toStdString();
    delete lone;
    delete point;
}

TEST_F(ModelFileRegressionTest, RegressionADuplicateKeyIsRefusedAndAPointStillInUseKeepsAnOwner) {
    // Key 5 is given to a point of the multi-arc and to a point of the part; the line names it.
    // Before, deleting the multi-arc let the point go to nobody, and it leaked.
    kfx::Part* part = open("fault-3-duplicate-key-leaks-a-point.xml");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(failuresMatching("^Duplicate key 5: ").size(), 1)
        << kfx::XmlAttrib::failures().join("\n").toStdString();
    auto* multi = dynamic_cast<kfx::MultiArc*>(part->linesContainer()->at(0));
    auto* line = dynamic_cast<kfx::StraightLine*>(part->linesContainer()->at(1));
    ASSERT_TRUE(multi && line);
    kfx::Point* shared = line->firstPoint();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, multi->firstPoint()) << "the key names the first object that had it";

    multi->remove();
    EXPECT_EQ(shared->parent(), static_cast<kfx::Parent*>(part));
    EXPECT_TRUE(part->pointsContainer()->contains(shared));
    EXPECT_TRUE(faults().isEmpty()) << faults().join("\n").toStdString();
}

TEST_F(ModelFileRegressionTest, RegressionDegenerateArcsAreReportedWhenReadAndSaveTheSameTwice) {
    const kfx::ModelFileCheck result = check("fault-4-degenerate-arcs.xml");
    EXPECT_TRUE(result.faults.isEmpty()) << result.faults.join("\n").toStdString();
    EXPECT_EQ(kfx::ModelFileCheck::canonicalKeys(result.firstSave),
              kfx::ModelFileCheck::canonicalKeys(result.secondSave));

    open("fault-4-degenerate-arcs.xml");
    EXPECT_EQ(failuresMatching("kfx::SingleArc .*: its points define no arc").size(), 2)
        << kfx::XmlAttrib::failures().join("\n").toStdString();
}

TEST_F(ModelFileRegressionTest, CompressedFilesAreExpandedOnlyWhenTheirHeaderIsBelievable) {
    const QByteArray text = "<project><kfx_Part><kfx_Object k=\"1\"/></kfx_Part></project>";
    const QByteArray packed = qCompress(text);
    QByteArray out;
    QString error;
    ASSERT_TRUE(kfx::XmlIO::uncompress(packed, out, &error)) << error.toStdString();
    EXPECT_EQ(out, text);

    auto withClaim = [&](quint32 claimed) {
        QByteArray bytes = packed;
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((claimed >> (24 - 8 * i)) & 0xff);
        return bytes;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"too short for a header", QByteArray("\0\0", 2)},
        {"claims nothing", withClaim(0)},
        {"claims 4 GB from a few bytes", withClaim(0xffffffffu)},
        {"claims more than deflate can give", withClaim(static_cast<quint32>(packed.size()) * 2000u)},
        {"damaged stream", packed.left(4) + QByteArray(20, 'x')},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        error.clear();
        EXPECT_FALSE(kfx::XmlIO::uncompress(c.bytes, out, &error));
        EXPECT_TRUE(out.isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(kfx::XmlIO::uncompress(packed, out, &error, text.size() - 1)) << "over the caller's limit";
}

TEST_F(ModelFileRegressionTest, TheOwnershipCheckFindsAnObjectHeldTwiceOrByAnotherThanItsParent) {
    kfx::Part::registerPrototypes();
    auto* one = new kfx::Part();
    auto* two = new kfx::Part();
    one->parent(project);
    two->parent(project);
    one->activate();
    two->activate();
    auto* p = new kfx::Point(0, 0, 0);
    one->addShape(p);
    EXPECT_TRUE(faults().isEmpty());
    two->pointsContainer()->add(p); // the parent stays the first part
    const QStringList found = faults();
    ASSERT_EQ(found.size(), 1) << found.join("\n").toStdString();
    EXPECT_TRUE(found[0].contains(" and by kfx::Part")) << found[0].toStdString();
    two->pointsContainer()->remove(p);
}

// A part whose arc cannot pass through its points (its middle point's key names nothing), a point
// of a class no one knows and one whose key another point has: the file is read with its
// messages, and once its project was closed one kfx::Point was still alive among the objects in
// no project. Taking the parts apart, the multi-arc let go of its point while two lines still
// used it and no part could take it; the keeper of such points let it go only when another came.
// Closing the project frees it.
TEST_F(ModelFileRegressionTest, RegressionADamagedArcLeavesNoObjectAliveAfterItsProjectCloses) {
    const auto alive = [] {
        QStringList names;
        for (kfx::Object* o : kfx::List::unplaced()->objects()) {
            QString text = o->className().toQString() + " " + o->name();
            if (auto* point = dynamic_cast<kfx::Point*>(o))
                text += QStringLiteral(" at (%1, %2)").arg(point->x()).arg(point->y());
            names << text;
        }
        return names;
    };
    const QStringList before = alive();
    // The check opens the file as a project, works on it (moves, saves, deletes every line and
    // point) and closes it, leaving a fresh one.
    const kfx::ModelFileCheck result = check("damaged-arc-leaves-a-point.xml");
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(alive().join("; ").toStdString(), before.join("; ").toStdString()) << "after the check";
}

// The check read its input with the XML reader straight, so the fuzz target could not reach the
// limits of an open: 30,000 nested elements ended it in the reader's recursion. It reads as an open
// does; "nested-near-the-depth-limit.xml" (197 deep) opens, one level past the limit does not.
TEST_F(ModelFileRegressionTest, RegressionTheCheckReadsWithinTheLimitsOfAnOpen) {
    EXPECT_FALSE(run(QByteArray("<a>").repeated(30000)).opened);
    const QByteArray nearLimit =
        contents(vireo::test::dataPath("fuzz-regressions/nested-near-the-depth-limit.xml"));
    EXPECT_TRUE(run(nearLimit).opened);
    // Two parts more inside the innermost: its last object lies 201 deep.
    QByteArray past = nearLimit;
    ASSERT_EQ(past.count("<parts_container></parts_container>"), 1);
    past.replace("<parts_container></parts_container>",
                 "<parts_container><kfx_Part><kfx_Object/><parts_container><kfx_Part><kfx_Object/></kfx_Part>"
                 "</parts_container></kfx_Part></parts_container>");
    EXPECT_FALSE(run(past).opened);
}

TEST_F(ModelFileRegressionTest, EveryRecordedFileRoundTripsWithOneOwnerPerObject) {
    const QDir folder(vireo::test::dataPath("fuzz-regressions"));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << folder.path().toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const kfx::ModelFileCheck result = run(contents(folder.filePath(name)));
        EXPECT_TRUE(result.faults.isEmpty()) << result.faults.join("\n").toStdString() << "\n--- first save\n"
                                             << result.firstSave.toStdString() << "\n--- second save\n"
                                             << result.secondSave.toStdString();
    }
}

} // namespace
