#pragma once

#include "eng/Zone.h"
#include "kfx/model/ClassLevel.h"

#include <map>
#include <memory>
#include <vector>

namespace eng {
class AttachedLoad;
class Load;
class PhysicalDefinition;
} // namespace eng
namespace kfx {
class Shape;
}
namespace mpl {
class ProblemFactors;
}

namespace ult {

class LoadCase;
class Matrix;
class Project;
class SolveRun;

/// The zone of the ultimate-limit layer. At solve preparation it folds its attached loads, each
/// times its partial factor in the load case, into two resultants per load case (the loads the
/// adequacy factor scales and those it leaves alone), records the partial factor of its self
/// weight per load case, and registers per problem the factors that the LP terms of the layers
/// above read. After a solve it displaces its calculation points for the deformed display and
/// checks its yield points.
class Zone : public eng::Zone {
    KFX_OBJECT(Zone, eng::Zone)
public:
    explicit Zone(eng::PhysicalDefinition* definition = nullptr);
    /// The prototype constructor.
    explicit Zone(int prototype);
    /// Drops the zone's pressure and self-weight loads from every load case; releases the solve data.
    ~Zone() override;
    Zone* create() const override { return new Zone(); }

    /// "ult_Zone": "eng_Zone" first, then "Materials_container" when not empty.
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;
    bool readXml(const QDomElement& element, bool reportUnknown) override;
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;
    void forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) override;
    void applyOwnLevel(kfx::ReadContext& read);
    void overrideOwnLevel(kfx::ReadContext& read);
    int instanceNumber() const override;

    /// The zone's materials (owned: adding makes the zone their parent).
    Container<kfx::Object>& materials() { return *materials_; }
    void removeChild(kfx::Object* child) override;
    unsigned int containedObjectNumber() const override;

    /// Builds the per-load-case resultants and factors for the project's load cases.
    void prepareSolve(eng::SolveRun& run) override;
    /// The run the zone was last prepared for, and its program; null before.
    SolveRun* run() const;
    /// The project of that run; before any, the project that holds the zone; null for a zone in no
    /// project.
    Project* solvedProject() const;
    Matrix* program() const;
    /// Releases what prepareSolve made.
    void clearSolution() override;
    bool isPrepared() const { return prepared_; }
    /// The number of load cases at the last preparation.
    std::size_t preparedCount() const { return fixedLoads_.size(); }
    /// The resultant of the loads the adequacy factor leaves alone, for the load case at index.
    /// Throws kfx::Exception unless prepared with a load case at that index.
    const eng::AttachedLoad& fixedLoad(std::size_t index) const;
    /// The resultant of the loads the adequacy factor scales, for the load case at index.
    const eng::AttachedLoad& adequacyLoad(std::size_t index) const;
    /// The self-weight partial factor of the load case at index; throws like fixedLoad.
    double selfWeightFactor(std::size_t index) const;
    mpl::ProblemFactors* selfWeightProblemFactors() const { return selfWeightProblemFactors_.get(); }
    mpl::ProblemFactors* adequacyFxProblemFactors() const { return adequacyFxProblemFactors_.get(); }
    mpl::ProblemFactors* adequacyFyProblemFactors() const { return adequacyFyProblemFactors_.get(); }
    mpl::ProblemFactors* adequacyMzProblemFactors() const { return adequacyMzProblemFactors_.get(); }
    /// +1 when a solid lies above the zone at preparation, -1 otherwise.
    double solidAboveSign() const { return solidAboveSign_; }

    /// Whether the zone's attached loads take part in the analysis; the resultants of a zone
    /// answering false stay zero, while the loads themselves are kept. True here.
    virtual bool loadsEnterAnalysis() const { return true; }
    /// The partial factor of an attached load in a load case; 1.0 here.
    virtual double loadPartialFactor(const eng::AttachedLoad& load, LoadCase& loadCase);
    /// The partial factor of the zone's self weight in a load case; 1.0 here.
    virtual double selfWeightPartialFactor(LoadCase& loadCase);
    /// The partial factor of a pressure load in a load case; 1.0 here.
    virtual double pressurePartialFactor(const eng::Load& load, LoadCase& loadCase);
    /// The load components (shear, normal; kN/m², as the boundary's own loads hold them) that a
    /// downward pressure q on the solid puts on this zone: set, with true, when this zone is a free
    /// external boundary of the solid that faces up, so that the pressure presses on it; false
    /// and nothing set otherwise (a side, an underside, a supported or an inner boundary).
    bool pressureComponents(const eng::Zone& solid, double q, double& shear, double& normal) const;
    /// True while the project is locked in factor-strength mode with all loads taken as adequacy
    /// loads (except while the file is written); the stored flag otherwise.
    bool adequacy() const override;

    /// Displaces the calculation points by half their solved forces times the scale and the
    /// setting "displacementScaleFactor"; nested zones first.
    virtual void updateDeformedDisplay(double* scale);
    /// Whether any yield point of the zone (or a nested zone) is over 1.00001; the zone's
    /// violation becomes the largest such ratio.
    virtual bool hasViolatedYieldPoints();
    /// The same check, asking each violated yield point to rebuild its constraint lists.
    virtual void addViolatedYieldPoints();
    /// Run on every zone after a solve that ended solved; nothing here.
    virtual void updateForLoadCases() {}
    /// Updates the pressure loads acting on the zone; answers false.
    virtual bool updatePressureLoadViews();
    /// Copies the other zone's settings and, through the project, its zone-bound loads.
    void copyFrom(const eng::Zone* source) override;

private:
    void releaseSolveData();
    bool checkYieldPoint(kfx::Shape* shape, double threshold, bool add);
    template <class F> void eachShape(F visit) const;
    template <class F> void eachNestedZone(F visit) const;

    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    Container<kfx::Object>* materials_ = nullptr;
    bool prepared_ = false;
    std::vector<std::unique_ptr<eng::AttachedLoad>> fixedLoads_;
    std::vector<std::unique_ptr<eng::AttachedLoad>> adequacyLoads_;
    std::vector<double> selfWeightFactors_;
    std::unique_ptr<mpl::ProblemFactors> selfWeightProblemFactors_;
    std::unique_ptr<mpl::ProblemFactors> adequacyFxProblemFactors_;
    std::unique_ptr<mpl::ProblemFactors> adequacyFyProblemFactors_;
    std::unique_ptr<mpl::ProblemFactors> adequacyMzProblemFactors_;
    double solidAboveSign_ = -1.0;
};

} // namespace ult
