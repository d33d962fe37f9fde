// Drawings brought into the product's projects as a user brings them: through the import and
// through File > Open (and the command line), with the inputs that showed faults.
#include "common/TestSupport.h"
#include "eng/Zone.h"
#include "kfx/app/Messenger.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "product/Application.h"
#include "product/Project.h"
#include "product/WizardData.h"
#include "product/WizardInput.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

class Recorder : public kfx::Messenger {
public:
    int messageBox(const QString& title, const QString& text, int, int buttons, int) override {
        boxes << text;
        titles << title;
        return buttons;
    }
    void log(const QString& line) override { lines << line; }
    QStringList boxes, titles, lines;
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The first line in which two texts differ, from each, for a failure message.
std::string firstDifference(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> left = a.split('\n'), right = b.split('\n');
    for (int i = 0; i < std::max(left.size(), right.size()); ++i)
        if (left.value(i) != right.value(i))
            return "line " + std::to_string(i + 1) + ":\n" + left.value(i).toStdString() + "\n" +
                   right.value(i).toStdString();
    return "no line differs";
}

QString reproducer(const char* name) { return vireo::test::dataPath(QStringLiteral("dxf/%1").arg(name)); }

QByteArray pairs(std::initializer_list<std::pair<int, QByteArray>> list) {
    QByteArray text;
    for (const auto& [code, value] : list)
        text += QByteArray::number(code) + '\n' + value + '\n';
    return text;
}

QByteArray line(int x1, int y1, int x2, int y2) {
    return pairs({{0, "LINE"},
                  {8, "0"},
                  {10, QByteArray::number(x1)},
                  {20, QByteArray::number(y1)},
                  {11, QByteArray::number(x2)},
                  {21, QByteArray::number(y2)}});
}

QByteArray drawing(const QByteArray& entities) {
    return pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

class DrawingImport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        kfx::Application::setMessenger(&recorder);
        vireo::Application::prepare();
        app = std::make_unique<vireo::Application>(QStringList{"vireo"});
        app->setProject(nullptr);
        app->setProject(new vireo::Project());
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    kfx::Project* project() const { return app->project(); }
    QString path(const QString& name) const { return folder.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path(name);
    }
    /// The open project as saved.
    QByteArray saved(const QString& name) {
        EXPECT_TRUE(project()->save(path(name), false));
        return readAll(path(name));
    }
    int constructionLines() const {
        int count = 0;
        if (kfx::Part* part = project()->constructionLinesPartIfAny())
            for (auto* container : {part->linesContainer(), part->shapesContainer()})
                for (kfx::Shape* shape : container->elements())
                    count += dynamic_cast<kfx::ConstructionLine*>(shape) != nullptr;
        return count;
    }

    QTemporaryDir folder;
    Recorder recorder;
    std::unique_ptr<vireo::Application> app;
};

TEST_F(DrawingImport, RegressionAnEmptyDrawingIsRefusedWithAReason) {
    // The message box had a title and no text.
    const QByteArray before = saved("before.vireo");
    EXPECT_FALSE(project()->importDxf(reproducer("dxf-refused-silently-empty.dxf")));
    ASSERT_EQ(recorder.boxes.size(), 1);
    EXPECT_TRUE(recorder.boxes[0].contains("is empty: it holds no drawing"))
        << recorder.boxes[0].toStdString();
    const QByteArray after = saved("after.vireo");
    EXPECT_TRUE(after == before) << firstDifference(before, after);
}

TEST_F(DrawingImport, RegressionADeclinedImportLeavesTheProjectAsItWas) {
    // The construction line read from the drawing's XLINE stayed when the conversion declined.
    const QByteArray xline = pairs({{0, "XLINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}});
    const QByteArray rectangle = line(0, 0, 4, 0) + line(4, 0, 4, 4) + line(4, 4, 0, 4) + line(0, 4, 0, 0);
    const QByteArray before = saved("before.vireo");
    bool declined = false;
    // A line that leaves a loop's corner: a network that cannot be modelled.
    EXPECT_FALSE(
        project()->importDxf(write("loose.dxf", drawing(xline + rectangle + line(4, 4, 8, 9))), &declined));
    EXPECT_TRUE(declined);
    ASSERT_EQ(recorder.boxes.size(), 1) << "the reason, once";
    EXPECT_TRUE(recorder.boxes[0].contains("cannot be modelled")) << recorder.boxes[0].toStdString();
    EXPECT_EQ(constructionLines(), 0);
    const QByteArray after = saved("after.vireo");
    EXPECT_TRUE(after == before) << firstDifference(before, after);

    // The drawing that showed it: an XLINE and two joined LINEs, which now import alike.
    recorder.boxes.clear();
    declined = false;
    EXPECT_TRUE(project()->importDxf(reproducer("dxf-declined-keeps-xline.dxf"), &declined))
        << recorder.boxes.join("\n").toStdString();
    EXPECT_FALSE(declined);
}

TEST_F(DrawingImport, RegressionAnOpenPathImportsAsOneLineDoes) {
    // Two joined LINEs were declined, while one LINE imports as a construction line; from File >
    // Open no message followed.
    bool declined = false;
    ASSERT_TRUE(project()->importDxf(reproducer("dxf-open-path-declined.dxf"), &declined))
        << recorder.boxes.join("\n").toStdString();
    EXPECT_FALSE(declined);
    EXPECT_EQ(constructionLines(), 2);
    ASSERT_TRUE(app->openProjectFile(reproducer("dxf-open-path-declined.dxf")))
        << recorder.boxes.join("\n").toStdString();
    EXPECT_EQ(constructionLines(), 2);

    // A drawing declined through File > Open says why, and the open project stays.
    kfx::Project* open = project();
    recorder.boxes.clear();
    const QByteArray rectangle = line(0, 0, 4, 0) + line(4, 0, 4, 4) + line(4, 4, 0, 4) + line(0, 4, 0, 0);
    EXPECT_FALSE(app->openProjectFile(write("loose.dxf", drawing(rectangle + line(4, 4, 8, 9)))));
    EXPECT_EQ(project(), open);
    ASSERT_FALSE(recorder.boxes.isEmpty());
    EXPECT_TRUE(recorder.boxes[0].contains("cannot be modelled")) << recorder.boxes[0].toStdString();

    // Arcs the import leaves out are counted in its report.
    recorder.lines.clear();
    const QByteArray arc = pairs({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}});
    ASSERT_TRUE(project()->importDxf(write("arc.dxf", drawing(arc + arc + line(10, 0, 12, 0)))));
    EXPECT_TRUE(recorder.lines.join("\n").contains("2 DXF Arc(s) ignored"))
        << recorder.lines.join("\n").toStdString();
}

/// The places where the model's shapes touch without sharing them: two vertices at one position,
/// or a vertex inside a boundary; empty for a model whose touching solids are joined.
QStringList unjoinedContacts(kfx::GeometryManager& manager) {
    std::vector<kfx::Point*> points;
    std::vector<kfx::Line*> lines;
    manager.collectPoints(points);
    manager.collectLines(lines);
    const auto at = [](const kfx::Point* p) { return QStringLiteral("(%1, %2)").arg(p->x()).arg(p->y()); };
    QStringList found;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j)
            if (*points[i] == *points[j])
                found << "two vertices at " + at(points[i]);
        for (kfx::Line* l : lines) {
            auto* line = dynamic_cast<kfx::StraightLine*>(l);
            if (!line || !line->firstPoint() || !line->lastPoint() || *points[i] == *line->firstPoint() ||
                *points[i] == *line->lastPoint())
                continue;
            if (points[i]->isOnSegment(*line->firstPoint(), *line->lastPoint(), false))
                found << "a vertex inside a boundary at " + at(points[i]);
        }
    }
    return found;
}

// The footing drawing imported under the anchor example, whose plate stands on the drawing's top
// edge: one corner of the plate is a corner of the drawing, the other lies on its edge. The
// drawing's solids kept vertices and boundaries of their own there, so the project would not
// solve (two coincident points), and the next solid drawn anywhere joined them, reporting splits
// and merges of boundaries it does not touch.
TEST_F(DrawingImport, RegressionADrawingTouchingTheModelIsJoinedToItByTheImport) {
    const QString anchor = path("anchor.vireo");
    ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(VIREO_EXAMPLES)).filePath("anchor.vireo"), anchor));
    ASSERT_TRUE(app->openProjectFile(anchor)) << recorder.boxes.join("\n").toStdString();
    kfx::GeometryManager& manager = project()->geometryManager();
    ASSERT_TRUE(unjoinedContacts(manager).isEmpty());

    recorder.lines.clear();
    ASSERT_TRUE(project()->importDxf(vireo::test::dataPath("drawings/footing-mm.dxf")))
        << recorder.boxes.join("\n").toStdString();
    const QString imported = recorder.lines.join("\n");
    EXPECT_TRUE(unjoinedContacts(manager).isEmpty())
        << unjoinedContacts(manager).join("\n").toStdString() << "\n"
        << imported.toStdString();
    EXPECT_NO_THROW(manager.validate());
    EXPECT_TRUE(imported.contains(QRegularExpression("Vertex has been merged into .*V7")))
        << "the model's vertex is kept\n"
        << imported.toStdString();
    EXPECT_TRUE(imported.contains(QRegularExpression("Boundary has been split into .* by .*V6")))
        << imported.toStdString();

    // A rectangle drawn beside the model changes nothing else.
    recorder.lines.clear();
    std::vector<kfx::Point*> corners;
    for (const auto& [x, y] : {std::pair{6.0, 0.0}, {8.0, 0.0}, {8.0, 2.0}, {6.0, 2.0}})
        corners.push_back(manager.findOrCreatePoint(x, y, 0));
    kfx::Polygon* rectangle = manager.createPolygon(corners);
    bool changed = false;
    EXPECT_TRUE(manager.checkPolygon(rectangle, changed));
    EXPECT_FALSE(changed);
    EXPECT_NO_THROW(manager.validate());
    const QString drawn = recorder.lines.join("\n");
    for (const char* edit : {"split", "merged", "deleted"})
        EXPECT_FALSE(drawn.contains(QLatin1String(edit))) << drawn.toStdString();
}

/// A boundary of the model: its ends and its support code.
struct Edge {
    double x1, y1, x2, y2;
    int support;
    int loads;
};

/// The active boundaries of the project.
std::vector<Edge> boundaries(kfx::Project& project) {
    std::vector<Edge> found;
    for (kfx::Part* part : project.parts.elements()) {
        auto* zone = dynamic_cast<eng::Zone*>(part);
        if (!zone || !zone->isActive() || !zone->is1D())
            continue;
        auto* line = dynamic_cast<kfx::StraightLine*>(zone->firstShape());
        if (!line || !line->firstPoint() || !line->lastPoint())
            continue;
        found.push_back({line->firstPoint()->x(), line->firstPoint()->y(), line->lastPoint()->x(),
                         line->lastPoint()->y(), zone->supportTypeCode(), zone->hasNonZeroLoad() ? 1 : 0});
    }
    return found;
}

/// Whether the piece lies along the boundary (collinear and within its ends).
bool liesAlong(const Edge& piece, const Edge& whole) {
    const auto on = [&whole](double x, double y) {
        const double dx = whole.x2 - whole.x1, dy = whole.y2 - whole.y1;
        const double length = std::hypot(dx, dy);
        const double cross = dx * (y - whole.y1) - dy * (x - whole.x1);
        const double along = (dx * (x - whole.x1) + dy * (y - whole.y1)) / length;
        return std::fabs(cross) <= 1e-9 * length && along >= -1e-9 && along <= length + 1e-9;
    };
    return on(piece.x1, piece.y1) && on(piece.x2, piece.y2);
}

// The footing wizard's model (331.4), then an outline (0,0)-(2,1) whose bottom edge lies on the
// Fixed base: "Boundary B22 has been deleted", and the drawing's own edge took its place Free,
// drawn without hatching; the factor fell to 130.1 without a word. The boundaries the import
// splits or replaces keep the support and loads of the boundary they came from.
TEST_F(DrawingImport, RegressionAnImportedOutlineOnAFixedBaseKeepsTheBaseFixed) {
    auto* product = dynamic_cast<vireo::Project*>(project());
    ASSERT_NE(product, nullptr);
    vireo::WizardInput footing(vireo::VerticallyLoadedFooting);
    footing.build(*product);
    const std::vector<Edge> before = boundaries(*product);
    std::vector<Edge> fixedBefore, loadedBefore;
    for (const Edge& e : before) {
        if (e.support != 0)
            fixedBefore.push_back(e);
        if (e.loads > 0)
            loadedBefore.push_back(e);
    }
    ASSERT_FALSE(fixedBefore.empty());
    ASSERT_TRUE(std::any_of(fixedBefore.begin(), fixedBefore.end(), [](const Edge& e) {
        return liesAlong({0, 0, 2, 0, 0, 0}, e);
    })) << "the outline's bottom edge lies on a supported boundary";

    recorder.lines.clear();
    recorder.boxes.clear();
    const QByteArray outline = line(0, 0, 2, 0) + line(2, 0, 2, 1) + line(2, 1, 0, 1) + line(0, 1, 0, 0);
    ASSERT_TRUE(project()->importDxf(write("outline.dxf", drawing(outline))))
        << recorder.boxes.join("\n").toStdString();
    const QString said = (recorder.lines + recorder.boxes).join("\n");
    const std::vector<Edge> after = boundaries(*product);
    for (const Edge& piece : after)
        for (const Edge& whole : fixedBefore)
            if (liesAlong(piece, whole)) {
                EXPECT_EQ(piece.support, whole.support)
                    << "the boundary (" << piece.x1 << ", " << piece.y1 << ")-(" << piece.x2 << ", "
                    << piece.y2 << ") on a supported boundary\n"
                    << said.toStdString();
            }
    for (const Edge& whole : loadedBefore) {
        int loaded = 0;
        for (const Edge& piece : after)
            if (liesAlong(piece, whole) && piece.loads > 0)
                ++loaded;
        EXPECT_GT(loaded, 0) << "the loaded boundary keeps its loads\n" << said.toStdString();
    }
    EXPECT_NO_THROW(project()->geometryManager().validate());
}

TEST_F(DrawingImport, RegressionANewProjectIsSavedInTheFormItIsReadBackIn) {
    // The library materials and partial-factor sets of a new project were saved without an owner
    // and read back with the project as theirs, so that save, open and save changed the file with
    // no edit. The drawing that showed it is the seven bytes "SECTION", opened as a new project.
    ASSERT_TRUE(app->openProjectFile(reproducer("dxf-library-owner.dxf")))
        << recorder.boxes.join("\n").toStdString();
    const QByteArray first = saved("first.vireo");
    ASSERT_TRUE(app->openProjectFile(path("first.vireo"))) << recorder.boxes.join("\n").toStdString();
    const QByteArray second = saved("second.vireo");
    EXPECT_TRUE(second == first) << firstDifference(first, second);
    // Every library entry and partial-factor set names its owner; the project alone has none.
    static const QRegularExpression object(R"re(<kfx_Object [^>]*>)re");
    static const QRegularExpression name(R"re( C="([^"]*)")re");
    QStringList without;
    for (auto it = object.globalMatch(QString::fromUtf8(first)); it.hasNext();)
        if (const QString element = it.next().captured(0); !element.contains(" P=\""))
            without << name.match(element).captured(1);
    ASSERT_EQ(without.size(), 1) << without.join(", ").toStdString();
    EXPECT_TRUE(without[0].startsWith("vireo::Project")) << without[0].toStdString();
}

} // namespace
