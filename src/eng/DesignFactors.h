#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"

#include <map>

namespace eng {

/// The six partial factors a load case applies to loads: one per load category (permanent,
/// variable, accidental) and effect (favourable, unfavourable). Dimensionless, 1.0 when new.
class DesignFactors : public kfx::Object {
    KFX_OBJECT(DesignFactors, kfx::Object)
public:
    DesignFactors();
    /// The prototype constructor.
    explicit DesignFactors(int prototype);
    DesignFactors* create() const override { return new DesignFactors(); }

    ENG_XML_LEVEL

    double favourablePermanent() const { return factors_[0][0]; }
    void setFavourablePermanent(const double& v) { factors_[0][0] = v; }
    double unfavourablePermanent() const { return factors_[0][1]; }
    void setUnfavourablePermanent(const double& v) { factors_[0][1] = v; }
    double favourableVariable() const { return factors_[1][0]; }
    void setFavourableVariable(const double& v) { factors_[1][0] = v; }
    double unfavourableVariable() const { return factors_[1][1]; }
    void setUnfavourableVariable(const double& v) { factors_[1][1] = v; }
    double favourableAccidental() const { return factors_[2][0]; }
    void setFavourableAccidental(const double& v) { factors_[2][0] = v; }
    double unfavourableAccidental() const { return factors_[2][1]; }
    void setUnfavourableAccidental(const double& v) { factors_[2][1] = v; }

    /// The factor on a load of the category carried by a zone of the loading direction (0
    /// favourable, 1 unfavourable, other neutral). A neutral zone answers 1.0 without reading the
    /// set. Otherwise a missing set or a category outside 0 to 2 throws kfx::Exception: the load
    /// would silently drop out of the analysis.
    static double loadFactor(const DesignFactors* set, int direction, int category);
    /// Self weight counts as permanent.
    static double selfWeightFactor(const DesignFactors* set, int direction);

    int instanceNumber() const override;

private:
    kfx::XmlValues levelValues_;
    /// By category, then effect (favourable, unfavourable).
    double factors_[3][2] = {{1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}};
};

} // namespace eng
