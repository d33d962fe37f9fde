// The order in which a read applies the file's values and the command line's overrides to the class
// levels of an arc, a construction line and a material entry, and to what each of them holds.

#include "ProjectFixture.h"
#include "common/XmlTrees.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/PhysicalDefinition.h"
#include "in2d/Project.h"
#include "kfx/object/PropertyOverrides.h"
#include "kfx/object/ReadContext.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/SingleArc.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class ReadOrderTest : public in2dtest::ProjectFixture<in2d::Project> {};

template <class T> T* findIn(Container<kfx::Shape>* container) {
    if (container)
        for (kfx::Shape* shape : container->elements())
            if (auto* found = dynamic_cast<T*>(shape))
                return found;
    return nullptr;
}

// Each class level of an object takes its values before the levels below it; an arc applies its
// points first, a construction line its own level, then its points, then the levels below; a
// material entry its own level, then its material, then the levels below. The overrides go level
// by level, then to what the object holds, and a material's within its entry's levels.
TEST_F(ReadOrderTest, TheReadAppliesEachClassLevelAndWhatItHoldsInItsOrder) {
    kfx::Part::registerPrototypes();
    auto* part = new kfx::Part();
    part->parent(project);
    part->activate();
    auto* from = new kfx::Point(0, 0, 0);
    auto* over = new kfx::Point(1, 1, 0);
    auto* to = new kfx::Point(2, 0, 0);
    auto* arc = new kfx::SingleArc();
    part->addShape(arc);
    arc->setPoints(from, to, over);
    new kfx::ConstructionLine(project, geometry::Point(0, 2, 0), geometry::Point(1, 2, 0), true);
    entry("Clay", std::make_unique<in2d::MaterialMohrCoulomb>(10.0, 0.0));
    const QDomDocument document = vireo_test::writeTree(*project);

    kfx::PropertyOverrides overrides;
    overrides.addPropertyOverride(arc->key(), "C", "Bend");
    kfx::ReadContext read(overrides);
    struct Step {
        const kfx::Object* object;
        QString level;
        bool overrides;
    };
    std::vector<Step> steps;
    read.watchLevels([&steps](const kfx::Object& object, const QString& level, bool overriding) {
        steps.push_back({&object, level, overriding});
    });
    auto copy = std::make_unique<in2d::Project>();
    ASSERT_TRUE(kfx::Project::readTree(*copy, document.documentElement(), read))
        << document.documentElement().tagName().toStdString();

    // The objects followed, named.
    std::map<const kfx::Object*, std::string> names;
    kfx::Part* readPart = nullptr;
    for (kfx::Part* p : copy->parts.elements())
        if (p != copy->constructionLinesPart())
            readPart = p;
    ASSERT_TRUE(readPart);
    auto* readArc = findIn<kfx::SingleArc>(readPart->linesContainer());
    ASSERT_TRUE(readArc);
    EXPECT_EQ(readArc->name(), "Bend") << "the override reached the arc";
    names[readArc] = "arc";
    names[readArc->firstPoint()] = "arc.first";
    names[readArc->middlePoint()] = "arc.middle";
    names[readArc->lastPoint()] = "arc.last";
    auto* line = findIn<kfx::ConstructionLine>(copy->constructionLinesPart()->linesContainer());
    ASSERT_TRUE(line);
    names[line] = "line";
    names[line->firstPoint()] = "line.first";
    names[line->lastPoint()] = "line.last";
    in2d::PhysicalDefinition* clay = nullptr;
    for (eng::PhysicalDefinition* d : copy->defaultPhysicalDefinitions().elements())
        if (d->name() == "Clay")
            clay = dynamic_cast<in2d::PhysicalDefinition*>(d);
    ASSERT_TRUE(clay);
    names[clay] = "clay";
    names[clay->material()] = "clay.material";

    // One line for each run of levels of one object, in the order the read went through them.
    std::vector<std::string> applied;
    std::vector<std::string> overridden;
    for (const Step& step : steps) {
        const auto named = names.find(step.object);
        if (named == names.end())
            continue;
        std::vector<std::string>& lines = step.overrides ? overridden : applied;
        const std::string who = named->second + ":";
        if (lines.empty() || lines.back().rfind(who, 0) != 0)
            lines.push_back(who);
        lines.back() += " " + step.level.toStdString();
    }
    EXPECT_EQ(
        applied,
        (std::vector<std::string>{
            "arc.first: kfx::Point kfx::Shape kfx::Object", "arc.last: kfx::Point kfx::Shape kfx::Object",
            "arc.middle: kfx::Point kfx::Shape kfx::Object",
            "arc: kfx::SingleArc kfx::Curve kfx::Line kfx::Shape kfx::Object",
            // The construction-line part holds the line's points: the part takes them in its own
            // order, after the line.
            "line: kfx::ConstructionLine kfx::Line kfx::Shape kfx::Object",
            "line.first: kfx::Point kfx::Shape kfx::Object", "line.last: kfx::Point kfx::Shape kfx::Object",
            "clay: in2d::PhysicalDefinition lo::PhysicalDefinition",
            "clay.material: in2d::MaterialMohrCoulomb in2d::Material lo::Material ult::Material kfx::Object",
            "clay: eng::PhysicalDefinition kfx::Object"}));
    EXPECT_EQ(
        overridden,
        (std::vector<std::string>{
            "arc: kfx::SingleArc kfx::Curve kfx::Line kfx::Shape kfx::Object",
            "arc.first: kfx::Point kfx::Shape kfx::Object", "arc.last: kfx::Point kfx::Shape kfx::Object",
            "arc.middle: kfx::Point kfx::Shape kfx::Object",
            "line: kfx::ConstructionLine kfx::Line kfx::Shape kfx::Object",
            "line.first: kfx::Point kfx::Shape kfx::Object", "line.last: kfx::Point kfx::Shape kfx::Object",
            "clay: in2d::PhysicalDefinition lo::PhysicalDefinition",
            "clay.material: in2d::MaterialMohrCoulomb in2d::Material lo::Material ult::Material kfx::Object",
            "clay: eng::PhysicalDefinition kfx::Object"}));
}

} // namespace
