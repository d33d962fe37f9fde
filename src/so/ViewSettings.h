#pragma once

#include <QString>
#include <QVariant>

namespace so {

/// The preferences of the scene views and viewers, kept in the settings store under
/// "/defaultOptions/". Each key is read once, with its default, and cached; start-up code may
/// assign a cached value that wins over the stored one for the rest of the run.
class ViewSettings {
public:
    static QVariant value(const QString& key, const QVariant& fallback);
    static double number(const QString& key, double fallback);
    static int integer(const QString& key, int fallback);
    static bool flag(const QString& key, bool fallback);
    /// A packed colour 0xRRGGBBAA.
    static unsigned colour(const QString& key, unsigned fallback);
    /// Sets the cached value without writing the store.
    static void assign(const QString& key, const QVariant& value);
    /// Sets the cached value and writes it to the store at once.
    static void store(const QString& key, const QVariant& value);
    /// Forgets every cached value (tests, a new project).
    static void reset();
};

/// A range of line widths or point sizes (pixels).
struct Range {
    float minimum;
    float maximum;
    float clamp(double v) const;
};

/// The line-width and point-size ranges that views clamp to: 0.5 to 7.5 and 0.5 to 10 until a
/// viewer replaces them with its OpenGL context's ranges.
Range& lineWidthLimits();
Range& pointSizeLimits();

} // namespace so
