#pragma once

#include <QString>

#include <initializer_list>
#include <limits>
#include <vector>

namespace kfx {

/// The values a numeric property takes: a finite number between two bounds, each of them included
/// or not. NaN and the infinities never lie in a range. A project file, a command-line override
/// and an edit in the interface are all held to the property's range (see XmlAttrib::setRange).
class ValueRange {
public:
    /// Any finite number.
    ValueRange() = default;
    /// lower <= v <= upper.
    static ValueRange between(double lower, double upper) { return {lower, upper, true, true}; }
    /// lower <= v < upper.
    static ValueRange from(double lower, double upperExcluded) { return {lower, upperExcluded, true, false}; }
    /// lower < v <= upper.
    static ValueRange above(double lowerExcluded, double upper) {
        return {lowerExcluded, upper, false, true};
    }
    /// -bound <= v <= bound.
    static ValueRange within(double bound) { return between(-bound, bound); }
    /// One of the codes given (an enumeration stored as its number).
    static ValueRange oneOf(std::initializer_list<double> codes);

    double lower() const { return lower_; }
    double upper() const { return upper_; }
    bool lowerIncluded() const { return lowerIncluded_; }
    bool upperIncluded() const { return upperIncluded_; }

    /// Whether the range is a list of codes (oneOf).
    bool isEnumeration() const { return !codes_.empty(); }
    bool contains(double value) const;
    /// The range in words, as a message gives it ("at least 0 and less than 90").
    QString text() const;

private:
    ValueRange(double lower, double upper, bool lowerIncluded, bool upperIncluded)
        : lower_(lower), upper_(upper), lowerIncluded_(lowerIncluded), upperIncluded_(upperIncluded) {}

    double lower_ = -std::numeric_limits<double>::max();
    double upper_ = std::numeric_limits<double>::max();
    bool lowerIncluded_ = true;
    bool upperIncluded_ = true;
    /// The codes of an enumeration; empty for a range between bounds.
    std::vector<double> codes_;
};

/// The ranges shared by the properties of many classes. Internal units: metres, kN, kPa, kN/m³.
namespace ranges {
/// A model lies within this distance of its origin (m).
inline constexpr double largestLength = 1e6;
/// The largest strength, stress, force or moment (kPa, kN, kNm): far past any material, small
/// enough that the solver's coefficients stay usable.
inline constexpr double largestMagnitude = 1e9;
/// The largest unit weight (kN/m³).
inline constexpr double largestUnitWeight = 1e6;
/// The model's "no limit" (a strength or force without bound).
inline constexpr double unlimited = 1e30;
/// The largest key a file may give.
inline constexpr double largestKey = 1e9;
/// The largest partial or load factor.
inline constexpr double largestFactor = 100.0;

/// A coordinate or a signed distance (m).
inline ValueRange coordinate() { return ValueRange::within(largestLength); }
/// A length, a size or a thickness, 0 allowed (m).
inline ValueRange length() { return ValueRange::between(0.0, largestLength); }
/// A strength or a stress that cannot be negative (kPa).
inline ValueRange strength() { return ValueRange::between(0.0, largestMagnitude); }
/// A strength that may be unlimited (up to the model's "no limit").
inline ValueRange limit() { return ValueRange::between(0.0, unlimited); }
/// A signed force, moment, pressure or stress.
inline ValueRange magnitude() { return ValueRange::within(largestMagnitude); }
/// A unit weight (kN/m³).
inline ValueRange unitWeight() { return ValueRange::between(0.0, largestUnitWeight); }
/// An angle of friction (degrees): 90 and more are no angle of friction.
inline ValueRange frictionAngle() { return ValueRange::from(0.0, 90.0); }
/// A partial or load factor that may be 0 (a favourable variable load, say).
inline ValueRange loadFactor() { return ValueRange::between(0.0, largestFactor); }
/// A factor that divides or scales and must be more than 0.
inline ValueRange factor() { return ValueRange::above(0.0, largestFactor); }
/// A multiplier from 0 to 1.
inline ValueRange fraction() { return ValueRange::between(0.0, 1.0); }
/// The key of another object; 0 for none.
inline ValueRange key() { return ValueRange::between(0.0, largestKey); }
/// A count or a counter.
inline ValueRange count() { return ValueRange::between(0.0, 2147483647.0); }
} // namespace ranges

} // namespace kfx
