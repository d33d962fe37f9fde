#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace so {

/// A range of line widths or point sizes (pixels).
struct Range {
    float minimum;
    float maximum;
    float clamp(double v) const;
};

/// The preferences one scene and the viewers that show it draw with, kept in the settings store
/// under "/defaultOptions/". Each scene root owns one set, so two projects (or two windows) never
/// share a cached or assigned value. A key is looked up in this order: a value assigned to this
/// set; a value the program assigned for the whole run (the layer's kfx::Settings::runValues);
/// the value read from the store once, with its default, and cached here.
class ViewSettings {
public:
    QVariant value(const QString& key, const QVariant& fallback) const;
    double number(const QString& key, double fallback) const;
    int integer(const QString& key, int fallback) const;
    bool flag(const QString& key, bool fallback) const;
    /// A packed colour 0xRRGGBBAA.
    unsigned colour(const QString& key, unsigned fallback) const;
    /// Sets this set's value without writing the store; it wins over the stored and run values.
    void assign(const QString& key, const QVariant& value);
    /// Sets the value for the rest of the run in every scene (start-up choices of a program,
    /// window toggles that hold until the program ends), without writing the store.
    static void assignForRun(const QString& key, const QVariant& value);
    /// Forgets the values assigned for the run (tests, a new process state).
    static void resetRun();
    /// Writes the value to the store at once and takes it here (and for the run, where the run
    /// had its own value); other scenes read it when they next read the store.
    void store(const QString& key, const QVariant& value);
    /// Forgets every cached and assigned value and the OpenGL ranges.
    void reset();

    /// The line-width and point-size ranges that views clamp to: 0.5 to 7.5 and 0.5 to 10 until a
    /// viewer replaces them with its OpenGL context's ranges.
    Range& lineWidthLimits() { return lineWidthLimits_; }
    Range& pointSizeLimits() { return pointSizeLimits_; }
    const Range& lineWidthLimits() const { return lineWidthLimits_; }
    const Range& pointSizeLimits() const { return pointSizeLimits_; }

private:
    QHash<QString, QVariant> assigned_;
    mutable QHash<QString, QVariant> stored_;
    Range lineWidthLimits_{0.5f, 7.5f};
    Range pointSizeLimits_{0.5f, 10.0f};
};

} // namespace so
