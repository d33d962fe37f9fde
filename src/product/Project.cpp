#include "product/Project.h"

#include "eng/DesignFactors.h"
#include "eng/Load.h"
#include "in2d/DesignFactors.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/Scenario.h"
#include "in2d/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "product/FileTags.h"
#include "product/PhysicalDefinition.h"
#include "product/Registration.h"
#include "product/XmlIOConverter.h"
#include "product/XmlModelImport.h"
#include "product/Zone.h"
#include "ult/LoadCase.h"

#include <cmath>
#include <set>

namespace vireo {

namespace {
const char* const tag = "vireo_Project";
const char* const projectQualifiedName = "vireo::Project";
} // namespace

KFX_DEFINE_OBJECT(Project, in2d::Project)
KFX_DEFINE_LEVEL_APPLY(Project)
KFX_DEFINE_LEVEL_TREE(Project)

QDomElement Project::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    const QDomElement below = Super::xmlElement(document, given, false);
    return kfx::level::write(*this, document, tag, projectQualifiedName, staticXmlAttributes(), below,
                             levelContainers_);
}

bool Project::readXml(const QDomElement& element, bool reportUnknown) {
    // Opening a file reads into a new project, which holds the library already: the file's
    // entries would stand beside a second copy of it.
    const QDomNodeList lists =
        element.elementsByTagName(QStringLiteral("defaultPhysicalDefinitions_container"));
    for (int i = 0; i < lists.count(); ++i)
        if (!lists.at(i)
                 .toElement()
                 .elementsByTagName(QStringLiteral("vireo_PhysicalDefinition"))
                 .isEmpty()) {
            dropStartingLibrary();
            break;
        }
    return kfx::level::read(
        *this, element, reportUnknown, tag, projectQualifiedName, staticXmlAttributes(), levelValues_,
        [this](const QDomElement& lower) { return Super::readXml(lower, true); }, levelContainers_);
}

void Project::overrideOwnLevel(kfx::ReadContext& read) {
    overrideAttributes(read, *this, projectQualifiedName);
}

void Project::describeAttributes(kfx::AttributeSet& lists) {
    auto* tags = new kfx::XmlAttribute<Project, QString>(
        [](const Project& p) { return p.tags(); }, [](Project& p, const QString& text) { p.setTags(text); },
        "tags", tag);
    lists.xml.push_back(tags);
}

Project::Project() {
    registerProductClasses();
    auto converter = std::make_unique<XmlIOConverter>(0);
    converter_ = converter.get();
    setConverter(std::move(converter));
    const std::size_t before = defaultPhysicalDefinitions().count();
    PhysicalDefinition::addDefaultMaterials(defaultPhysicalDefinitions());
    for (std::size_t i = before; i < defaultPhysicalDefinitions().count(); ++i)
        startingLibrary_.push_back(defaultPhysicalDefinitions().at(static_cast<unsigned>(i)));
    setFilterPassAddsMembers(false);
}

void Project::dropStartingLibrary() {
    for (eng::PhysicalDefinition* entry : startingLibrary_) {
        bool used = false;
        for (const eng::Zone* zone : zones())
            if (zone->physicalDefinitions())
                for (const eng::PhysicalDefinition* d : zone->physicalDefinitions()->elements())
                    used = used || d == entry || (d && d->master() == entry);
        if (!used && defaultPhysicalDefinitions().remove(entry))
            delete entry;
    }
    startingLibrary_.clear();
}

Project::~Project() = default;

eng::Zone* Project::newZone() {
    auto* zone = new Zone();
    if (!zone->classId().isA(kfx::Part::buildId())) {
        delete zone;
        return nullptr;
    }
    parts.add(zone);
    return zone;
}

std::unique_ptr<PhysicalDefinition>
Project::createPhysicalDefinition(std::unique_ptr<in2d::Material> material) {
    auto made = std::make_unique<PhysicalDefinition>(std::move(material));
    made->setProvisionalProject(this);
    return made;
}

PhysicalDefinition* Project::productDefinition(const QString& name) const {
    return dynamic_cast<PhysicalDefinition*>(in2d::Project::physicalDefinition(name));
}

bool Project::checkFileTag(const QDomElement& root, const QString&, kfx::ReadContext& read) {
    const FileTagCheck check = ::vireo::checkFileTag(root.tagName());
    if (!check.recognised)
        return true;
    if (check.flags != 0) {
        converter_->addFlags(check.flags);
        setConversionPending(true);
    }
    read.setOlderFileFormat(check.olderThanVersion3);
    if (!isSnapshotting()) {
        setCreatedByVersion1(check.version1);
        setCreatedBeforeVersion3(check.version1or2);
    }
    return true;
}

QList<kfx::SupportedVersion> Project::supportedVersions() const { return ::vireo::supportedVersions(); }

bool Project::importXmlModel(const QString& fileName) {
    XmlModelImport import(*this);
    return import.run(fileName);
}

// ---- explanation of the adequacy factor ----

bool Project::hasWater() const {
    if (!isWaterTableActive())
        return false;
    if (waterTable())
        return true;
    for (kfx::Part* part : const_cast<Project*>(this)->parts.elements()) {
        auto* zone = dynamic_cast<in2d::Zone*>(part);
        if (!zone || !zone->is2D() || !zone->physicalDefinitions())
            continue;
        for (eng::PhysicalDefinition* d : zone->physicalDefinitions()->elements())
            if (in2d::Zone::isWaterRegime(d))
                return true;
    }
    return false;
}

QString Project::solutionExplanation() const {
    // The tables read the project only; they are not const because the layers' look-ups are not.
    return const_cast<Project*>(this)->solutionExplanation(answer());
}

QString Project::solutionExplanation(double x) {
    const QString table = solveType() == explanation::factorOnStrength ? strengthsTable(x) : actionsTable(x);
    return explanation::explanation(solveType(), x, table, hasWater());
}

QString Project::actionsTable(double x) {
    explanation::Rows rows = explanation::actionsHeader();
    ult::LoadCase* scenario = currentLoadCase();
    eng::DesignFactors* factors = scenario ? scenario->designFactors() : nullptr;
    const int index = scenario ? loadCases().indexOf(scenario) : 0;
    for (kfx::Part* part : parts.elements()) {
        auto* zone = dynamic_cast<in2d::Zone*>(part);
        if (!zone || !zone->is2D() || !zone->adequacy())
            continue;
        const double f = zone->selfWeightFactor(static_cast<std::size_t>(std::max(index, 0)));
        rows.push_back(explanation::selfWeightRow(zone->link(), zone->unitWeight(), f, x));
    }
    double table[6] = {1, 1, 1, 1, 1, 1};
    if (factors) {
        const double values[6] = {factors->favourablePermanent(),  factors->favourableVariable(),
                                  factors->favourableAccidental(), factors->unfavourablePermanent(),
                                  factors->unfavourableVariable(), factors->unfavourableAccidental()};
        std::copy(values, values + 6, table);
    }
    for (kfx::Part* part : parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        if (!zone || !zone->is1D() || !zone->loads())
            continue;
        for (eng::AttachedLoad* load : zone->loads()->elements()) {
            if (!load || !load->adequacy())
                continue;
            const double m = std::hypot(load->FX(), load->FY());
            if (!(m > 0.0))
                continue;
            const double factor =
                explanation::loadFactor(zone->loadingDirection(), load->loadCategory(), table);
            rows.push_back(explanation::loadRow(QString(eng::Load::categoryText(load->loadCategory())),
                                                zone->link(), m, factor, x));
        }
    }
    if (seismicHorizAccelAdequacy())
        explanation::addAccelerationRow(rows, true, seismicHorizAccel(), x);
    if (seismicVertAccelAdequacy())
        explanation::addAccelerationRow(rows, false, seismicVertAccel(), x);
    return explanation::htmlTable(rows);
}

QString Project::strengthsTable(double x) {
    explanation::Rows rows = explanation::strengthsHeader();
    ult::LoadCase* scenario = currentLoadCase();
    const auto* plane = dynamic_cast<in2d::Scenario*>(scenario);
    const bool longTerm = plane && plane->isLongTerm();
    explanation::StrengthFactors factors;
    if (const auto* set =
            dynamic_cast<in2d::DesignFactors*>(scenario ? scenario->designFactors() : nullptr)) {
        factors.cohesion = set->partialFactorCohesion();
        factors.tanPhi = set->partialFactorTanPhi();
        factors.undrainedCohesion = set->partialFactorUndrainedCohesion();
    }
    std::set<const in2d::Material*> listed;
    for (kfx::Part* part : parts.elements()) {
        auto* zone = dynamic_cast<Zone*>(part);
        if (!zone || !zone->physicalDefinitions())
            continue;
        for (eng::PhysicalDefinition* d : zone->physicalDefinitions()->elements()) {
            auto* entry = dynamic_cast<PhysicalDefinition*>(d);
            if (!entry || !entry->isUsed())
                continue;
            auto* soil = dynamic_cast<in2d::MaterialMohrCoulomb*>(entry->material());
            if (!soil || !listed.insert(soil).second)
                continue;
            explanation::addStrengthRows(rows, *soil, longTerm, factors, x);
        }
    }
    return explanation::htmlTable(rows);
}

} // namespace vireo
