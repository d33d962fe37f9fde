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
    /// The number in the text (0 when there is none) in metres. Throws kfx::Exception when the
    /// result is not a finite number.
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

/// The C library's atof, limited to the text before a NUL; 0 for no number.
double toNumber(const QString& text);

} // namespace dxf
