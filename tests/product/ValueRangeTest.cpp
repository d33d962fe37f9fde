// Every number a project file holds has its range, and a value outside it is refused where it is
// read, naming the object, the attribute and the value. A friction angle of 95 degrees, NaN or
// infinity was once replaced by the default with one warning line, and the run solved a model other
// than the one in the file (95 degrees gave the answer of 0).

#include "eng/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/AttributeLists.h"
#include "kfx/object/InterfaceAttrib.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "product/Project.h"
#include "product/Registration.h"

#include <QString>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr double noLimit = 1e30;
constexpr double length = 1e6;    // m
constexpr double magnitude = 1e9; // kPa, kN, kNm
constexpr double unitWeight = 1e6;
// As the upper bound of a whole-number attribute, this gives 1000000000 as the last accepted key
// and 1000000001 as the first one refused.
constexpr double key = 1e9;
// The largest 32-bit signed integer, held as a double so that adding one in the test gives
// 2147483648 instead of overflowing.
constexpr double count = 2147483647.0;
constexpr double factor = 100.0;
// Marks a side with no bound at all. The test compares with this value to skip the probe beyond
// the bound, since a larger finite double does not exist.
constexpr double any = std::numeric_limits<double>::max();

/// The range a number attribute takes: bounds, each included or not, or codes.
struct Row {
    // Together with the attribute name this is the lookup key, so both must match the strings that
    // the attribute reports through ownerTag() and name().
    const char* tag;
    const char* attribute;
    double lower;
    double upper;
    // When a bound is not included, the bound itself becomes the refused value and a point one
    // step inside becomes the accepted one.
    bool lowerIncluded = true;
    bool upperIncluded = true;
    // Left empty for an interval. When filled, the attribute must report itself as an enumeration
    // and the test probes the listed codes instead of the bounds.
    std::vector<double> codes = {};
};

// Leaves both inclusion flags and the codes at their defaults, so 0 and 1 are themselves accepted
// for a range of 0 to 1.
Row between(const char* tag, const char* attribute, double lower, double upper) {
    return {tag, attribute, lower, upper};
}
// Leaves out the lower bound: with 0 to 100, zero is refused and 1e-9 is accepted, while 100 is
// still accepted.
Row above(const char* tag, const char* attribute, double lower, double upper) {
    return {tag, attribute, lower, upper, false, true};
}
// Leaves out the upper bound: for a friction angle of 0 to 90 degrees, 0 is accepted, 90 is
// refused and 90 minus 1e-9 is accepted.
Row from(const char* tag, const char* attribute, double lower, double upper) {
    return {tag, attribute, lower, upper, true, false};
}
// Takes the bound as a positive number and mirrors it about zero. Passing the largest double
// therefore leaves both sides unlimited.
Row within(const char* tag, const char* attribute, double bound) {
    return between(tag, attribute, -bound, bound);
}
// The values must be non-empty and in ascending order, because the first and last become the
// bounds and the test expects one below the first and one above the last to be refused. For 0 and
// 1 these are -1 and 2.
Row codes(const char* tag, const char* attribute, std::vector<double> values) {
    return {tag, attribute, values.front(), values.back(), true, true, values};
}

/// Every number attribute of a project file, by the tag of the class that declares it.
const std::vector<Row>& table() {
    // Built once, on the first call. Rows are found by tag and attribute, so their order and
    // grouping carry no meaning. A row that no class reads fails the test, and so does a number
    // attribute that has no row; a changed range in a class needs the same change here.
    static const std::vector<Row> rows{
        // Keys, counters and codes.
        between("kfx_Object", "k", 0, key),
        between("kfx_Object", "P", 0, key),
        between("lo_Material", "physicalDefinition", 0, key),
        between("in2d_Material", "physicalDefinition", 0, key),
        between("lo_PhysicalDefinition", "material", 0, key),
        between("in2d_PhysicalDefinition", "material", 0, key),
        between("in2d_WaterObject", "waterPhysicalDefinition", 0, key),
        between("in2d_WaterPhysicalDefinition", "waterObject", 0, key),
        between("eng_Project", "vertexCounter", 0, count),
        between("eng_Project", "boundaryCounter", 0, count),
        between("eng_Project", "solidCounter", 0, count),
        between("eng_Zone", "zoneCounter", 0, count),
        between("kfx_ConstructionLine", "number", 0, count),
        between("lo_Scenario", "psfIndex", 0, count),
        between("ult_Project", "evolvingIterationNo", 0, count),
        between("lo_Project", "refinement", 0, count),
        between("ult_ForcePoint", "xTerms", 0, 65535),
        within("ult_ForcePoint", "id", any),
        within("kfx_Shape", "stat", any),
        within("kfx_MultiArc", "Archs", any),
        within("kfx_SpatialValues", "test", any),
        within("eng_Zone", "violation", any),
        between("kfx_BaseLoad", "type", 0, count),
        between("kfx_BaseLoad", "direction", 0, count),
        between("kfx_BaseSupport", "type", 0, count),
        codes("ult_Project", "solveType", {0, 1}),
        between("eng_LoadInfo", "shape", 0, 3),
        between("eng_LoadInfo", "category", 0, 2),
        between("eng_Zone", "flowBoundaryType", 1, 4),
        between("in2d_Project", "rotationFlag", 0, 3),
        between("ult_Material", "diagramAfterClick", 0, 255),
        between("ult_Material", "diagramAfterSolve", 0, 255),
        // Geometry (m).
        within("kfx_Point", "x", length),
        within("kfx_Point", "y", length),
        within("kfx_Point", "z", length),
        between("kfx_Circle", "rad", 0, length),
        between("kfx_Cylinder", "rad", 0, length),
        between("kfx_Cylinder", "hght", 0, length),
        between("kfx_Sphere", "rad", 0, length),
        between("kfx_Facet", "thk", 0, length),
        between("kfx_Facet", "thkF", 0, 1e6),
        between("kfx_Circle", "thk", 0, length),
        between("kfx_Circle", "thkF", 0, 1e6),
        between("kfx_BaseRegion", "ResX", 0, length),
        between("kfx_BaseRegion", "ResY", 0, length),
        between("kfx_BaseRegion", "ResZ", 0, length),
        within("kfx_GridValues", "xOrigin", length),
        within("kfx_GridValues", "yOrigin", length),
        within("kfx_GridValues", "dx", length),
        within("kfx_GridValues", "dy", length),
        between("kfx_GridValues", "nx", 1, 1e7),
        between("kfx_GridValues", "ny", 1, 1e7),
        between("kfx_GridValue", "x", 0, 1e7),
        between("kfx_GridValue", "y", 0, 1e7),
        within("kfx_GridValue", "value", magnitude),
        above("lo_Zone", "maxConnectionLength", 0, noLimit),
        above("lo_Zone", "adjacentDistanceLocalMultiplier", 0, 1e6),
        // Loads and supports.
        within("kfx_BaseLoad", "FX", magnitude),
        within("kfx_BaseLoad", "FY", magnitude),
        within("kfx_BaseLoad", "FZ", magnitude),
        within("kfx_BaseLoad", "MX", magnitude),
        within("kfx_BaseLoad", "MY", magnitude),
        within("kfx_BaseLoad", "MZ", magnitude),
        within("eng_LoadInfo", "value", magnitude),
        within("eng_FreeLoad", "value", magnitude),
        within("kfx_BaseSupport", "maxX", noLimit),
        within("kfx_BaseSupport", "maxY", noLimit),
        within("kfx_BaseSupport", "maxZ", noLimit),
        within("kfx_BaseSupport", "minX", noLimit),
        within("kfx_BaseSupport", "minY", noLimit),
        within("kfx_BaseSupport", "minZ", noLimit),
        // Factors.
        between("eng_DesignFactors", "favourablepermanent", 0, factor),
        between("eng_DesignFactors", "favourablevariable", 0, factor),
        between("eng_DesignFactors", "favourableaccidental", 0, factor),
        between("eng_DesignFactors", "unfavourablepermanent", 0, factor),
        between("eng_DesignFactors", "unfavourablevariable", 0, factor),
        between("eng_DesignFactors", "unfavourableaccidental", 0, factor),
        between("eng_PartialSafetyFactors", "NeutralPermanent", 0, factor),
        between("eng_PartialSafetyFactors", "NeutralVariable", 0, factor),
        between("eng_PartialSafetyFactors", "NeutralAccidental", 0, factor),
        between("eng_PartialSafetyFactors", "UnfavourablePermanent", 0, factor),
        between("eng_PartialSafetyFactors", "UnfavourableVariable", 0, factor),
        between("eng_PartialSafetyFactors", "UnfavourableAccidental", 0, factor),
        between("eng_PartialSafetyFactors", "FavourablePermanent", 0, factor),
        between("eng_PartialSafetyFactors", "FavourableVariable", 0, factor),
        between("eng_PartialSafetyFactors", "FavourableAccidental", 0, factor),
        above("eng_PartialSafetyFactors", "material", 0, factor),
        above("in2d_DesignFactors", "partialFactorCohesion", 0, factor),
        above("in2d_DesignFactors", "partialFactorTanPhi", 0, factor),
        above("in2d_DesignFactors", "partialFactorUndrainedCohesion", 0, factor),
        // Materials.
        between("ult_Material", "uW", 0, unitWeight),
        between("in2d_Material", "saturatedUnitWeight", 0, unitWeight),
        between("in2d_MaterialMohrCoulomb", "drainedCohesion", 0, magnitude),
        between("in2d_MaterialMohrCoulomb", "undrainedCohesion", 0, magnitude),
        from("in2d_MaterialMohrCoulomb", "drainedPhi", 0, 90),
        from("in2d_MaterialMohrCoulomb", "undrainedPhi", 0, 90),
        between("in2d_MaterialMohrCoulomb", "fosScalingCohesion", 0, 1),
        between("in2d_MaterialMohrCoulomb", "fosScalingPhi", 0, 1),
        between("in2d_MaterialMohrCoulomb", "fastRotationsAngle", 0, M_PI),
        between("in2d_MaterialMohrCoulomb", "cohesionMultiplier", 0, 1),
        between("in2d_MaterialMohrCoulomb", "tanPhiMultiplier", 0, 1),
        within("in2d_MaterialMohrCoulomb", "datumDepthForCohesion", length),
        within("in2d_MaterialMohrCoulomb", "cohesionGradient", magnitude),
        between("in2d_MaterialCutoff", "limitingTensileStress", 0, noLimit),
        between("in2d_MaterialCutoff", "limitingCompressiveStress", 0, noLimit),
        between("in2d_MaterialDeBuhan", "frictionHorizontal", 0, 100),
        between("in2d_MaterialDeBuhan", "frictionVertical", 0, 100),
        above("in2d_MaterialDeBuhan", "aspectRatio", 0, 1e6),
        between("in2d_MaterialDeBuhan", "interlockRatio", 0, 1e6),
        between("in2d_MaterialDeBuhan", "cohesionHorizontal", 0, magnitude),
        between("in2d_MaterialDeBuhan", "cohesionVertical", 0, magnitude),
        between("in2d_MaterialSoilNail", "slipFactor", 0, noLimit),
        between("in2d_MaterialSoilNail", "bearingFactor", 0, noLimit),
        between("in2d_MaterialSoilNail", "slipFactorStressMultiplier", 0, noLimit),
        between("in2d_MaterialSoilNail", "bearingFactorStressMultiplier", 0, noLimit),
        between("in2d_MaterialSoilNail", "tensileLimit", 0, noLimit),
        between("in2d_MaterialSoilNail", "compLimit", 0, noLimit),
        between("in2d_MaterialSoilNail", "mp", 0, noLimit),
        between("in2d_MaterialSoilNail", "fosScalingSlip", 0, 1),
        between("in2d_MaterialSoilNail", "fosScalingBearing", 0, 1),
        between("in2d_MaterialSoilNail", "fosScalingTensileLimit", 0, 1),
        between("in2d_MaterialSoilNail", "fosScalingCompressiveLimit", 0, 1),
        // Water.
        within("eng_Zone", "flowConstBoundary", magnitude),
        within("in2d_WaterObjectConstantPotential", "potential", length),
        above("in2d_WaterObjectConstantPotential", "gammaWFactor", 0, factor),
        within("in2d_WaterObjectConstantPressure", "constantPressure", magnitude),
        within("in2d_WaterObjectUnsaturated", "waterTableHeight", length),
        between("in2d_WaterObjectUnsaturated", "capillaryRiseHeight", 0, length),
        between("in2d_WaterObjectUnsaturated", "residualSaturation", 0, 1),
        above("in2d_WaterObjectUnsaturated", "gammaWFactor", 0, factor),
        between("in2d_WaterObjectUnsaturated", "aFactor", 0, magnitude),
        // The project.
        between("ult_Project", "factorStrengthTolerance", 0, 100),
        between("ult_Project", "artificialStrengthIntercept", 0, magnitude),
        between("ult_Project", "targetAF", 0, factor),
        between("lo_Project", "simplificationFactor", 0, 1e6),
        above("lo_Project", "globalMultiplier", 0, 1e6),
        between("lo_Project", "snapTypes", 0, 65535),
        between("lo_Project", "snapSensitivity", 0, 1e6),
        between("lo_Project", "snapMarkerSize", 0, 1e6),
        between("lo_Project", "_i_x__i_Spacing", 0, length),
        between("lo_Project", "_i_y__i_Spacing", 0, length),
        within("lo_Project", "minxofgrid", length),
        within("lo_Project", "minyofgrid", length),
        within("lo_Project", "maxxofgrid", length),
        within("lo_Project", "maxyofgrid", length),
        between("lo_Project", "_i_x__i_intervals", 0, 1e6),
        between("lo_Project", "_i_y__i_intervals", 0, 1e6),
        between("in2d_Project", "ruAverageUnitWeight", 0, unitWeight),
        between("in2d_Project", "ru", 0, 1),
        within("in2d_Project", "seismicHorizAccel", 10),
        within("in2d_Project", "seismicVertAccel", 10),
        within("in2d_Project", "waterDatum", length),
    };
    // The rows are a function-local static, so the reference stays valid after the call.
    return rows;
}

// Seventeen significant digits carry a double through text unchanged. With the usual six, a probe
// of 1000000.000001 would be written as 1e+06, which is the bound itself, and the refusal would
// never be tested.
QString text(double value) { return QString::number(value, 'g', 17); }

// Drops log lines and answers a message box at once with its own buttons argument, so a test
// neither prints nor waits for a user.
class Quiet : public kfx::Messenger {
public:
    int messageBox(const QString&, const QString&, int, int buttons, int) override { return buttons; }
    void log(const QString&) override {}
};

/// The product's classes, and a project holding what a read makes.
class ValueRanges : public ::testing::Test {
protected:
    // Registration comes first because the tests create objects by class name. The messenger is
    // set before the application and project are made, so that messages raised while they are
    // built go to it.
    void SetUp() override {
        vireo::registerProductClasses();
        kfx::Application::setMessenger(&quiet);
        app = std::make_unique<eng::Application>();
        // The fixture keeps a plain pointer for the tests and does not delete the project itself.
        project = new vireo::Project();
        app->setProject(project);
    }
    // Releases in reverse order of set-up: the made objects go while the application and messenger
    // still exist. The messenger is cleared last, because it points to a member that ends with the
    // fixture.
    void TearDown() override {
        held.clear();
        app.reset();
        kfx::Application::setMessenger(nullptr);
    }

    /// Each number attribute (by tag and name) with an object of a class that reads it: the
    /// project, or a new object of each registered class.
    std::map<std::pair<QString, QString>, std::pair<kfx::XmlAttrib*, kfx::Object*>> numberAttributes() {
        std::map<std::pair<QString, QString>, std::pair<kfx::XmlAttrib*, kfx::Object*>> found;
        // Adds the number attributes of one object to the map. A key that is already present keeps
        // its first entry, so an attribute that several classes inherit is tested once, on the
        // first object that offered it.
        const auto take = [&](kfx::Object* object) {
            kfx::XmlAttributes attributes;
            object->xmlAttributes(attributes);
            for (kfx::XmlAttrib* a : attributes)
                if (a && a->isNumber())
                    found.emplace(std::pair{a->ownerTag().toQString(), a->name().toQString()},
                                  std::pair{a, object});
        };
        // The project goes first, so the attributes it reads are tested on the project that the
        // application holds.
        take(project);
        for (const QString& name : kfx::Prototype::instance().classNames()) {
            std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(name));
            // Skips names for which nothing is created, and project classes, whose attributes are
            // covered by the project already taken.
            if (!object || dynamic_cast<kfx::Project*>(object.get()))
                continue;
            take(object.get());
            // The map keeps plain pointers to the object. Moving the owning pointer into the
            // fixture leaves the object at its address and alive until TearDown; without this it
            // would end with this pass of the loop.
            held.push_back(std::move(object));
        }
        return found;
    }

    // The application is given this member's address, so it is declared before app and held:
    // members are destroyed in reverse order, which makes it outlive both.
    Quiet quiet;
    std::unique_ptr<eng::Application> app;
    vireo::Project* project = nullptr;
    // Owns the objects that the map of numberAttributes() points into; clearing it makes that map
    // unusable.
    std::vector<std::unique_ptr<kfx::Object>> held;
};

// Checks the table and the classes against each other in both directions: each row must find an
// attribute with the same range, and at the end each attribute found must have had a row. In
// between, values at the edges of the range are set through the same call that takes text from a
// file.
TEST_F(ValueRanges, EveryNumberOfAFileIsReadWithinItsRangeAndRefusedOutsideIt) {
    const auto attributes = numberAttributes();
    std::set<std::pair<QString, QString>> listed;
    for (const Row& row : table()) {
        const std::pair<QString, QString> id{row.tag, row.attribute};
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(id.first, id.second).toStdString());
        listed.insert(id);
        const auto it = attributes.find(id);
        // Stops the whole test, not just this row, since the iterator is dereferenced next.
        ASSERT_NE(it, attributes.end()) << "no class reads it";
        kfx::XmlAttrib& attribute = *it->second.first;
        kfx::Object& object = *it->second.second;
        ASSERT_TRUE(attribute.range());
        const kfx::ValueRange& range = *attribute.range();
        // The bounds are compared exactly. An unlimited side must be reported as the largest
        // finite double, not as infinity, which matches the refusal of inf below.
        EXPECT_EQ(range.lower(), std::max(row.lower, -any)) << "the lower bound";
        EXPECT_EQ(range.upper(), std::min(row.upper, any)) << "the upper bound";
        EXPECT_EQ(range.lowerIncluded(), row.lowerIncluded);
        EXPECT_EQ(range.upperIncluded(), row.upperIncluded);
        EXPECT_EQ(range.isEnumeration(), !row.codes.empty());
        // Must come before the loops below, which overwrite the value. A default outside its own
        // range would be refused when read back from a file.
        EXPECT_TRUE(attribute.holdsValueInRange(&object)) << "the value a new object has";

        // Values just inside and just outside each bound: whole numbers step by one, real ones by a
        // small part of the bound.
        const bool whole = attribute.valueTypeName() != QLatin1String("double");
        // Moves from a bound in the direction given, +1 or -1. Whole numbers go from 65535 to
        // 65536; a real bound of 1e6 goes to 1000000.000001. The floor of 1e-9 serves bounds at or
        // near zero, where a relative step would vanish.
        const auto step = [&](double bound, double direction) {
            return bound + direction * (whole ? 1.0 : std::max(std::fabs(bound) * 1e-12, 1e-9));
        };
        std::vector<QString> good;
        // These four are refused whatever the range, so they are also tried on attributes without
        // bounds.
        std::vector<QString> bad{QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-inf"),
                                 QStringLiteral("abc")};
        if (!row.codes.empty()) {
            // Each code must be accepted; outside the list, just the neighbours of the two ends
            // are tried.
            for (double code : row.codes)
                good.push_back(text(code));
            bad.push_back(text(row.codes.back() + 1));
            bad.push_back(text(row.codes.front() - 1));
        } else {
            // Gives one accepted and one refused value at a real lower bound. For a double from 0
            // upwards these are 0 and -1e-9; with 0 left out, they are 1e-9 and 0.
            if (row.lower > -any) {
                good.push_back(text(row.lowerIncluded ? row.lower : step(row.lower, 1)));
                bad.push_back(text(row.lowerIncluded ? step(row.lower, -1) : row.lower));
            } else {
                // Nothing finite lies below an unlimited side, so an ordinary value is tried as
                // accepted and no refused one is added.
                good.push_back(QStringLiteral("0"));
            }
            if (row.upper < any) {
                good.push_back(text(row.upperIncluded ? row.upper : step(row.upper, -1)));
                bad.push_back(text(row.upperIncluded ? step(row.upper, 1) : row.upper));
                // A value far outside as well as one just outside: 2147483647 becomes about
                // 2.1e19, beyond even a 64-bit signed integer, so a conversion that wraps round
                // into the range would show. An unlimited side must not come here, as its product
                // would be infinite.
                bad.push_back(text(row.upper * 1e10 + 1));
            } else {
                good.push_back(QStringLiteral("7"));
            }
        }
        // The values are set as a file's are, each in a read of its own.
        for (const QString& value : good) {
            // A context for each value keeps its refusals apart, so an unexpected one is reported
            // against the value that caused it.
            kfx::ReadContext context;
            const kfx::ReadContext::Running running(context);
            const kfx::RefusedValues refused;
            EXPECT_TRUE(attribute.isWellFormed(value)) << value.toStdString();
            EXPECT_TRUE(attribute.setXmlValue(&object, kfx::Variant(value), false)) << value.toStdString();
            EXPECT_TRUE(refused.isEmpty()) << value.toStdString();
        }
        for (const QString& value : bad) {
            // The message names the object by the key its file gave it: none here.
            kfx::ReadContext context;
            // Declared after the context and so ended before it; the refusals are read while the
            // read is still running.
            const kfx::ReadContext::Running running(context);
            const kfx::RefusedValues refused;
            EXPECT_FALSE(attribute.isWellFormed(value)) << value.toStdString();
            EXPECT_FALSE(attribute.setXmlValue(&object, kfx::Variant(value), false)) << value.toStdString();
            // Exactly one entry after both calls means that checking and setting a bad value
            // together report it once. It has to be an ASSERT, because front() on an empty list is
            // undefined.
            ASSERT_EQ(refused.entries().size(), 1u) << value.toStdString();
            const QString message = refused.entries().front().message();
            // The message names the class of the object being read, which may derive from the
            // class whose tag the row lists.
            EXPECT_TRUE(message.startsWith(object.className().toQString() + ' ')) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("(key %1)").arg(object.key())))
                << message.toStdString();
            // The value is quoted as the file wrote it. For the friction angle this gives: the
            // value "90" of drainedPhi is refused: it takes, followed by the range.
            EXPECT_TRUE(message.contains(
                QStringLiteral("the value \"%1\" of %2 is refused: it takes ").arg(value, row.attribute)))
                << message.toStdString();
        }
    }
    // The reverse check: a number attribute added to a registered class fails here until the table
    // has a row for it.
    for (const auto& [id, found] : attributes)
        EXPECT_TRUE(listed.count(id))
            << "a number without a row: " << id.first.toStdString() << ' ' << id.second.toStdString();
}

} // namespace

namespace {

// The property editor took a value the file then refused: the project was saved and would not open
// again. An edit that leaves a value out of its file range is undone and reported.
TEST_F(ValueRanges, AnEditTheFileWouldRefuseIsUndone) {
    // Made by its registered name, as a read would make it, and left outside the project.
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create("in2d::MaterialMohrCoulomb"));
    ASSERT_TRUE(made);
    kfx::PEAttributes rows;
    made->peAttributesFor(rows);
    kfx::PEAttrib* cohesion = nullptr;
    for (kfx::PEAttrib* row : rows)
        if (row->displayName().toQString().startsWith(QLatin1String("c' ")))
            cohesion = row;
    ASSERT_NE(cohesion, nullptr);
    // Reads the value afresh from the object at each call, so the checks see what the edit left
    // there and not a stored copy.
    const auto value = [&] { return cohesion->value(made.get()).toDouble(); };

    // The failures are static and outlive a single test. Without clearing them, a message from an
    // earlier refusal could satisfy the checks at the end.
    kfx::XmlAttrib::clearFailures();
    // A valid edit first sets a value that is neither zero nor a bound, so an edit that was
    // clamped or reset to zero would not pass for one undone. 12.5 is exact in binary, which
    // allows the exact comparison.
    EXPECT_TRUE(cohesion->setValue(made.get(), kfx::Variant(12.5), false));
    EXPECT_EQ(value(), 12.5);
    // One value below the range, one finite value above it, and NaN, which compares false with
    // both bounds and would slip past a check that asks just whether a value is too low or too
    // high.
    for (const double wrong : {-1.0, 1e300, std::nan("")}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(cohesion->setValue(made.get(), kfx::Variant(wrong), false));
        EXPECT_EQ(value(), 12.5) << "the value before the edit";
    }
    // Guards the call to last(), which needs a non-empty list.
    ASSERT_FALSE(kfx::XmlAttrib::failures().isEmpty());
    // Just the latest failure is examined, so the text leaves out the refused value. The upper
    // bound is expected in full digits, not as 1e+09.
    EXPECT_TRUE(
        kfx::XmlAttrib::failures().last().contains("of drainedCohesion is refused: it takes a number from 0 "
                                                   "to 1000000000"))
        << kfx::XmlAttrib::failures().last().toStdString();
}

} // namespace
