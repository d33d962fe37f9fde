#pragma once

#include "eng/DesignFactors.h"

#include <map>

namespace in2d {

/// The partial factors of a scenario of the plane model: the six load factors of the base and
/// three material factors, each a divisor of a characteristic strength (c′ / partialFactorCohesion,
/// tan φ / partialFactorTanPhi, cu / partialFactorUndrainedCohesion). A new set is named "User"
/// with every factor 1.0.
class DesignFactors : public eng::DesignFactors {
    KFX_OBJECT(DesignFactors, eng::DesignFactors)
public:
    DesignFactors();
    /// The prototype constructor.
    explicit DesignFactors(int prototype);
    DesignFactors* create() const override { return new DesignFactors(); }

    /// "in2d_DesignFactors" with the three material factors, always written, holding the base's
    /// "eng_DesignFactors" as its first child. A factor the element lacks keeps its value.
    ENG_XML_LEVEL

    double partialFactorTanPhi() const { return partialFactorTanPhi_; }
    double partialFactorCohesion() const { return partialFactorCohesion_; }
    double partialFactorUndrainedCohesion() const { return partialFactorUndrainedCohesion_; }
    /// The setters refuse a factor that is not a finite number above 0 (a divisor of 0 would make
    /// the design strength infinite) with kfx::Exception, and keep the factor. A file or a
    /// command-line override with such a value is reported and changes nothing.
    void setPartialFactorTanPhi(const double& factor);
    void setPartialFactorCohesion(const double& factor);
    void setPartialFactorUndrainedCohesion(const double& factor);

    /// True when any of the nine factors differs from 1.0.
    bool hasNonUnitFactor() const;

    int instanceNumber() const override;

private:
    kfx::XmlValues levelValues_;
    double partialFactorTanPhi_ = 1.0;
    double partialFactorCohesion_ = 1.0;
    double partialFactorUndrainedCohesion_ = 1.0;
};

} // namespace in2d
