#pragma once

#include "eng/Application.h"
#include "eng/Project.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/MaterialSlipLine.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Registration.h"
#include "in2d/SolveContext.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/List.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "mpl/Matrix.h"

#include <QDomDocument>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace in2dtest {

/// Keeps what the model would show a user.
class Recorder : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString& text, int, int buttons, int) override {
        boxes << text;
        return buttons;
    }
    void log(const QString& line) override { lines << line; }
    /// The window's grid dialog accepts the grid it is given, noting how it was asked.
    kfx::GridValues* editGrid(kfx::GridValues& grid, kfx::GridKind kind, bool isNew) override {
        gridsAsked.push_back({kind, isNew});
        return &grid;
    }
    QStringList boxes;
    QStringList lines;
    std::vector<std::pair<kfx::GridKind, bool>> gridsAsked;
};

/// A program of n problems, each with its work equation, and the settings of a solve.
class Solve : public in2d::SolveContext {
public:
    explicit Solve(int problems) {
        for (int i = 0; i < problems; ++i)
            addLoadCase(true);
    }
    /// A load case with its problem and work equation.
    in2d::LoadCaseStrength& addLoadCase(bool longTerm) {
        mpl::Problem* problem = matrix_.addProblem();
        if (!matrix_.currentProblem())
            matrix_.setCurrentProblem(problem);
        work_.push_back(matrix_.addConstraint('E', 1.0));
        in2d::LoadCaseStrength c;
        c.longTerm = longTerm;
        c.problem = problem;
        cases.push_back(c);
        return cases.back();
    }
    int rotationFlag() const override { return rotation; }
    double strengthFactor() const override { return factor; }
    int solveType() const override { return type; }
    double artificialCohesion() const override { return artificial; }
    std::vector<in2d::LoadCaseStrength> loadCases() const override { return cases; }
    int currentLoadCase() const override { return current; }
    int iterationCount() const override { return iterations; }
    mpl::Matrix* matrix() const override { return const_cast<mpl::Matrix*>(&matrix_); }
    mpl::Constraint* workEquation(const mpl::Problem* problem) const override {
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (cases[i].problem == problem)
                return work_[i];
        return nullptr;
    }
    /// Hands the material this context (kept by the test), as the zones of a run hand theirs.
    template <class M> M& join(M& material) const {
        material.setSolveContext(in2d::SolveContext::borrowed(*this));
        return material;
    }
    mpl::Matrix& lp() { return matrix_; }
    mpl::Constraint* work(int i) const { return work_.at(i); }
    mpl::Problem* problem(int i) const { return cases.at(i).problem; }
    /// The value of a coefficient in problem i (factored ones follow their factor objects).
    double value(mpl::Variable* v, const mpl::Constraint* row, int i) {
        const mpl::Coefficient* c = v->coefficient(row);
        if (!c)
            return 0.0;
        mpl::Problem* keep = matrix_.currentProblem();
        matrix_.setCurrentProblem(problem(i));
        const double x = c->value();
        matrix_.setCurrentProblem(keep);
        return x;
    }

    int rotation = 0;
    double factor = 1.0;
    int type = 0;
    double artificial = 0.0;
    int current = 0;
    int iterations = 0;
    std::vector<in2d::LoadCaseStrength> cases;

private:
    mpl::Matrix matrix_;
    std::vector<mpl::Constraint*> work_;
};

/// A straight slip-line from (x1, y1) to (x2, y2) with the rows of its layout.
class Line : public eng::Connection, public in2d::MaterialSlipLine {
public:
    Line(mpl::Matrix& matrix, double x1, double y1, double x2, double y2, int layout, int dimension = 3)
        : matrix_(matrix), a_(x1, y1, 0), b_(x2, y2, 0), dimension_(dimension) {
        for (int code : {in2d::Shear, in2d::Normal, in2d::Rotation})
            if (layout & code)
                rows_[code] = matrix.addConstraint('E', 0.0);
    }
    double length() const override { return std::hypot(b_.x() - a_.x(), b_.y() - a_.y()); }
    geometry::Point startPosition() const override { return a_; }
    geometry::Point endPosition() const override { return b_; }
    eng::Zone* slipZone() const override { return zone_; }
    int zoneDimension() const override { return dimension_; }
    mpl::Constraint* constraint(int code) const override {
        auto found = rows_.find(code);
        return found == rows_.end() ? nullptr : found->second;
    }
    mpl::Variable* newPlasticMultiplier() override {
        multipliers.push_back(matrix_.addVariable(0.0, mpl::infinity));
        return multipliers.back();
    }
    std::pair<double, double> arcAngleLimits() const override { return limits; }
    in2d::DualResultants dualResultants(bool) const override { return dual; }
    mpl::Variable* componentVariable(int code) const override {
        return code == in2d::Shear ? shear : nullptr;
    }

    /// The variables holding a coefficient in the row, in order.
    std::vector<mpl::Variable*> columnsIn(int code) const {
        std::vector<mpl::Variable*> found;
        for (mpl::Variable* v : matrix_.variables())
            if (v && constraint(code) && v->coefficient(constraint(code)))
                found.push_back(v);
        return found;
    }

    std::pair<double, double> limits{M_PI, M_PI};
    in2d::DualResultants dual;
    std::vector<mpl::Variable*> multipliers;
    /// The line's own shear variable, when a test gives it one.
    mpl::Variable* shear = nullptr;
    eng::Zone* zone_ = reinterpret_cast<eng::Zone*>(0x1);

private:
    mpl::Matrix& matrix_;
    geometry::Point a_, b_;
    int dimension_;
    std::map<int, mpl::Constraint*> rows_;
};

/// A candidate slip-line with given resultants.
class Candidate : public eng::PotentialConnection, public in2d::MaterialCandidate {
public:
    Candidate(double x1, double y1, double x2, double y2) : a_(x1, y1, 0), b_(x2, y2, 0) {}
    double length() const override { return std::hypot(b_.x() - a_.x(), b_.y() - a_.y()); }
    geometry::Point startPosition() const override { return a_; }
    geometry::Point endPosition() const override { return b_; }
    eng::Zone* slipZone() const override { return reinterpret_cast<eng::Zone*>(0x1); }
    in2d::DualResultants dualResultants(bool) const override { return dual; }
    in2d::DualResultants dual;

private:
    geometry::Point a_, b_;
};

/// An engineering application with a project open; no view layer.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        in2d::registerMaterialClasses();
        kfx::Application::setMessenger(&recorder);
        app = std::make_unique<eng::Application>();
        project = new eng::Project();
        app->setProject(project);
        kfx::XmlIO::clearUnrecognizedProperties();
        kfx::XmlAttrib::clearFailures();
    }
    void TearDown() override {
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }
    /// An entry of the project holding a new Mohr-Coulomb material.
    in2d::PhysicalDefinition* soil(const QString& name, double c, double phi) {
        auto* entry = new in2d::PhysicalDefinition(std::make_unique<in2d::MaterialMohrCoulomb>(c, phi));
        entry->setName(name);
        project->addDefaultPhysicalDefinition(entry);
        return entry;
    }
    static in2d::MaterialMohrCoulomb& mc(in2d::PhysicalDefinition* entry) {
        return *dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material());
    }

    Recorder recorder;
    std::unique_ptr<eng::Application> app;
    eng::Project* project = nullptr;
};

} // namespace in2dtest
