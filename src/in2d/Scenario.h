#pragma once

#include "eng/XmlLevel.h"
#include "lo/Scenario.h"

#include <map>

namespace in2d {

class DesignFactors;

/// A load case of the plane model. Besides its loads and partial factors it says whether it is a
/// long-term (drained) or a short-term analysis: a "Drained/undrained" Mohr-Coulomb material uses
/// c′ and φ′ in a long-term scenario and cu in a short-term one.
class Scenario : public lo::Scenario {
    KFX_OBJECT(Scenario, lo::Scenario)
public:
    /// A short-term scenario.
    Scenario();
    /// Made for the project before it takes the scenario in (see ult::LoadCase).
    explicit Scenario(const kfx::ProjectContext* madeForProject);
    /// The prototype constructor.
    explicit Scenario(int prototype);
    Scenario* create() const override { return new Scenario(); }

    /// "in2d_Scenario" with "isLongTerm" (always written), holding the base level's element.
    /// A file without the attribute leaves the flag as it is.
    ENG_XML_LEVEL

    bool isLongTerm() const { return isLongTerm_; }
    void setIsLongTerm(const bool& longTerm) { isLongTerm_ = longTerm; }

    /// The scenario's set as a plane set; null when it has none or one of another class.
    DesignFactors* planeDesignFactors() const;

    int instanceNumber() const override;

private:
    kfx::XmlValues levelValues_;
    bool isLongTerm_ = false;
};

} // namespace in2d
