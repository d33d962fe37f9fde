#pragma once

#include <QString>

#include <cstdint>

namespace dxf {

/// The drawing unit of a DXF file ("$INSUNITS" code) and its length in metres.
class DxfUnits {
public:
    /// Feet (code 2) when the imperial unit system is chosen, else metres (code 6).
    DxfUnits();
    /// Stores the code and takes its factor from the unit table; code 0 (unitless) means metres,
    /// or feet in the imperial unit system; an unknown code converts with 1.
    void SetCode(std::int32_t c);
    /// The number in the text in metres. Throws kfx::Exception (4002) when the text is no number
    /// or the result is not finite.
    double Convert(const QString& text) const;
    std::int32_t code = 6;
    double factor = 1.0;
};

/// Metres per foot as drawings count it (the US survey foot).
inline constexpr double feetInMetres = 0.3048006096012;

/// The name of a "$INSUNITS" code: "unitless", "inches", ... "unknown" for a code out of the table.
QString insUnitsName(std::int32_t code);

/// Metres per drawing unit of a code; 0 for code 0, whose length depends on the unit system, and
/// 1 for an unknown code.
double insUnitsFactor(std::int32_t code);

/// Reads a number written in the C locale ("-1.5", "2e3", "+4"), the whole text and nothing
/// else; false for anything else (a decimal comma, letters, an empty text, a value that is not a
/// finite double).
bool parseNumber(const QString& text, double& value);

} // namespace dxf
