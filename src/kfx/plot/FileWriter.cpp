/*
 * Writes a model's lines, arcs, boundaries and nodes to a DXF, EPS or Asymptote file. A format's
 * constructor calls open(), writes a header and checks that it reached the file; the drawing
 * methods then add to the plot, and finish() calls the format's writeEpilogue() and commits. The
 * DXF writer holds its entities in memory until then, because its layer table stands before them
 * and touching lines are joined first, while the other two stream each item at once. Output goes
 * through the shared stream pointer, which is null again after finish().
 */
#include "kfx/plot/FileWriter.h"

#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/model/BaseSupport.h"
#include "kfx/plot/AtomicFileStream.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <locale>
#include <map>
#include <numbers>

namespace kfx {

namespace {
constexpr double fileWriterPi = std::numbers::pi;
// Arcs that turn by less than this angle in radians, about 1.43 degrees, are drawn as their chord.
// Such an arc strays from the chord by at most about 0.3 % of the chord's length, and the huge
// radius that arcGeometry() gives for a zero angle stays out of the drawing.
constexpr double shortArc = 0.025;
const char* const writeText = "Failed to write to the selected file. Please select a different location.";

double degrees(double radians) { return radians * 180.0 / fileWriterPi; }

/// The local time in the C time format, as the file headers carry it.
std::string timeText(const char* format) {
    char buffer[80] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // strftime turns each %% into a single %, which is why the EPS header passes %%%%CreationDate
    // to get %%CreationDate. The result and its closing null must fit the buffer.
    std::strftime(buffer, sizeof buffer, format, &local);
    return buffer;
}

/// The maker's web domain in the creator line: the application's organisation domain when one
/// is set.
QString makerDomain() {
    const QString domain = QCoreApplication::organizationDomain();
    return domain.isEmpty() ? QStringLiteral("localhost") : domain;
}
} // namespace

// ---- base ----

FileWriter::FileWriter(const QString& fileName) { (void)fileName; }

// Does not finish the file: a writer destroyed before finish() discards the temporary file and
// leaves the target as it was. It is defined here because deleting an AtomicFileStream needs the
// complete type.
FileWriter::~FileWriter() = default;

void FileWriter::drawBoundary(const geometry::Point&, const geometry::Point&, const geometry::Vector&,
                              const BaseSupport*) {}

void FileWriter::drawArc(const geometry::Point&, const geometry::Point&, double, double, double) {}

void FileWriter::drawPoint(const geometry::Point&, double) {}

void FileWriter::open(const QString& fileName, const char* openText) {
    file_ = std::make_unique<AtomicFileStream>(fileName, openText, openFailure);
    stream = &file_->stream();
}

// Pushes the buffered text to the file so that a failed write shows now. The format constructors
// call it after their headers, so a place that takes no data is reported before anything is drawn.
// Without an open file it does nothing.
void FileWriter::checkWritten() {
    if (file_ && !file_->flush())
        throw Exception(writeText, writeFailure);
}

// Must be called once drawing is done, as nothing else commits the file. The epilogue still needs
// the stream, so the pointer is cleared after it and before the file that owns the stream goes
// away. A second call finds no file and returns, and drawing calls that test the stream then write
// nothing.
void FileWriter::finish() {
    if (!file_)
        return;
    writeEpilogue();
    stream = nullptr;
    // Taken out first: a failed commit leaves no file behind to commit again.
    const std::unique_ptr<AtomicFileStream> file = std::move(file_);
    file->commit(writeText, writeFailure);
}

void FileWriter::modelExtents(Project& project, double& xmin, double& xmax, double& ymin, double& ymax) {
    // An empty bounding box leaves all four at zero, so callers must expect an extent of zero and
    // not divide by it.
    xmin = xmax = ymin = ymax = 0.0;
    project.updateBoundingBox();
    const BoundingBox& box = project.boundingBox();
    if (box.isEmpty())
        return;
    xmin = box.minX();
    xmax = box.maxX();
    ymin = box.minY();
    ymax = box.maxY();
}

// Finds the circle through p1 and p2 whose arc between them turns by the signed angle, in radians.
// From (0, 0) to (2, 0) with a quarter turn, o is 0.5, the radius 2 * sqrt(0.5) = 1.414 and the
// centre (1, 1); the arc runs from -135 to -45 degrees. With the angle negated the centre is (1,
// -1) and the arc runs from 45 to 135 degrees.
bool FileWriter::arcGeometry(geometry::Point& centre, double& startAngle, double& endAngle, double& radius,
                             const geometry::Point& p1, const geometry::Point& p2, double angle) {
    const double mx = (p1.x() + p2.x()) / 2.0;
    const double my = (p1.y() + p2.y()) / 2.0;
    const double dx = p2.x() - p1.x();
    const double dy = p2.y() - p1.y();
    const double length = std::hypot(dx, dy);
    if (notEqual(angle, 0.0)) {
        // The signed distance from the chord's middle to the centre, as a fraction of the chord's
        // length. It is zero for a half turn, and its sign puts the centre to the left or right of
        // p1 to p2.
        const double o = std::tan((fileWriterPi - angle) / 2.0) / 2.0;
        radius = length * std::sqrt(o * o + 0.25);
        centre = geometry::Point(mx - o * dy, my + o * dx, 0.0);
        const double phi = std::atan2(dy, dx);
        const double sign = angle >= 0.0 ? 1.0 : -1.0;
        // The start angle is below the end angle for either sign, so the arc is always read
        // counter-clockwise, as the DXF, EPS and Asymptote arcs expect. A positive angle starts at
        // p1, a negative one at p2.
        startAngle = phi - std::fabs(angle) / 2.0 - sign * fileWriterPi / 2.0;
        endAngle = phi + std::fabs(angle) / 2.0 - sign * fileWriterPi / 2.0;
    } else {
        // A straight line has no centre, so these are placeholders. Callers must test the angle
        // against shortArc and draw the chord instead.
        centre = geometry::Point(0.0, 0.0, 0.0);
        startAngle = endAngle = 0.0;
        radius = 1e30;
    }
    return true;
}

QString FileWriter::creatorText() {
    return Application::displayName() + QLatin1Char(' ') + Application::versionText() +
           QStringLiteral("  -  ") + makerDomain();
}

// ---- DXF ----

namespace {
/// Colour numbers of the drawing exchange format.
constexpr int byLayer = 256;
constexpr int red = 1;
constexpr int blue = 5;
constexpr int white = 7;
constexpr int grey = 8;

/// The colour of a slip-line of the given slip: red one way, blue the other, the layer's when it
/// only opens.
int slipColour(double value) { return value > 0.0 ? red : (value < 0.0 ? blue : byLayer); }

std::string latin1(const QString& text) { return text.toLatin1().toStdString(); }
} // namespace

DxfFileWriter::DxfFileWriter(const QString& fileName) : FileWriter(fileName) {
    open(fileName, "Could not open DXF file for writing. Please select a different location.");
    *stream << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n6\n0\nENDSEC\n";
    stream->precision(15);
    // Layer 0 is every drawing's own.
    useLayer("0");
    checkWritten();
}

// Registers a layer at its first use, so that the table in writeEpilogue() lists just the layers
// the drawing needs, each once. Names without a case of their own get white and are on; the node
// layer is grey and starts switched off.
void DxfFileWriter::useLayer(const std::string& name) {
    for (const Layer& layer : layers_)
        if (layer.name == name)
            return;
    Layer layer{name, white, false};
    if (name == slipLineLayer)
        layer.colour = red;
    else if (name == nodeLayer)
        layer = {name, grey, true};
    else if (name == waterTableLayer)
        layer.colour = waterTableColour;
    else if (name == blockLayer)
        layer.colour = 3;
    else if (name == elementLayer)
        layer.colour = 6;
    layers_.push_back(layer);
}

// Writes the layer table, then the entities, which could not go out earlier because the table must
// already hold each layer they use. joinLines() has to run before the pending lines are turned
// into text, as it moves their end points.
void DxfFileWriter::writeEpilogue() {
    std::ostream& s = *stream;
    s << "0\nSECTION\n2\nTABLES\n";
    s << "0\nTABLE\n2\nLTYPE\n70\n1\n";
    s << "0\nLTYPE\n2\nCONTINUOUS\n70\n0\n3\nSolid line\n72\n65\n73\n0\n40\n0\n";
    s << "0\nENDTAB\n";
    s << "0\nTABLE\n2\nLAYER\n70\n" << layers_.size() << "\n";
    // A negative colour is how the format says that a layer is off.
    for (const Layer& layer : layers_)
        s << "0\nLAYER\n2\n"
          << layer.name << "\n70\n0\n62\n"
          << (layer.off ? -layer.colour : layer.colour) << "\n6\nCONTINUOUS\n";
    s << "0\nENDTAB\n0\nENDSEC\n";
    joinLines();
    for (const PendingLine& line : pendingLines_) {
        if (line.joined)
            continue;
        std::ostringstream e = entityStream();
        e << "0\nLINE\n8\n" << line.layer << "\n";
        e << "10\n" << line.a.x() << "\n20\n" << line.a.y() << "\n30\n" << line.a.z() << "\n";
        e << "11\n" << line.b.x() << "\n21\n" << line.b.y() << "\n31\n" << line.b.z() << "\n";
        if (line.colour != byLayer)
            e << "62\n" << line.colour << "\n";
        // The text goes into the slot kept when the line was drawn, which preserves the drawing
        // order among arcs and circles. The slot of a joined line stays an empty string and adds
        // nothing.
        entities_[line.slot] = e.str();
    }
    s << "0\nSECTION\n2\nENTITIES\n";
    for (const std::string& entity : entities_)
        s << entity;
    s << "0\nENDSEC\n0\nEOF\n";
}

// A new string stream takes neither the digits nor the locale of the file's stream. Without these
// settings coordinates would be cut to six digits and could get a decimal comma from the process
// locale.
std::ostringstream DxfFileWriter::entityStream() {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s.precision(15);
    return s;
}

void DxfFileWriter::joinLines() {
    using Key = std::tuple<double, double, double>;
    const auto key = [](const geometry::Point& p) { return Key{p.x(), p.y(), p.z()}; };
    // The lines at each end point, per layer and colour.
    std::map<std::tuple<std::string, int, Key>, std::vector<std::size_t>> atPoint;
    for (std::size_t i = 0; i < pendingLines_.size(); ++i) {
        const PendingLine& l = pendingLines_[i];
        atPoint[{l.layer, l.colour, key(l.a)}].push_back(i);
        atPoint[{l.layer, l.colour, key(l.b)}].push_back(i);
    }
    // Takes a line out of the index at one end point, which must be the one it was filed under.
    const auto drop = [&](std::size_t j, const geometry::Point& end) {
        const PendingLine& l = pendingLines_[j];
        auto& here = atPoint[{l.layer, l.colour, key(end)}];
        here.erase(std::remove(here.begin(), here.end(), j), here.end());
    };
    // The far end of a line at `from` that carries on straight from `back` through `from`.
    const auto continuation = [&](std::size_t i, const geometry::Point& back, const geometry::Point& from,
                                  std::size_t& found, geometry::Point& far) {
        const PendingLine& l = pendingLines_[i];
        const geometry::Vector u = from - back;
        // On the model layer no line is joined across an end point that drawBoundary() recorded,
        // so a boundary keeps its vertices even where two sides run straight on. Other layers are
        // joined there too.
        if (l.layer == modelLayer && vertices_.count(key(from)))
            return false;
        for (std::size_t j : atPoint[{l.layer, l.colour, key(from)}]) {
            if (j == i || pendingLines_[j].joined)
                continue;
            const PendingLine& m = pendingLines_[j];
            const geometry::Point other = key(m.a) == key(from) ? m.b : m.a;
            const geometry::Vector v = other - from;
            const double lengths = u.length() * v.length();
            // Both lines need a length, must point the same way and may bend by a sine of at most
            // 1e-9. For u = (1, 0), v = (2, 0) passes with a dot product of 2 and a cross product
            // of 0, while v = (-2, 0) gives -2 and is refused as folding back. The negated test
            // also refuses a length that is not a number.
            if (!(lengths > 0.0) || u.dot(v) <= 0.0 || u.crossProduct(v).length() > 1e-9 * lengths)
                continue;
            found = j;
            far = other;
            return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < pendingLines_.size(); ++i) {
        if (pendingLines_[i].joined)
            continue;
        // Grows the line beyond b first and then beyond a. Each round marks one more line as
        // joined, so the loop comes to an end.
        for (bool forward : {true, false}) {
            std::size_t j = 0;
            geometry::Point far;
            while (true) {
                PendingLine& l = pendingLines_[i];
                const geometry::Point end = forward ? l.b : l.a;
                const geometry::Point back = forward ? l.a : l.b;
                if (!continuation(i, back, end, j, far))
                    break;
                PendingLine& m = pendingLines_[j];
                m.joined = true;
                drop(j, m.a);
                drop(j, m.b);
                drop(i, end);
                (forward ? l.b : l.a) = far;
                // Files the grown line under its new end, so that later searches there find it
                // with its present coordinates.
                atPoint[{l.layer, l.colour, key(far)}].push_back(i);
            }
        }
    }
}

// Takes a line once per layer, whichever way round it is given: (0, 0) to (1, 0) and then (1, 0)
// to (0, 0) leaves one entity. The colour is not part of the comparison, so the first call's
// colour stays. The comparison is exact, and a line on another layer counts as a different one.
void DxfFileWriter::lineEntity(const geometry::Point& p1, const geometry::Point& p2, const std::string& layer,
                               int colour) {
    if (!stream)
        return;
    const auto forward = std::make_tuple(layer, p1.x(), p1.y(), p1.z(), p2.x(), p2.y(), p2.z());
    const auto backward = std::make_tuple(layer, p2.x(), p2.y(), p2.z(), p1.x(), p1.y(), p1.z());
    if (lines_.count(backward) || !lines_.insert(forward).second)
        return;
    useLayer(layer);
    // The slot number is the size before the empty string is added, so it is the index of that
    // string. writeEpilogue() fills it in after joining.
    pendingLines_.push_back({layer, colour, p1, p2, entities_.size()});
    entities_.emplace_back();
}

void DxfFileWriter::drawLine(const geometry::Point& p1, const geometry::Point& p2, double value,
                             double scale) {
    // A scale of zero marks a line without displacement, which belongs to the model layer and is
    // drawn only on request. Other lines are slip-lines coloured by the sign of their slip.
    if (scale == 0.0) {
        if (stillLinesDrawn_)
            lineEntity(p1, p2, modelLayer, byLayer);
    } else
        lineEntity(p1, p2, slipLineLayer, slipColour(value));
}

void DxfFileWriter::drawBoundary(const geometry::Point& p1, const geometry::Point& p2,
                                 const geometry::Vector&, const BaseSupport*) {
    // Recorded even when lineEntity() drops the line as a repeat, because joinLines() must not run
    // through these points.
    vertices_.insert({p1.x(), p1.y(), p1.z()});
    vertices_.insert({p2.x(), p2.y(), p2.z()});
    lineEntity(p1, p2, modelLayer, byLayer);
}

void DxfFileWriter::drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle, double value,
                            double) {
    if (!stream)
        return;
    // Arcs are sorted by their slip value, not by the scale: without slip they go to the model
    // layer, and only when still lines are wanted.
    if (value == 0.0 && !stillLinesDrawn_)
        return;
    const std::string layer = value != 0.0 ? slipLineLayer : modelLayer;
    const int colour = value != 0.0 ? slipColour(value) : byLayer;
    geometry::Point centre;
    double start = 0.0, end = 0.0, radius = 0.0;
    arcGeometry(centre, start, end, radius, p1, p2, angle);
    if (std::fabs(angle) < shortArc) {
        lineEntity(p1, p2, layer, colour);
        return;
    }
    useLayer(layer);
    const double turn = radius > 0.0 ? 0.0 : 180.0;
    std::ostringstream s = entityStream();
    s << "0\nARC\n8\n" << layer << "\n";
    s << "10\n" << centre.x() << "\n20\n" << centre.y() << "\n30\n" << centre.z() << "\n";
    s << "40\n" << std::fabs(radius) << "\n";
    // The format takes arc angles in degrees and runs counter-clockwise from the first to the
    // second, which is the order arcGeometry() gives.
    s << "50\n" << degrees(start) + turn << "\n51\n" << degrees(end) + turn << "\n";
    if (colour != byLayer)
        s << "62\n" << colour << "\n";
    entities_.push_back(s.str());
}

void DxfFileWriter::drawPoint(const geometry::Point& point, double size) {
    if (!stream)
        return;
    // A node that two zones hold (each boundary's and the solid's beside it) is written once.
    if (!points_.insert(std::make_tuple(point.x(), point.y(), point.z(), size)).second)
        return;
    useLayer(nodeLayer);
    std::ostringstream s = entityStream();
    s << "0\nCIRCLE\n8\n" << nodeLayer << "\n";
    s << "10\n" << point.x() << "\n20\n" << point.y() << "\n30\n" << point.z() << "\n";
    s << "40\n" << size << "\n";
    entities_.push_back(s.str());
}

void DxfFileWriter::drawLayerLine(const geometry::Point& p1, const geometry::Point& p2,
                                  const QString& layerName) {
    const std::string name = latin1(layerName);
    // An empty name falls back to layer 0. A name equal to one of the fixed layers gets that
    // layer's colour and state through useLayer().
    lineEntity(p1, p2, name.empty() ? std::string("0") : name, byLayer);
}

// ---- EPS ----

EpsFileWriter::EpsFileWriter(const QString& fileName, Project* project) : FileWriter(fileName) {
    open(fileName, "Could not open EPS file for writing. Please select a different location.");
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    if (project)
        modelExtents(*project, xmin, xmax, ymin, ymax);
    const double width = xmax - xmin;
    const double height = ymax - ymin;
    const double extent = height <= width ? width : height;
    // A model without extent is drawn at its own size rather than at an infinite scale.
    scale_ = extent > 0.0 ? 1000.0 / extent : 1.0;
    const double margin = 1.6;
    // The longer side of the model spans 1000 points. A model 20 wide and 10 high with its corner
    // at the origin gets a scale of 50 and a box from -1.6, -1.6 to 1001.6, 501.6; rounded
    // outwards that is -2, -2 to 1002, 502, so no edge is cut off. The margin equals half the
    // nominal width of a node dot.
    const double llx = scale_ * xmin - margin, lly = scale_ * ymin - margin;
    const double urx = scale_ * xmax + margin, ury = scale_ * ymax + margin;
    std::ostream& s = *stream;
    s << "%!PS-Adobe-3.0 EPSF-3.0\n";
    s << "%%BoundingBox: " << std::floor(llx) << " " << std::floor(lly) << " " << std::ceil(urx) << " "
      << std::ceil(ury) << "\n";
    s << "%%HiResBoundingBox: " << llx << " " << lly << " " << urx << " " << ury << "\n";
    s << "%%Creator: " << creatorText().toLocal8Bit().constData() << "\n";
    s << timeText("%%%%CreationDate: %Y:%m:%d %X") << "\n";
    s << "%%Pages: 1\n"
      << "%%Page: 1 1\n";
    // Sets the line width in whole device units so that equal lines come out equally thick. A
    // width below one unit becomes 0, which PostScript draws as the thinnest line the device has.
    s << "/SLW {0 exch dtransform dup abs 1 lt {pop 0}{round} ifelse\n"
      << "idtransform setlinewidth pop} bind def\n";
    s << "/DLV {newpath moveto lineto " << 1.6 << " SLW stroke} bind def\n";
    // A node is a line of no length, which shows as a round dot only because of the round caps set
    // by setlinecap below.
    s << "/DP {newpath 2 copy moveto lineto " << 3.2 << " SLW stroke} bind def\n";
    s << "/DAV {newpath arc " << 1.6 << " SLW stroke} bind def\n";
    s << "gsave\n"
      << "0 setgray\n"
      << "1 SLW\n"
      << "1 setlinecap\n"
      << "1 setlinejoin\n"
      << "10 setmiterlimit\n"
      << "[ ] 0 setdash newpath\n";
    checkWritten();
}

void EpsFileWriter::writeEpilogue() { *stream << "grestore\nshowpage\n%%EOF\n"; }

void EpsFileWriter::drawLine(const geometry::Point& p1, const geometry::Point& p2, double value,
                             double scale) {
    // A line is left out when either its slip or the scale is zero, so only moving lines show in
    // this format.
    if (!stream || std::fabs(value) * scale == 0.0)
        return;
    *stream << p1.x() * scale_ << " " << p1.y() * scale_ << " " << p2.x() * scale_ << " " << p2.y() * scale_
            << " DLV\n";
}

void EpsFileWriter::drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle, double value,
                            double scale) {
    if (!stream || std::fabs(value) * scale == 0.0)
        return;
    geometry::Point centre;
    double start = 0.0, end = 0.0, radius = 0.0;
    arcGeometry(centre, start, end, radius, p1, p2, angle);
    if (std::fabs(angle) < shortArc) {
        *stream << p1.x() * scale_ << " " << p1.y() * scale_ << " " << p2.x() * scale_ << " "
                << p2.y() * scale_ << " DLV\n";
        return;
    }
    *stream << centre.x() * scale_ << " " << centre.y() * scale_ << " " << radius * scale_ << " "
            << degrees(start) << " " << degrees(end) << " DAV\n";
}

void EpsFileWriter::drawPoint(const geometry::Point& point, double) {
    if (!stream)
        return;
    *stream << point.x() * scale_ << " " << point.y() * scale_ << " DP\n";
}

// ---- Asymptote ----

namespace {

// How to set the parameters of the image, with typical sets of them.
constexpr const char* asymptoteGuide =
    "//Plot statistics listed at end of file\n"
    "//\n"
    "//Parameters controlling image:\n"
    "//dispMin     : if disp < dispMin then no line plotted\n"
    "//dispMid     : if dispMin <= disp < dispMid, then plot line thickness minWidth and intensity of "
    "line "
    "colour scaled between minIntensity and midIntensity\n"
    "//dispMax     : if dispMid <= disp < dispMax, then plot with colour scaled by maxIntensity and "
    "line "
    "thickness scaled between midWidth and maxWidth\n"
    "//            : if disp > dispMax, the plot with colour scaled by maxIntensity and line thickness "
    "maxWidth\n"
    "//minWidth    : minimum width of line to plot (see above)\n"
    "//midWidth    : minimum width of line used when plotting variable line thickness (see above)\n"
    "//maxWidth    : maximum width of line used when plotting variable line thickness (see above) and "
    "absolute maximum width to plot (see above)\n"
    "//minIntensity: minimum intensity of line color to plot with minWidth lines (see above)\n"
    "//midIntensity: maximum intensity of line color to plot with minWidth lines (see above)\n"
    "//maxIntensity: maximum intensity of line color used when plotting variable line thickness (see "
    "above) and absolute maximum intensity to plot (see above)\n"
    "//\n"
    "//monochrome  : set to 1 to plot monochrome lines, 0 for colour coded lines (colours correspond to "
    "positive and negative disp)\n"
    "//nodecolor   : nodecolor, normally black. Set to invisible to omit\n"
    "//nodesize    : size of nodes\n"
    "//\n"
    "//typical sets of variables include the following:\n"
    "//\n"
    "//Description:\n"
    "//(dispMin, dispMid, dispMax, minWidth, midWidth, maxWidth, minIntensity, midIntensity, "
    "maxIntensity, monochrome, nodecolor, nodesize);\n"
    "//\n"
    "//Simple monochrome image with uniform lines. Use for simple mechanisms with relatively coarse "
    "nodal "
    "spacing.\n"
    "//(0.0, 0.0, 0.0, 0.25mm, 0.25mm, 0.25mm, 1.0, 1.0, 1.0, 1, black, 0.5mm)\n"
    "//\n"
    "//Simple color image with no nodes\n"
    "//(0.0, 0.0, 0.0, 0.25mm, 0.25mm, 0.25mm, 1.0, 1.0, 1.0, 0, invisible, 0.5mm)\n"
    "//\n"
    "//Complex monochrome image with variable lines. Use for complex mechanisms with fine nodal "
    "spacing, "
    "and mixed zones of intense and gradual shearing.\n"
    "//(0.001, 0.05, 0.1, 0.25mm, 0.25mm, 0.75mm, 0.5, 1.0, 1.0, 1, black, 0.5mm)\n"
    "//\n"
    "//\n";

// The variables, pens, hatch patterns and line properties the script uses.
constexpr const char* asymptoteDeclarations =
    "size(12cm,16cm);\n"
    "real nodesize, intensityFactor, widthFactor, maxDisp;\n"
    "real dispMin, dispMid, dispMax, minWidth, midWidth, maxWidth, minIntensity, midIntensity, "
    "maxIntensity;\n"
    "real symmetryoffset, hatchwidth;\n"
    "int variablelinewidth, monochrome, flag;\n"
    "pen nodecolor;\n"
    "pen plainlinecolor, positivelinecolor, negativelinecolor;\n"
    "pen plainarccolor, positivearccolor, negativearccolor;\n"
    "\n"
    "pen solid = linetype(new real[]);\n"
    "pen dashdot = linetype(new real[] {24,8,0,8});\n"
    "import patterns;\n"
    "add(\"hatch\",hatch());\n"
    "add(\"crosshatch\",crosshatch(2mm));\n"
    "\n"
    "struct lineproperties {pen linecolor; real linewidth; int flag;}\n"
    "\n";

// The colours of monochrome and colour plots and the factors that scale lines by their slip.
constexpr const char* asymptoteStyles =
    "if (monochrome == 1)\n"
    "{\n"
    "    positivelinecolor = black;\n"
    "    negativelinecolor = black;\n"
    "    plainlinecolor = black;\n"
    "    positivearccolor = black;\n"
    "    negativearccolor = black;\n"
    "    plainarccolor = black;\n"
    "}\n"
    "else\n"
    "{\n"
    "    positivelinecolor = red;\n"
    "    negativelinecolor = blue;\n"
    "    plainlinecolor = black;\n"
    "    positivearccolor = magenta;\n"
    "    negativearccolor = cyan;\n"
    "    plainarccolor = gray;\n"
    "}\n"
    "\n"
    "if (dispMid > dispMin)\n"
    "\tintensityFactor = (midIntensity - minIntensity) / (dispMid - dispMin);\n"
    "else\n"
    "\tintensityFactor = 0.0;\n"
    "\n"
    "if (dispMax > dispMid)\n"
    "\twidthFactor = (maxWidth - midWidth) / (dispMax - dispMid);\n"
    "else\n"
    "\twidthFactor = 0.0;\n"
    "\n";

// The pen of a line from its slip relative to the largest.
constexpr const char* asymptoteLineProperties =
    "pen scalepen(pen apen, real scale)\n"
    "{\n"
    "\thsv q = rgb(apen);\n"
    "\tapen = hsv(q.h, q.s * scale, 1.0 + scale * (q.v - 1.0));\n"
    "\treturn apen;\n"
    "}\n"
    "\n"
    "void getlineprops(lineproperties lineprops, real disp)\n"
    "{\n"
    "\treal absdisp;\n"
    "\tlineprops.flag = 0;\n"
    "\tif (disp > 0.0)\n"
    "\t{\n"
    "       lineprops.linecolor = positivelinecolor;\n"
    "       lineprops.flag = 1;\n"
    "\t}\n"
    "   else if (disp < 0.0)\n"
    "\t{\n"
    "       lineprops.linecolor = negativelinecolor;\n"
    "       lineprops.flag = 0;\n"
    "\t}\n"
    "   else\n"
    "\t{"
    "       lineprops.linecolor = plainlinecolor;\n"
    "\t}\n"
    "\n"
    "\tabsdisp = abs(disp/maxDisp);\n"
    "\tif (absdisp >= dispMin)\n"
    "   {\n"
    "\t\tif (absdisp < dispMid)\n"
    "\t\t{\n"
    "\t\t\tlineprops.linewidth = minWidth;\n"
    "\t\t\tlineprops.linecolor = scalepen(lineprops.linecolor,(minIntensity + intensityFactor * "
    "(absdisp "
    "- dispMin)));\n"
    "\t\t}\n"
    "\t\telse if (absdisp < dispMax)\n"
    "\t\t{\n"
    "\t\t\tlineprops.linewidth = midWidth + widthFactor * (absdisp - dispMid);\n"
    "\t\t\tlineprops.linecolor = scalepen(lineprops.linecolor, maxIntensity);\n"
    "\t\t}\n"
    "\t\telse\n"
    "\t\t{\n"
    "\t\t\tlineprops.linewidth = maxWidth;\n"
    "\t\t\tlineprops.linecolor = scalepen(lineprops.linecolor, maxIntensity);\n"
    "\t\t}\n"
    "\t}\n"
    "\telse\n"
    "\t{\n"
    "\t\tlineprops.flag = -1;  //do not plot \n"
    "\t}\n"
    "}\n"
    "\n";

// The procedures the data calls: a point, a line, a boundary with its symbol, an arc.
constexpr const char* asymptoteProcedures =
    "void dp(pair n) //draw point \n"
    "{\n"
    "   if (flag == -1)\n"
    "       draw (n, linewidth(nodesize) + nodecolor);\n"
    "}\n"
    "\n"
    "void dlv(pair n1, pair n2, real disp = 0, pen linestyle = solid) //draw line\n"
    "{\n"
    "    lineproperties lineprops;\n"
    "\tgetlineprops(lineprops, disp);\n"
    "\tif (lineprops.flag == flag)\n"
    "\t\tdraw (n1--n2, linewidth(lineprops.linewidth) + lineprops.linecolor + linestyle);\n"
    "}\n"
    "\n"
    "void dboundary(pair n1, pair n2, pair vector, int boundarytype)\n"
    "{\n"
    "   real vecfactor;\n"
    "   if (boundarytype == 1) //symmetry\n"
    "       vecfactor = symmetryoffset;\n"
    "   else\n"
    "       vecfactor = hatchwidth;\n"
    "\n"
    "   pair n3 = n2 + vector * vecfactor;\n"
    "   pair n4 = n1 + vector * vecfactor;\n"
    "\tif (boundarytype == 1) //symmetry\n"
    "       dlv(n3, n4, 0, dashdot);\n"
    "   else if (boundarytype == 3) //simple \n"
    "       fill(n1--n2--n3--n4--cycle, pattern(\"hatch\"));\n"
    "   else if (boundarytype == 4) //fixed\n"
    "       fill(n1--n2--n3--n4--cycle, pattern(\"crosshatch\"));\n"
    "\n"
    "   dlv(n1, n2);\n"
    "}\n"
    "\n"
    "void dav(pair n, real radius, real startAngle, real endAngle, real disp) //draw arc\n"
    "{\n"
    "   lineproperties lineprops;\n"
    "\tgetlineprops(lineprops, disp);\n"
    "\tif (lineprops.flag == flag)\n"
    "\t\tdraw( arc(n, radius, startAngle, endAngle, CCW), linewidth(lineprops.linewidth) + "
    "lineprops.linecolor);\n"
    "}\n";

/// The parameter block: line widths and intensities by relative slip, and the boundary symbols
/// sized to the model's extent (m).
void writeAsymptoteParameters(std::ostream& s, double extent) {
    // With all three limits at zero, the relative slip of a line is never below one of them, so
    // getlineprops() in the script picks maxWidth and maxIntensity: uniform lines of 0.25mm. Users
    // edit these values in the written file. For an extent of 10 the symmetry line is offset by
    // 0.1 and the hatching is 0.2 wide.
    s << "dispMin = 0.0;\n"
         "dispMid = 0.0;\n"
         "dispMax = 0.0;\n"
         "\n"
         "minWidth = 0.25mm;\n"
         "midWidth = 0.25mm;\n"
         "maxWidth = 0.25mm;\n"
         "\n"
         "minIntensity = 1.0;\n"
         "midIntensity = 1.0;\n"
         "maxIntensity = 1.0;\n"
         "\n"
      << "symmetryoffset = " << extent / 100.0 << ";\n"
      << "hatchwidth = " << extent / 50.0 << ";\n"
      << "\n"
      << "monochrome = 1;\n"
      << "nodecolor = black;\n"
      << "nodesize = 0.5mm;\n"
      << "\n";
}

void writeAsymptoteHeader(std::ostream& s, const std::string& creator, double xmin, double xmax, double ymin,
                          double ymax) {
    s << "//Asymptote plot file. See https://asymptote.sourceforge.io \n";
    s << "//Creator: " << creator << "\n";
    s << timeText("//Creation Date: %Y:%m:%d %X") << "\n";
    s << "//Bounding box : " << xmin << ", " << xmax << ", " << ymin << ", " << ymax << "\n";
}

} // namespace

AsymptoteFileWriter::AsymptoteFileWriter(const QString& fileName, Project* project) : FileWriter(fileName) {
    open(fileName, "Could not open ASY file for writing. Please select a different location.");
    std::ostream& s = *stream;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    if (project)
        modelExtents(*project, xmin, xmax, ymin, ymax);
    const double extent = std::max(std::fabs(xmax - xmin), std::fabs(ymax - ymin));
    writeAsymptoteHeader(s, creatorText().toLocal8Bit().constData(), xmin, xmax, ymin, ymax);
    s << asymptoteGuide << asymptoteDeclarations;
    writeAsymptoteParameters(s, extent);
    s << asymptoteStyles << asymptoteLineProperties << asymptoteProcedures;
    // The drawing calls become the body of a script function, which writeEpilogue() closes and
    // calls three times.
    s << "//Start of asymptote data plotting.\n"
      << "void drawing()\n"
      << "{\n";
    checkWritten();
}

void AsymptoteFileWriter::writeEpilogue() {
    std::ostream& s = *stream;
    s << "}\n";
    // Set here because the largest slip is known only after the last line. The script reads it
    // when drawing() runs, so it must be assigned before the first call.
    s << "maxDisp = " << std::max(std::fabs(slipMax_), std::fabs(slipMin_)) << ";\n";
    // The passes order the layers of the picture: nodes come with flag -1, lines with negative or
    // no slip with 0, and those with positive slip with 1, on top of the others.
    s << "flag = -1;\n"
      << "drawing();\n"
      << "flag = 0;\n"
      << "drawing();\n"
      << "flag = 1;\n"
      << "drawing();\n"
      << "//End of asymptote plot\n";
    // Averages of an empty plot are written as 0.
    const double n = plotted_ > 0 ? static_cast<double>(plotted_) : 0.0;
    const auto average = [n](double total) { return n > 0.0 ? total / n : 0.0; };
    s << "\n"
      << "//Plot statistics:\n";
    s << "//number of sliplines (including boundaries) plotted: " << plotted_ << "\n";
    s << "//minimum slipline chord length: " << lengthMin_ << "\n";
    s << "//average slipline chord length: " << average(lengthTotal_) << "\n";
    s << "//maximum slipline chord length: " << lengthMax_ << "\n";
    s << "//minimum slipline arc angle: " << angleMin_ << "\n";
    s << "//average slipline arc angle: " << average(angleTotal_) << "\n";
    s << "//maximum slipline arc angle: " << angleMax_ << "\n";
    s << "//minimum slipline relative slip: " << slipMin_ << "\n";
    s << "//average slipline relative slip: " << average(slipTotal_) << "\n";
    s << "//maximum slipline relative slip: " << slipMax_ << "\n";
}

// Adds one line or arc to the statistics written at the end. Averages are taken over everything
// counted, so a straight line and an arc of 90 degrees give an average arc angle of 45. Slip is
// summed with its sign, so opposite slips cancel in the average.
void AsymptoteFileWriter::count(double value, double angleDegrees, bool addAngle, double length) {
    slipMin_ = std::min(slipMin_, value);
    slipMax_ = std::max(slipMax_, value);
    slipTotal_ += value;
    angleMin_ = std::min(angleMin_, angleDegrees);
    angleMax_ = std::max(angleMax_, angleDegrees);
    if (addAngle)
        angleTotal_ += angleDegrees;
    lengthMin_ = std::min(lengthMin_, length);
    lengthMax_ = std::max(lengthMax_, length);
    lengthTotal_ += length;
    ++plotted_;
}

void AsymptoteFileWriter::drawLine(const geometry::Point& p1, const geometry::Point& p2, double value,
                                   double) {
    if (!stream)
        return;
    *stream << "dlv( (" << p1.x() << ", " << p1.y() << "), (" << p2.x() << ", " << p2.y() << "), " << value
            << ");\n";
    // Lines without slip are written and counted as well. The angle of zero takes part in the
    // minimum and maximum.
    count(value, 0.0, false, p1.distance(p2));
}

// Passes the normal and the support's type on to the script, which places the symbol along that
// normal: 1 gives a dash-dotted symmetry line, 3 a hatched and 4 a cross-hatched strip. Without a
// support the type is 0 and only the line itself is drawn.
void AsymptoteFileWriter::drawBoundary(const geometry::Point& p1, const geometry::Point& p2,
                                       const geometry::Vector& normal, const BaseSupport* support) {
    if (!stream)
        return;
    *stream << "dboundary( (" << p1.x() << ", " << p1.y() << "), (" << p2.x() << ", " << p2.y() << "), ("
            << normal.x() << ", " << normal.y() << "), " << (support ? support->type() : 0) << ");\n";
}

void AsymptoteFileWriter::drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle,
                                  double value, double scale) {
    if (!stream || std::fabs(value) * scale == 0.0)
        return;
    geometry::Point centre;
    double start = 0.0, end = 0.0, radius = 0.0;
    arcGeometry(centre, start, end, radius, p1, p2, angle);
    if (std::fabs(angle) < shortArc)
        *stream << "dlv( (" << p1.x() << ", " << p1.y() << "), (" << p2.x() << ", " << p2.y() << "), "
                << value << ");\n";
    else
        *stream << "dav( (" << centre.x() << ", " << centre.y() << "), " << radius << ", " << degrees(start)
                << ", " << degrees(end) << ", " << value << ");\n";
    const double chord = p1.distance(p2);
    // No circle through both points can have a radius below half the chord. The test also keeps
    // the argument of asin below from exceeding 1.
    if (std::fabs(radius) < chord / 2.0)
        throw Exception("Internal logic error 1 in Asymptote File Writer");
    // The angle is found back from chord and radius and therefore has no sign: a chord of 2 and a
    // radius of 1.414 give asin(0.707) = 45 degrees, doubled to 90.
    count(value, degrees(2.0 * std::asin(chord / (2.0 * std::fabs(radius)))), true, chord);
}

// The size is left to the nodesize setting in the script, so one edit there changes all nodes.
void AsymptoteFileWriter::drawPoint(const geometry::Point& point, double) {
    if (!stream)
        return;
    *stream << "dp((" << point.x() << ", " << point.y() << "));\n";
}

} // namespace kfx
