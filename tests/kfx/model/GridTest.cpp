/*
 * Exercises grids of values over a rectangle: reading and writing them as CSV, interpolating
 * between their nodes, copying, comparing, removing and storing them as XML. Text lines are split
 * by cells() into the rows that GridValues::readCsvRows takes; the grids it makes land in the
 * project's spatialValues, from where grids() picks them out again for checking. Export runs the
 * other way and takes an optional renumbering that decides both the key written and whether a grid
 * is written at all. The order of a grid's value list is not fixed, so a value's place follows
 * from its row and column and not from its index.
 */
#include "ModelFixture.h"

#include "common/TestSupport.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/model/GridValues.h"
#include "kfx/object/List.h"
#include "kfx/object/ReadContext.h"

#include <QLocale>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using kfx::GridValue;
using kfx::GridValues;
using kfx::SpatialValues;

/// The section of the physical-definitions file that holds one 3 x 2 grid under key 1.
const QStringList referenceSection{
    "Function Key,Type,xOrigin,yOrigin,dx,dy,nx,ny",
    "1,Bilinear Grid,0,10,5,-5,3,2",
    ",Col 1,Col 2,Col 3",
    "Row 1,1,1.2,1.5",
    "Row 2,0.8,1,1.1",
};

// Splits at every comma without regard to quotes and keeps empty cells, so ",Col 1" gives an empty
// cell and "Col 1", and ",,,," gives five empty cells.
std::vector<QStringList> cells(const QStringList& lines) {
    std::vector<QStringList> rows;
    for (const QString& line : lines)
        rows.push_back(line.split(','));
    return rows;
}

// Adds to the model fixture what several grid tests share: a view of the project's grids and the
// full CSV round trip, which runs under two different locales.
class GridTest : public modeltest::ModelTest {
protected:
    /// The grids of the project, in order.
    std::vector<GridValues*> grids() const {
        // The project's list can also hold plain SpatialValues, which the cast filters out. The
        // pointers are borrowed from the project and dangle once a grid is removed.
        std::vector<GridValues*> list;
        for (SpatialValues* s : project->spatialValues.elements())
            if (auto* g = dynamic_cast<GridValues*>(s))
                list.push_back(g);
        return list;
    }

    /// Imports the reference section, checks its values and interpolation, and exports it again
    /// under its function key.
    void roundTripReferenceSection() {
        // The return value is the number of grids read. A failing ASSERT here leaves only this
        // helper, not the test that called it, so the caller still reaches its own cleanup.
        ASSERT_EQ(GridValues::readCsvRows(*project, cells(referenceSection)), 1);
        ASSERT_EQ(grids().size(), 1u);
        GridValues& grid = *grids().front();
        EXPECT_EQ(grid.functionKey(), 1);
        EXPECT_EQ(grid.nx(), 3);
        EXPECT_EQ(grid.ny(), 2);
        EXPECT_EQ(grid.dy(), -5);
        ASSERT_EQ(grid.gridValues()->count(), 6u);
        // Column by column: (row 0, col 0), (1, 0), (0, 1), ...
        const GridValue& second = *grid.gridValues()->at(1);
        EXPECT_EQ(second.row(), 1);
        EXPECT_EQ(second.column(), 0);
        EXPECT_EQ(second.value(), 0.8);

        // The caller owns the function that the grid builds.
        const std::unique_ptr<kfx::SpatialFunction> f = grid.createSpatialFunction();
        ASSERT_TRUE(f);
        struct Probe {
            double x, y, expected;
        };
        // Columns lie at x = 0, 5, 10 and rows at y = 10, 5, because dy is negative and row 0 is
        // the top edge. A cell centre is the mean of its four corners: (1 + 1.2 + 0.8 + 1) / 4 =
        // 1.0 for the first cell and (1.2 + 1.5 + 1 + 1.1) / 4 = 1.2 for the second. Points on the
        // edge still count as inside, while x = 11 and y = 4 lie beyond it and give 0.
        const Probe probes[] = {
            {0, 10, 1.0},    {5, 10, 1.2},   {10, 10, 1.5}, {0, 5, 0.8},     {5, 5, 1.0},
            {10, 5, 1.1},    {2.5, 10, 1.1}, {0, 7.5, 0.9}, {2.5, 7.5, 1.0}, // centre of the first cell
            {7.5, 7.5, 1.2}, {11, 7.5, 0.0}, {5, 4, 0.0},                    // outside the rectangle
        };
        // Interpolated values carry rounding errors, hence a tolerance where the values read above
        // are compared exactly.
        for (const Probe& p : probes)
            EXPECT_NEAR(f->value(p.x, p.y, 0), p.expected, 1e-12) << p.x << ", " << p.y;

        // The first key asked for becomes 1. This has to happen before the export, which leaves
        // out grids whose key the renumbering does not know.
        kfx::KeyReorder renumbering;
        EXPECT_EQ(renumbering.newKey(grid.key()), 1);
        EXPECT_EQ(GridValues::exportCsv(*project, &renumbering), referenceSection);
    }
};

TEST_F(GridTest, TheReferenceSectionIsReadInterpolatedAndWrittenBackUnchanged) {
    roundTripReferenceSection();
}

TEST_F(GridTest, TheReferenceSectionRoundTripsUnchangedUnderADecimalCommaLocale) {
    vireo::test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    // Without a decimal comma in force the round trip would pass without proving anything about
    // locales.
    ASSERT_EQ(QLocale().decimalPoint(), QChar(','));
    // Returns null if the system does not have this locale. The round trip then still runs under
    // the Qt locale, and only the check of the C library below is left out.
    const char* system = std::setlocale(LC_ALL, "de_DE.UTF-8");
    roundTripReferenceSection();
    // Checked after the round trip, so it also shows that import and export left the C locale as
    // they found it.
    if (system) {
        EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",")
            << "the C library followed the locale too";
    }
    // The C locale belongs to the whole process; left at German, it would change number formatting
    // and parsing for the tests that run afterwards.
    std::setlocale(LC_ALL, "C");
}

TEST_F(GridTest, RegressionExportPlacesValuesByTheirRowAndColumn) {
    // With false the grid starts without values, so the list holds just what is added below.
    auto* grid = new GridValues(false, 1.0);
    project->spatialValues.add(grid);
    grid->setNx(3);
    grid->setNy(2);
    // Reordered and incomplete: (row 1, column 2) is missing and counts as 0.
    grid->addValue(new GridValue(0, 2, 1.5));
    grid->addValue(new GridValue(1, 0, 0.8));
    grid->addValue(new GridValue(0, 0, 1));
    grid->addValue(new GridValue(0, 1, 1.2));
    grid->addValue(new GridValue(1, 1, 1));
    // Without a renumbering the grid's own key is written. The five lines are the header, the key
    // line, the column line and one line for each of the two rows.
    const QStringList lines = grid->csvLines(nullptr);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], "Row 1,1,1.2,1.5");
    EXPECT_EQ(lines[4], "Row 2,0.8,1,0");
    // Origin 0, 0 and steps 1, -1 are what a new grid has; only nx and ny were set above.
    EXPECT_EQ(lines[1], QString("%1,Bilinear Grid,0,0,1,-1,3,2").arg(grid->key()));
}

// addValue accepts a node outside the grid; the error comes when the values are used, with the
// same text for interpolation and for export.
TEST_F(GridTest, AValueOutsideTheGridIsAClearError) {
    GridValues grid(false, 1.0);
    grid.addValue(new GridValue(0, 0, 1));
    grid.addValue(new GridValue(0, 2, 5)); // column 2 of a grid with two columns
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs a single one.
    for (auto attempt : {+[](GridValues& g) { (void)g.createSpatialFunction(); },
                         +[](GridValues& g) { (void)g.csvLines(nullptr); }}) {
        try {
            attempt(grid);
            // Reached only if nothing was thrown. ADD_FAILURE does not stop the test, so the
            // second attempt is still made.
            ADD_FAILURE() << "no error";
        } catch (const kfx::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("row 0, column 2 lies outside"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(GridTest, ExportSkipsGridsTheRenumberingLacksAndRepeatsTheHeader) {
    auto* first = new GridValues(true, 2.0);
    auto* second = new GridValues(true, 3.0);
    auto* skipped = new GridValues(true, 4.0);
    for (GridValues* g : {first, second, skipped})
        project->spatialValues.add(g);
    project->spatialValues.add(new SpatialValues()); // not a grid: no lines
    // Only two of the three grids get a new key, numbered 1 and 2 in the order of these calls; the
    // third is unknown to the renumbering.
    kfx::KeyReorder renumbering;
    renumbering.newKey(first->key());
    renumbering.newKey(second->key());
    const QStringList lines = GridValues::exportCsv(*project, &renumbering);
    // Two grids of 2 x 2 give five lines each: header, key line, column line and two rows. The
    // second block therefore starts at index 5 with its own header, has its key line at 6 and ends
    // at 9.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], lines[5]);
    EXPECT_TRUE(lines[6].startsWith("2,Bilinear Grid,"));
    EXPECT_EQ(lines[9], "Row 2,3,3");
}

TEST_F(GridTest, ImportReadsEveryBlockAndToleratesSpreadsheetPadding) {
    // The first block has trailing empty cells on its lines and is followed by a line of empty
    // cells only; the second has neither. Padding must not count as extra columns or as an extra
    // row.
    const QStringList section{
        "Function Key,Type,xOrigin,yOrigin,dx,dy,nx,ny,,",
        "4,Bilinear Grid,1.5,0,2,1,2,2,,",
        ",Col 1,Col 2,,",
        "Row 1,1,2,,",
        "Row 2,3,4,,",
        ",,,,",
        "Function Key,Type,xOrigin,yOrigin,dx,dy,nx,ny",
        "7,Bilinear Grid,0,0,1,-1,2,2",
        ",Col 1,Col 2",
        "Row 1,-1e-07,5",
        "Row 2,6,7",
    };
    ASSERT_EQ(GridValues::readCsvRows(*project, cells(section)), 2);
    ASSERT_EQ(grids().size(), 2u);
    EXPECT_EQ(grids()[0]->functionKey(), 4);
    EXPECT_EQ(grids()[0]->xOrigin(), 1.5);
    EXPECT_EQ(grids()[1]->functionKey(), 7);
    // A number in exponent notation is read as a value, not rejected as text.
    EXPECT_EQ(grids()[1]->gridValues()->at(0)->value(), -1e-07);
    // The cast brings both sides of the comparison to the same pointer type.
    EXPECT_EQ(grids()[1]->parent(), static_cast<kfx::Parent*>(project));
}

TEST_F(GridTest, MalformedSectionsAreReportedAndImportNothing) {
    // Announces 3 columns and 2 rows, so the cases that start with it go wrong in the lines after
    // it.
    const QString good1 = "1,Bilinear Grid,0,10,5,-5,3,2";
    // Line numbers in the expected messages count from 1 at the first line of the case itself; the
    // loop below shifts them.
    struct Case {
        const char* what;
        QStringList lines;
        const char* message;
    };
    const Case cases[] = {
        {"too few values in a row",
         {good1, ",c", "Row 1,1,2", "Row 2,1,2,3"},
         "line 3: the row holds 2 values"},
        {"too many values in a row",
         {good1, ",c", "Row 1,1,2,3,4", "Row 2,1,2,3"},
         "line 3: the row holds 4 values"},
        {"text in a value cell", {good1, ",c", "Row 1,1,x,3", "Row 2,1,2,3"}, "line 3: The value \"x\""},
        {"a decimal comma", {good1, ",c", "Row 1,1,2,3", "Row 2,1,2;5,3"}, "line 4: The value \"2;5\""},
        {"a missing row", {good1, ",c", "Row 1,1,2,3"}, "has 1 row lines where it has 2 rows"},
        {"an extra row", {good1, ",c", "Row 1,1,2,3", "Row 2,1,2,3", "Row 3,1,2,3"}, "has 3 row lines"},
        {"a short key line",
         {"1,Bilinear Grid,0,10,5", ",c", "Row 1,1,2"},
         "line 1: a grid line needs the 8"},
        {"text in the key line", {"1,Bilinear Grid,0,ten,5,-5,3,2", ",c"}, "yOrigin \"ten\""},
        {"a zero step", {"1,Bilinear Grid,0,10,0,-5,2,2", ",c", "Row 1,1,2", "Row 2,1,2"}, "must not be 0"},
        {"a single column",
         {"1,Bilinear Grid,0,10,5,-5,1,2", ",c", "Row 1,1", "Row 2,1"},
         "at least 2 columns"},
        {"no column line", {good1}, "has no column line"},
        {"a repeated key",
         {"1,B,0,0,1,1,2,2", ",c", "Row 1,1,2", "Row 2,1,2", "1,B,0,0,1,1,2,2", ",c", "Row 1,1,2",
          "Row 2,1,2"},
         "line 5: the function key 1 is used"},
    };
    for (const Case& c : cases) {
        // A good block first: nothing of it may be imported either.
        QStringList lines{"2,Bilinear Grid,0,0,1,1,2,2", ",c", "Row 1,1,2", "Row 2,3,4"};
        // The lines of the case follow the good block directly, without a header between them, so
        // line n of the case becomes line n + 4 of the section.
        for (const QString& l : c.lines)
            lines.append(l);
        try {
            GridValues::readCsvRows(*project, cells(lines));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const kfx::Exception& e) {
            // Line numbers in the messages count the four lines of the good block.
            QString expected = QString::fromUtf8(c.message);
            const int at = expected.indexOf("line ");
            if (at == 0) {
                const int n = expected.mid(5, expected.indexOf(':') - 5).toInt();
                expected = QString("line %1").arg(n + 4) + expected.mid(expected.indexOf(':'));
            }
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(expected)) << c.what << ": " << e.what();
        }
        // The import is all or nothing: had the reader added grids as it went, the good block
        // would be in the project by now. The cases share one project, so a leftover would also
        // fail those that follow.
        EXPECT_TRUE(grids().empty()) << c.what;
    }
}

TEST_F(GridTest, NewCopiedAndResetGrids) {
    GridValues grid(true, 2.5);
    ASSERT_EQ(grid.gridValues()->count(), 4u);
    // A new grid is filled row by row, whereas the CSV import stores its values column by column.
    const int expected[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid.gridValues()->at(i)->row(), expected[i][0]);
        EXPECT_EQ(grid.gridValues()->at(i)->column(), expected[i][1]);
        EXPECT_EQ(grid.gridValues()->at(i)->value(), 2.5);
        EXPECT_EQ(grid.gridValues()->at(i)->parent(), static_cast<kfx::Parent*>(&grid));
    }
    {
        // While a ReadingPass exists, the constructor adds no values even when asked to, so that
        // values read from a file do not join default ones. The braces end the pass before the
        // next grid is made, which is filled again.
        const kfx::ReadingPass reading;
        GridValues read(true, 2.5);
        EXPECT_EQ(read.gridValues()->count(), 0u);
    }
    // The prototype registry hands back an object by its class name, filled with the value 1.
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create("kfx::GridValues"));
    auto* created = dynamic_cast<GridValues*>(made.get());
    ASSERT_TRUE(created);
    EXPECT_EQ(created->gridValues()->at(3)->value(), 1.0);

    // Changing the number of columns neither adds nor drops values. It is set back to 2 so that
    // the size fits the four values again for the comparisons below.
    grid.setNx(5);
    EXPECT_EQ(grid.gridValues()->count(), 4u);
    grid.setNx(2);

    // Missing nodes count as 0.
    GridValues sparse(false, 1.0);
    sparse.addValue(new GridValue(1, 1, 4));
    // With steps 1 and -1 from the origin, row 1 and column 1 lie at (1, -1), where the value 4 is
    // found exactly. The point (0, 0) is the missing node of row 0 and column 0.
    EXPECT_EQ(sparse.createSpatialFunction()->value(1, -1, 0), 4.0);
    EXPECT_EQ(sparse.createSpatialFunction()->value(0, 0, 0), 0.0);

    grid.setEnabled(false);
    GridValues copy(grid);
    // Equality looks past the key: the copy has a key of its own and still compares equal.
    EXPECT_TRUE(copy == grid);
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_NE(copy.key(), grid.key());
    copy.setDy(-2);
    EXPECT_FALSE(copy == grid);
    GridValues reordered(false, 1.0);
    // The same nodes and values as in the grid, with the first two swapped in the list.
    for (unsigned int i : {1u, 0u, 2u, 3u}) {
        const GridValue* v = grid.gridValues()->at(i);
        reordered.addValue(new GridValue(v->row(), v->column(), v->value()));
    }
    EXPECT_FALSE(reordered == grid) << "the order of the values counts";
    // A value takes itself out of its grid's list.
    grid.gridValues()->at(0)->remove();
    EXPECT_EQ(grid.gridValues()->count(), 3u);
}

TEST_F(GridTest, FunctionResolutionTakesTheSmallerSignedStep) {
    struct Case {
        double dx, dy, expected;
    };
    // The expected figure is a fifth of the size of min(dx, dy), with the sign taken into account
    // in the choice. For 1 and -3 the smaller is -3, which gives 0.6; choosing by size would pick
    // 1 and give 0.2.
    for (const Case& c : {Case{1, -1, 0.2}, Case{10, -10, 2}, Case{2, -1, 0.2}, Case{1, -3, 0.6}}) {
        GridValues grid(false, 1.0);
        grid.setDx(c.dx);
        grid.setDy(c.dy);
        EXPECT_DOUBLE_EQ(grid.functionResolution(), c.expected) << c.dx << ", " << c.dy;
    }
}

/// A material that keeps a pointer to its grid.
class Material : public kfx::GridUser {
public:
    // The grid must exist: it is told of its new user at once, and from then on refuses to be
    // removed.
    explicit Material(GridValues* g) : grid(g) { grid->addUser(this); }
    // Signs off only while the grid still exists; after gridDestroyed the pointer is null and
    // there is nothing left to sign off from.
    ~Material() override {
        if (grid)
            grid->removeUser(this);
    }
    // Called by the grid during its destruction. Clearing the pointer keeps the destructor above
    // from reaching into a dead grid.
    void gridDestroyed(const GridValues&) override { grid = nullptr; }
    QString gridUserName() const override { return "Clay"; }
    GridValues* grid;
};

TEST_F(GridTest, RegressionAGridInUseIsNotRemovedAndItsUsersLearnOfItsDestruction) {
    auto* grid = new GridValues(true, 1.0);
    project->spatialValues.add(grid);
    Material clay(grid);
    grid->remove();
    ASSERT_EQ(project->spatialValues.count(), 1u) << "a grid in use stays";
    EXPECT_EQ(clay.grid, grid);

    auto* other = new GridValues(true, 1.0);
    project->spatialValues.add(other);
    Material sand(other);
    // Signing off by hand leaves the grid without users. The pointer has to be cleared as well, or
    // the destructor would sign off a second time, from a grid that is gone by then.
    sand.grid->removeUser(&sand);
    sand.grid = nullptr;
    other->remove();
    EXPECT_EQ(project->spatialValues.count(), 1u) << "an unused grid is removed";

    // Deleting is not held back by users as remove() is. The grid tells them, takes itself out of
    // the project's list, and clay later goes out of scope with a null pointer.
    delete grid; // as when the project closes
    EXPECT_EQ(clay.grid, nullptr);
    EXPECT_EQ(project->spatialValues.count(), 0u);
}

TEST_F(GridTest, SpatialValuesRoundTrip) {
    SpatialValues values;
    QDomDocument document = write(values);
    QDomElement element = document.documentElement();
    EXPECT_EQ(element.tagName(), "kfx_SpatialValues");
    EXPECT_EQ(element.attribute("test"), "0.9");
    // The flag is left out for enabled values, so a missing attribute has to be read as enabled.
    EXPECT_FALSE(element.hasAttribute("isEnabled"));
    EXPECT_EQ(values.createSpatialFunction(), nullptr);

    values.setEnabled(false);
    std::unique_ptr<SpatialValues> back(read<SpatialValues>(write(values)));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isEnabled());

    // Without the attributes: enabled by default, test as constructed.
    element.removeAttribute("test");
    SpatialValues off;
    // Disabled beforehand to prove that reading without the attribute really switches the values
    // on and does not merely leave them alone.
    off.setEnabled(false);
    readInto(off, document);
    EXPECT_TRUE(off.isEnabled());
    EXPECT_EQ(off.test(), 0.9);
}

TEST_F(GridTest, GridRoundTripKeepsGeometryValuesAndOrder) {
    GridValues grid(false, 1.0);
    grid.setXOrigin(2);
    grid.setYOrigin(10);
    grid.setDx(5);
    grid.setDy(-2.5);
    grid.setNx(2);
    grid.setNy(3);
    grid.setEnabled(false);
    // Columns are added in descending order, so the list starts with row 0, column 1. The value 10
    // * i + j + 0.25 differs at each node, for example 21.25 at row 2 and column 1, which exposes
    // a swap of row and column.
    for (int j = 1; j >= 0; --j)
        for (int i = 0; i < 3; ++i)
            grid.addValue(new GridValue(i, j, 10 * i + j + 0.25));
    const QDomDocument document = write(grid);
    const QDomElement element = document.documentElement();
    EXPECT_EQ(element.tagName(), "kfx_GridValues");
    // The part that belongs to the base class is nested as the first child element.
    EXPECT_EQ(element.firstChildElement().tagName(), "kfx_SpatialValues");
    const QDomElement first = element.firstChildElement("gridValues_container").firstChildElement();
    EXPECT_EQ(first.tagName(), "kfx_GridValue");
    EXPECT_EQ(first.attribute("x"), "0") << "the row is written as x";
    EXPECT_EQ(first.attribute("y"), "1") << "the column is written as y";

    std::unique_ptr<GridValues> back(read<GridValues>(document));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == grid);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(back->gridValues()->at(0)->parent(), static_cast<kfx::Parent*>(back.get()));

    // A grid element without values and without dx keeps what the reader made.
    QDomDocument bare = write(grid);
    QDomElement bareElement = bare.documentElement();
    bareElement.removeChild(bareElement.firstChildElement("gridValues_container"));
    bareElement.removeAttribute("dx");
    std::unique_ptr<GridValues> bareBack(read<GridValues>(bare));
    ASSERT_TRUE(bareBack);
    // No values means none: the reader's grid is not filled with defaults. The missing dx likewise
    // falls back to 1, not to the 5 of the written grid, while dy is still read.
    EXPECT_EQ(bareBack->gridValues()->count(), 0u);
    EXPECT_EQ(bareBack->dx(), 1.0);
    EXPECT_EQ(bareBack->dy(), -2.5);
}

} // namespace
