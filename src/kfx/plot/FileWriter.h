#pragma once

#include "geometry/Point.h"
#include "geometry/Vector.h"

#include <QString>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace kfx {

class Project;

class AtomicFileStream;
class BaseSupport;

/// A drawing file written while the model draws itself: made with its file name (a temporary file
/// is opened and the prologue written), drawn into by the zones, connections and nodes, and
/// completed by finish(), which writes the epilogue and puts the file in place of any older one.
/// A writer deleted without finish() leaves no file and an older one untouched. Coordinates are
/// model coordinates; angles are in radians.
class FileWriter {
public:
    /// Code of the exception when the file cannot be opened.
    static constexpr int openFailure = 1025;
    /// Code of the exception when the file could not be written.
    static constexpr int writeFailure = 1026;

    explicit FileWriter(const QString& fileName);
    /// Discards an unfinished file; never throws.
    virtual ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    /// A slip-line or connection: value is its signed relative slip (0 for a plain connection),
    /// scale a multiplier (1 for slip-lines, 0 for plain connections and boundaries).
    virtual void drawLine(const geometry::Point& p1, const geometry::Point& p2, double value,
                          double scale) = 0;
    /// The line of a boundary, its ends in the order of the adjacent solid's outline; normal points
    /// away from the solid; the support's type code chooses the symbol (1 symmetry, 3 simple,
    /// 4 fixed).
    virtual void drawBoundary(const geometry::Point& p1, const geometry::Point& p2,
                              const geometry::Vector& normal, const BaseSupport* support);
    /// A curved slip-line from p1 to p2 subtending the angle (positive with the centre left of the
    /// chord); value 1 when it moves in the mechanism, 0 otherwise.
    virtual void drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle, double value,
                         double scale);
    /// A node of the ground structure.
    virtual void drawPoint(const geometry::Point& point, double size);

    /// The x and y limits of the project's bounding box; all 0 for
    /// an empty box.
    static void modelExtents(Project& project, double& xmin, double& xmax, double& ymin, double& ymax);
    /// The circle through p1 and p2 that subtends the angle, with the start and end angles of the
    /// arc taken counter-clockwise; a radius of 1e30 for a zero angle. Always true.
    static bool arcGeometry(geometry::Point& centre, double& startAngle, double& endAngle, double& radius,
                            const geometry::Point& p1, const geometry::Point& p2, double angle);
    /// The application's name and version, two spaces, a hyphen, two spaces and the web domain.
    static QString creatorText();

    /// Writes the epilogue and puts the file in place. Throws kfx::Exception with writeFailure
    /// when anything could not be written; the older file then stays. Drawing after it does
    /// nothing.
    void finish();

protected:
    /// Opens the file for writing; throws kfx::Exception with openText and openFailure when it
    /// cannot be opened.
    void open(const QString& fileName, const char* openText);
    /// Throws kfx::Exception with writeFailure when a write has failed.
    void checkWritten();
    /// The format's end of file, written by finish().
    virtual void writeEpilogue() {}

    /// The open file's stream, null before it is opened and after finish().
    std::ostream* stream = nullptr;

private:
    std::unique_ptr<AtomicFileStream> file_;
};

/// The plot as an ASCII drawing exchange file (R12) in metres, on layers named for what they
/// hold and declared in the file's layer table: "Model" (the boundaries, and the lines of the
/// model that do not move), "Slip-lines" (every slip-line of the mechanism, red where it slides one
/// way and blue the other), "Nodes" (the nodes, a layer that is off until the user turns it on)
/// and any layer a caller names (the water table, the moving blocks, the engineered elements). The entities
/// are kept until finish(), which writes the layer table ahead of them; a line drawn twice on one layer is
/// written once, and pieces that continue one another in a straight line on one layer and in one colour (the
/// stretches of a boundary or a slip-line between nodes) are written as one line; the model's
/// lines are not joined across the end of a boundary, a vertex of the model; a node drawn twice is
/// written once.
class DxfFileWriter : public FileWriter {
public:
    /// The layer of the model's geometry.
    static constexpr const char* modelLayer = "Model";
    /// The layer of the mechanism's slip-lines.
    static constexpr const char* slipLineLayer = "Slip-lines";
    /// The layer of the nodes, off when the drawing opens.
    static constexpr const char* nodeLayer = "Nodes";
    /// The layer of the water table's line, in blue.
    static constexpr const char* waterTableLayer = "Water table";
    /// The colour of the water table's layer.
    static constexpr int waterTableColour = 5;
    /// The layer of the outlines of the mechanism's moving blocks, in green.
    static constexpr const char* blockLayer = "Moving blocks";
    /// The layer of the engineered elements (sheet piles, anchors, nails), in magenta.
    static constexpr const char* elementLayer = "Engineered elements";

    explicit DxfFileWriter(const QString& fileName);

    /// A slip-line of the mechanism when scale is not 0, on the slip-line layer in the colour of
    /// its sense; otherwise a line of the model.
    void drawLine(const geometry::Point& p1, const geometry::Point& p2, double value, double scale) override;
    void drawBoundary(const geometry::Point& p1, const geometry::Point& p2, const geometry::Vector& normal,
                      const BaseSupport* support) override;
    /// A curved slip-line: on the slip-line layer when value is not 0 (it moves), otherwise with
    /// the model.
    void drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle, double value,
                 double scale) override;
    void drawPoint(const geometry::Point& point, double size) override;
    /// Whether the lines that do not move (drawLine and drawArc without motion) are drawn with the
    /// model; off where the caller draws the model as the user drew it, which a solve's cuts (the
    /// water table's) would otherwise cross.
    void setStillLinesDrawn(bool drawn) { stillLinesDrawn_ = drawn; }
    /// A LINE on the named layer in the layer's colour.
    virtual void drawLayerLine(const geometry::Point& p1, const geometry::Point& p2,
                               const QString& layerName);

protected:
    void writeEpilogue() override;

private:
    struct Layer {
        std::string name;
        int colour = 7;
        bool off = false;
    };
    /// The layer of that name, declared on first use.
    void useLayer(const std::string& name);
    /// A LINE on the layer; colour 256 takes the layer's. A line already written on the layer
    /// (either way round) is left out.
    void lineEntity(const geometry::Point& p1, const geometry::Point& p2, const std::string& layer,
                    int colour);
    /// A stream for one entity's text, in the format's number style.
    static std::ostringstream entityStream();
    /// Joins the lines that continue one another straight on, on one layer in one colour.
    void joinLines();

    struct PendingLine {
        std::string layer;
        int colour = 0;
        geometry::Point a, b;
        /// Where in the entities the line is written.
        std::size_t slot = 0;
        bool joined = false;
    };
    /// Each entity's text, in the order drawn; a line's is written at the end.
    std::vector<std::string> entities_;
    std::vector<PendingLine> pendingLines_;
    /// The ends of the boundaries drawn: the model's lines are not joined across them.
    std::set<std::tuple<double, double, double>> vertices_;
    bool stillLinesDrawn_ = true;
    std::vector<Layer> layers_;
    std::set<std::tuple<std::string, double, double, double, double, double, double>> lines_;
    std::set<std::tuple<double, double, double, double>> points_;
};

/// The plot as a one-page Encapsulated PostScript file: the project's model scaled so that its
/// larger extent measures 1000 points (at its own size without a project); moving slip-lines as
/// strokes and nodes as dots; boundaries not drawn.
class EpsFileWriter : public FileWriter {
public:
    EpsFileWriter(const QString& fileName, Project* project);

    void drawLine(const geometry::Point& p1, const geometry::Point& p2, double value, double scale) override;
    void drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle, double value,
                 double scale) override;
    void drawPoint(const geometry::Point& point, double size) override;

    double scale() const { return scale_; }

protected:
    void writeEpilogue() override;

private:
    double scale_ = 1.0;
};

/// The plot as a program of the Asymptote vector-graphics language, with a parameter block that
/// styles the lines by their relative slip and statistics of what was drawn.
class AsymptoteFileWriter : public FileWriter {
public:
    /// The extent written is the project's model's (none without a project).
    AsymptoteFileWriter(const QString& fileName, Project* project);

    void drawLine(const geometry::Point& p1, const geometry::Point& p2, double value, double scale) override;
    void drawBoundary(const geometry::Point& p1, const geometry::Point& p2, const geometry::Vector& normal,
                      const BaseSupport* support) override;
    void drawArc(const geometry::Point& p1, const geometry::Point& p2, double angle, double value,
                 double scale) override;
    void drawPoint(const geometry::Point& point, double size) override;

    int plotted() const { return plotted_; }

protected:
    /// The end of drawing(), maxDisp, the three passes and the statistics.
    void writeEpilogue() override;

private:
    void count(double value, double angleDegrees, bool addAngle, double length);

    double slipMin_ = 1e30;
    double slipTotal_ = 0.0;
    double slipMax_ = 0.0;
    double angleMin_ = 360.0;
    double angleTotal_ = 0.0;
    double angleMax_ = -360.0;
    double lengthMin_ = 1e30;
    double lengthTotal_ = 0.0;
    double lengthMax_ = 0.0;
    int plotted_ = 0;
};

} // namespace kfx
