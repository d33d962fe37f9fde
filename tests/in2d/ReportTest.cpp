// The report of a plane project, written as HTML by the real writer and read back: the sections,
// their order and switches, the tables' texts, the pictures asked for, and what a report must
// never do to a name, a file or a number.

#include "ProjectFixture.h"
#include "dlo/Solid.h"
#include "in2d/DesignFactors.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/ReportData.h"
#include "in2d/WaterObjectSpatialFunction.h"
#include "in2d/WaterPhysicalDefinition.h"
#include "in2d/Zone.h"
#include "kfx/app/ReportData.h"
#include "kfx/model/GridValues.h"
#include "kfx/report/ReportPictures.h"
#include "kfx/report/writers/ReportWriters.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

namespace {

using in2dtest::Outline;

/// Pictures drawn as a few bytes each, with the files asked for.
class Pictures : public kfx::ReportPictures {
public:
    // The path is recorded before the size is looked at, so swatches lists each request, even a
    // refused one. A size other than 16 returns Failed without calling saveBytes, because && stops
    // at the first false.
    Result saveSwatch(const kfx::Color&, int size, const QString& file) override {
        swatches << file;
        return size == 16 && saveBytes("swatch", file) ? Result::Saved : Result::Failed;
    }
    // As with the swatches, the path is recorded first, so a request refused through
    // failFreeBodies still shows in the list.
    Result saveFreeBody(const kfx::Object&, const QString& file) override {
        freeBodies << file;
        return failFreeBodies ? Result::Failed : saveBytes("block", file) ? Result::Saved : Result::Failed;
    }
    // A view result other than Saved goes straight back and no file is written. With Saved, the
    // caller must also ask for exactly 600 by 400 and the write must succeed, or the answer turns
    // into Failed.
    Result saveSolvedView(kfx::Project&, int width, int height, const QString& file) override {
        views << file;
        if (view != Result::Saved)
            return view;
        return width == 600 && height == 400 && saveBytes("view", file) ? Result::Saved : Result::Failed;
    }
    QStringList swatches, freeBodies, views;
    bool failFreeBodies = false;
    // NoProvider is the starting value, so a test that sets nothing gets the cell saying that no
    // picture was made.
    Result view = Result::NoProvider;
};

/// A report read back: its texts outside tables in order, and its tables as rows of cell texts
/// (the lines of a cell joined by "\n", a picture as "[picture file]").
struct Report {
    QStringList texts;
    std::vector<std::vector<QStringList>> tables;
    /// Whether each table row is a header row (its first cell bold).
    std::vector<std::vector<bool>> bold;

    /// The first table whose first row starts with the cell text; null when none.
    const std::vector<QStringList>* table(const QString& firstCell, int skip = 0) const {
        // The order of the conditions matters: skip-- runs only for a table that has already
        // matched, so skip counts matching tables and not all tables. With skip 1, table("ID", 1)
        // passes the first table headed "ID", lowering skip to 0, and returns the next one. The
        // pointer leads into this report's own vector, so it lasts no longer than the report.
        for (const auto& t : tables)
            if (!t.empty() && !t[0].isEmpty() && t[0][0] == firstCell && skip-- == 0)
                return &t;
        return nullptr;
    }
    // Uses the same test as table(), so with a count of n the skips 0 to n - 1 find a table and n
    // gives null.
    int count(const QString& firstCell) const {
        int n = 0;
        for (const auto& t : tables)
            n += !t.empty() && !t[0].isEmpty() && t[0][0] == firstCell;
        return n;
    }
    // Matches a whole text, not a part of one, and gives -1 when there is none.
    int indexOf(const QString& text) const { return texts.indexOf(text); }
};

// Looks at direct children, and a picture takes precedence over any text beside it. Two SPAN
// elements "a" and "b" give "a\nb"; a cell without SPAN gives its whole text. The tag names are
// compared with their case, so "SPAN" and "img" must stay spelled as the writer spells them.
QString cellText(const QDomElement& td) {
    const QDomElement picture = td.firstChildElement("img");
    if (!picture.isNull())
        return "[picture " + picture.attribute("src") + "]";
    QStringList lines;
    for (QDomElement span = td.firstChildElement("SPAN"); !span.isNull();
         span = span.nextSiblingElement("SPAN"))
        lines << span.text();
    return lines.isEmpty() ? td.text() : lines.join('\n');
}

Report readReport(const QString& file) {
    QFile in(file);
    // EXPECT and not ASSERT, since an ASSERT can only leave a function that returns void. After a
    // failed open or parse the body is null, the loop does not run and the caller gets an empty
    // report next to the recorded failure.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    QDomDocument document;
    // The file is parsed as XML, so the writer's HTML has to be well formed: a bare "<" or "&"
    // from a material name would already fail here.
    EXPECT_TRUE(document.setContent(in.readAll()));
    Report report;
    const QDomElement body = document.documentElement().firstChildElement("body");
    for (QDomNode node = body.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // A text node gives a null element with an empty tag name, so it skips the table branch
        // and is picked up by node.isText() below.
        const QDomElement element = node.toElement();
        if (element.tagName() == "table") {
            std::vector<QStringList> rows;
            std::vector<bool> bold;
            for (QDomElement tr = element.firstChildElement("tr"); !tr.isNull();
                 tr = tr.nextSiblingElement("tr")) {
                QStringList cells;
                for (QDomElement td = tr.firstChildElement("td"); !td.isNull();
                     td = td.nextSiblingElement("td"))
                    cells << cellText(td);
                rows.push_back(cells);
                // One flag is pushed per row, also for a row without cells, which counts as not
                // bold. That keeps the flags in step with rows.
                bold.push_back(!tr.firstChildElement("td").firstChildElement("B").isNull());
            }
            // Both lists grow together, so bold[t][r] describes tables[t][r]. The results test
            // relies on this when it turns a table pointer into an index.
            report.tables.push_back(rows);
            report.bold.push_back(bold);
        } else if (node.isText() || (!element.isNull() && !element.text().isEmpty())) {
            // Elements without text, such as line breaks, add nothing, which lets a test compare
            // texts with an exact list.
            report.texts << (node.isText() ? node.nodeValue() : element.text());
        }
    }
    return report;
}

// Runs the real report code against a temporary folder and the recording pictures above. Much of
// what SetUp changes is shared by the whole program and not held by the fixture, so what could
// outlive a test has to be put back in TearDown.
class ReportTest : public in2dtest::ProjectFixture<in2d::Project> {
protected:
    void SetUp() override {
        in2dtest::ProjectFixture<in2d::Project>::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Set before anything asks for formatFolder(), so that the reports land in the temporary
        // folder, which goes away with the fixture.
        kfx::ReportData::userDataFolder() = folder.path();
        kfx::registerReportWriters();
        // ReportData is given the address of a fixture member, so TearDown must take it away
        // before the fixture is destroyed.
        kfx::ReportData::setPictures(&pictures);
        // The display name and the version text below make up the credit line that the first test
        // compares word for word; change them together with it.
        kfx::Application::setDisplayName(QStringLiteral("Corvane:VIREO"));
        kfx::Application::versionText() = QStringLiteral("3.6.1.26217");
        // This becomes Scenario 1 in the tests, and it is short term. Scenarios added by a test
        // are numbered from 2.
        project->setCurrentLoadCase(scenario(false));
    }
    void TearDown() override {
        // The pointer would otherwise dangle once the fixture and its pictures are gone, and the
        // next report written would follow it.
        kfx::ReportData::setPictures(nullptr);
        kfx::ReportData::setGeneratorFactory(nullptr);
        kfx::ReportData::userDataFolder().clear();
        kfx::Application::versionText() = QStringLiteral("0");
        in2dtest::ProjectFixture<in2d::Project>::TearDown();
    }
    // The cast is unchecked: it relies on a plane project holding an in2d::ReportData.
    in2d::ReportData& data() const { return *static_cast<in2d::ReportData*>(project->reportData()); }
    // Refers to the project's own options, so a change made through it stays in force for each
    // later write() of the same test.
    lo::ReportOptionsData& options() const { return data().options(); }
    /// Writes the HTML report where the program shows it, in the format folder, and reads it.
    Report write() {
        // Each call in a test writes the same file name. The returned Report holds copies of the
        // texts, so an earlier report can still be compared after a later write.
        const QString file = kfx::ReportData::formatFolder() + "result.html";
        EXPECT_TRUE(data().writeReport(kfx::ReportData::Html, file, false));
        return readReport(file);
    }
    // Gives the entry a material with cohesion c and friction angle phi: soil("../x", 10, 30) is
    // later expected to print as "10 (30)" in the materials table.
    in2d::PhysicalDefinition* soil(const QString& name, double c, double phi) {
        auto* e = entry(name, std::make_unique<in2d::MaterialMohrCoulomb>(c, phi));
        e->setColor(std::make_unique<kfx::Color>(200, 150, 100, 255));
        return e;
    }
    /// A grid of nx columns and two rows whose value at column c and row r is 100 r + c.
    kfx::GridValues* grid(int nx) {
        auto* made = new kfx::GridValues(false, 0.0);
        made->setNx(nx);
        made->setNy(2);
        // GridValue takes the row before the column, the reverse of the loop order. Column 24 of
        // row 1 holds 100 * 1 + 24 = 124, which the water test looks up, so a swap of rows and
        // columns would show.
        for (int c = 0; c < nx; ++c)
            for (int r = 0; r < 2; ++r)
                made->addValue(new kfx::GridValue(r, c, 100 * r + c));
        project->spatialValues.add(made);
        return made;
    }

    QTemporaryDir folder;
    Pictures pictures;
};

TEST_F(ReportTest, TheSectionsComeInTheirOrderAndEverySwitchTurnsOneOff) {
    eng::Zone* block = solid({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    block->addPhysicalDefinition(soil("Clay", 10, 0));
    // The name and the version stand next to each other without a space, just as the report prints
    // them.
    const QString credit = "This report was generated by Corvane:VIREO3.6.1.26217  -  www.corvane.com";

    const Report all = write();
    ASSERT_FALSE(all.texts.isEmpty());
    EXPECT_EQ(all.texts[0], credit);
    // The credit is at index 0, so each heading must come at a higher index than the one before
    // it. A missing heading gives -1 and fails the same comparison, so order and presence are
    // checked at once.
    int last = 0;
    for (const char* heading : {"About this Report", "Summary", "Geometry", "Water Table", "Water Regimes",
                                "Materials", "Partial Factors", "Loads"}) {
        SCOPED_TRACE(heading);
        const int at = all.indexOf(heading);
        EXPECT_GT(at, last);
        last = at;
    }
    EXPECT_EQ(all.indexOf("Analysis Options"), -1) << "factored loads have no analysis options";
    EXPECT_EQ(all.indexOf("Free-Body Diagrams"), -1) << "an unsolved scenario has no blocks";
    // Asserted first because the next check dereferences the pointer. Row 0 is the title and row 1
    // holds the picture or the reason for its absence.
    ASSERT_TRUE(all.table("Failure Mechanism (Scenario 1)"));
    EXPECT_EQ((*all.table("Failure Mechanism (Scenario 1)"))[1][0],
              "(No picture of the model was made: this program draws no views here.)");
    EXPECT_TRUE(all.texts.contains("*This report provides details of this scenario; no scenario has been "
                                   "identified as the most critical, as the project has not been solved."));

    // Factored strengths: the analysis options follow the failure mechanism.
    project->setSolveType(ult::Project::FactorStrengths);
    const Report strengths = write();
    EXPECT_GT(strengths.indexOf("Analysis Options"), strengths.indexOf("Summary"));
    EXPECT_LT(strengths.indexOf("Analysis Options"), strengths.indexOf("Geometry"));

    // With all sections off the credit line is still written, and it is the whole report: one text
    // and no table.
    options().setAllSections(false);
    const Report none = write();
    EXPECT_EQ(none.texts, QStringList{credit});
    EXPECT_TRUE(none.tables.empty());
}

// The failure mechanism shows the picture of the model when one was saved, and otherwise says why
// there is none: never a picture file that was not written.
TEST_F(ReportTest, TheFailureMechanismShowsAPictureOnlyWhenOneWasSaved) {
    using Result = kfx::ReportPictures::Result;
    const struct {
        Result result;
        const char* cell;
    } cases[] = {
        {Result::Saved, "[picture VIREOImageSolved.png]"},
        {Result::Failed, "(The picture of the model could not be created.)"},
        {Result::NoProvider, "(No picture of the model was made: this program draws no views here.)"},
    };
    // All three cases write to the same folder, with Saved first. A picture left from that case
    // may still be there in the next two, so the cell has to follow the result returned and not
    // the presence of a file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        pictures.view = c.result;
        const Report report = write();
        const auto* mechanism = report.table("Failure Mechanism (Scenario 1)");
        ASSERT_TRUE(mechanism);
        EXPECT_EQ((*mechanism)[1][0], c.cell);
    }
    // The picture is asked for by full path while the cell above shows the bare file name: the
    // HTML refers to it relative to its own folder, so both files must lie side by side.
    EXPECT_EQ(pictures.views.first(), kfx::ReportData::formatFolder() + "VIREOImageSolved.png");
}

// Without a chosen scenario the report describes the current one; a chosen scenario that is no
// longer in the project gives way to the current one too.
TEST_F(ReportTest, TheReportScenarioFollowsTheCurrentLoadCaseUnlessOneIsChosen) {
    in2d::Scenario* second = scenario(true);
    // Writes a new report on each call, so it sees the options and the current load case as they
    // are then. It searches by prefix since the scenario number is what varies; if no title is
    // found, the empty string fails the comparison.
    const auto title = [this] {
        const Report report = write();
        for (const auto& table : report.tables)
            if (!table.empty() && !table[0].isEmpty() && table[0][0].startsWith("Failure Mechanism"))
                return table[0][0];
        return QString();
    };
    EXPECT_EQ(title(), "Failure Mechanism (Scenario 1)");
    project->setCurrentLoadCase(second);
    EXPECT_EQ(title(), "Failure Mechanism (Scenario 2)");
    // The current load case is still the second one here, so the title shows that the choice wins
    // over it.
    options().setScenario(dynamic_cast<lo::Scenario*>(project->loadCase(1)));
    EXPECT_EQ(title(), "Failure Mechanism (Scenario 1)");
    options().setScenario(second);
    // Scenario 1 is made current before the count drops to one, which deletes the second scenario
    // while the options still have it as their choice. The report must then fall back without
    // touching the deleted object, and neither may the test use second from here on.
    project->setCurrentLoadCase(project->loadCase(1));
    project->setLoadCaseCount(1);
    EXPECT_EQ(title(), "Failure Mechanism (Scenario 1)") << "the chosen scenario was deleted";
}

TEST_F(ReportTest, TheAnalysisSettingsNameTheNodalDensityAndTheSeismicAccelerations) {
    const struct {
        unsigned int nodes;
        const char* text;
    } densities[] = {{250, "Coarse (250 nodes)"},
                     {500, "Medium (500 nodes)"},
                     {750, "Custom (750 nodes)"},
                     {2000, "Very Fine (2000 nodes)"}};
    // 250, 500 and 2000 nodes have names of their own; 750 matches none and is given as Custom.
    // The number is printed in each case.
    for (const auto& d : densities)
        EXPECT_EQ(in2d::ReportData::nodalDensityText(d.nodes), d.text);

    const struct {
        double horizontal, vertical;
        bool adequacy;
        const char* cell;
        bool note;
    } accelerations[] = {{0.1, 0.0, true, "0.1* / 0", true},
                         {0.0, 0.0, true, "None", false},
                         {0.0, -0.05, false, "0 / -0.05", false}};
    const QString note = "*Adequacy factor applied to seismic acceleration component.";
    for (const auto& a : accelerations) {
        SCOPED_TRACE(a.cell);
        // All four values are set in each round, so nothing is left over from the case before. The
        // vertical flag stays false, so a star can only come from the horizontal one.
        project->setSeismicHorizAccel(a.horizontal);
        project->setSeismicVertAccel(a.vertical);
        project->setSeismicHorizAccelAdequacy(a.adequacy);
        project->setSeismicVertAccelAdequacy(false);
        const Report report = write();
        const auto* settings = report.table("Target Nodal Density");
        ASSERT_TRUE(settings);
        EXPECT_EQ((*settings)[1][5], a.cell);
        EXPECT_EQ(report.texts.contains(note), a.note);
    }
}

TEST_F(ReportTest, TheResultsAndPartialFactorsListEveryScenarioAndMarkTheReportedOne) {
    // Adds scenarios 2 to 5, with 2 and 4 long term. That is why row 2 of the results reads "Long
    // Term".
    for (int i = 0; i < 4; ++i)
        scenario(i % 2 == 0);
    ASSERT_EQ(project->loadCaseCount(), 5);
    auto* second = dynamic_cast<in2d::Scenario*>(project->loadCase(2));
    second->setSolvedValue(1.23456);
    // A scenario the solve gave no factor says why, where a 0 would read as collapse.
    project->loadCase(3)->setNoResultText("terminated");
    options().setScenario(second);
    // Scenario 1 is made the critical one while Scenario 2 is reported, so the note has to tell
    // the two apart.
    project->setActiveLoadCaseNumber(1);

    const Report report = write();
    const auto* results = report.table("Scenario");
    ASSERT_TRUE(results);
    // A header and five scenarios. With the header as row 0, the row index equals the scenario
    // number.
    ASSERT_EQ(results->size(), 6u);
    EXPECT_EQ((*results)[2][0], "2*");
    EXPECT_EQ((*results)[2][4], "1.235");
    EXPECT_EQ((*results)[3][4], "terminated");
    EXPECT_EQ((*results)[2][2], "Long Term");
    EXPECT_EQ((*results)[2][3], "Factor Load(s)");
    // The table pointer leads into report.tables, so subtracting the address of the first table
    // gives its index, and the same index finds its row flags in bold. This holds as long as
    // report.tables is not changed after table() was called.
    const std::size_t index = static_cast<std::size_t>(results - &report.tables[0]);
    EXPECT_TRUE(report.bold[index][2]) << "the reported scenario's row is bold";
    EXPECT_FALSE(report.bold[index][1]);
    EXPECT_TRUE(
        report.texts.contains("*This report provides details of this scenario, which has NOT been "
                              "identified as the most critical (the critical scenario is Scenario 1.)"));

    // Five scenarios: a table of four and one of one; nine factor rows each.
    ASSERT_EQ(report.count("Factor"), 2);
    const auto& first = *report.table("Factor");
    const auto& rest = *report.table("Factor", 1);
    // The header and the nine factors.
    EXPECT_EQ(first.size(), 10u);
    // The table of one scenario has its column alone: no empty columns for scenarios the
    // project does not have.
    for (const QStringList& row : rest)
        EXPECT_EQ(row.size(), 2) << row.join('|').toStdString();
    // A column of labels and four scenarios. Labels take column 0, so column 2 below belongs to
    // Scenario 2.
    EXPECT_EQ(first[0].size(), 5);
    EXPECT_TRUE(first[0][2].endsWith("*")) << "the reported scenario's set is starred";
    EXPECT_EQ(first[7][0], "c'");
    EXPECT_EQ(first[8][0], QString::fromUtf8("tan\xcf\x86'")) << "phi is written as the Greek letter";
    EXPECT_EQ(first[9][0], "cu");
    EXPECT_EQ(rest.size(), 10u);
    EXPECT_TRUE(
        report.texts.contains("*These partial factors were used in Scenario 2 (described in this report)."));

    // Under a decimal-comma locale the numbers still read with a point.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const Report german = write();
    QLocale::setDefault(saved);
    EXPECT_EQ((*german.table("Scenario"))[2][4], "1.235");
}

TEST_F(ReportTest, GeometryRoundsVerticesToTwoDigitsAndListsEachSidesMaterials) {
    eng::Zone* block = solid({{0, 0}, {123.4, 0}, {123.4, 10}, {0, 10}});
    ASSERT_TRUE(block);
    const Report report = write();
    const auto* boundaries = report.table("ID");
    ASSERT_TRUE(boundaries);
    // The rows are searched as joined text, so the test does not depend on the order in which the
    // boundaries are listed. The boundary cells have a space after the comma, "(120, 0)", while
    // the vertices of a solid have none, "(120,10)".
    bool rounded = false;
    for (const QStringList& row : *boundaries)
        rounded = rounded || row.join('|').contains("(120, 0)");
    EXPECT_TRUE(rounded) << "x = 123.4 shows as 120";
    EXPECT_EQ(boundaries->back()[5], "-") << "a boundary without materials";
    // Both tables start with "ID"; the boundaries come first, so skipping one match gives the
    // solids.
    const auto* solids = report.table("ID", 1);
    ASSERT_TRUE(solids);
    ASSERT_EQ(solids->size(), 2u);
    EXPECT_FALSE((*solids)[1][0].endsWith("*")) << "a solid without weight is not marked";
    EXPECT_EQ((*solids)[1][4], "-");
    // Four lines joined by "\n" contain three line breaks.
    EXPECT_EQ((*solids)[1][1].count('\n'), 3) << "four vertices, one line each";
    EXPECT_TRUE((*solids)[1][1].contains("(120,10)"));
}

TEST_F(ReportTest, WaterSectionsListTheRegimesInUseAndShareGridTables) {
    eng::Zone* north = solid({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    eng::Zone* south = solid({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    const Report dry = write();
    EXPECT_TRUE(dry.texts.contains("(No water regime defined)"));
    ASSERT_TRUE(dry.table("Water Table Status"));
    EXPECT_EQ((*dry.table("Water Table Status"))[1][1], "(No water table points defined)");

    // Both regimes get the same pointer. With 25 columns the grid needs three tables, and a second
    // printing of it would make six.
    kfx::GridValues* shared = grid(25);
    for (auto [zone, name] : {std::pair{north, "North"}, {south, "South"}}) {
        auto regime = std::make_unique<in2d::WaterObjectSpatialFunction>();
        // Name and values are set before the move below, after which regime is empty and must not
        // be used.
        regime->setName(name);
        regime->setSpatialValues(shared);
        auto* entry = new in2d::WaterPhysicalDefinition(std::move(regime));
        project->addDefaultPhysicalDefinition(entry);
        zone->addPhysicalDefinition(entry);
    }
    const Report wet = write();
    EXPECT_FALSE(wet.texts.contains("(No water regime defined)"));
    const auto* regimes = wet.table("Key");
    ASSERT_TRUE(regimes);
    EXPECT_EQ(regimes->size(), 3u) << "two regimes";
    EXPECT_EQ((*regimes)[1][6], "25");
    // One grid, titled with both names, in three tables of 10, 10 and 5 columns.
    for (const char* part : {"North, South 1/3", "North, South 2/3", "North, South 3/3"})
        EXPECT_TRUE(wet.texts.contains(part)) << part;
    // The corner cell of a grid table reads y\x; the backslash is doubled for C++ alone.
    const QString corner = "y\\x";
    ASSERT_EQ(wet.count(corner), 3);
    // Ten value columns and the column of row labels make 11; the last table has five values and
    // its labels, 6.
    EXPECT_EQ((*wet.table(corner, 0))[0].size(), 11);
    EXPECT_EQ((*wet.table(corner, 1))[0].size(), 11);
    EXPECT_EQ((*wet.table(corner, 2))[0].size(), 6);
    // Row 0 and cell 0 are headings, so [2][5] is the grid's row 1 and the fifth column of the
    // third table: 10 + 10 + 5 = 25, counted from one, or c = 24.
    EXPECT_EQ((*wet.table(corner, 2))[2][5], "124") << "row 1, column 25";
}

// The materials table prints what the analysis uses, names come out as typed, and a swatch file
// stays in the format folder whatever the material is called.
TEST_F(ReportTest, MaterialsShowTheValuesTheAnalysisUsesUnderAnyName) {
    in2d::PhysicalDefinition* source = soil("../x", 10, 30);
    auto* sourceMaterial = dynamic_cast<in2d::MaterialMohrCoulomb*>(source->material());
    sourceMaterial->setDatumDepthForCohesion(5.0);
    sourceMaterial->setCohesionGradient(2.0);
    sourceMaterial->setDrainageBehaviour(2);
    // Copied after the source got its datum, gradient and drainage. The other values set below on
    // the copy, 9 and 7, must not show up in the report, which is expected to print the source's 5
    // and 2.
    auto* derived = new in2d::PhysicalDefinition(*source);
    // Holds the characters that XML gives a meaning to. The name comes back as typed only if the
    // writer escapes it.
    derived->setName(QStringLiteral("A<b>&\"x\""));
    project->addDefaultPhysicalDefinition(derived);
    dynamic_cast<in2d::MaterialMohrCoulomb*>(derived->material())->setDatumDepthForCohesion(9.0);
    dynamic_cast<in2d::MaterialMohrCoulomb*>(derived->material())->setCohesionGradient(7.0);
    // The order in which the rows are expected. The source was made first but stands third, so an
    // order of creation would fail.
    const std::vector<in2d::PhysicalDefinition*> entries{
        soil("C:\\soil{1}", 1, 1), soil(QString::fromUtf8("\xcf\x86' 30\xc2\xb0"), 1, 1), source, derived};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Unit squares side by side, one for each entry: entry 2 spans x from 2 to 3.
        const double x = static_cast<double>(i);
        solid({{x, 0}, {x + 1, 0}, {x + 1, 1}, {x, 1}})->addPhysicalDefinition(entries[i]);
    }

    const Report report = write();
    const auto* materials = report.table("Key");
    ASSERT_TRUE(materials);
    ASSERT_EQ(materials->size(), 5u);
    QStringList names;
    for (std::size_t i = 1; i < materials->size(); ++i)
        names << (*materials)[i][1];
    EXPECT_EQ(names,
              (QStringList{"C:\\soil{1}", QString::fromUtf8("\xcf\x86' 30\xc2\xb0"), "../x", "A<b>&\"x\""}));
    EXPECT_EQ((*materials)[0][4], QString::fromUtf8("c' (\xcf\x86')"));
    EXPECT_EQ((*materials)[3][5], "10* (5*) (2*) (-)") << "always undrained: starred on cu";
    EXPECT_EQ((*materials)[4][5], "10* (5*) (2*) (-)")
        << "the derived material uses its source's datum and gradient";
    EXPECT_EQ((*materials)[3][4], "10 (30)") << "not drained: no star";

    // formatFolder() ends with a slash, which absolutePath() drops; hence the '/' added in the
    // comparison below.
    const QString format = QFileInfo(kfx::ReportData::formatFolder()).absoluteFilePath();
    ASSERT_FALSE(pictures.swatches.isEmpty());
    // The names "../x" and "C:\soil{1}" would lead out of the folder if they were used as part of
    // a path.
    for (const QString& file : pictures.swatches) {
        EXPECT_EQ(QFileInfo(file).absolutePath() + '/', format) << file.toStdString();
        EXPECT_FALSE(file.contains("..")) << file.toStdString();
    }
    // A set drops duplicates, so equal sizes mean that no two materials share a file, where the
    // later swatch would replace the earlier one.
    EXPECT_EQ(pictures.swatches.size(),
              QSet<QString>(pictures.swatches.begin(), pictures.swatches.end()).size())
        << "one file per material";
    EXPECT_TRUE((*materials)[1][0].startsWith("[picture swatch")) << (*materials)[1][0].toStdString();
}

// The free-body diagrams of the moving blocks of the report scenario: a picture named by the
// block's place in the mechanism, a row per face, and "unavailable" where a sum does not balance.
TEST_F(ReportTest, FreeBodyDiagramsShowTheMovingBlocks) {
    auto* zone = dynamic_cast<in2d::Zone*>(solid({{0, 0}, {1, 0}, {0, 1}}));
    ASSERT_TRUE(zone);
    // The triangle has an area of 0.5, so the block weighs 10 and its vertical forces cannot sum
    // to zero without a contact.
    zone->setUnitWeights(20.0, 20.0);
    ult::LoadCase* loadCase = project->loadCase(1);
    // Only the third block moves. Its picture is still named Solid3 and not Solid1: the number is
    // the place among all blocks, not among the moving ones.
    for (const bool moves : {false, false, true}) {
        auto* block = new dlo::Solid(zone);
        block->setZone(zone);
        block->addPoint(geometry::Point(0, 0, 0));
        block->addPoint(geometry::Point(1, 0, 0));
        block->addPoint(geometry::Point(0, 1, 0));
        // Three points are enough, as close() adds the face from (0, 1) back to (0, 0), checked
        // below as face C.
        block->close();
        block->setDisplacement(kfx::Transformation(moves ? 0.1 : 0.0, 0.0, 0.0, 0.0, 0.0, 0.0));
        loadCase->solids()->add(block);
    }
    options().setScenario(dynamic_cast<lo::Scenario*>(loadCase));

    const Report report = write();
    EXPECT_EQ(pictures.freeBodies, QStringList{kfx::ReportData::formatFolder() + "Solid3.png"});
    const auto* faces = report.table("Face");
    ASSERT_TRUE(faces);
    ASSERT_EQ(report.count("Face"), 1);
    ASSERT_EQ(faces->size(), 6u) << "header, three faces, self weight and sum";
    EXPECT_EQ((*faces)[0][3], QString::fromUtf8("Angle (\xce\xb8)"));
    EXPECT_EQ((*faces)[3][0], "C");
    EXPECT_EQ((*faces)[3][1], "(0, 1)");
    EXPECT_EQ((*faces)[3][2], "(0, 0)") << "the third face closes the triangle";
    // No contact carries the block's weight: the vertical column does not balance.
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ((*faces)[row][7], "unavailable");
        EXPECT_EQ((*faces)[row][6], "0");
    }
    // Row 5 is the sum, after the header, three faces and the self weight. Nothing acts
    // horizontally, so column 6 balances at 0 while column 7 does not.
    EXPECT_EQ((*faces)[5][5], "Sum:");
    EXPECT_EQ((*faces)[5][7], "unavailable");
    EXPECT_EQ((*faces)[5][6], "0");
    EXPECT_TRUE(report.table("[picture Solid3.png]"));

    // A horizontal acceleration adds the seismic row.
    project->setSeismicHorizAccel(0.1);
    EXPECT_DOUBLE_EQ(project->seismicHorizontalAcceleration(), 0.1);
    EXPECT_DOUBLE_EQ(project->seismicVerticalAcceleration(), 0.0);
    // The report is a temporary that lives to the end of this statement, so the pointer from
    // table() must not be kept beyond it.
    EXPECT_EQ(write().table("Face")->size(), 7u);

    // A picture that cannot be made stops the section with a warning.
    pictures.failFreeBodies = true;
    // Messages from the two writes before are dropped, so the list compared below belongs to the
    // failed picture alone.
    recorder.boxes.clear();
    const Report stopped = write();
    EXPECT_EQ(stopped.count("Face"), 0);
    EXPECT_EQ(recorder.boxes, QStringList{"The image for Block3 could not be created."});
}

} // namespace
