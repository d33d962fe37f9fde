/*
 * Holds a field of numbers on a regular grid, turns it into an interpolating function and carries
 * it to and from CSV. The values are child objects that know their own row and column; nodeTable
 * places them by these, and both the interpolation and the CSV export work from that table. The
 * CSV import first parses a whole section into plain blocks and then makes the grids from them.
 * Grids and values take themselves out of the containers that hold them when destroyed, and a grid
 * also keeps a list of users that blocks its removal and is told of its destruction.
 */
#include "kfx/model/GridValues.h"

#include "kfxcore/Exception.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/List.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Container.h"

#include <QLocale>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

namespace kfx {

namespace {
const QString valueTag = QStringLiteral("kfx_GridValue");
const QString valueClass = QStringLiteral("kfx::GridValue");
const QString gridTag = QStringLiteral("kfx_GridValues");
const QString gridClass = QStringLiteral("kfx::GridValues");

/// The most nodes a grid may have: far beyond any table a user edits, small enough to allocate.
constexpr long long maxNodes = 10'000'000;

/// The fields of values of the project that holds the object, null when it sits in none.
Container<SpatialValues>* fieldsOfProject(const Object& object) {
    auto* owner = object.owningProjectAs<SpatialValuesOwner>();
    return owner ? &owner->ownedSpatialValues() : nullptr;
}

// Six significant digits, so an export rounds: 1234567.0 is written as 1.23457e+06. The decimal
// sign is a point in every locale; a comma would split the cell in two.
QString gridValuesNumber(double v) { return QString::number(v, 'g', 6); }
} // namespace

// ---- GridValue ----

KFX_DEFINE_OBJECT(GridValue, Object)
KFX_DEFINE_LEVEL_XML(GridValue, valueTag, valueClass)

void GridValue::describeAttributes(AttributeSet& lists) {
    // A node's row and column, and its value (a multiplier of strength or a pressure).
    const ValueRange index = ValueRange::between(0.0, static_cast<double>(maxNodes));
    lists.xml.push_back(
        (new XmlAttributeDirect<GridValue, int>(&GridValue::row_, "x", valueTag))->ranged(index));
    lists.xml.push_back(
        (new XmlAttributeDirect<GridValue, int>(&GridValue::column_, "y", valueTag))->ranged(index));
    lists.xml.push_back((new XmlAttributeDirect<GridValue, double>(&GridValue::value_, "value", valueTag))
                            ->ranged(ranges::magnitude()));
}

// The loop runs until remove finds nothing more, so a value listed twice leaves no entry behind.
// When the grid itself is clearing its values, its container is already empty and the loop ends at
// once.
GridValue::~GridValue() {
    // A value destroyed by anyone leaves its grid, which must never hold a dead value.
    if (auto* grid = dynamic_cast<GridValues*>(parent()); grid && grid->gridValues())
        while (grid->gridValues()->remove(this)) {
        }
    levelContainers_.clear();
}

void GridValue::remove() { delete this; }

// The counter is shared by all values and moves on at each call, so asking the same object twice
// gives two different numbers. Being atomic, it never gives two threads the same one.
int GridValue::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

// ---- GridValues ----

KFX_DEFINE_OBJECT(GridValues, SpatialValues)
KFX_DEFINE_LEVEL_IO(GridValues, gridTag, gridClass)
KFX_DEFINE_LEVEL_APPLY(GridValues)
KFX_DEFINE_LEVEL_TREE(GridValues)

void GridValues::leaveTreePass(TreePass pass, ReadContext& read) {
    // The base level finishes its part of the pass first; the view is hidden after the Update pass
    // only, not after the others.
    Super::leaveTreePass(pass, read);
    if (pass == TreePass::Update)
        hideView();
}

void GridValues::describeAttributes(AttributeSet& lists) {
    const int length = 2;
    using RD = PEAttributeReadOnly<GridValues, double>;
    using RI = PEAttributeReadOnly<GridValues, int>;
    // These entries go through getters and are read-only, while the XML entries below bind the
    // fields themselves and so bypass the setters.
    lists.pe.push_back(new RD(&GridValues::xOrigin, "X origin", "X origin", "X origin", length));
    lists.pe.push_back(new RD(&GridValues::yOrigin, "Y origin", "Y origin", "Y origin", length));
    lists.pe.push_back(new RD(&GridValues::dx, "dx", "dx", "dx", length));
    lists.pe.push_back(new RD(&GridValues::dy, "dy", "dy", "dy", length));
    lists.pe.push_back(new RI(&GridValues::nx, "nx", "nx", "nx"));
    lists.pe.push_back(new RI(&GridValues::ny, "ny", "ny", "ny"));

    using D = XmlAttributeDirect<GridValues, double>;
    using I = XmlAttributeDirect<GridValues, int>;
    // This bounds each count on its own. Two counts within the range can still multiply to more
    // than maxNodes, which nodeTable checks before it allocates.
    const ValueRange nodes = ValueRange::between(1.0, static_cast<double>(maxNodes));
    lists.xml.push_back((new D(&GridValues::xOrigin_, "xOrigin", gridTag))->ranged(ranges::coordinate()));
    lists.xml.push_back((new D(&GridValues::yOrigin_, "yOrigin", gridTag))->ranged(ranges::coordinate()));
    // The spacings are signed: a grid's rows run downwards (dy -1 by default).
    lists.xml.push_back((new D(&GridValues::dx_, "dx", gridTag))->ranged(ranges::coordinate()));
    lists.xml.push_back((new D(&GridValues::dy_, "dy", gridTag))->ranged(ranges::coordinate()));
    lists.xml.push_back((new I(&GridValues::nx_, "nx", gridTag))->ranged(nodes));
    lists.xml.push_back((new I(&GridValues::ny_, "ny", gridTag))->ranged(nodes));
}

GridValues::GridValues(bool createDefaults, double value) {
    // The container must exist before reset runs, because reset adds the default values to it.
    gridValues_ = new Container<GridValue>(this, QStringLiteral("gridValues"));
    reset(createDefaults, value);
}

GridValues::GridValues(int prototype) : SpatialValues(prototype) {
    // A prototype gets an empty container and keeps the default geometry of the fields, since
    // reset is not called.
    gridValues_ = new Container<GridValue>(this, QStringLiteral("Container"));
}

GridValues::GridValues(const GridValues& other)
    : SpatialValues(), xOrigin_(other.xOrigin_), yOrigin_(other.yOrigin_), dx_(other.dx_), dy_(other.dy_),
      nx_(other.nx_), ny_(other.ny_) {
    gridValues_ = new Container<GridValue>(this, QStringLiteral("gridValues"));
    // Each value is made anew because a value has one parent, and a shared one would be deleted by
    // both grids. Null entries are dropped, so the copy can hold fewer entries than its source.
    // The users stay with the source, as they point to that grid.
    for (GridValue* v : other.gridValues_->elements())
        if (v)
            addValue(new GridValue(v->row(), v->column(), v->value()));
    setEnabled(other.isEnabled());
}

// The order matters: users are told while the geometry and values still exist, then the grid
// leaves its containers, and only then are the values and their container destroyed.
GridValues::~GridValues() {
    // Users must not keep pointing at a destroyed grid.
    const std::vector<GridUser*> toTell = users_;
    // The list is emptied and a copy is walked, so a user that calls removeUser from gridDestroyed
    // does not disturb the loop.
    users_.clear();
    for (GridUser* user : toTell)
        user->gridDestroyed(*this);
    // The grid may be held by its direct parent or by the project found further up, so both are
    // searched. When they are the same, the second search finds nothing.
    if (auto* project = dynamic_cast<SpatialValuesOwner*>(parent()))
        while (project->ownedSpatialValues().remove(this)) {
        }
    if (Container<SpatialValues>* fields = fieldsOfProject(*this))
        while (fields->remove(this)) {
        }
    // Must come before the container is deleted, because each dying value looks for itself in its
    // grid's container.
    clearValues();
    levelContainers_.clear();
    delete gridValues_;
}

int GridValues::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

void GridValues::clearValues() {
    if (!gridValues_)
        return;
    // The destructor of a value removes it from the container, which would change the list under
    // the loop. So the pointers are copied and the container emptied before the first delete. The
    // set keeps a value that was listed twice from being deleted twice.
    const std::vector<GridValue*> held = gridValues_->elements();
    gridValues_->clear();
    std::set<GridValue*> deleted;
    for (GridValue* v : held)
        if (v && deleted.insert(v).second)
            delete v;
}

void GridValues::reset(bool createDefaults, double value) {
    xOrigin_ = 0.0;
    yOrigin_ = 0.0;
    dx_ = 1.0;
    dy_ = -1.0;
    nx_ = 2;
    ny_ = 2;
    clearValues();
    // During a read the file supplies the values; defaults added here would stand beside them in
    // the container.
    if (!createDefaults || ReadingState::isReading())
        return;
    for (auto [row, column] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        addValue(new GridValue(row, column, value));
}

bool GridValues::operator==(const GridValues& other) const {
    // The counts are compared first, so the loop below can use one index for both containers.
    // Name, function key, users and the enabled state play no part.
    if (xOrigin_ != other.xOrigin_ || yOrigin_ != other.yOrigin_ || dx_ != other.dx_ || dy_ != other.dy_ ||
        nx_ != other.nx_ || ny_ != other.ny_ || gridValues_->count() != other.gridValues_->count())
        return false;
    for (unsigned int i = 0; i < gridValues_->count(); ++i) {
        const GridValue* a = gridValues_->at(i);
        const GridValue* b = other.gridValues_->at(i);
        // A null entry makes the grids unequal, even where both have one at the same place.
        if (!a || !b || !(*a == *b))
            return false;
    }
    return true;
}

std::vector<std::vector<double>> GridValues::nodeTable() const {
    // The product is formed in long long, since two int counts can overflow: 100000 x 100000 is
    // 10,000,000,000. The check precedes the allocation, so a negative or huge count never reaches
    // the vector.
    if (nx_ < 1 || ny_ < 1 || static_cast<long long>(nx_) * ny_ > maxNodes)
        throw Exception(
            QString("The grid of %1 x %2 nodes cannot be tabulated.").arg(nx_).arg(ny_).toUtf8().constData());
    std::vector<std::vector<double>> table(static_cast<std::size_t>(nx_),
                                           std::vector<double>(static_cast<std::size_t>(ny_), 0.0));
    for (const GridValue* v : gridValues_->elements()) {
        if (!v)
            continue;
        // Rows are bounded by ny and columns by nx. With nx 3 and ny 2, row 1, column 2 is the
        // last node, and row 2, column 1 throws.
        if (v->row() < 0 || v->row() >= ny_ || v->column() < 0 || v->column() >= nx_)
            throw Exception(
                QString(
                    "The grid value at row %1, column %2 lies outside the grid of %3 columns and %4 rows.")
                    .arg(v->row())
                    .arg(v->column())
                    .arg(nx_)
                    .arg(ny_)
                    .toUtf8()
                    .constData());
        // The column is the outer index, the reverse of the order in which a CSV block stores its
        // rows.
        table[static_cast<std::size_t>(v->column())][static_cast<std::size_t>(v->row())] = v->value();
    }
    return table;
}

std::unique_ptr<SpatialFunction> GridValues::createSpatialFunction() const {
    // The table is indexed [column][row], which matches nx being passed before ny.
    return std::make_unique<SpatialFunctionBilinearGrid>(nodeTable(), nx_, ny_, xOrigin_, yOrigin_, dx_, dy_);
}

double GridValues::functionResolution() const {
    // The comparison keeps the signs. The default dx 1, dy -1 gives m = -1 and the result 0.2; dx
    // 0.5, dy -2 gives m = -2 and the result 0.4.
    const double m = dy_ > dx_ ? dx_ : dy_;
    return std::fabs(m) / 5.0;
}

void GridValues::addUser(GridUser* user) {
    // Each user is held once, so the destructor tells it once and a refusal names it once, however
    // often it registers. Null is ignored.
    if (user && std::find(users_.begin(), users_.end(), user) == users_.end())
        users_.push_back(user);
}

void GridValues::removeUser(GridUser* user) {
    users_.erase(std::remove(users_.begin(), users_.end(), user), users_.end());
}

// Refuses before anything is changed, so a grid in use stays fully intact. Without application
// services the refusal is silent. On success the object is gone when this returns, and the caller
// must not touch it again.
void GridValues::remove() {
    if (!users_.empty()) {
        QStringList names;
        for (const GridUser* user : users_)
            names.append(user->gridUserName());
        // Both texts go in with one call to arg, so a name that contains %2 is not taken for a
        // placeholder.
        const QString text =
            QString("The grid %1 is used by %2 and was not removed.").arg(name(), names.join(", "));
        if (ApplicationServices* own = services())
            own->messageBox(text, 0);
        return;
    }
    if (Container<SpatialValues>* fields = fieldsOfProject(*this))
        fields->remove(this);
    delete this;
}

void GridValues::update() {
    Object::update();
    hideView();
}

// ---- CSV ----

QStringList GridValues::csvLines(KeyReorder* renumbering) const {
    int fileKey = key();
    if (renumbering) {
        // The renumbering maps the grid's own key to the key written in the file; -1 means that
        // this grid is left out of the export.
        fileKey = renumbering->find(fileKey);
        if (fileKey == -1)
            return {};
    }
    // Placed by each value's own row and column, so an incomplete or reordered list cannot put a
    // value into another node's cell.
    const std::vector<std::vector<double>> table = nodeTable();
    QStringList lines;
    lines.append(QStringLiteral("Function Key,Type,xOrigin,yOrigin,dx,dy,nx,ny"));
    lines.append(QStringList{QString::number(fileKey), QStringLiteral("Bilinear Grid"),
                             gridValuesNumber(xOrigin_), gridValuesNumber(yOrigin_), gridValuesNumber(dx_),
                             gridValuesNumber(dy_), QString::number(nx_), QString::number(ny_)}
                     .join(','));
    // The empty first cell stands above the row labels, so that "Col 1" lies over the first value.
    QStringList columns{QString()};
    for (int j = 1; j <= nx_; ++j)
        columns.append(QStringLiteral("Col %1").arg(j));
    lines.append(columns.join(','));
    // The table is walked across its outer index to write one row per line. A 2 x 2 grid of ones
    // gives "Row 1,1,1" and "Row 2,1,1".
    for (int i = 0; i < ny_; ++i) {
        QStringList cells{QStringLiteral("Row %1").arg(i + 1)};
        for (int j = 0; j < nx_; ++j)
            cells.append(gridValuesNumber(table[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]));
        lines.append(cells.join(','));
    }
    return lines;
}

QStringList GridValues::exportCsv(SpatialValuesOwner& project, KeyReorder* renumbering) {
    QStringList lines;
    // The cast passes over null entries and fields of other kinds. No blank line parts the blocks;
    // each starts with its own header line, which the import skips.
    for (SpatialValues* s : project.ownedSpatialValues().elements())
        if (const auto* grid = dynamic_cast<const GridValues*>(s))
            lines.append(grid->csvLines(renumbering));
    return lines;
}

namespace {

/// One grid block of a CSV section, checked.
struct GridBlock {
    int key = 0;
    double xOrigin = 0, yOrigin = 0, dx = 0, dy = 0;
    int nx = 0, ny = 0;
    // Indexed [row][column], as the lines are read.
    std::vector<std::vector<double>> rows;
};

/// The gridValuesNumber of cells up to the last one that is not blank (spreadsheets pad rows with empty
/// cells).
int usedCells(const QStringList& cells) {
    // Only trailing blanks are dropped: the cells "5", "", "3", "", "" count as 3, with the blank
    // in the middle included.
    int used = static_cast<int>(cells.size());
    while (used > 0 && cells.at(used - 1).trimmed().isEmpty())
        --used;
    return used;
}

[[noreturn]] void fail(int line, const QString& text) {
    throw Exception(QString("Grid section, line %1: %2").arg(line + 1).arg(text).toUtf8().constData());
}

double realCell(const QStringList& cells, int cell, int line, const char* what) {
    bool ok = false;
    // A cell beyond the end of the line reads as an empty string, so it fails the conversion
    // instead of being accessed out of range. The finite check is needed because "inf" and "nan"
    // convert without error.
    const double v = QLocale::c().toDouble(cells.value(cell).trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        fail(line, QString("%1 \"%2\" is not a number.").arg(what, cells.value(cell)));
    return v;
}

int intCell(const QStringList& cells, int cell, int line, const char* what) {
    bool ok = false;
    // Text such as "2.0" is refused here, since the conversion takes whole numbers only.
    const int v = QLocale::c().toInt(cells.value(cell).trimmed(), &ok);
    if (!ok)
        fail(line, QString("%1 \"%2\" is not a whole number.").arg(what, cells.value(cell)));
    return v;
}

bool isHeader(const QStringList& cells) {
    // The title may stand in any cell of the line, but must match exactly, case included, once
    // blanks around it are trimmed.
    return std::any_of(cells.begin(), cells.end(),
                       [](const QString& c) { return c.trimmed() == QLatin1String("Function Key"); });
}

/// Reads the key line at line and the row lines after its column line; line moves past them.
GridBlock readBlock(const std::vector<QStringList>& rows, std::size_t& line) {
    // Kept because line moves on below, while errors about the key line must still name that line.
    const int at = static_cast<int>(line);
    const QStringList& keyLine = rows[line];
    const int used = usedCells(keyLine);
    if (used != 8)
        fail(at,
             QString("a grid line needs the 8 cells Function Key, Type, xOrigin, yOrigin, dx, dy, nx and ny; "
                     "it has %1.")
                 .arg(used));
    GridBlock block;
    block.key = intCell(keyLine, 0, at, "The function key");
    block.xOrigin = realCell(keyLine, 2, at, "xOrigin");
    block.yOrigin = realCell(keyLine, 3, at, "yOrigin");
    block.dx = realCell(keyLine, 4, at, "dx");
    block.dy = realCell(keyLine, 5, at, "dy");
    block.nx = intCell(keyLine, 6, at, "nx");
    block.ny = intCell(keyLine, 7, at, "ny");
    if (block.dx == 0.0 || block.dy == 0.0)
        fail(at, QStringLiteral("dx and dy must not be 0."));
    // Interpolating needs two nodes in each direction. The lower bounds are tested before the
    // product, which is formed in long long so that it cannot overflow.
    if (block.nx < 2 || block.ny < 2 || static_cast<long long>(block.nx) * block.ny > maxNodes)
        fail(at, QString("a grid needs at least 2 columns and 2 rows, and at most %1 nodes.").arg(maxNodes));
    if (line + 1 >= rows.size())
        fail(at, QString("the grid with key %1 has no column line.").arg(block.key));
    // Steps over the key line and the column line; the text of the column line is not looked at.
    line += 2;
    // The first line that does not start with "Row " ends the block, be it a blank line, a header
    // or the next key line. The numbers in the labels are not read; the order of the lines decides
    // the row.
    while (line < rows.size() && rows[line].value(0).startsWith(QLatin1String("Row "))) {
        const QStringList& cells = rows[line];
        const int here = static_cast<int>(line);
        // One cell is the row label: "Row 1", "5", "6", "" has 3 used cells and so 2 values. A
        // blank last value therefore shows up as a wrong count.
        const int values = usedCells(cells) - 1;
        if (values != block.nx)
            fail(here, QString("the row holds %1 values where the grid with key %2 has %3 columns.")
                           .arg(values)
                           .arg(block.key)
                           .arg(block.nx));
        std::vector<double> row;
        for (int c = 1; c <= block.nx; ++c)
            row.push_back(realCell(cells, c, here, "The value"));
        block.rows.push_back(std::move(row));
        ++line;
    }
    // By now line is past the block, so one less names its last row line, or the column line when
    // there are no rows.
    if (static_cast<int>(block.rows.size()) != block.ny)
        fail(static_cast<int>(line) - 1,
             QString("the grid with key %1 has %2 row lines where it has %3 rows.")
                 .arg(block.key)
                 .arg(block.rows.size())
                 .arg(block.ny));
    return block;
}

} // namespace

int GridValues::readCsvRows(SpatialValuesOwner& project, const std::vector<QStringList>& rows) {
    Container<SpatialValues>* fields = &project.ownedSpatialValues();

    // Everything is checked before the first grid is made: a bad block imports nothing.
    std::vector<GridBlock> blocks;
    std::set<int> keys;
    // Has no step of its own: each turn either skips one line or lets readBlock move line past a
    // whole block.
    for (std::size_t line = 0; line < rows.size();) {
        if (isHeader(rows[line]) || usedCells(rows[line]) == 0) {
            ++line;
            continue;
        }
        const int at = static_cast<int>(line);
        GridBlock block = readBlock(rows, line);
        // The set covers this section only; keys of fields already in the project are not
        // compared.
        if (!keys.insert(block.key).second)
            fail(at, QString("the function key %1 is used by an earlier grid.").arg(block.key));
        blocks.push_back(std::move(block));
    }

    for (const GridBlock& block : blocks) {
        // Made without default values, because the block supplies a value for each node.
        auto* grid = new GridValues(false, 1.0);
        grid->xOrigin_ = block.xOrigin;
        grid->yOrigin_ = block.yOrigin;
        grid->dx_ = block.dx;
        grid->dy_ = block.dy;
        grid->nx_ = block.nx;
        grid->ny_ = block.ny;
        grid->functionKey_ = block.key;
        // Columns run in the outer loop, so the values are stored column by column, while the
        // block is indexed by row first. The second value of a grid is row 1, column 0, from
        // rows[1][0].
        for (int j = 0; j < block.nx; ++j)
            for (int i = 0; i < block.ny; ++i)
                grid->addValue(new GridValue(
                    i, j, block.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]));
        // The grid joins the project only after its geometry and values are complete.
        fields->add(grid);
    }
    return static_cast<int>(blocks.size());
}

} // namespace kfx
