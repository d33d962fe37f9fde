#pragma once

#include "geometry/BoundingBox.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace dxf {
struct ImportedShapes;
} // namespace dxf

namespace eng {
class ZoneBuilder;
class Zone;
} // namespace eng

namespace geometry {
class IntersectLine;
struct IntersectLoop;
class IntersectPoint;
class PointShape;
} // namespace geometry

namespace kfx {
class ApplicationServices;
class ConstructionLine;
} // namespace kfx

namespace lo {

class Project;

/// The choices of the DXF import's options step. Built with the values the options dialog
/// proposes for a drawing, so that a run without the dialog imports as accepting it unchanged.
struct DxfImportOptions {
    /// Move and scale the drawing: translation first, then scaling about the origin.
    bool editGeometry = false;
    double scaleFactor = 1.0;
    double translateX = 0.0;
    double translateY = 0.0;
    /// The layers whose shapes are imported (exact, case-sensitive names as read).
    QStringList selectedLayers;
    /// Closed loops become solids (true) or construction lines (false).
    bool loopsAsSolids = true;
    /// What the layers that do not become model geometry become, by layer name as read (the
    /// water table; a solved mechanism, proposed left out). Shown beside the layers.
    QMap<QString, QString> layerNotes;

    /// The proposal for a drawing of that extent and those layers: every layer, loops as solids,
    /// and, when the extent looks wrong (geometryIssue not empty), geometry editing on with the
    /// translation that puts the lower-left corner at the origin.
    static DxfImportOptions proposed(const kfx::BoundingBox& box, const QStringList& layers);
    /// "dimensions and origin", "dimensions", "origin", or empty when the drawing's width or height
    /// lies between 0.99 and 1001 model units and it does not lie beyond 1001 from the origin.
    static QString geometryIssue(const kfx::BoundingBox& box);
};

/// What a layer of a drawing becomes when it is imported, and whether the import proposes it.
struct DxfLayerUse {
    /// Proposed for import (checked in the options).
    bool proposed = true;
    /// What the layer becomes, when not model geometry ("" for model geometry).
    QString note;
};

/// Turns the points and segments of an imported drawing into model objects of the project: the
/// segments are split where they cross and their closed loops become solids (or construction
/// lines), the other segments construction lines, and the layer names' keywords ("__" separated)
/// set supports, resolutions and loads of the zones made. One converter per import.
class DxfConverter {
public:
    DxfConverter();
    virtual ~DxfConverter();
    DxfConverter(const DxfConverter&) = delete;
    DxfConverter& operator=(const DxfConverter&) = delete;

    /// The options step: the window's dialog in an interactive run, else the proposed options
    /// (logged as such). Moves and scales the shapes when asked and drops from the working list
    /// the shapes of layers not chosen. False when the user cancelled.
    virtual bool selectImportOptions(dxf::ImportedShapes& drawing);
    /// What a layer becomes. Model geometry, but for the layers of a solved mechanism that the
    /// plot export writes ("Slip-lines", "Nodes"): their lines would close into solids, so they
    /// are proposed left out.
    virtual DxfLayerUse layerUse(const QString& layer) const;
    /// A layer's name compared by what it says: its first "__" piece, in lower case, letters and
    /// digits only ("Water table", "WATER_TABLE" and "water-table" read "watertable").
    static QString plainLayerName(const QString& layer);
    /// Where the conversion's log lines and messages go: the services of the project imported
    /// into (none by default: nothing is reported).
    void reportTo(kfx::ApplicationServices* services) { services_ = services; }
    /// Converts; false when the drawing's lines form a network that cannot be modelled (a loop
    /// joined to the rest by a single line, loose lines out of a loop, isolated islands). Throws when
    /// building fails; the objects made so far are then taken away again. The closed loops are found by the
    /// line network, or in an interactive run with "useNewDXFMethod" set by the polygon assembly; either way
    /// the same options, keywords and network check apply.
    virtual bool convert(dxf::ImportedShapes& drawing, Project& project);
    virtual bool loopsAsSolids() const { return loopsAsSolids_; }
    virtual void setLoopsAsSolids(bool on) { loopsAsSolids_ = on; }
    virtual void clear();
    virtual void loopsToConstructionLines(Project& project);
    virtual void loopsToSolids(eng::ZoneBuilder& builder, Project& project);
    virtual void openLinesToConstructionLines(Project& project);
    /// Every kept segment as a boundary zone carrying its keywords; the conversion does not use it.
    virtual void linesToBoundaries(eng::ZoneBuilder& builder, Project& project);
    virtual void finishConstructionLines(Project& project) { (void)project; }
    virtual void applyPointTokens(eng::ZoneBuilder& builder, Project& project);
    virtual void collectShapes(dxf::ImportedShapes& drawing);
    virtual bool isAbsorbed(geometry::IntersectLine* line);
    /// True when the split network cannot be modelled (see convert).
    bool networkIsFaulty() const;
    /// True when a group of joined segments holding a closed loop lies inside a loop of another
    /// group: an isolated island, which no solid can model until lines join it to the rest.
    bool hasIslands() const;
    /// Whether the last conversion was refused for isolated islands.
    bool foundIslands() const { return islands_; }
    /// Takes away the construction lines this converter made (after a failed conversion).
    void removeConstructionLines();

    const std::vector<geometry::IntersectLine*>& keptLines() const { return keptLines_; }
    const std::vector<std::unique_ptr<geometry::IntersectLoop>>& loops() const { return loops_; }
    const std::vector<kfx::ConstructionLine*>& constructionLines() const { return made_; }
    /// The options of the last options step.
    const DxfImportOptions& options() const { return options_; }

    /// Whether "useNewDXFMethod" asks for the polygon method (read from the settings store).
    static bool newMethodRequested();
    /// Whether "dumpDxfPolygonInput" asks the polygon method to write its input segments to a
    /// temporary file (its name is logged).
    static bool polygonInputDumpRequested();

protected:
    kfx::ApplicationServices* services() const { return services_; }

private:
    bool frameworkMethod(dxf::ImportedShapes& drawing, Project& project);
    bool polygonMethod(dxf::ImportedShapes& drawing, Project& project);
    /// The kept lines cut at the crossings the polygon assembly found, and its closed polygons
    /// as loops over those pieces, in place of the line network's.
    void assemblePolygons();
    /// The model objects of the network: checked, then solids or construction lines.
    bool buildFromNetwork(Project& project);
    /// Tells the user what the drawing became: solids and construction lines in the log, or,
    /// when it closed no outline to make a solid of, a message.
    void reportConversion() const;
    kfx::ConstructionLine* constructionLine(Project& project, const geometry::Point& a,
                                            const geometry::Point& b);
    eng::Zone* solidAround(eng::ZoneBuilder& builder, const geometry::Point& p) const;

    std::vector<geometry::IntersectLine*> keptLines_;
    std::vector<std::unique_ptr<geometry::IntersectLine>> pieces_;
    std::vector<std::unique_ptr<geometry::IntersectPoint>> networkPoints_;
    std::vector<std::unique_ptr<geometry::IntersectLoop>> loops_;
    std::vector<geometry::PointShape*> importedPoints_;
    /// The drawing's texts, for the zone builder.
    QStringList texts_;
    std::vector<kfx::ConstructionLine*> made_;
    /// The drawing's own construction lines ("XLINE"), which its reader made.
    int drawingConstructionLines_ = 0;
    bool loopsAsSolids_ = true;
    bool islands_ = false;
    kfx::ApplicationServices* services_ = nullptr;
    DxfImportOptions options_;
};

} // namespace lo
