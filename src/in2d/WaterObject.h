#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace kfx {
class Color;
}

/// The XML level of a water class: like ENG_DEFINE_XML_LEVEL, but an attribute missing from the
/// element, or one whose text is not a value of its type, keeps the constructor's value.
#define IN2D_DEFINE_WATER_XML_LEVEL(Class, BaseClass, qualifiedName, values)                                 \
    ENG_DEFINE_XML_LEVEL_APPLYING(Class, BaseClass, qualifiedName, values,                                   \
                                  eng::xml::applyWellFormed(read, *this, staticXmlAttributes(), values))

namespace in2d {

class PoreWaterPressure;
class WaterPhysicalDefinition;

/// The base of every water regime, and itself the "Dry" regime: no water pressure. A regime is
/// owned by its entry (WaterPhysicalDefinition), whose name and colour it shows, and generates the
/// pore-water-pressure field of each zone that carries the entry.
class WaterObject : public kfx::Object {
    KFX_OBJECT(WaterObject, kfx::Object)
public:
    WaterObject();
    /// The prototype constructor.
    explicit WaterObject(int prototype);
    ~WaterObject() override;
    WaterObject* create() const override { return new WaterObject(); }

    /// "in2d_WaterObject" with "waterPhysicalDefinition" (the entry's key, when there is one).
    ENG_XML_LEVEL

    /// Type codes of the regime kinds.
    enum Type : int {
        DryBase = 0,
        Dry = 1,
        Aquiclude = 2,
        ConstantPotential = 3,
        ConstantPressure = 4,
        PiezometricSurface = 5,
        InterpolatedGrid = 6,
        RuCoefficient = 7,
        RuCoefficientSeismic = 8,
        SeepageSolution = 9,
        Unsaturated = 10
    };
    /// "Dry", "Aquiclude", ... of a type code; empty for other codes.
    static QString regimeTypeText(int code);
    /// The class named by the kind text of a CSV row (translated, letter case ignored): "Dry" (this
    /// base class), "Constant Pressure", "Aquiclude", "Constant Potential", "Interpolated Grid", and
    /// the class name that this program's unsaturated rows carry; empty for any other text, the
    /// "Unsaturated" of files written elsewhere included.
    static QString classForKindText(const QString& text);

    /// A new regime of the same class with the same kind-specific values, without name or entry.
    std::unique_ptr<WaterObject> clone() const;
    /// A new field for one zone, from the current values; the caller owns it. Throws
    /// kfx::Exception when the regime cannot make one (see solveProblem).
    virtual std::unique_ptr<PoreWaterPressure> generatePoreWaterPressureObject() const;
    virtual int regimeType() const { return DryBase; }
    /// False when a zone under this regime takes its materials' saturated unit weight.
    virtual bool allowsDryUnitWeight() const { return true; }
    /// No regime value depends on the unit system.
    virtual void convertToImperial() {}
    /// Copies the kind-specific values of a regime of the same class.
    virtual void copyFrom(const WaterObject& other) { (void)other; }
    /// Why the regime cannot take part in a solve; empty when it can. The pre-solve checks refuse
    /// a project with a regime in use that answers a text.
    virtual QString solveProblem() const { return QString(); }

    /// With the header flag, the header line first; then the row: name, type text, colour
    /// "r_g_b" and the kind's values. Fields holding a comma, a quote or a line break are quoted.
    virtual QStringList exportCsvRow(const bool& withHeader, kfx::KeyReorder& numbering) const;
    /// The lines of the regime alone, its grid numbered 1.
    QStringList exportCsvRow(const bool& withHeader) const;
    /// Reads a row into this fresh regime and adds it to the current project under a free name:
    /// 1 added, 0 when a regime of that name, colour and values is there already. A field that is
    /// not a number, a colour that is not three integers 0 to 255, a value out of its range or a
    /// short row throws kfx::Exception and adds nothing.
    virtual int importCsvRow(const QStringList& fields, const QStringList& headerFields);
    /// The kind's header titles after "Name", "Type" and "Color".
    virtual QStringList csvHeader() const { return {}; }

    WaterPhysicalDefinition* waterPhysicalDefinition() const { return entry_; }
    void setWaterPhysicalDefinition(WaterPhysicalDefinition* entry) { entry_ = entry; }
    /// Whether the entry that holds the regime is read-only: then so are the regime's values.
    bool isOfReadOnlyEntry() const;
    /// The type text of the CSV Type column: the class's label, or its class name without one.
    virtual QString csvTypeText() const;

    /// The water datum (m) that constant-potential regimes add their potential to: that of the
    /// project holding the regime; for a regime no project holds, installedWaterDatum.
    double waterDatum() const;
    /// The datum of regimes no project holds: the newest plane project's; 0 without one.
    static double installedWaterDatum();

protected:
    /// The kind's values as row fields.
    virtual QStringList csvValues(kfx::KeyReorder& numbering) const {
        (void)numbering;
        return {};
    }
    /// Reads the kind's values from fields 3 onwards (at least csvHeader().size() of them are
    /// there); throws kfx::Exception for a value that is not a number or is out of its range.
    virtual void readCsvValues(const QStringList& fields) { (void)fields; }
    /// Whether an existing regime describes the same row as this one besides name and colour.
    virtual bool sameCsvValues(const WaterObject& existing) const;
    /// Adds this regime under a free name built from rowName, or answers 0 when a regime of that
    /// name and colour with the same values is present.
    int adoptCsvRow(const QString& rowName, const kfx::Color& colour);
    /// A number of a row, refused (kfx::Exception naming the column) when it is not finite or
    /// lies outside [minimum, maximum].
    static double csvNumber(const QString& text, const char* column, double minimum, double maximum);

private:
    int entryKey() const;

    kfx::XmlValues levelValues_;
    WaterPhysicalDefinition* entry_ = nullptr;
};

} // namespace in2d
