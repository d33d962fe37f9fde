#pragma once

#include "kfx/model/ClassLevel.h"
#include "ult/LoadCase.h"

#include <memory>

namespace eng {
class PartialSafetyFactors;
}

namespace lo {

/// A load case of the layout-optimisation project: the index of the partial-safety-factor set it
/// uses and the solution lines its solved mechanism draws, which are shown or hidden together.
class Scenario : public ult::LoadCase {
    KFX_OBJECT(Scenario, ult::LoadCase)
public:
    /// psfIndex 0 and an empty container "lines" on a part of its own.
    Scenario();
    /// Made for the project before it takes the scenario in (see ult::LoadCase).
    explicit Scenario(const kfx::ProjectContext* madeForProject);
    /// The prototype constructor: no lines part.
    explicit Scenario(int prototype);
    /// Deletes the solution lines and their part.
    ~Scenario() override;
    Scenario* create() const override { return new Scenario(); }

    /// "lo_Scenario" with "psfIndex"; the solution lines are display state and never written.
    KFX_LEVEL_XML_OPERATIONS
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }
    int instanceNumber() const override;

    /// 0-based index of the scenario's set in the project's list of partial-safety-factor sets.
    unsigned int psfIndex() const { return psfIndex_; }
    void setPsfIndex(int index) { psfIndex_ = static_cast<unsigned int>(index); }
    /// The current project's set at psfIndex; kfx::Exception "Index out of range\n" past the end
    /// or without a current project.
    eng::PartialSafetyFactors* partialSafetyFactors() const;

    /// The solution lines (owned through the lines part); empty in the prototype.
    Container<kfx::Shape>* lines() { return lines_; }
    kfx::Part* linesPart() const { return linesPart_.get(); }
    bool connectionsVisible() const { return connectionsVisible_; }

    /// Removes (and deletes) every solution line, then the load case's reset.
    void reset() override;
    /// Shows or hides the lines part and every line in it.
    void setConnectionsVisible(bool visible) override;

private:
    void dropLines();

    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    unsigned int psfIndex_ = 0;
    std::unique_ptr<kfx::Part> linesPart_;
    Container<kfx::Shape>* lines_ = nullptr;
    bool connectionsVisible_ = true;
};

} // namespace lo
