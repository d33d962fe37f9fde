#pragma once

#include "kfx/app/ReportData.h"
#include "kfxcore/Color.h"
#include "lo/ReportOptionsData.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace eng {
class DesignFactors;
class PhysicalDefinition;
class Zone;
} // namespace eng
namespace kfx {
class GridValues;
class Line;
class Point;
class Shape;
class ReportTable;
class ReportTableCell;
class ReportTableRow;
} // namespace kfx
namespace ult {
class LoadCase;
}

namespace lo {

class Project;
class Scenario;

/// The report content shared by the layout-optimisation models: the credit line, the summary
/// (project details, comments, analysis options, the failure mechanism with its picture), the
/// geometry, partial-factor, load and grid sections. The plane model's report data fills the
/// hooks and writes its own sections between them. The project owns its report data.
class ReportData : public kfx::ReportData {
public:
    /// Text styles: format code and colour (every text of the report is size 8).
    struct Style {
        int format;
        kfx::Color colour;
    };
    static const Style sectionTitleStyle;
    static const Style headingStyle;
    static const Style subHeadingStyle;
    static const Style noteStyle;
    static const Style unitNoteStyle;
    /// The maker's web address at the end of the credit line.
    static QString webAddress() { return QStringLiteral("www.corvane.com"); }
    /// Grid columns per table of values.
    static constexpr int gridColumnsPerTable = 10;

    /// The report data of the project (not owned; it owns the report data), every section on.
    explicit ReportData(Project& project);
    ~ReportData() override;

    /// The credit line; nothing without a writer.
    void generate() override;
    QString helpLatexTagName() const override;
    /// The interface's report options, for the user to change; false when cancelled.
    bool execOptionsDialog(int format, const QString& fileName, bool showOptions) override;

    ReportOptionsData& options() const { return *options_; }
    /// The scenario the report describes: the chosen one, or the current load case.
    Scenario* reportScenario() const;
    int partialFactorCount() const { return partialFactorCount_; }

    // ---- sections and their parts (the plane report overrides the hooks) ----
    virtual void writeResultsSummary() {}
    virtual void writeSolids() {}
    virtual void writeSummary();
    virtual void writeAbout() {}
    virtual void writeProjectDetails();
    virtual void writeComments();
    virtual void writeAnalysisSettings() {}
    virtual void writeAnalysisOptions();
    virtual void writeFailureMechanism();
    virtual void writePartialFactors();
    virtual void writePartialFactorRows(const std::vector<ult::LoadCase*>& group, kfx::ReportTable& table) {
        (void)group, (void)table;
    }
    virtual void writePartialFactorTable(const std::vector<ult::LoadCase*>& group);
    virtual void writeUnfavourablePermanentRow(kfx::ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                               ult::LoadCase* s3, ult::LoadCase* s4);
    virtual void writeUnfavourableVariableRow(kfx::ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                              ult::LoadCase* s3, ult::LoadCase* s4);
    virtual void writeUnfavourableAccidentalRow(kfx::ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                                ult::LoadCase* s3, ult::LoadCase* s4);
    virtual void writeFavourablePermanentRow(kfx::ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                             ult::LoadCase* s3, ult::LoadCase* s4);
    virtual void writeFavourableVariableRow(kfx::ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                            ult::LoadCase* s3, ult::LoadCase* s4);
    virtual void writeFavourableAccidentalRow(kfx::ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                              ult::LoadCase* s3, ult::LoadCase* s4);
    virtual void writeGeometry();
    virtual void writeBoundaries();
    virtual void writeBoundaryHeader(kfx::ReportTable& table);
    virtual void writeBoundaryRow(kfx::ReportTable& table, eng::Zone& zone);
    virtual void writeBoundaryLoadRows(kfx::ReportTable& table, eng::Zone& zone);
    virtual void writeLoads();
    virtual void writeSolidLoads() {}
    virtual void writeBoundaryLoads();
    /// Puts the picture of the model into the cell, or with no cell into the report followed by
    /// a line break. Without a picture a line says why none is shown.
    virtual void writeSolvedImage(kfx::ReportTableCell* cell);
    /// Grids with their titles (the names of their users), in the order first met.
    using TitledGrids = std::vector<std::pair<const kfx::GridValues*, QString>>;
    /// Adds the grid with the name as its title, or extends the title of a grid already there by
    /// the list separator, a blank and the name.
    static void addGridTitle(TitledGrids& grids, const kfx::GridValues* grid, const QString& name);
    /// One table of values per grid and column range, in the order of the list. The positions are
    /// shown in the display unit of length and the values in that of their quantity (a quantity
    /// id of the unit formatting; -1 for plain numbers such as multipliers).
    virtual void writeGridTables(TitledGrids grids, int valueQuantity);
    virtual void writeGridTable(const kfx::GridValues& grid, const QString& title, int first, int last,
                                int range, int ranges, int columnsPerTable, int valueQuantity);
    /// Appends every load case of the project, in order.
    virtual void collectScenarios(std::vector<ult::LoadCase*>& scenarios);

    /// A centred cell with the 16 × 16 swatch of the definition, saved in the format folder under
    /// a name made from the definition's key; empty when no swatch could be made.
    std::unique_ptr<kfx::ReportTableCell> createSwatchCell(const eng::PhysicalDefinition& definition);
    static QString boolText(bool value);
    QString startVertexText(const kfx::Line& line) const;
    QString endVertexText(const kfx::Line& line) const;
    QString vertexText(const kfx::Point& point) const;

protected:
    /// Quantities of the unit formatting (the display unit of each is the user's choice).
    enum Quantity : int {
        NoUnit = -1,
        Length = 0,
        UnitWeight = 4,
        ForcePerLength = 7,
        Pressure = 8,
        Stress = 9,
        Angle = 10,
        MomentPerLength = 13,
    };

    Project& project() const { return project_; }
    /// A text in the general translation context with its unit tags ("#L", "#P" ...) replaced.
    static QString unitText(const char* text);
    /// Appends rich-text parts (text, font, position) to a cell; nothing for a null cell.
    static void addParts(kfx::ReportTableCell* cell, std::initializer_list<kfx::ReportTextPart> parts);
    /// Appends the entry unless the list holds it already.
    template <class T> static void appendOnce(std::vector<T*>& list, T* entry) {
        if (std::find(list.begin(), list.end(), entry) == list.end())
            list.push_back(entry);
    }

    // Writing helpers (every text size 8).
    void write(const QString& text, const Style& style);
    std::unique_ptr<kfx::ReportTable> newTable(bool border = true) const;
    /// A row of the kind (height 300) holding one centred cell per text, added to the table.
    kfx::ReportTableRow* addTextRow(kfx::ReportTable& table, const QStringList& texts, int kind) const;
    /// An empty row of the kind (height 300), added to the table.
    kfx::ReportTableRow* addRow(kfx::ReportTable& table, int kind) const;
    /// A centred cell added to the row; answers it.
    kfx::ReportTableCell* addCell(kfx::ReportTableRow& row, const QString& text, int colSpan = 0) const;
    kfx::ReportTableCell* addCell(kfx::ReportTableRow& row, const QStringList& lines, int colSpan = 0) const;
    /// Sets n equal column widths.
    static void setEqualWidths(kfx::ReportTable& table, int n);
    static void setWidths(kfx::ReportTable& table, const QList<float>& widths);
    /// A value in the display unit of its quantity ('g', 6 digits); quantity -1 unconverted.
    static QString quantity(double value, int quantityId);
    /// A plain number ('g', 6 digits).
    static QString number(double value);
    /// The id text of the zone whose shape this is (the zone owning a vertex, a boundary's line);
    /// empty when none.
    QString zoneIdOf(const kfx::Shape* shape) const;
    /// The project's layout zones whose region holds only lines, in project order: the boundaries
    /// the user drew (not those a solve made for itself).
    std::vector<eng::Zone*> boundaryZones() const;

private:
    QString vertexText(const kfx::Point& point, bool blank) const;
    /// A row of one design factor: the label over two columns, then the factor of each scenario
    /// given (an empty cell for a scenario without design factors).
    void writeFactorRow(kfx::ReportTable& table, const QString& label,
                        double (eng::DesignFactors::*factor)() const, ult::LoadCase* s1, ult::LoadCase* s2,
                        ult::LoadCase* s3, ult::LoadCase* s4);

    Project& project_;
    std::unique_ptr<ReportOptionsData> options_;
    int partialFactorCount_ = 0;
    /// The zones by their first shape, made at the start of each report.
    mutable std::map<const kfx::Shape*, eng::Zone*> zonesByShape_;
};

} // namespace lo
