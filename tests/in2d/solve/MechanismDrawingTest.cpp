// The drawing of a solved mechanism read back by a real reader (ezdxf, through the system's
// python3): the file passes the reader's audit, every layer it uses is declared and named for what
// it holds, and the mechanism's slip-lines are all on their layer, the piece that runs along a
// material interface too.

#include "PlaneModel.h"

#include "in2d/SlipLine.h"
#include "lo/Node.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

/// Reads a drawing with ezdxf and prints what the test checks, one record a line: the audit's
/// errors, the declared layers, the layers in use, and the lines and arcs of the slip-line layer.
const char* const readBack = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for e in auditor.errors:
    print("ERROR", e.message)
for layer in doc.layers:
    print("DECLARED", layer.dxf.name, "|", layer.dxf.color, int(layer.is_off()))
for layer in sorted({e.dxf.layer for e in doc.modelspace()}):
    print("USED", layer)
for e in doc.modelspace():
    if e.dxf.layer != "Slip-lines":
        continue
    if e.dxftype() == "LINE":
        print("LINE %.9f %.9f %.9f %.9f" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    else:
        print("OTHER", e.dxftype())
)";

struct Readback {
    bool ran = false;
    QString failure;
    QStringList errors, used;
    std::map<QString, std::pair<int, bool>> declared; // colour, off
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> lines;
    int others = 0;
};

double toMicrometre(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }

/// The segment with its ends in a fixed order, rounded to the micrometre.
std::pair<std::pair<double, double>, std::pair<double, double>> segment(double x1, double y1, double x2,
                                                                        double y2) {
    std::pair<double, double> a{toMicrometre(x1), toMicrometre(y1)}, b{toMicrometre(x2), toMicrometre(y2)};
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

Readback readWithEzdxf(const QString& file) {
    Readback r;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(readBack), file});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit) {
        r.failure = QStringLiteral("python3 did not run: ") + python.errorString();
        return r;
    }
    if (python.exitCode() != 0) {
        r.failure = QString::fromUtf8(python.readAllStandardError());
        return r;
    }
    r.ran = true;
    for (const QString& line :
         QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QString kind = line.section(' ', 0, 0), rest = line.section(' ', 1);
        if (kind == "ERROR")
            r.errors << rest;
        else if (kind == "DECLARED")
            r.declared[rest.section(" | ", 0, 0)] = {rest.section(" | ", 1).section(' ', 0, 0).toInt(),
                                                     rest.section(' ', -1) == "1"};
        else if (kind == "USED")
            r.used << rest;
        else if (kind == "LINE") {
            const QStringList v = rest.split(' ');
            r.lines.insert(segment(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble()));
        } else if (kind == "OTHER")
            ++r.others;
    }
    return r;
}

// A strip footing of half width 1 on a weak layer 0.4 thick over stronger soil: the mechanism
// runs along the interface between the two for a piece. The drawing declared none of its layers,
// named them by colour number ("Lines 0", "Lines 1", "Circles 0"), and put the slip-lines that
// move along the edge of a solid through its twin block with the model's boundaries.
TEST(MechanismDrawing, RegressionEveryLayerIsDeclaredAndTheSlipLinesAreWholeOnTheirLayer) {
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        GTEST_SKIP() << "no python3 to read the drawing with (scripts/setup.sh installs it with ezdxf)";
    planemodel::Session session;
    in2d::Project& project = *session.project;
    planemodel::firstScenario(project);
    planemodel::Builder builder(project);
    in2d::PhysicalDefinition* weak = builder.mohrCoulomb("Weak", 1.0, 0.0, 0.0);
    in2d::PhysicalDefinition* strong = builder.mohrCoulomb("Strong", 5.0, 0.0, 0.0);
    const double interface = -0.4;
    ASSERT_TRUE(builder.solid({{0, interface}, {4, interface}, {4, 0}, {1, 0}, {0, 0}}, weak));
    ASSERT_TRUE(builder.solid({{0, -3}, {4, -3}, {4, interface}, {0, interface}}, strong));
    ASSERT_TRUE(builder.support(0, interface, 0, 0, eng::Zone::SymmetrySupport));
    ASSERT_TRUE(builder.support(0, -3, 0, interface, eng::Zone::SymmetrySupport));
    ASSERT_TRUE(builder.support(0, -3, 4, -3, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, -3, 4, interface, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.support(4, interface, 4, 0, eng::Zone::FixedSupport));
    ASSERT_TRUE(builder.pressure(0, 0, 1, 0, 1.0, true));
    const planemodel::SolveResult solved = planemodel::solve(project, QStringLiteral("Coarse"));
    ASSERT_TRUE(solved.answered) << session.messenger.transcript();

    // What moves: each slip-line whose own jumps move, and each edge of a solid that moves
    // through its twin block.
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> moving, still;
    std::set<std::pair<std::pair<double, double>, std::pair<double, double>>> alongInterface;
    const double least = ult::Settings::layerSettings().minimumForce();
    for (kfx::Part* part : project.parts.elements())
        if (auto* zone = dynamic_cast<in2d::Zone*>(part))
            for (const auto& member : zone->connections())
                if (auto* s = dynamic_cast<const in2d::SlipLine*>(member.get());
                    s && s->startNode() && s->endNode()) {
                    const auto key = segment(s->startNode()->x(), s->startNode()->y(), s->endNode()->x(),
                                             s->endNode()->y());
                    const bool twin = std::fabs(s->twinShearDisplacement()) > least ||
                                      std::fabs(s->twinNormalDisplacement()) > least;
                    if (s->isActive(false, false) || (s->hasTwinZone() && twin)) {
                        moving.insert(key);
                        if (key.first.second == interface && key.second.second == interface)
                            alongInterface.insert(key);
                    } else if (s->isActive(true, false)) {
                        still.insert(key);
                    }
                }
    ASSERT_FALSE(moving.empty());
    ASSERT_FALSE(alongInterface.empty()) << "the mechanism no longer runs along the interface";
    ASSERT_FALSE(still.empty());

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("mechanism.dxf"));
    project.exportPlot(0, file, true);
    ASSERT_TRUE(session.messenger.boxes.isEmpty()) << session.messenger.boxes.join("\n").toStdString();
    const Readback r = readWithEzdxf(file);
    if (!r.ran && r.failure.contains("No module named 'ezdxf'"))
        GTEST_SKIP() << "python3 has no ezdxf (scripts/setup.sh installs python3-ezdxf)";
    ASSERT_TRUE(r.ran) << r.failure.toStdString();

    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join("\n").toStdString();
    // The moving blocks are drawn also when nothing showed the mechanism before the export.
    EXPECT_EQ(r.used.join(", ").toStdString(), "Model, Moving blocks, Nodes, Slip-lines");
    for (const QString& layer : r.used)
        EXPECT_TRUE(r.declared.count(layer)) << layer.toStdString() << " is used but not declared";
    ASSERT_TRUE(r.declared.count("Nodes"));
    EXPECT_TRUE(r.declared.at("Nodes").second) << "the nodes' layer opens switched off";
    EXPECT_FALSE(r.declared.at("Slip-lines").second);
    EXPECT_FALSE(r.declared.at("Model").second);

    // Every slip-line that moves is on the slip-line layer, and nothing else is: a line of the
    // layer is the run of moving slip-lines that carry on straight from one another.
    EXPECT_EQ(r.others, 0) << "straight slip-lines only: the model allows no rotation";
    using Key = std::pair<std::pair<double, double>, std::pair<double, double>>;
    // Where along the drawn line the piece lies (from, to as lengths from its start), if it lies on it.
    const auto along = [](const Key& line, const Key& piece, double& from, double& to) {
        const double x0 = line.first.first, y0 = line.first.second;
        const double dx = line.second.first - x0, dy = line.second.second - y0;
        const double length = std::hypot(dx, dy);
        double t[2];
        int i = 0;
        for (const auto& [x, y] : {piece.first, piece.second}) {
            const double off = std::fabs((x - x0) * dy - (y - y0) * dx) / length;
            t[i] = ((x - x0) * dx + (y - y0) * dy) / length;
            if (off > 1e-7 || t[i] < -1e-7 || t[i] > length + 1e-7)
                return false;
            ++i;
        }
        from = std::min(t[0], t[1]);
        to = std::max(t[0], t[1]);
        return true;
    };
    const auto text = [](const Key& key) {
        std::ostringstream out;
        out << "(" << key.first.first << ", " << key.first.second << ")-(" << key.second.first << ", "
            << key.second.second << ")";
        return out.str();
    };
    for (const Key& piece : moving) {
        double from = 0.0, to = 0.0;
        EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(),
                                [&](const Key& line) { return along(line, piece, from, to); }))
            << text(piece) << " moves but is not on the slip-line layer";
    }
    for (const Key& line : r.lines) {
        std::vector<std::pair<double, double>> covered;
        for (const Key& piece : moving) {
            double from = 0.0, to = 0.0;
            if (along(line, piece, from, to))
                covered.emplace_back(from, to);
        }
        std::sort(covered.begin(), covered.end());
        double reached = 0.0;
        for (const auto& [from, to] : covered)
            if (from <= reached + 1e-7)
                reached = std::max(reached, to);
        const double length =
            std::hypot(line.second.first - line.first.first, line.second.second - line.first.second);
        EXPECT_NEAR(reached, length, 1e-7) << text(line) << " is on the slip-line layer but does not move all along";
    }
}

} // namespace
