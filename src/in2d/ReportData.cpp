/*
 * Writes the plane project's report. After the base class has run, generate calls the section
 * writers that the options switch on, in a fixed order, and all of them send their output to the
 * one generator. A table section asks newTable for a table, gives up if there is none, adds rows
 * and cells, sets the widths and passes the table on. Values are read from the project as each
 * section is written, and the report scenario decides which scenario is starred. Column spans must
 * add up to the same total in the header and in every row, so the two are changed together.
 */
#include "in2d/ReportData.h"

#include "eng/Zone.h"
#include "in2d/DesignFactors.h"
#include "in2d/Project.h"
#include "in2d/Scenario.h"
#include "in2d/Zone.h"
#include "kfx/report/ReportGenerator.h"
#include "kfx/report/ReportTable.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/units/Units.h"
#include "lo/ReportOptionsData.h"
#include "ult/Solver.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace in2d {

using kfx::ReportTable;
using kfx::ReportTableCell;
using kfx::ReportTableRow;
using kfx::ReportTextPart;

const lo::ReportData::Style ReportData::sectionHeadingStyle{kfx::Heading3, kfx::Color(78, 96, 157, 255)};
const lo::ReportData::Style ReportData::blackNoteStyle{kfx::ItalicText, kfx::Color(0, 0, 0, 255)};
const lo::ReportData::Style ReportData::paragraphStyle{kfx::ParagraphText, kfx::Color(0, 0, 0, 255)};

namespace {} // namespace

ReportData::ReportData(Project& project) : lo::ReportData(project) {}

ReportData::~ReportData() = default;

// The unchecked cast rests on the constructor, which accepts nothing but a plane Project.
Project& ReportData::plane() const { return static_cast<Project&>(project()); }

// The file name is joined on without a separator, so the folder text has to end in one.
bool ReportData::installLogos() {
    const QString folder = formatFolder();
    return copyFormatFile(QStringLiteral(":format/vireoLogo.png"), folder,
                          folder + QStringLiteral("vireoLogo.png"));
}

void ReportData::generate() {
    lo::ReportData::generate();
    // The sections below use generator() without testing it, so the run has to end here when the
    // base class leaves none.
    if (!generator())
        return;
    const lo::ReportOptionsData& o = options();
    if (o.showVerbose())
        writeAbout();
    if (o.showSummary()) {
        writeSummary();
        writeFailureMechanism();
        // Compared with the solve type of the project, so this section belongs to the whole
        // project and not to the report scenario.
        if (plane().solveType() == ult::Project::FactorStrengths)
            writeAnalysisOptions();
        writeEngineeredElementResults();
        generator()->addNewLine();
    }
    if (o.showGeometry())
        writeGeometry();
    if (o.showWater()) {
        writeWaterTable();
        writeRuCoefficient();
        writeWaterRegimes();
    }
    if (o.showMaterials())
        writeMaterials();
    if (o.showPartialFactors())
        writePartialFactors();
    if (o.showLoads())
        writeLoads();
    if (o.showFreeBodyDiagrams()) {
        // The rule of the options dialog holds for every route to a report (the command line
        // too): where it refuses, one line says why instead of pages of blocks.
        const lo::FreeBodyVerdict verdict = lo::freeBodyVerdict(plane(), lo::unlimitedFreeBodyDiagrams());
        // Available draws the blocks and NotAvailable writes nothing. Any other verdict on a
        // locked project gets a heading and one line. StrengthMode has its own text and whatever
        // remains gets the node-limit text, so a verdict added later would take that wording too.
        if (verdict == lo::FreeBodyVerdict::Available) {
            writeFreeBodyDiagrams();
        } else if (verdict != lo::FreeBodyVerdict::NotAvailable && plane().isLocked()) {
            // An unsolved project has no blocks: no section.
            write(tr("Free-Body Diagrams"), sectionHeadingStyle);
            write(
                verdict == lo::FreeBodyVerdict::StrengthMode
                    ? tr("Free-body diagrams are not available for a project solved by factoring strengths.")
                    : tr("Free-body diagrams are not drawn for more than %1 target nodes.")
                          .arg(lo::freeBodyNodeLimit),
                blackNoteStyle);
        }
    }
}

int ReportData::reportScenarioNumber() const {
    const lo::Scenario* scenario = reportScenario();
    return scenario ? plane().loadCaseNumber(scenario) : 0;
}

// ---- summary ----

void ReportData::writeSummary() {
    lo::ReportData::writeSummary();
    const int number = reportScenarioNumber();
    // The active number is usable only from 1 to the scenario count. With three scenarios, 0 or 4
    // gives the first note. With 2 active, a report on scenario 2 is called critical, while a
    // report on scenario 1 names scenario 2 instead. A report without a scenario has number 0,
    // which can never equal an active number that passed the range test.
    const int active = plane().activeLoadCaseNumber();
    if (active < 1 || active > plane().loadCaseCount())
        // Without a solve no scenario has been found critical, and none is named so.
        write(
            tr("*This report provides details of this scenario; no scenario has been identified as the most "
               "critical, as the project has not been solved."),
            blackNoteStyle);
    else if (number == active)
        write(tr("*This report provides details of this scenario, which has been identified as the most "
                 "critical."),
              blackNoteStyle);
    else
        write(tr("*This report provides details of this scenario, which has NOT been identified as the most "
                 "critical (the critical scenario is %1.)")
                  .arg(plane().activeLoadCase()->name()),
              blackNoteStyle);
    // A solve that gave no answer says why, as it did on the console and in the log.
    if (const ult::Solver* solver = plane().existingSolver(); solver && !solver->failureReason().isEmpty())
        write(tr("The project was not solved. Reason: %1").arg(solver->failureReason()), blackNoteStyle);
    // Explains the double star that writeResultsSummary puts in its "Short / Long Term?" heading,
    // so the marks in both places have to agree.
    write(
        tr("**For Mohr Coulomb materials with Drainage Behaviour specified as 'drained/undrained', undrained "
           "properties are used in a short term analysis, and drained properties are used in a long term "
           "analysis."),
        blackNoteStyle);
    generator()->addNewLine();
    generator()->addNewLine();
}

// Gives one row to each plane scenario. The report scenario's row carries a star and the header
// style; the star is the one that the notes in writeSummary explain.
void ReportData::writeResultsSummary() {
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    // Five widths for the five texts of each row below; a new column needs an entry in all three
    // lists.
    setWidths(*table, {1, 3, 1, 1, 1});
    addTextRow(*table,
               {tr("Scenario"), tr("Partial Factor Set"), tr("Short / Long Term?**"), tr("Analysis Type"),
                tr("Adequacy Factor")},
               kfx::HeaderRow);
    const lo::Scenario* shown = reportScenario();
    // One locale both formats the factor and parses it back, so a decimal comma that is written is
    // also understood. Four significant digits turn 1.23456 into 1.235, and 12345.6 passes through
    // exponent form and comes back as 12350.
    const QLocale locale;
    int count = 0;
    for (ult::LoadCase* loadCase : plane().loadCases().elements()) {
        // Counted before the type test, so a load case of another type uses up a number without
        // getting a row. If the second of three is such a case, the rows are numbered 1 and 3,
        // which are still their places in the project's list.
        ++count;
        const auto* scenario = dynamic_cast<const Scenario*>(loadCase);
        if (!scenario)
            continue;
        const bool isShown = scenario == shown;
        // The factor as the solve summary stands for the scenario, to four significant digits.
        const double factor = locale.toDouble(locale.toString(scenario->solvedValue(), 'G', 4));
        // A scenario the solve gave no factor says why in its place: a 0 would read as collapse.
        const QString noResult = scenario->noResultText();
        addTextRow(*table,
                   {quantity(count, -1) + (isShown ? QStringLiteral("*") : QString()),
                    scenario->designFactorsName(),
                    scenario->isLongTerm() ? tr("Long Term") : tr("Short Term"),
                    ult::Project::solveTypeName(plane().solveType()),
                    noResult.isEmpty() ? quantity(factor, -1) : noResult},
                   isShown ? kfx::HeaderRow : kfx::OrdinaryRow);
    }
    // The table still belongs to the unique_ptr and is destroyed when this function returns, so
    // the generator has to take what it needs during the call.
    generator()->addTable(table.get());
    // Follows the table because its notes refer to scenarios by the row numbers just printed.
    writeUnfactoredNeutralLoads();
    // A solve without an answer says why, as it did in the log and on the console.
    if (const ult::Solver* solver = plane().existingSolver())
        if (!solver->hasAnswer() && !solver->failureReason().isEmpty())
            write(tr("Reason: %1").arg(solver->failureReason()), blackNoteStyle);
}

void ReportData::writeUnfactoredNeutralLoads() {
    // A scenario that factors loads passes the Neutral ones unfactored: the table's factor holds
    // for the loads as the engineer set them, which the note names.
    const std::vector<eng::Zone*> neutral = plane().neutralLoadedZones();
    // Without Neutral loads there is nothing to qualify, whatever the scenarios factor.
    if (neutral.empty())
        return;
    // The same zones apply to every scenario, so their names are gathered once and joined into
    // each note.
    QStringList names;
    for (const eng::Zone* zone : neutral)
        names << zone->objectIdText().toQString();
    int count = 0;
    for (ult::LoadCase* loadCase : plane().loadCases().elements()) {
        // Counts in the same way as writeResultsSummary, before any case is skipped. A note on
        // "Scenario 3" therefore means the row numbered 3 even if scenarios 1 and 2 get no note.
        ++count;
        const auto* scenario = dynamic_cast<const Scenario*>(loadCase);
        if (!scenario || !Project::factorsLoads(*scenario))
            continue;
        write(tr("Scenario %1 (%2) applies partial factors to loads, but the loads on %3 have the Loading "
                 "Type Neutral, which takes no partial factor: they are not factored in this scenario.")
                  .arg(quantity(count, -1), scenario->designFactorsName(), names.join(QStringLiteral(", "))),
              blackNoteStyle);
    }
}

// Only an exact match earns a preset name: 500 is Medium, while 499 and 501 are both Custom. The
// count is formatted by the default locale, so 1000 may appear with a group separator.
QString ReportData::nodalDensityText(unsigned int nodes) {
    QString preset = QStringLiteral("Custom");
    if (nodes == 250)
        preset = QStringLiteral("Coarse");
    else if (nodes == 500)
        preset = QStringLiteral("Medium");
    else if (nodes == 1000)
        preset = QStringLiteral("Fine");
    else if (nodes == 2000)
        preset = QStringLiteral("Very Fine");
    return preset + QStringLiteral(" (") + QLocale().toString(nodes) + tr(" nodes") + QLatin1Char(')');
}

// One non-zero component is enough to print both: 0 horizontally and 0.05 vertically gives "0 /
// 0.05" when neither flag is set. The word "None" doubles as a signal, because
// writeAnalysisSettings compares against it. Translating or rewording it here alone would break
// that test.
QString ReportData::seismicText() const {
    const double h = plane().seismicHorizontalAcceleration();
    const double v = plane().seismicVerticalAcceleration();
    if (!isAcceleration(h) && !isAcceleration(v))
        return QStringLiteral("None");
    return number(h) + (plane().seismicHorizAccelAdequacy() ? QStringLiteral("*") : QString()) +
           QStringLiteral(" / ") + number(v) +
           (plane().seismicVertAccelAdequacy() ? QStringLiteral("*") : QString());
}

// Writes a single row of project-wide settings under its header. The translational column is the
// fixed text True, while the others are read from the project.
void ReportData::writeAnalysisSettings() {
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    setEqualWidths(*table, 6);
    addTextRow(*table,
               {tr("Target Nodal Density"), tr("Nodal Spacing Scale Factor"), tr("Water"),
                tr("Model Translational Failures?"), tr("Model Rotational Failures?"),
                tr("Seismic Accelerations: Horiz. / Vert. (g)")},
               kfx::HeaderRow);
    // Kept in a variable because it serves twice, as the text of the last cell and as the test for
    // the star note below the table.
    const QString seismic = seismicText();
    // Water is the project's setting, as its property shows it: switched on, the zones' water
    // regimes enter the solve whether or not the water table has points.
    addTextRow(*table,
               {nodalDensityText(plane().refinement()), number(plane().scaleFactor()),
                plane().waterActiveText(), tr("True"), plane().rotationFlagText(), seismic},
               kfx::OrdinaryRow);
    generator()->addTable(table.get());
    // An adequacy flag can be set while both accelerations are zero. The cell then reads None and
    // has no star, so the note that explains the star has to be left out as well.
    const bool shown = seismic != QLatin1String("None");
    if (shown && (plane().seismicHorizAccelAdequacy() || plane().seismicVertAccelAdequacy()))
        write(tr("*Adequacy factor applied to seismic acceleration component."), blackNoteStyle);
    generator()->addNewLine();
}

// ---- solids ----

void ReportData::writeSolids() {
    write(tr("Solid Objects"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    // Five header cells cover six columns, since the vertex cell spans two. writeSolidRow adds
    // cells with the same spans, and the six equal widths set below depend on that total.
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    addCell(*header, tr("ID"));
    addCell(*header, tr("Vertex IDs (x, y)"), 2);
    addCell(*header, tr("Boundary IDs"));
    addCell(*header, tr("Baseline Nodal Spacing (x / y)"));
    addCell(*header, tr("Material(s)/Water Regime(s)"));
    for (eng::Zone* solid : plane().sourceSolids())
        writeSolidRow(*solid, *table);
    setEqualWidths(*table, 6);
    generator()->addTable(table.get());
    write(tr("* Loaded solid (self weight)."), blackNoteStyle);
    generator()->addLineBreak();
}

void ReportData::writeSolidRow(eng::Zone& zone, ReportTable& table) {
    // A zone whose first shape is missing or is not a polygon has no outline to list, so it gets
    // no row at all.
    const auto* polygon = dynamic_cast<const kfx::Polygon*>(zone.firstShape());
    if (!polygon)
        return;
    // The weight is looked up on the pieces the project holds for this solid. One piece with a
    // positive weight is enough to star the whole solid, and a solid without pieces gets no star.
    const std::vector<Zone*> pieces = plane().piecesOf(&zone);
    const bool loaded = std::any_of(pieces.begin(), pieces.end(),
                                    [](const Zone* piece) { return piece->unitWeight() > 0.0; });
    std::vector<kfx::Point*> points;
    std::vector<kfx::Line*> lines;
    // Fills both vectors from the polygon. The loops below skip null entries in either one, so the
    // lists may come out shorter than the vectors.
    plane().drawnOutline(*polygon, points, lines);
    QStringList vertices, boundaries, definitions;
    for (const kfx::Point* point : points)
        if (point)
            vertices << vertexText(*point);
    for (const kfx::Line* line : lines)
        if (line)
            boundaries << zoneIdOf(line);
    // The list itself may be absent. Null entries and spacers are passed over, so a zone holding
    // only spacers counts as having no definitions.
    if (zone.physicalDefinitions())
        for (const eng::PhysicalDefinition* definition : zone.physicalDefinitions()->elements())
            if (definition && !definition->isSpacer())
                definitions << definition->name();
    // A dash shows that the solid has no material or water regime, where an empty cell could look
    // like an omission.
    if (definitions.isEmpty())
        definitions << QStringLiteral("-");
    ReportTableRow* row = addRow(table, kfx::OrdinaryRow);
    addCell(*row, zone.idString().toQString() + (loaded ? tr("*") : QString()));
    addCell(*row, vertices, 2);
    addCell(*row, boundaries);
    addCell(*row, quantity(zone.baselineSpacingX(), Length) + QStringLiteral(" / ") +
                      quantity(zone.baselineSpacingY(), Length));
    addCell(*row, definitions);
}

// ---- partial factors ----

void ReportData::writePartialFactorRows(const std::vector<ult::LoadCase*>& group, ReportTable& table) {
    const lo::Scenario* shown = reportScenario();
    // The row writers take exactly four scenarios, so a shorter group is padded with nulls: two
    // scenarios fill s[0] and s[1], and the last two columns stay blank. Entries after the fourth
    // are not written, so a caller with more has to pass them in further groups.
    ult::LoadCase* s[4] = {nullptr, nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < group.size() && i < 4; ++i)
        s[i] = group[i];
    ReportTableRow* header = addRow(table, kfx::HeaderRow);
    // The label takes two columns and the scenarios four, six in total. writeStrengthFactorRow
    // uses the same layout, so the values line up under the scenario names.
    addCell(*header, tr("Factor"), 2);
    // An empty slot still gets a cell, which keeps the header as wide as the rows under it.
    for (ult::LoadCase* scenario : s)
        addCell(*header, scenario ? scenario->designFactorsName() +
                                        (scenario == shown ? QStringLiteral("*") : QString())
                                  : QString());
    writeUnfavourablePermanentRow(table, s[0], s[1], s[2], s[3]);
    writeUnfavourableVariableRow(table, s[0], s[1], s[2], s[3]);
    writeUnfavourableAccidentalRow(table, s[0], s[1], s[2], s[3]);
    writeFavourablePermanentRow(table, s[0], s[1], s[2], s[3]);
    writeFavourableVariableRow(table, s[0], s[1], s[2], s[3]);
    writeFavourableAccidentalRow(table, s[0], s[1], s[2], s[3]);
    // These three strength rows share writeStrengthFactorRow and differ only in their label and in
    // the DesignFactors getter they pass.
    writeCohesionFactorRow(table, s[0], s[1], s[2], s[3]);
    writeFrictionFactorRow(table, s[0], s[1], s[2], s[3]);
    writeUndrainedStrengthFactorRow(table, s[0], s[1], s[2], s[3]);
}

// The member pointer chooses which factor is read, so a single body serves every strength row. The
// label comes in parts because pieces of one symbol may need different fonts or positions.
void ReportData::writeStrengthFactorRow(ReportTable& table, std::initializer_list<ReportTextPart> label,
                                        double (DesignFactors::*factor)() const, ult::LoadCase* s1,
                                        ult::LoadCase* s2, ult::LoadCase* s3, ult::LoadCase* s4) {
    ReportTableRow* row = addRow(table, kfx::OrdinaryRow);
    addParts(addCell(*row, QString(), 2), label);
    for (ult::LoadCase* scenario : {s1, s2, s3, s4}) {
        // The cell is added before the scenario is tested, so a missing scenario leaves a blank
        // cell and does not shift later values to the left.
        ReportTableCell* cell = addCell(*row, QString());
        if (!scenario)
            continue;
        // Design factors that are absent or of another class leave the cell blank, because only
        // the plane DesignFactors has the getter that the pointer names.
        if (const auto* factors = dynamic_cast<const DesignFactors*>(scenario->designFactors());
            cell && factors)
            cell->setText(quantity((factors->*factor)(), -1));
    }
}

ReportTableRow* ReportData::writeCohesionFactorRow(ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                                   ult::LoadCase* s3, ult::LoadCase* s4) {
    writeStrengthFactorRow(table, {{QStringLiteral("c'"), ReportTextPart::TextFont, ReportTextPart::OnLine}},
                           &DesignFactors::partialFactorCohesion, s1, s2, s3, s4);
    // Returns the row just written by taking the last one, which is right only while
    // writeStrengthFactorRow appends a single row at the end of the table.
    return table.row(table.rowCount() - 1);
}

void ReportData::writeFrictionFactorRow(ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                        ult::LoadCase* s3, ult::LoadCase* s4) {
    // The letter f in the Symbol font is drawn as the Greek phi, so the label reads as tan phi'.
    // The primes and "tan" stay in the text font.
    writeStrengthFactorRow(table,
                           {{QStringLiteral("tan"), ReportTextPart::TextFont, ReportTextPart::OnLine},
                            {QStringLiteral("f"), ReportTextPart::SymbolFont, ReportTextPart::OnLine},
                            {QStringLiteral("'"), ReportTextPart::TextFont, ReportTextPart::OnLine}},
                           &DesignFactors::partialFactorTanPhi, s1, s2, s3, s4);
}

void ReportData::writeUndrainedStrengthFactorRow(ReportTable& table, ult::LoadCase* s1, ult::LoadCase* s2,
                                                 ult::LoadCase* s3, ult::LoadCase* s4) {
    // The u is set as a subscript of the c, which takes two parts with different positions.
    writeStrengthFactorRow(table,
                           {{QStringLiteral("c"), ReportTextPart::TextFont, ReportTextPart::OnLine},
                            {QStringLiteral("u"), ReportTextPart::TextFont, ReportTextPart::Subscript}},
                           &DesignFactors::partialFactorUndrainedCohesion, s1, s2, s3, s4);
}

// ---- loads ----

void ReportData::writeSolidLoads() {
    // The solids the user drew; a solid split at the water table weighs what its pieces weigh.
    std::vector<Zone*> loaded;
    for (eng::Zone* solid : plane().sourceSolids()) {
        // The same test as the star in writeSolidRow, so a solid starred in the geometry table is
        // also listed here, provided it is a plane Zone.
        const std::vector<Zone*> pieces = plane().piecesOf(solid);
        auto* zone = dynamic_cast<Zone*>(solid);
        if (zone && std::any_of(pieces.begin(), pieces.end(),
                                [](const Zone* piece) { return piece->unitWeight() > 0.0; }))
            loaded.push_back(zone);
    }
    // Leaves before the heading is written, so a project without self weight shows no empty
    // section.
    if (loaded.empty())
        return;
    write(tr("Solid Objects"), sectionHeadingStyle);
    std::unique_ptr<ReportTable> table = newTable();
    if (!table)
        return;
    // The spans 1, 3, 1 and 1 make six columns. The type cell is the wide one because it holds a
    // whole sentence, and writeSolidSelfWeightRow has to use the same spans.
    ReportTableRow* header = addRow(*table, kfx::HeaderRow);
    addCell(*header, tr("Loaded Object"));
    addCell(*header, tr("Type"), 3);
    addCell(*header, tr("Loading Type"));
    addCell(*header, tr("Adequacy?"));
    for (Zone* zone : loaded)
        writeSolidSelfWeightRow(*table, *zone);
    setEqualWidths(*table, 6);
    generator()->addTable(table.get());
}

void ReportData::writeSolidSelfWeightRow(ReportTable& table, Zone& zone) {
    ReportTableRow* row = addRow(table, kfx::OrdinaryRow);
    addCell(*row, zone.idString().toQString());
    // A solid the water table crosses weighs one unit weight above it and another below it.
    double above = 0.0;
    double below = 0.0;
    // Turns true once a piece is a different object from the zone itself, which means that the
    // solid was split.
    bool cut = false;
    // Each piece writes its weight to its own side of the water table, so with several pieces on
    // one side the last one read stands for that side.
    for (const Zone* piece : plane().piecesOf(&zone)) {
        (piece->isBelowWaterTable() ? below : above) = piece->unitWeight();
        cut = cut || piece != &zone;
    }
    QString type;
    // A split solid with 18 above and 20 below gets the text with both values. With 18 on both
    // sides it gets the single-value text, as an unsplit solid does. Unit tags are replaced before
    // the numbers are filled in, so the inserted values are not searched for tags.
    if (cut && above != below)
        type = kfx::Units::replaceTags(
                   QCoreApplication::translate(
                       "QObject",
                       "Permanent (unfactored self weight: %1 #F_V above the water table, %2 #F_V below)"))
                   .arg(quantity(above, UnitWeight), quantity(below, UnitWeight));
    else
        type = kfx::Units::replaceTags(
                   QCoreApplication::translate("QObject", "Permanent (unfactored self weight: %1 #F_V)"))
                   .arg(quantity(cut ? std::max(above, below) : zone.unitWeight(), UnitWeight));
    addCell(*row, type, 3);
    // Favourable is the fallback: any direction other than Unfavourable or Neutral is reported
    // under that word.
    QString loading = tr("favourable");
    if (zone.loadingDirection() == eng::Zone::Unfavourable)
        loading = tr("unfavourable");
    else if (zone.loadingDirection() == eng::Zone::Neutral)
        loading = tr("neutral");
    addCell(*row, loading);
    addCell(*row, boolText(zone.adequacy()));
}

// ---- about ----

void ReportData::writeAbout() {
    write(tr("About this Report"), sectionHeadingStyle);
    // Each entry becomes one paragraph, and adjacent literals join without a space, so the blanks
    // at their ends matter. Qt looks translations up by the source text, so even a small rewording
    // here detaches an existing translation.
    const QStringList texts{
        tr("This report has been generated using Corvane:VIREO, a software application capable of directly "
           "identifying the critical collapse mechanism for a wide variety of geotechnical stability "
           "problems, "
           "including those involving slopes, retaining walls, footings etc. "),
        tr("The software utilizes the Discontinuity Layout Optimization (DLO) procedure to obtain a solution "
           "(Smith and Gilbert, 2007). The main steps involved are: (i) distribution of nodes across the "
           "problem "
           "domain; (ii) connection of every node to every other node with potential discontinuities (e.g. "
           "slip-lines); (iii) application of rigorous optimization techniques to identify the critical "
           "subset of "
           "potential discontinuities, and hence also the critical failure mechanism and margin of safety. "),
        tr("The accuracy of the DLO solution is controlled by the specified nodal density. Within the set of "
           "all "
           "possible discontinuities linking pairs of nodes, all potential translational failure mechanisms "
           "are "
           "considered, whether anticipated or not by the engineer. Failure mechanisms involving rotations "
           "along "
           "the edges of solid bodies in the problem can also be identified. Thus in this case the solution "
           "identified by the DLO procedure is guaranteed to be the most critical solution for the problem "
           "posed. "
           "This means that there is no need to prescribe any aspect of the collapse mechanism prior to an "
           "analysis, or to separately consider different failure modes.  The critical mechanism and "
           "collapse "
           "load factor are determined according to the well established upper bound theorem of "
           "plasticity. "),
        tr("Corvane:VIREO reports the solution to a problem both visually as a collapse mechanism and "
           "numerically "
           "in terms of an Adequacy Factor, which is defined as the factor by which specified loads must be "
           "increased, or material strengths decreased, in order for the system under consideration to reach "
           "a "
           "collapse state. "),
        tr("REFERENCE"),
        tr("Smith, C. C. and Gilbert, M. (2007). Application of discontinuity layout optimization to plane "
           "plasticity problems. Proceedings of the Royal Society A, 463(2086), 2461-2484."),
    };
    // The reference title and the citation are ordinary entries of the list, so they come out in
    // the same style as the other paragraphs.
    for (const QString& text : texts)
        write(text, paragraphStyle);
    generator()->addNewLine();
}

} // namespace in2d
