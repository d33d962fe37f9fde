#pragma once

#include <QString>
#include <QStringList>

namespace kfx {

/// Base of the test records a project carries for the regression-test runner.
class Test {
public:
    virtual ~Test() = default;
};

/// One point check: the temperature expected at (x, y) within a tolerance, with a time value.
/// Text form: "x: %1 y: %2 Temperature: %3 Tolerance: %4".
class TemperatureTest : public Test {
public:
    /// Reads a line valid in the sense of isValid; a line that is not valid gives a record of
    /// zeros (check with isValid first).
    explicit TemperatureTest(const QString& line);
    TemperatureTest(double x, double y, double temperature, double tolerance, double time);

    /// The text form (numbers with six significant digits; time is not part of it).
    QString toString() const;
    /// Exactly eight parts split at single blanks: "x:", number, "y:", number, "Temperature:",
    /// number, "Tolerance:", number.
    static bool isValid(const QString& line);
    /// A record line from the information lines of a picked point, or an empty text when they
    /// lack the position or the temperature.
    static QString recordText(const QStringList& lines, double tolerance);

    double x() const { return x_; }
    double y() const { return y_; }
    double temperature() const { return temperature_; }
    double tolerance() const { return tolerance_; }
    double time() const { return time_; }

private:
    double x_ = 0;
    double y_ = 0;
    double temperature_ = 0;
    double tolerance_ = 0;
    double time_ = 0;
};

} // namespace kfx
