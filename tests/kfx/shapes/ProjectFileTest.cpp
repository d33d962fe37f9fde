#include "ShapeFixture.h"

#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfx/object/List.h"
#include "kfx/object/ReadContext.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/CurveLine.h"
#include "kfx/shapes/MultiArc.h"
#include "kfx/shapes/PolyLine.h"
#include "kfx/shapes/SingleArc.h"
#include "kfx/shapes/StraightLine.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <map>
#include <vector>

namespace {

/// A small model as an engineer draws it: a part whose lines, arc, multi-arc, polyline and curve
/// line share points, and a construction line, saved as a project file.
class ProjectFileTest : public shapetest::ShapeTest {
protected:
    void TearDown() override {
        deleteParts();
        ShapeTest::TearDown();
    }

    kfx::Point* point(kfx::Part* part, double x, double y) {
        auto* p = new kfx::Point(x, y, 0);
        part->addShape(p);
        return p;
    }

    void buildModel() {
        kfx::Part::registerPrototypes();
        auto* part = new kfx::Part();
        part->parent(project);
        part->activate();
        kfx::Point* a = point(part, 0, 0);
        kfx::Point* b = point(part, 4, 0);
        kfx::Point* c = point(part, 4, 3);
        kfx::Point* e = point(part, -4, 0);
        kfx::Point* m = point(part, 0, 4);
        b->setDefaultColorText("10, 20, 30, 255");
        auto* ab = new kfx::StraightLine(a, b);
        auto* bc = new kfx::StraightLine(b, c);
        ab->setEdgeColorText("1, 2, 3, 4");
        part->addShape(ab);
        part->addShape(bc);
        auto* arc = new kfx::SingleArc();
        part->addShape(arc);
        arc->setPoints(e, b, m); // from b over m to e
        arc->setSelectColorText("5, 6, 7, 8");
        auto* multi = new kfx::MultiArc();
        part->addShape(multi);
        geometry::Point g1(0, -1, 0), g2(1, -2, 0), g3(2, -1, 0), g4(3, -2, 0);
        multi->setPoints({&g1, &g2, &g3, &g4});
        auto* poly = new kfx::PolyLine();
        part->addShape(poly);
        poly->appendLine(new kfx::CurveLine(a, c, nullptr));
        poly->appendLine(new kfx::CurveLine(c, new kfx::Point(5, 4, 0), m)); // an arc segment
        auto* bend = new kfx::SingleArc(); // an arc in the chain, on points of its own
        bend->setPoints(new kfx::Point(-4, 4, 0), m, new kfx::Point(-2, 6, 0));
        poly->appendLine(bend);
        auto* curve = new kfx::CurveLine(e, new kfx::Point(-2, -2, 0), a);
        part->addShape(curve);
        auto* construction =
            new kfx::ConstructionLine(project, geometry::Point(0, 1, 0), geometry::Point(1, 1, 0), true);
        construction->setDefaultColorText("9, 9, 9, 255");
    }

    /// The project with its parts and construction lines under one root element.
    QString save() {
        QDomDocument document(kfx::Project::documentName());
        QDomElement root = document.createElement("project");
        document.appendChild(root);
        root.appendChild(kfx::Project::writeTree(*project, document));
        return document.toString(1);
    }

    /// Reads the text into a fresh project, which becomes the open one.
    bool open(const QString& text) {
        QDomDocument document;
        if (!document.setContent(text))
            return false;
        deleteParts();
        app->releaseProject();
        delete project;
        project = new kfx::Project();
        app->setProject(project);
        if (!document.documentElement().firstChildElement("kfx_Project").isNull())
            return kfx::Project::readTree(*project, document.documentElement());
        // Parts written alone.
        bool ok = true;
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull();
             e = e.nextSiblingElement()) {
            auto* part = [] {
                const kfx::ReadingPass building;
                return dynamic_cast<kfx::Part*>(kfx::Prototype::instance().create("kfx::Part"));
            }();
            if (!part)
                return false;
            ok = kfx::Project::readTree(*part, e) && ok;
            part->parent(project);
            part->activate();
        }
        return ok;
    }

    /// The text with every key replaced by its rank of first appearance: keys are handed out
    /// afresh when a file is read.
    static QString canonicalKeys(const QString& text) {
        static const QRegularExpression reference(R"re(\b(k|P|fP|lP|cMP|thisObject)="(\d+)")re");
        std::map<QString, int> rank;
        QString out;
        qsizetype from = 0;
        for (auto it = reference.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int r = rank.emplace(m.captured(2), static_cast<int>(rank.size())).first->second;
            out +=
                text.mid(from, m.capturedStart() - from) + m.captured(1) + "=\"#" + QString::number(r) + "\"";
            from = m.capturedEnd();
        }
        return out + text.mid(from);
    }

    /// The text as a file read from it saves it: a plain point's colours are not read.
    static QString withoutPointColours(QString text) {
        static const QRegularExpression pointElement(R"re(<kfx_Point [^>]*>)re");
        static const QRegularExpression colour(R"re( (dCol|sCol|eCol)="[^"]*")re");
        QString out;
        qsizetype from = 0;
        for (auto it = pointElement.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(from, m.capturedStart() - from) + m.captured(0).remove(colour);
            from = m.capturedEnd();
        }
        return out + text.mid(from);
    }

    kfx::Part* modelPart() {
        for (kfx::Part* p : project->parts.elements())
            if (p->pointsContainer()->count() > 0)
                return p;
        return nullptr;
    }
};

// Saved, opened and saved again, the file is the same but for a plain point's colours, which a read
// leaves to the point's settings.
TEST_F(ProjectFileTest, ASavedModelOpensAndSavesAgainUnchanged) {
    buildModel();
    const QString first = save();
    // The fuzz target's seed corpus is this file, plain and compressed (fuzz/corpus).
    if (const QByteArray seeds = qgetenv("VIREO_FUZZ_SEED_DIR"); !seeds.isEmpty()) {
        QFile plain(QDir(QString::fromLocal8Bit(seeds)).filePath("model.xml"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write(first.toUtf8());
        QFile packed(QDir(QString::fromLocal8Bit(seeds)).filePath("model.xml.z"));
        ASSERT_TRUE(packed.open(QIODevice::WriteOnly));
        packed.write(qCompress(first.toUtf8()));
    }
    ASSERT_TRUE(open(first));
    // Only the parts' link to the project, which this file leaves out, may be missing.
    EXPECT_TRUE(
        kfx::XmlAttrib::failures().filter(QRegularExpression("^(?!Attribute \"P\" of kfx::Part)")).isEmpty())
        << kfx::XmlAttrib::failures().join("\n").toStdString();
    const QString second = save();
    ASSERT_NE(withoutPointColours(first), first) << "the model has a point of its own colour";
    EXPECT_EQ(canonicalKeys(withoutPointColours(first)).toStdString(), canonicalKeys(second).toStdString());

    kfx::Part* part = modelPart();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->pointsContainer()->count(), 5u);
    ASSERT_EQ(part->linesContainer()->count(), 6u);
    auto point = [&](unsigned i) { return dynamic_cast<kfx::Point*>(part->pointsContainer()->at(i)); };
    kfx::Point *a = point(0), *b = point(1), *c = point(2), *e = point(3), *m = point(4);
    ASSERT_TRUE(a && b && c && e && m);
    EXPECT_EQ(b->defaultColorValue(), "0, 255, 0, 255") << "a plain point read takes no colour";
    auto* ab = dynamic_cast<kfx::StraightLine*>(part->linesContainer()->at(0));
    auto* bc = dynamic_cast<kfx::StraightLine*>(part->linesContainer()->at(1));
    auto* arc = dynamic_cast<kfx::SingleArc*>(part->linesContainer()->at(2));
    auto* multi = dynamic_cast<kfx::MultiArc*>(part->linesContainer()->at(3));
    auto* poly = dynamic_cast<kfx::PolyLine*>(part->linesContainer()->at(4));
    auto* curve = dynamic_cast<kfx::CurveLine*>(part->linesContainer()->at(5));
    ASSERT_TRUE(ab && bc && arc && multi && poly && curve);
    EXPECT_EQ(ab->firstPoint(), a);
    EXPECT_EQ(ab->lastPoint(), b);
    EXPECT_EQ(bc->firstPoint(), b);
    EXPECT_EQ(ab->edgeColorValue(), "1, 2, 3, 4");
    EXPECT_EQ(arc->firstPoint(), b);
    EXPECT_EQ(arc->lastPoint(), e);
    EXPECT_EQ(arc->middlePoint(), m);
    EXPECT_NEAR(arc->radius(), 4.0, 1e-12);
    EXPECT_EQ(arc->selectColorValue(), "5, 6, 7, 8");
    EXPECT_EQ(multi->numberOfArcs(), 3u);
    EXPECT_EQ(multi->lastPoint()->x(), 3.0);
    ASSERT_EQ(poly->numLines(), 3);
    EXPECT_EQ(poly->firstPoint(), a);
    EXPECT_EQ(poly->line(1)->lastPoint(), c);
    EXPECT_EQ(poly->line(2)->firstPoint(), c);
    EXPECT_EQ(poly->line(2)->lastPoint(), m);
    EXPECT_EQ(poly->line(2)->numPoints(), 3);
    auto* bend = dynamic_cast<kfx::SingleArc*>(poly->line(3));
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->firstPoint(), m);
    ASSERT_NE(bend->middlePoint(), nullptr); // its middle point was held by nothing and not saved
    EXPECT_NEAR(bend->middlePoint()->y(), 6.0, 1e-12);
    EXPECT_NEAR(bend->radius(), 2.0, 1e-12);
    EXPECT_EQ(curve->firstPoint(), e);
    EXPECT_EQ(curve->lastPoint(), a);
    EXPECT_EQ(curve->numPoints(), 3);
    // Each shape is registered once with each point it is built on.
    EXPECT_EQ(b->observers()->count(), 3u); // ab, bc, arc
    for (kfx::Shape* user :
         {static_cast<kfx::Shape*>(ab), static_cast<kfx::Shape*>(bc), static_cast<kfx::Shape*>(arc)})
        EXPECT_TRUE(b->observers()->contains(user));

    kfx::Part* lines = kfx::ConstructionLine::constructionLinesPart(*project);
    ASSERT_EQ(lines->linesContainer()->count(), 1u);
    auto* construction = dynamic_cast<kfx::ConstructionLine*>(lines->linesContainer()->at(0));
    ASSERT_NE(construction, nullptr);
    EXPECT_EQ(construction->defaultColorValue(), "200, 200, 200, 255") << "the colour given does not stay";
    EXPECT_EQ(construction->firstY(), 1.0);
}

} // namespace

namespace {

using EditTest = shapetest::ShapeTest;

// Deleting the arc's middle point left the arc pointing at freed memory: the arc did not hear of it.
// Deleting an end point left the other points listing the arc, freed later with it.
TEST_F(EditTest, DeletingAPointAnArcUsesLeavesNoDanglingReference) {
    {
        kfx::Point first(4, 0, 0), last(-4, 0, 0);
        auto* middle = new kfx::Point(0, 4, 0);
        kfx::SingleArc arc;
        arc.setPoints(&last, &first, middle);
        const int key = middle->key();
        middle->remove(); // refused: the arc is built on it
        EXPECT_EQ(middle->keyList()->object(key), middle);
        EXPECT_EQ(arc.middlePoint(), middle);
        arc.setPoints(&last, &first, new kfx::Point(0, -4, 0));
        EXPECT_EQ(middle->observers()->count(), 0u);
        delete middle;
        delete arc.middlePoint();
    }
    for (int gone = 0; gone < 3; ++gone) {
        auto* first = new kfx::Point(4, 0, 0);
        auto* last = new kfx::Point(-4, 0, 0);
        auto* middle = new kfx::Point(0, 4, 0);
        kfx::Point* points[] = {first, last, middle};
        auto* arc = new kfx::SingleArc();
        arc->setPoints(last, first, middle);
        delete points[gone];
        EXPECT_NE(arc->firstPoint(), points[gone]) << gone;
        EXPECT_NE(arc->lastPoint(), points[gone]) << gone;
        EXPECT_NE(arc->middlePoint(), points[gone]) << gone;
        (void)arc->boundingBox();
        const QDomDocument doc = write(*arc);
        delete arc;
        // The points left must not list the deleted arc.
        for (int i = 0; i < 3; ++i)
            if (i != gone) {
                EXPECT_EQ(points[i]->observers()->count(), 0u) << gone << " " << i;
                delete points[i];
            }
    }
}

} // namespace

namespace {

using BadFileTest = ProjectFileTest;

// A damaged file is read as far as it goes: what is wrong is reported, nothing crashes, and
// writing what was read works.
TEST_F(BadFileTest, DamagedReferencesAreReportedNotFollowed) {
    const QString points = R"(<points_container>
        <kfx_Point k="3" P="2" x="4"/><kfx_Point k="4" P="2" y="4"/><kfx_Point k="5" P="2" x="-4"/>
        </points_container>)";
    // A reference that the format leaves out when a shape lacks the point is read quietly.
    struct Case {
        const char* name;
        QString lines;
        bool reported = true;
    } cases[] = {
        {"line end of no object",
         R"(<kfx_StraightLine><kfx_Line k="8" P="2" fP="3" lP="99"/></kfx_StraightLine>)"},
        {"line end not a number",
         R"(<kfx_StraightLine><kfx_Line k="8" P="2" fP="x" lP="4"/></kfx_StraightLine>)"},
        {"line end of the wrong class",
         R"(<kfx_StraightLine><kfx_Line k="8" P="2" fP="3" lP="9"/></kfx_StraightLine>
            <kfx_StraightLine><kfx_Line k="9" P="2" fP="3" lP="4"/></kfx_StraightLine>)"},
        {"line ends missing", R"(<kfx_StraightLine><kfx_Line k="8" P="2"/></kfx_StraightLine>)", false},
        {"arc end of no object", R"(<kfx_SingleArc fP="3" lP="77" cMP="4" pVec="0,0,1" cPStr="0,0,0">
            <kfx_Curve><kfx_Line k="8" P="2" fP="3" lP="77"/></kfx_Curve></kfx_SingleArc>)"},
        {"arc middle of the wrong class", R"(<kfx_SingleArc fP="3" lP="5" cMP="2" pVec="0,0,1" cPStr="0,0,0">
            <kfx_Curve><kfx_Line k="8" P="2" fP="3" lP="5"/></kfx_Curve></kfx_SingleArc>)"},
        {"arc middle missing", R"(<kfx_SingleArc fP="3" lP="5" pVec="0,0,1" cPStr="0,0,0">
            <kfx_Curve><kfx_Line k="8" P="2" fP="3" lP="5"/></kfx_Curve></kfx_SingleArc>)",
         false},
        {"arc on three points in a row", R"(<kfx_SingleArc fP="3" lP="5" cMP="3" pVec="0,0,1" cPStr="x">
            <kfx_Curve><kfx_Line k="8" P="2" fP="3" lP="5"/></kfx_Curve></kfx_SingleArc>)"},
        {"curve line end of no object",
         R"(<kfx_CurveLine><kfx_Line k="8" P="2" fP="3" lP="66"/></kfx_CurveLine>)"},
        {"curve line end of the wrong class",
         R"(<kfx_CurveLine><kfx_Line k="8" P="2" fP="2" lP="4"/></kfx_CurveLine>)"},
        {"polyline of foreign lines", R"(<kfx_PolyLine><kfx_Line k="8" P="2" fP="3" lP="55"/>
            <lines_container><kfx_Point k="9" P="8"/><kfx_Nothing k="10"/></lines_container></kfx_PolyLine>)"},
        {"multi-arc of one point",
         R"(<kfx_MultiArc Archs="4"><kfx_Curve><kfx_Line k="8" P="2" fP="3" lP="3"/></kfx_Curve>
            <points_container><kfx_StraightLine><kfx_Line k="9" P="8"/></kfx_StraightLine></points_container></kfx_MultiArc>)"},
        {"duplicate keys", R"(<kfx_StraightLine><kfx_Line k="3" P="2" fP="3" lP="4"/></kfx_StraightLine>
            <kfx_StraightLine><kfx_Line k="8" P="2" fP="4" lP="4"/></kfx_StraightLine>)"},
        {"line of zero length",
         R"(<kfx_StraightLine><kfx_Line k="8" P="2" fP="3" lP="3"/></kfx_StraightLine>)", false},
        {"arc from a point to itself",
         R"(<kfx_SingleArc fP="3" lP="3" cMP="4" pVec="0,0,1" cPStr="2,0,0">
            <kfx_Curve><kfx_Line k="8" P="2" fP="3" lP="3"/></kfx_Curve></kfx_SingleArc>)",
         false},
        {"curve line of one point twice",
         R"(<kfx_CurveLine iP="3"><kfx_Line k="8" P="2" fP="3" lP="3"/></kfx_CurveLine>)"},
        {"construction line without points",
         R"(<kfx_ConstructionLine number="x"><kfx_Line k="8" P="2" fP="40" lP="41"/></kfx_ConstructionLine>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kfx::XmlAttrib::clearFailures();
        kfx::XmlIO::clearUnrecognizedProperties();
        const int diagnostics = kfx::diagnosticCount();
        const QString text =
            QString(
                R"(<project><kfx_Part><kfx_Object k="2"/><lines_container>%1</lines_container>%2</kfx_Part></project>)")
                .arg(c.lines, points);
        open(text);
        // What was read answers the queries of a redraw and a move without crashing.
        for (kfx::Part* part : project->parts.elements()) {
            part->computeBoundingBox();
            const std::vector<kfx::Shape*> lines = part->linesContainer()->elements();
            for (kfx::Shape* s : lines) {
                (void)s->boundingBox();
                (void)s->centre();
                (void)s->numPoints();
                s->update();
                if (auto* l = dynamic_cast<kfx::Line*>(s)) {
                    (void)l->isDefined();
                    // An invalid arc may refuse to measure itself, with an exception.
                    for (auto measure : {&kfx::Line::length, &kfx::Line::geometryLength})
                        try {
                            (void)(l->*measure)();
                        } catch (const kfx::Exception&) {
                        }
                }
            }
            kfx::Shape::translateAll(lines, 1.0, 0.0, 0.0);
        }
        const QString again = save();
        EXPECT_TRUE(again.contains("kfx_Part"));
        const bool reported = !kfx::XmlAttrib::failures().isEmpty() ||
                              !kfx::XmlIO::unrecognizedProperties().isEmpty() ||
                              kfx::diagnosticCount() > diagnostics;
        EXPECT_TRUE(reported || !c.reported) << again.toStdString();
    }
}

} // namespace

namespace {

using EditModelTest = ProjectFileTest;

// Removing shapes one after another from a model whose shapes share points: a point goes only
// with the last shape that used it, and what stays saves and opens unchanged.
TEST_F(EditModelTest, RemovingSharedShapesKeepsThePointsOthersUse) {
    buildModel();
    kfx::Part* part = modelPart();
    ASSERT_NE(part, nullptr);
    auto at = [&](unsigned i) { return part->linesContainer()->at(i); };
    auto* a = dynamic_cast<kfx::Point*>(part->pointsContainer()->at(0));
    auto* b = dynamic_cast<kfx::Point*>(part->pointsContainer()->at(1));
    auto* m = dynamic_cast<kfx::Point*>(part->pointsContainer()->at(4));
    kfx::Shape* ab = at(0);
    kfx::Shape* arc = at(2);
    kfx::Shape* poly = at(4);
    m->remove(); // the arc and the polyline are built on it
    b->remove();
    EXPECT_EQ(part->pointsContainer()->count(), 5u);

    ab->remove();
    EXPECT_EQ(part->linesContainer()->count(), 5u);
    EXPECT_EQ(part->pointsContainer()->count(), 5u); // a: the polyline and the curve line; b: bc, arc
    EXPECT_FALSE(a->observers()->contains(ab));
    arc->remove();
    EXPECT_EQ(b->observers()->count(), 1u);
    EXPECT_EQ(m->observers()->count(), 3u); // the polyline, its curve line and its arc
    poly->remove();
    EXPECT_EQ(part->linesContainer()->count(), 3u);
    // a stays for the curve line, c for the line bc; an arc going leaves the part's points.
    EXPECT_EQ(part->pointsContainer()->count(), 5u);
    EXPECT_FALSE(m->isObserved());
    for (kfx::Shape* s : part->linesContainer()->elements()) {
        auto* l = dynamic_cast<kfx::Line*>(s);
        ASSERT_NE(l, nullptr);
        for (kfx::Point* p : {l->firstPoint(), l->lastPoint()}) {
            if (p && p->parent() == static_cast<kfx::Parent*>(part)) {
                EXPECT_TRUE(part->pointsContainer()->contains(p));
            }
        }
    }

    const QString first = save();
    ASSERT_TRUE(open(first));
    EXPECT_EQ(canonicalKeys(withoutPointColours(first)).toStdString(), canonicalKeys(save()).toStdString());
}

} // namespace

namespace {

using DestroyTest = ProjectFileTest;

// A point destroyed under every kind of shape built on it (as when a part is torn down) leaves
// no shape reaching it: each shape can still be measured, moved, saved and destroyed.
TEST_F(DestroyTest, DestroyingEachSharedPointLeavesNoShapeReachingIt) {
    for (unsigned gone = 0; gone < 5; ++gone) {
        SCOPED_TRACE(gone);
        buildModel();
        kfx::Part* part = modelPart();
        ASSERT_NE(part, nullptr);
        kfx::Shape* victim = part->pointsContainer()->at(gone);
        const int key = victim->key();
        part->pointsContainer()->remove(victim);
        delete victim;
        std::vector<kfx::Shape*> lines = part->linesContainer()->elements();
        kfx::Shape::translateAll(lines, 0.5, 0.0, 0.0);
        for (kfx::Shape* s : lines) {
            (void)s->boundingBox();
            (void)s->numPoints();
            (void)s->definingPoints();
        }
        const QString text = save();
        EXPECT_FALSE(text.contains(QRegularExpression(QString(R"re(\b(fP|lP|cMP)="%1")re").arg(key))))
            << text.toStdString();
        deleteParts();
    } // All points first, then the shapes built on them.
    buildModel();
    kfx::Part* part = modelPart();
    ASSERT_NE(part, nullptr);
    const std::vector<kfx::Shape*> points = part->pointsContainer()->elements();
    for (kfx::Shape* p : points) {
        part->pointsContainer()->remove(p);
        delete p;
    }
    (void)save();
    deleteParts();
}

} // namespace

namespace {

using LooseTest = shapetest::ShapeTest;

// A line made on new points that no part holds named them in the file without writing them, so
// they were lost at the next open.
TEST_F(LooseTest, LinesOnPointsNothingHoldsSaveThem) {
    kfx::Part::registerPrototypes();
    auto part = std::make_unique<kfx::Part>();
    auto* line = new kfx::StraightLine(new kfx::Point(1, 2, 0), new kfx::Point(3, 4, 0));
    part->addShape(line);
    auto* poly = new kfx::PolyLine();
    poly->appendLine(new kfx::StraightLine(new kfx::Point(5, 2, 0), new kfx::Point(6, 4, 0)));
    poly->appendLine(new kfx::CurveLine(new kfx::Point(6, 4, 0), new kfx::Point(7, 4, 0), nullptr));
    part->addShape(poly);
    const QDomDocument doc = write(*part);
    std::unique_ptr<kfx::Part> back(read<kfx::Part>(doc));
    ASSERT_TRUE(back);
    EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty()) << kfx::XmlAttrib::failures().join("\n").toStdString();
    ASSERT_EQ(back->linesContainer()->count(), 2u);
    auto* readLine = dynamic_cast<kfx::StraightLine*>(back->linesContainer()->at(0));
    auto* readPoly = dynamic_cast<kfx::PolyLine*>(back->linesContainer()->at(1));
    ASSERT_TRUE(readLine && readPoly);
    ASSERT_TRUE(readLine->firstPoint() && readLine->lastPoint());
    EXPECT_EQ(readLine->firstX(), 1.0);
    EXPECT_EQ(readLine->lastY(), 4.0);
    ASSERT_NE(readPoly->firstPoint(), nullptr);
    EXPECT_EQ(readPoly->firstPoint()->x(), 5.0);
    std::vector<kfx::Shape*> held = part->linesContainer()->elements();
    for (kfx::Shape* s : back->linesContainer()->elements())
        held.push_back(s);
    part.reset(); // parts release their lines
    back.reset();
    for (kfx::Shape* s : held)
        delete s;
}

// A line saved before its end point was added to the part had taken the point to write with
// itself; the part then wrote it too, and on reading the second copy got a new key, so the
// line and the part no longer shared the point.
TEST_F(LooseTest, RegressionAPointAddedToThePartAfterASaveIsWrittenOnceAndStaysShared) {
    kfx::Part::registerPrototypes();
    auto part = std::make_unique<kfx::Part>();
    auto* shared = new kfx::Point(1, 2, 0);
    auto* line = new kfx::StraightLine(shared, new kfx::Point(3, 4, 0));
    part->addShape(line);
    (void)write(*part); // the line takes both loose ends
    part->addShape(shared);
    EXPECT_EQ(shared->parent(), static_cast<kfx::Parent*>(part.get()));
    const QDomDocument doc = write(*part);
    EXPECT_EQ(doc.toString().count("<kfx_Point"), 2) << doc.toString().toStdString();
    std::unique_ptr<kfx::Part> back(read<kfx::Part>(doc));
    ASSERT_TRUE(back);
    EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty()) << kfx::XmlAttrib::failures().join("\n").toStdString();
    ASSERT_EQ(back->pointsContainer()->count(), 1u);
    ASSERT_EQ(back->linesContainer()->count(), 1u);
    auto* readLine = dynamic_cast<kfx::StraightLine*>(back->linesContainer()->at(0));
    ASSERT_TRUE(readLine);
    EXPECT_EQ(static_cast<kfx::Shape*>(readLine->firstPoint()), back->pointsContainer()->at(0));
    std::vector<kfx::Shape*> held = {line, shared, readLine, back->pointsContainer()->at(0)};
    part.reset();
    back.reset();
    for (kfx::Shape* s : held)
        delete s;
}

} // namespace

namespace {

using FollowTest = shapetest::ShapeTest;

// Moving a point that an arc shares with a line left the arc's centre and radius where they
// were: the arc no longer ran through its own end point, and was saved so.
TEST_F(FollowTest, AnArcFollowsAPointItSharesWhenTheOtherShapeMoves) {
    kfx::Point a(0, 0, 0), b(4, 0, 0), e(-4, 0, 0), m(0, 4, 0);
    kfx::StraightLine ab(&a, &b);
    kfx::SingleArc arc;
    arc.setPoints(&e, &b, &m);
    kfx::Shape::translateAll({&ab}, 0.0, -3.0, 0.0); // b to (4, -3)
    EXPECT_DOUBLE_EQ(b.y(), -3.0);
    const geometry::Point* centre = arc.arc()->centre();
    ASSERT_NE(centre, nullptr);
    const double r = arc.radius();
    for (const kfx::Point* p : {&b, &e, &m})
        EXPECT_NEAR((*p - *centre).length(), r, 1e-9);
    EXPECT_EQ(arc.firstPoint(), &b);
    const geometry::Point half = *arc.middlePoint();
    EXPECT_NEAR((half - *centre).length(), r, 1e-9);

    // A point edited on its own reaches the arc in the same way.
    e.setXYZ(-5, 0, 0);
    e.update();
    EXPECT_NEAR((e - *arc.arc()->centre()).length(), arc.radius(), 1e-9);
    EXPECT_NEAR((b - *arc.arc()->centre()).length(), arc.radius(), 1e-9);
}

} // namespace

namespace {

using CurveOnPartTest = shapetest::ShapeTest;

// A curve line through a point of its part wrote nothing of that inner point, so it came back
// from the file as a chord.
TEST_F(CurveOnPartTest, ACurveLineThroughAPointOfItsPartKeepsIt) {
    kfx::Part::registerPrototypes();
    auto part = std::make_unique<kfx::Part>();
    auto* p = new kfx::Point(0, 0, 0);
    auto* q = new kfx::Point(1, 1, 0);
    auto* r = new kfx::Point(2, 0, 0);
    for (kfx::Shape* s : std::initializer_list<kfx::Shape*>{p, q, r})
        part->addShape(s);
    part->addShape(new kfx::CurveLine(p, q, r));
    QDomDocument doc = write(*part);
    std::unique_ptr<kfx::Part> back(read<kfx::Part>(doc));
    ASSERT_TRUE(back);
    EXPECT_TRUE(kfx::XmlAttrib::failures().isEmpty()) << kfx::XmlAttrib::failures().join("\n").toStdString();
    auto* curve = dynamic_cast<kfx::CurveLine*>(back->linesContainer()->at(0));
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->numPoints(), 3);
    EXPECT_EQ(curve->point(1), back->pointsContainer()->at(1));
    EXPECT_NEAR(curve->radius(), std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(back->pointsContainer()->at(1)->observers()->contains(curve));
    // A curve line that holds its inner point writes no key for it.
    kfx::CurveLine own(new kfx::Point(0, 0, 0), new kfx::Point(1, 1, 0), new kfx::Point(2, 0, 0));
    EXPECT_FALSE(write(own).documentElement().hasAttribute("iP"));

    // A key that names no point is reported; the curve line keeps its ends.
    QDomElement e = doc.documentElement().elementsByTagName("kfx_CurveLine").at(0).toElement();
    ASSERT_TRUE(e.hasAttribute("iP"));
    e.setAttribute("iP", "999");
    kfx::XmlAttrib::clearFailures();
    std::unique_ptr<kfx::Part> damaged(read<kfx::Part>(doc));
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(kfx::XmlAttrib::failures().filter("iP").isEmpty());
    auto* chord = dynamic_cast<kfx::CurveLine*>(damaged->linesContainer()->at(0));
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->numPoints(), 2);

    std::vector<kfx::Shape*> held;
    for (kfx::Part* each : {part.get(), back.get(), damaged.get()})
        for (auto* c : {each->linesContainer(), each->pointsContainer()})
            for (kfx::Shape* s : c->elements())
                held.push_back(s);
    part.reset();
    back.reset();
    damaged.reset();
    for (kfx::Shape* s : held)
        delete s;
}

} // namespace
