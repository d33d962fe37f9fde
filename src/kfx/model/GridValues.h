#pragma once

#include "kfx/model/ClassLevel.h"
#include "kfx/model/SpatialValues.h"
#include "kfx/part/Container.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace kfx {

class GridValues;
class KeyReorder;

/// The number at one node of a grid: row i along y, column j along x. In files the row is the
/// attribute "x" and the column "y".
class GridValue : public Object {
    KFX_OBJECT(GridValue, Object)
public:
    GridValue() = default;
    GridValue(int row, int column, double value) : value_(value), row_(row), column_(column) {}
    /// The prototype constructor.
    explicit GridValue(int prototype) : Object(prototype) {}
    ~GridValue() override;
    GridValue* create() const override { return new GridValue(0, 0, 0.0); }

    KFX_LEVEL_XML_OPERATIONS

    int row() const { return row_; }
    int column() const { return column_; }
    double value() const { return value_; }
    /// Exact equality of value, row and column; a NaN value is never equal.
    bool operator==(const GridValue& other) const {
        return value_ == other.value_ && row_ == other.row_ && column_ == other.column_;
    }
    /// Leaves its grid's values and is destroyed.
    void remove() override;
    int instanceNumber() const override;
    std::vector<XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<XmlIO*> levelContainers_;
    double value_ = 0.0;
    int row_ = 0;
    int column_ = 0;
};

/// What keeps a pointer to a grid (a soil material's strength multipliers, a water regime's pore
/// pressures). A grid in use is not removed, and a grid that is destroyed tells its users first.
class GridUser {
public:
    virtual ~GridUser() = default;
    /// The grid is being destroyed: forget it.
    virtual void gridDestroyed(const GridValues& grid) = 0;
    /// The name by which a refusal names the user.
    virtual QString gridUserName() const = 0;
};

/// A field given by values at the nodes of a regular grid: the origin at the top-left node,
/// steps dx between columns and dy between rows (m; dy is negative when rows run downwards),
/// nx columns and ny rows. Values are held column by column; a node without one counts as 0.
class GridValues : public SpatialValues {
    KFX_OBJECT(GridValues, SpatialValues)
public:
    /// A 2 x 2 grid at the origin with dx 1 and dy -1; with createDefaults, four values holding
    /// value (none while a file is read).
    GridValues(bool createDefaults, double value);
    /// The prototype constructor.
    explicit GridValues(int prototype);
    /// Copies the geometry, the values (as new values of this grid) and isEnabled; gets its own
    /// key. The function key is not copied.
    GridValues(const GridValues& other);
    /// Tells its users, then destroys its values.
    ~GridValues() override;
    GridValues* create() const override { return new GridValues(true, 1.0); }

    KFX_LEVEL_XML_OPERATIONS
    /// Hidden once updated after a read.
    void leaveTreePass(TreePass pass, ReadContext& read) override;

    /// Back to 2 x 2 at the origin with dx 1, dy -1, destroying the values; then, with
    /// createDefaults and unless a file is being read, four values holding value.
    void reset(bool createDefaults, double value);

    double xOrigin() const { return xOrigin_; }
    double yOrigin() const { return yOrigin_; }
    double dx() const { return dx_; }
    double dy() const { return dy_; }
    int nx() const { return nx_; }
    int ny() const { return ny_; }
    /// Plain setters: nothing is checked or resized.
    void setXOrigin(const double& v) { xOrigin_ = v; }
    void setYOrigin(const double& v) { yOrigin_ = v; }
    void setDx(const double& v) { dx_ = v; }
    void setDy(const double& v) { dy_ = v; }
    void setNx(const int& v) { nx_ = v; }
    void setNy(const int& v) { ny_ = v; }
    /// The key the grid was read under from a CSV file, 0 otherwise.
    int functionKey() const { return functionKey_; }

    /// The values, in their order. Adding makes the grid a value's parent.
    Container<GridValue>* gridValues() const { return gridValues_; }
    /// Adds a value (owned by the grid from now on).
    void addValue(GridValue* value) { gridValues_->add(value); }
    /// Destroys every value.
    void clearValues();

    /// Equal geometry and the same values in the same order (exact comparison).
    bool operator==(const GridValues& other) const;
    bool operator!=(const GridValues& other) const { return !(*this == other); }

    /// The node values as a table [column][row], 0 for nodes without a value, a later value of a
    /// node replacing an earlier one. A value outside the grid, or a grid without nodes, throws
    /// kfx::Exception.
    std::vector<std::vector<double>> nodeTable() const;
    /// A new bilinear interpolation of the values. Throws kfx::Exception for a value outside the
    /// grid and for a grid that cannot be interpolated (fewer than 2 x 2 nodes, a zero step).
    std::unique_ptr<SpatialFunction> createSpatialFunction() const override;
    /// |m| / 5 with m the smaller of dx and dy taken with their signs (dy on a tie).
    double functionResolution() const;

    /// The CSV lines of every grid of the project, in container order (no line ends).
    static QStringList exportCsv(SpatialValuesOwner& project, KeyReorder* renumbering);
    /// The CSV lines of this grid, values placed by their row and column; numbers in the C locale.
    /// None when the renumbering does not hold the grid's key.
    QStringList csvLines(KeyReorder* renumbering) const;
    /// Reads the grid blocks of a CSV section (each line split into its cells) into new grids
    /// and adds them to the project's "spatialValues". The whole section is checked first: a
    /// malformed block throws kfx::Exception naming its line, and nothing is added. Answers the
    /// number of grids read.
    static int readCsvRows(SpatialValuesOwner& project, const std::vector<QStringList>& rows);

    /// Leaves its project's "spatialValues" and is destroyed; refused (and reported)
    /// while a material or water regime uses the grid.
    void remove() override;
    /// Hides the view after refreshing it.
    void update() override;

    void addUser(GridUser* user);
    void removeUser(GridUser* user);
    const std::vector<GridUser*>& users() const { return users_; }

    int instanceNumber() const override;
    std::vector<XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<XmlIO*> levelContainers_;
    double xOrigin_ = 0.0;
    double yOrigin_ = 0.0;
    double dx_ = 1.0;
    double dy_ = -1.0;
    int nx_ = 2;
    int ny_ = 2;
    Container<GridValue>* gridValues_ = nullptr;
    int functionKey_ = 0;
    std::vector<GridUser*> users_;
};

} // namespace kfx
