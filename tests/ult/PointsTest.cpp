#include "UltFixture.h"

#include "kfxcore/Diagnostic.h"
#include "mpl/Constraint.h"
#include "mpl/Variable.h"
#include "ult/CalculationPoint.h"
#include "ult/ConstraintList.h"
#include "ult/ForcePoint.h"
#include "ult/YieldCondition.h"
#include "ult/YieldPoint.h"
#include "ult/Zone.h"

#include <QTextStream>

namespace {

using ulttest::UltTest;

std::vector<int> tags(const std::vector<mpl::Constraint*>& rows) {
    std::vector<int> out;
    for (const mpl::Constraint* r : rows)
        out.push_back(r->tag());
    return out;
}

// One equality row per bit of the mask, in code order; codes outside the table answer nothing.
TEST_F(UltTest, CalculationPointMakesOneRowPerComponent) {
    struct Case {
        unsigned mask;
        std::vector<int> tags;
    };
    ult::Matrix& program = matrix();
    for (const Case& c : {Case{0, {}}, Case{3, {1, 2}}, Case{35, {1, 2, 32}}, Case{7, {1, 2, 4}}}) {
        ult::CalculationPoint point(1.0, 2.0, 0.0, c.mask);
        EXPECT_TRUE(point.constraints().empty()) << "no rows before they are made in a program";
        point.createConstraints(program);
        EXPECT_EQ(tags(point.constraints()), c.tags) << c.mask;
        for (const mpl::Constraint* row : point.constraints()) {
            EXPECT_EQ(row->type(), 'E');
            EXPECT_EQ(row->rhs(), 0.0);
        }
        EXPECT_EQ(point.constraintZ() != nullptr, (c.mask & 4) != 0);
    }
    ult::CalculationPoint point(0.0, 0.0, 0.0, 35);
    point.createConstraints(program);
    point.storeCached(4, 2.5);
    EXPECT_EQ(point.constraint(4), nullptr);
    EXPECT_EQ(point.solvedComponent(4), 2.5);
    EXPECT_EQ(point.solvedComponent(64), 1e30);
    EXPECT_EQ(point.solvedZ(), 0.0);
    point.constraint(1)->setDual(-3.0);
    EXPECT_EQ(point.solvedX(), -3.0);
    EXPECT_EQ(point.solvedComponent(1), -3.0);

    // The same mask twice: the first rows stay in the matrix, the point lists only the second.
    const int before = program.numConstraints();
    point.setXTerms(program, 3);
    point.setXTerms(program, 3);
    EXPECT_EQ(program.numConstraints(), before + 4);
    EXPECT_EQ(point.constraints().size(), 2u);

    // Setting "xTerms" through the attribute replaces the rows.
    for (kfx::XmlAttrib* a : ult::CalculationPoint::staticXmlAttributes())
        if (a->name() == "xTerms")
            a->setValue(&point, kfx::Variant(7), false);
    EXPECT_EQ(tags(point.constraints()), std::vector<int>({1, 2, 4}));

    // Loads go into the right-hand sides of FX, FY and FZ.
    kfx::BaseLoad load(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 1);
    point.addLoad(load);
    EXPECT_EQ(point.constraint(1)->rhs(), 1.0);
    EXPECT_EQ(point.constraint(4)->rhs(), 3.0);

    // Once the program is replaced the point reaches none of its old rows.
    project->resetMatrix();
    EXPECT_TRUE(point.constraints().empty());
    EXPECT_EQ(point.constraintX(), nullptr);
    EXPECT_EQ(point.solvedX(), 0.0);
}

// Calculation points are made for every solve and never written or read.
TEST_F(UltTest, CalculationPointsAreNeverWritten) {
    ult::Zone zone;
    auto* point = new ult::CalculationPoint(1.0, 1.0, 0.0, 3);
    zone.pointsContainer()->add(point);
    const QString text = write(zone).toString();
    EXPECT_FALSE(text.contains("CalculationPoint")) << text.toStdString();
    EXPECT_EQ(kfx::Prototype::instance().create(QStringLiteral("ult::CalculationPoint")), nullptr);
    zone.pointsContainer()->remove(point);
    delete point;
}

// A calculation point prints what a point prints and then its own class name on a line of its own,
// so a printed tree tells a calculation point from the plain point it is built on.
TEST_F(UltTest, CalculationPointPrintsThePointThenItsClassName) {
    const ult::CalculationPoint point(1.0, 2.0, 0.0, 3);
    QString base;
    QTextStream baseStream(&base);
    point.eng::CalculationPoint::print(baseStream);
    baseStream.flush();
    QString printed;
    QTextStream stream(&printed);
    point.print(stream);
    stream.flush();
    EXPECT_EQ(printed.toStdString(), (base + "ult::CalculationPoint\n").toStdString());
    EXPECT_TRUE(base.endsWith("ult::CalculationPoint\n")) << base.toStdString();
}

// Displacements of the deformed display: half the solved forces times the scales, only when
// they are not negligible.
TEST_F(UltTest, DeformedDisplayMovesCalculationPointsByTheirSolvedForces) {
    ult::Settings::instance()->setDisplacementScaleFactor(2.0);
    ult::Zone zone;
    auto* moved = new ult::CalculationPoint(0.0, 0.0, 0.0, 35);
    auto* still = new ult::CalculationPoint(5.0, 5.0, 0.0, 3);
    moved->createConstraints(matrix());
    still->createConstraints(matrix());
    zone.pointsContainer()->add(moved);
    zone.pointsContainer()->add(still);
    moved->constraint(1)->setDual(1.0);
    moved->constraint(2)->setDual(-2.0);
    moved->constraint(32)->setDual(9.0);
    still->constraint(1)->setDual(1e-6);
    double scale = 0.5;
    zone.updateDeformedDisplay(&scale);
    EXPECT_EQ(moved->displacement().x(), 0.5);
    EXPECT_EQ(moved->displacement().y(), -1.0);
    EXPECT_EQ(moved->displacement().z(), 0.0);
    EXPECT_EQ(still->displacement().x(), 0.0);
    for (auto* p : {moved, still}) {
        zone.pointsContainer()->remove(p);
        delete p;
    }
}

// A list marks its rows removed when destroyed, but only while their matrix is live: a list that
// outlives a reset or a replacement of the matrix between two solves touches nothing.
TEST_F(UltTest, ConstraintListNeverReachesRowsOfAReplacedMatrix) {
    ult::Matrix* matrix = &this->matrix();
    auto list = std::make_unique<ult::ConstraintList>();
    mpl::Constraint* rows[3];
    for (auto*& r : rows)
        r = list->add(matrix->addConstraint('E', 0.0));
    list->add(rows[0]);
    EXPECT_EQ(list->rows().size(), 4u);
    list.reset();
    for (auto* r : rows) {
        EXPECT_TRUE(r->status() & mpl::ConstraintRemoved);
    }
    EXPECT_TRUE(matrix->constraintsRemoved());

    auto survivor = std::make_unique<ult::ConstraintList>();
    survivor->add(matrix->addConstraint('E', 0.0));
    matrix->reset();
    EXPECT_TRUE(survivor->rows().empty());
    survivor->add(matrix->addConstraint('E', 0.0));
    EXPECT_EQ(survivor->rows().size(), 1u);
    project->resetMatrix();
    EXPECT_TRUE(survivor->rows().empty());
    survivor.reset(); // the sanitizer reports any row of a deleted matrix reached here
    EXPECT_FALSE(project->matrix()->constraintsRemoved());
    // A row that no program holds is refused.
    mpl::Constraint standing('E', 0.0, 0);
    EXPECT_EQ(ult::ConstraintList().add(&standing), nullptr);
}

// The creator is written as its key and read back through the file's keys (a key that no object
// of the file had gives no creator); a creator that was destroyed is neither reached nor written.
TEST_F(UltTest, ConstraintListKeepsItsCreatorByKey) {
    auto creator = std::make_unique<eng::DesignFactors>();
    ult::ConstraintList list;
    EXPECT_FALSE(write(list).documentElement().hasAttribute("creator"));
    list.setCreator(creator.get());
    const QDomDocument document = write(list);
    EXPECT_EQ(document.documentElement().attribute("creator").toInt(), creator->key());
    EXPECT_EQ(document.documentElement().firstChildElement().tagName(), "kfx_Object");
    auto back = read<ult::ConstraintList>(document);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->creator(), nullptr);
    EXPECT_TRUE(back->rows().empty());
    creator.reset();
    EXPECT_EQ(list.creator(), nullptr);
    EXPECT_FALSE(write(list).documentElement().hasAttribute("creator"));
}

// Bits 16 to 32768 give one free column each, tagged with the bit; the others give none. Columns
// made for one matrix are not listed once it is replaced.
TEST_F(UltTest, ForcePointMakesAColumnPerBitFrom16) {
    struct Case {
        int mask;
        std::vector<int> tags;
    };
    std::vector<int> all;
    for (int p = 4; p <= 15; ++p)
        all.push_back(1 << p);
    for (const Case& c :
         {Case{0, {}}, Case{15 | 65536, {}}, Case{16, {16}}, Case{48, {16, 32}}, Case{-1, all}}) {
        ult::ForcePoint point;
        point.setXTerms(c.mask);
        EXPECT_TRUE(point.variables().empty()) << "no columns before they are made in a program";
        point.createVariables(matrix());
        std::vector<int> got;
        for (mpl::Variable* v : point.variables()) {
            got.push_back(v->tag());
            EXPECT_EQ(v->lower(), -1e30);
            EXPECT_EQ(v->upper(), 1e30);
            EXPECT_EQ(v->kind(), 1);
        }
        EXPECT_EQ(got, c.tags) << c.mask;
    }
    ult::ForcePoint point;
    point.setXTerms(16);
    point.createVariables(matrix());
    point.setXTerms(48);
    point.createVariables(matrix());
    EXPECT_EQ(point.variables().size(), 3u);
    project->resetMatrix();
    EXPECT_TRUE(point.variables().empty());
    point.createVariables(matrix());
    EXPECT_EQ(point.variables().size(), 2u);
}

TEST_F(UltTest, ForcePointWritesItsMaskAndIdAroundThePoint) {
    ult::ForcePoint point;
    QDomElement element = write(point).documentElement();
    EXPECT_EQ(element.tagName(), "ult_ForcePoint");
    EXPECT_EQ(element.attribute("xTerms"), "0");
    EXPECT_EQ(element.attribute("id"), "0");
    EXPECT_EQ(element.firstChildElement().tagName(), "kfx_Point");
    EXPECT_TRUE(element.elementsByTagName("variables_container").isEmpty());

    point.setId(9);
    point.setXTerms(16);
    QDomDocument document = write(point);
    auto back = read<ult::ForcePoint>(document);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->id(), 9);
    EXPECT_EQ(back->xTerms(), 16);
    EXPECT_TRUE(back->variables().empty()) << "reading makes no columns: a solve makes them";
    back->createVariables(matrix());
    EXPECT_EQ(back->variables().size(), 1u);

    document.documentElement().removeAttribute("xTerms");
    auto withoutMask = read<ult::ForcePoint>(document);
    ASSERT_NE(withoutMask, nullptr);
    EXPECT_EQ(withoutMask->xTerms(), 0);
    EXPECT_TRUE(withoutMask->variables().empty());
}

/// A material stand-in with a yield condition: its ratio, and a list of rows or none.
class StubMaterial : public eng::DesignFactors, public ult::YieldCondition {
public:
    explicit StubMaterial(double ratio, ult::Matrix* program = nullptr) : ratio_(ratio), program_(program) {}
    ult::ConstraintList* constraintList(ult::YieldPoint&, kfx::Object*) override {
        if (!program_)
            return nullptr;
        auto* list = new ult::ConstraintList();
        row = list->add(program_->addConstraint('E', 0.0));
        return list;
    }
    double yieldRatio(ult::YieldPoint&) override { return ratio_; }
    mpl::Constraint* row = nullptr;

private:
    double ratio_;
    ult::Matrix* program_;
};

// The ratio is the largest of the materials', never below 1; a material without rows adds no
// list and raises nothing; the envelope test reads the duals of the material's own rows.
TEST_F(UltTest, YieldPointTakesTheLargestRatioOfItsMaterials) {
    ult::YieldPoint point;
    EXPECT_EQ(point.yieldRatio(), 1.0);
    EXPECT_FALSE(point.updateConstraintLists());
    auto* low = new StubMaterial(0.5);
    auto* high = new StubMaterial(2.0, &matrix());
    auto* noRows = new StubMaterial(1.0);
    point.materials().add(low);
    point.materials().add(high);
    point.materials().add(noRows);
    EXPECT_EQ(point.yieldRatio(), 2.0);
    point.materials().remove(high);
    EXPECT_EQ(point.yieldRatio(), 1.0);
    point.materials().add(high);

    EXPECT_NO_THROW(ult::YieldCondition::attach(*noRows, *noRows, point));
    EXPECT_EQ(point.constraintLists().count(), 0u);
    ult::YieldCondition::attach(*high, *high, point);
    ASSERT_EQ(point.constraintLists().count(), 1u);
    EXPECT_EQ(point.constraintLists().at(0)->creator(), high);
    EXPECT_FALSE(ult::YieldCondition::yieldEnvelopeReached(*high, point));
    high->row->setDual(1e-8);
    EXPECT_FALSE(ult::YieldCondition::yieldEnvelopeReached(*high, point));
    high->row->setDual(-2e-8);
    EXPECT_TRUE(ult::YieldCondition::yieldEnvelopeReached(*high, point));
    EXPECT_FALSE(ult::YieldCondition::yieldEnvelopeReached(*low, point));
    const int before = kfx::diagnosticCount();
    point.constraintLists().at(0)->setCreator(nullptr);
    EXPECT_FALSE(ult::YieldCondition::yieldEnvelopeReached(*high, point));
    EXPECT_EQ(kfx::diagnosticCount(), before + 1);
}

TEST_F(UltTest, YieldPointWritesItsContainersAfterTheForcePoint) {
    ult::YieldPoint point;
    QDomElement element = write(point).documentElement();
    EXPECT_EQ(element.tagName(), "ult_YieldPoint");
    EXPECT_EQ(element.firstChildElement().tagName(), "ult_ForcePoint");
    EXPECT_TRUE(element.firstChildElement().nextSiblingElement().isNull());

    point.materials().add(new eng::DesignFactors());
    auto* list = new ult::ConstraintList();
    point.constraintLists().add(list);
    list->setCreator(point.materials().at(0));
    point.setXTerms(32);
    const QDomDocument document = write(point);
    element = document.documentElement();
    QStringList children;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        children << e.tagName();
    EXPECT_EQ(children, QStringList({"ult_ForcePoint", "Materials_container", "Constraintlists_container"}));
    auto back = read<ult::YieldPoint>(document);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->materials().count(), 1u);
    ASSERT_EQ(back->constraintLists().count(), 1u);
    EXPECT_EQ(back->constraintLists().at(0)->creator(), back->materials().at(0));
    EXPECT_EQ(back->xTerms(), 32);
}

// A yield point over the threshold counts as violated (3 and more count as the ratio less 2); the
// zone's violation becomes the largest such ratio.
TEST_F(UltTest, ZoneFindsItsViolatedYieldPoints) {
    struct Case {
        double ratio;
        bool violated;
        double violation;
    };
    for (const Case& c :
         {Case{3.5, true, 1.5}, Case{1.00001, false, 0.0}, Case{3.0, false, 0.0}, Case{1.2, true, 1.2}}) {
        ult::Zone zone;
        EXPECT_FALSE(zone.hasViolatedYieldPoints());
        auto* point = new ult::YieldPoint();
        point->materials().add(new StubMaterial(c.ratio));
        zone.shapesContainer()->add(point);
        EXPECT_EQ(zone.hasViolatedYieldPoints(), c.violated) << c.ratio;
        EXPECT_EQ(zone.violation(), c.violation) << c.ratio;
        zone.shapesContainer()->remove(point);
        delete point;
    }
}

} // namespace
