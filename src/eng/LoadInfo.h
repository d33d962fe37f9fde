#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"
#include "kfx/part/Container.h"

#include <QString>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace eng {

class Load;

/// A named, reusable load definition: its kind (1 point, 2 line, 3 pressure), its magnitude in
/// the internal unit of the kind (kN, kN/m, kN/m²; positive downward) and its load category. The
/// loads made from it are listed in it, in the order they were bound. Abstract: every definition
/// is a point, line or pressure definition.
class LoadInfo : public kfx::Object {
    KFX_OBJECT(LoadInfo, kfx::Object)
public:
    enum Shape { PointShape = 1, LineShape = 2, PressureShape = 3 };

    /// Value 1.0, category 0, named after the kind when the name is empty.
    LoadInfo(const int& shape, const QString& name);
    /// The prototype constructor.
    explicit LoadInfo(int prototype);
    ~LoadInfo() override;
    LoadInfo* create() const override { return nullptr; }

    ENG_XML_LEVEL

    /// A new definition of the kind (the caller owns it); null for another number.
    static LoadInfo* newLoadInfo(int shape, const QString& name);
    /// "Point Load", "Line Load" or "Pressure Load"; empty for another number.
    static QString defaultLoadNameFor(int shape);

    int shape() const { return shape_; }
    double value() const { return value_; }
    void setValue(double value) { value_ = value; }
    int category() const { return category_; }
    void setCategory(const int& category) { category_ = category; }

    BaseContainer<Load>* loads() const { return loads_.get(); }
    /// Appends the load; no test for null or repeats.
    virtual void addLoad(Load* load);
    /// "Index out of range\n" at or past the count.
    virtual Load* loadAt(unsigned index) const;
    virtual int numberOfLoads() const;
    /// Takes every entry of the load off the list.
    void forgetLoad(const Load* load);

    virtual QString defaultLoadName() const = 0;
    virtual QString shapeName() const = 0;
    /// The unit quantity of the value: 6 force, 7 force per length, 8 pressure.
    virtual int valueQuantity() const = 0;
    /// The value in the current display unit, 'g' with 6 digits.
    QString valueString() const;
    /// The label of the current display unit.
    QString unitString() const;

    /// Every definition alive, so that a load going away can be taken off every list.
    static const std::set<LoadInfo*>& liveDefinitions();

    int instanceNumber() const override;

protected:
    /// The imperial value of a new definition of the kind, when the settings ask for round values.
    void applyUnitDefault(double roundedImperialValue);

private:
    kfx::XmlValues levelValues_;
    int shape_ = 0;
    double value_ = 1.0;
    int category_ = 0;
    std::unique_ptr<BaseContainer<Load>> loads_;
};

/// A concentrated force (kN).
class PointLoadInfo : public LoadInfo {
    KFX_OBJECT(PointLoadInfo, LoadInfo)
public:
    explicit PointLoadInfo(const QString& name = QString());
    explicit PointLoadInfo(int prototype) : LoadInfo(prototype) {}
    PointLoadInfo* create() const override { return new PointLoadInfo(); }
    ENG_XML_LEVEL
    QString defaultLoadName() const override { return QStringLiteral("Point Load"); }
    QString shapeName() const override;
    int valueQuantity() const override { return 6; }
    int instanceNumber() const override;

private:
    kfx::XmlValues kindValues_;
};

/// A force per unit length (kN/m).
class LineLoadInfo : public LoadInfo {
    KFX_OBJECT(LineLoadInfo, LoadInfo)
public:
    explicit LineLoadInfo(const QString& name = QString());
    explicit LineLoadInfo(int prototype) : LoadInfo(prototype) {}
    LineLoadInfo* create() const override { return new LineLoadInfo(); }
    ENG_XML_LEVEL
    QString defaultLoadName() const override { return QStringLiteral("Line Load"); }
    QString shapeName() const override;
    int valueQuantity() const override { return 7; }
    int instanceNumber() const override;

private:
    kfx::XmlValues kindValues_;
};

/// A pressure (kN/m²).
class PressureLoadInfo : public LoadInfo {
    KFX_OBJECT(PressureLoadInfo, LoadInfo)
public:
    explicit PressureLoadInfo(const QString& name = QString());
    explicit PressureLoadInfo(int prototype) : LoadInfo(prototype) {}
    PressureLoadInfo* create() const override { return new PressureLoadInfo(); }
    ENG_XML_LEVEL
    QString defaultLoadName() const override { return QStringLiteral("Pressure Load"); }
    QString shapeName() const override;
    int valueQuantity() const override { return 8; }
    int instanceNumber() const override;

private:
    kfx::XmlValues kindValues_;
};

} // namespace eng
