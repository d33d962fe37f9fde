/*
 * Wraps one water regime as an entry of the project's list and forwards the name, kind, CSV rows
 * and unit conversion to it. regime_ owns the regime while children_ holds a bare pointer to the
 * same object, so setWaterObject changes both together. Names are compared with the project's
 * other entries in setName and while clone looks for a free copy name. Reading XML creates the
 * regime from its element's tag and attaches it before its own values are read; writing puts it
 * after the element of the base level.
 */
#include "in2d/WaterPhysicalDefinition.h"

#include "eng/Project.h"
#include "in2d/WaterObjectAquiclude.h"
#include "in2d/WaterObjectConstantPressure.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Color.h"

#include <QCoreApplication>

namespace in2d {

namespace {
const char* const waterPhysicalDefinitionTag = "in2d_WaterPhysicalDefinition";
const char* const waterPhysicalDefinitionQualifiedName = "in2d::WaterPhysicalDefinition";

[[maybe_unused]] QString waterPhysicalDefinitionTr(const char* text) {
    return QCoreApplication::translate("in2d::WaterPhysicalDefinition", text);
}

} // namespace

KFX_DEFINE_OBJECT(WaterPhysicalDefinition, lo::PhysicalDefinition)

void WaterPhysicalDefinition::describeAttributes(kfx::AttributeSet& lists) {
    // The setter is empty on purpose of the format: the key is written out, but a key read from a
    // file changes nothing, because readXml attaches the regime from its child element. Without a
    // regime the getter gives 0, which is also the default.
    auto* regime = new kfx::XmlAttribute<WaterPhysicalDefinition, int>(
        [](const WaterPhysicalDefinition& d) { return d.regimeKey(); },
        [](WaterPhysicalDefinition&, const int&) {}, "waterObject", waterPhysicalDefinitionTag);
    regime->setDefault(kfx::Variant(0));
    regime->setRange(kfx::ranges::key());
    lists.xml.push_back(regime);
    lists.xml.push_back(new kfx::XmlAttribute<WaterPhysicalDefinition, bool>(
        [](const WaterPhysicalDefinition& d) { return d.isReadOnly(); },
        [](WaterPhysicalDefinition& d, const bool& v) { d.setReadOnly(v); }, "isReadOnly",
        waterPhysicalDefinitionTag));
    auto* type = new kfx::PEAttributeReadOnly<WaterPhysicalDefinition, QString>(
        &WaterPhysicalDefinition::waterTypeText, "Type", "20_Type",
        waterPhysicalDefinitionTr("The underlying type of the water regime used."));
    type->setDynamic(true);
    lists.dynamicPE.push_back(type);
    // The regime's own rows (its pressure, potential or grid) in place of a row for the regime,
    // so that what the new-regime dialog set is seen and edited here.
    auto* regimeRows = kfx::PEAttributePointerReadOnly<WaterPhysicalDefinition, WaterObject>::make(
        &WaterPhysicalDefinition::waterObject, "water Object", kfx::String(), "water Object...");
    regimeRows->setLink(false);
    lists.pe.push_back(regimeRows);
}

WaterPhysicalDefinition::WaterPhysicalDefinition() = default;

WaterPhysicalDefinition::WaterPhysicalDefinition(std::unique_ptr<WaterObject> regime) {
    setWaterObject(std::move(regime));
}

WaterPhysicalDefinition::WaterPhysicalDefinition(int prototype) : lo::PhysicalDefinition(prototype) {}

// Empties the list before the members and the base class are destroyed, so nothing that runs later
// meets the bare pointer to the regime.
WaterPhysicalDefinition::~WaterPhysicalDefinition() { children_.clear(); }

int WaterPhysicalDefinition::regimeKey() const { return regime_ ? regime_->key() : 0; }

void WaterPhysicalDefinition::setWaterObject(std::unique_ptr<WaterObject> regime) {
    // The bare pointer has to go first, since the assignment after it destroys the regime it
    // points to. A null regime leaves the entry with no child at all.
    children_.clear();
    regime_ = std::move(regime);
    if (!regime_)
        return;
    regime_->setWaterPhysicalDefinition(this);
    regime_->parent(this);
    children_.push_back(regime_.get());
}

QString WaterPhysicalDefinition::name() const { return regime_ ? regime_->name() : QString(); }

WaterPhysicalDefinition* WaterPhysicalDefinition::findByName(const eng::Project& project,
                                                             const QString& name) {
    auto& list = const_cast<eng::Project&>(project).defaultPhysicalDefinitions();
    for (unsigned int i = 0; i < list.count(); ++i) {
        // Definitions of other kinds cast to null and are passed over, as are entries without a
        // regime. The comparison is exact, so "Sand" and "sand" are two names.
        auto* entry = dynamic_cast<WaterPhysicalDefinition*>(list.at(i));
        if (entry && entry->regime_ && entry->regime_->name() == name)
            return entry;
    }
    return nullptr;
}

bool WaterPhysicalDefinition::isNameFree(const eng::Project& project, const QString& name) {
    return findByName(project, name) == nullptr;
}

void WaterPhysicalDefinition::showNameInUseMessage(kfx::ApplicationServices* services) {
    if (services)
        services->messageBox(
            waterPhysicalDefinitionTr("The chosen water regime name is already being used - please amend."),
            kfx::WarningMessage);
}

void WaterPhysicalDefinition::setName(const QString& name) {
    if (!regime_)
        return;
    if (!kfx::Project::isReading()) {
        // Without a holding project there is no list to compare with, and the name is set
        // unchecked.
        const eng::Project* project = holdingProject();
        if (project && !isNameFree(*project, name)) {
            showNameInUseMessage(services());
            return;
        }
    }
    regime_->setName(name);
}

QString WaterPhysicalDefinition::waterTypeText() const {
    // A missing regime is treated as the dry base kind, which has no case of its own and ends in
    // the default branch.
    switch (regime_ ? regime_->regimeType() : WaterObject::DryBase) {
    case WaterObject::ConstantPressure:
        return QStringLiteral("Constant Pressure");
    case WaterObject::ConstantPotential:
        return QStringLiteral("Constant Potential");
    case WaterObject::InterpolatedGrid:
        return QStringLiteral("Interpolated Grid (Bilinear Interpolation)");
    case WaterObject::Aquiclude:
        return QStringLiteral("Aquiclude");
    case WaterObject::Unsaturated:
        return QStringLiteral("Unsaturated");
    default:
        return QStringLiteral("Dry");
    }
}

void WaterPhysicalDefinition::copySettingsFrom(const WaterPhysicalDefinition& other) {
    // The regime is not copied here; clone hands its copy to the constructor before it calls this.
    eng::PhysicalDefinition::copyFrom(other);
    setReadOnly(other.isReadOnly());
}

WaterPhysicalDefinition* WaterPhysicalDefinition::clone() const {
    auto* copy = new WaterPhysicalDefinition(regime_ ? regime_->clone() : nullptr);
    copy->setProvisionalProject(holdingProject());
    copy->copySettingsFrom(*this);
    const QString source = name();
    const eng::Project* project = holdingProject();
    // A candidate counts as taken while an entry of the project bears it, and without a project
    // none is taken. If "Sand" was copied before, "Copy of Sand" is refused and "Copy (2) of Sand"
    // is tried next. The result is set on the regime directly, so setName's check and message do
    // not run again.
    const QString candidate = copyName(
        source, [project](const QString& name) { return project && !isNameFree(*project, name); },
        "in2d::WaterPhysicalDefinition");
    if (copy->regime_)
        copy->regime_->setName(candidate);
    return copy;
}

WaterPhysicalDefinition* WaterPhysicalDefinition::duplicate() const {
    WaterPhysicalDefinition* made = clone();
    made->setReadOnly(false);
    return made;
}

QStringList WaterPhysicalDefinition::csvRows(bool withHeader, kfx::KeyReorder& numbering) const {
    return regime_ ? regime_->exportCsvRow(withHeader, numbering) : QStringList();
}

QStringList WaterPhysicalDefinition::csvRows(bool withHeader) const {
    // This numbering lives for one call only. A caller that writes several entries with one common
    // numbering has to use the other overload.
    kfx::KeyReorder numbering;
    return csvRows(withHeader, numbering);
}

void WaterPhysicalDefinition::convertToImperial() {
    if (regime_)
        regime_->convertToImperial();
}

// In the Apply and Override passes only this level is handled here. The base level is entered from
// forEachInTreePass instead; calling it here too would handle it twice, and ahead of the regime.
void WaterPhysicalDefinition::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    // Applying the values read and the overrides, the regime comes between this level and the
    // levels below (forEachInTreePass).
    if (pass == kfx::TreePass::Apply)
        eng::xml::applyPresent(read, *this, staticXmlAttributes(), levelValues_);
    else if (pass == kfx::TreePass::Override)
        kfx::Object::overrideAttributes(read, *this, waterPhysicalDefinitionQualifiedName);
    else
        lo::PhysicalDefinition::enterTreePass(pass, read);
}

void WaterPhysicalDefinition::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {
    if (pass == kfx::TreePass::Apply || pass == kfx::TreePass::Override) {
        if (regime_)
            visit(*regime_);
        visit.level<lo::PhysicalDefinition>(*this);
        // Returns before the base class's traversal, because visit.level has already taken the
        // lower level of this same object.
        return;
    }
    lo::PhysicalDefinition::forEachInTreePass(pass, visit);
    if (pass == kfx::TreePass::Update && regime_)
        visit(*regime_);
}

void WaterPhysicalDefinition::leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    // enterTreePass did not enter the base level in these two passes, so leaving it here would
    // have no matching entry.
    if (pass != kfx::TreePass::Apply && pass != kfx::TreePass::Override)
        lo::PhysicalDefinition::leaveTreePass(pass, read);
}

void WaterPhysicalDefinition::createDefaultWaterRegimes(eng::Project& project) {
    struct Default {
        std::unique_ptr<WaterObject> regime;
        const char* name;
        kfx::Color colour;
    };
    Default defaults[] = {
        {std::make_unique<WaterObjectConstantPressure>(), "Zero Pore Pressure",
         kfx::Color(215, 253, 253, 255)},
        {std::make_unique<WaterObjectAquiclude>(), "Aquiclude", kfx::Color(164, 253, 253, 255)},
    };
    // Taken by reference because the regime is moved out of the array element. The name is put on
    // the regime before it is wrapped, so no uniqueness check takes place, and calling this twice
    // for a project appends both entries twice.
    for (Default& d : defaults) {
        d.regime->setName(QString::fromUtf8(d.name));
        auto* entry = new WaterPhysicalDefinition(std::move(d.regime));
        entry->setColor(std::make_unique<kfx::Color>(d.colour));
        entry->setReadOnly(true);
        project.addDefaultPhysicalDefinition(entry);
    }
}

// ---- XML ----

QDomElement WaterPhysicalDefinition::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    QDomElement element = eng::xml::wrap(document, lo::PhysicalDefinition::xmlElement(document, given, false),
                                         *this, waterPhysicalDefinitionQualifiedName, staticXmlAttributes());
    // If the base level yields no element, there is nothing to hang the regime on and it is not
    // written.
    if (element.isNull() || element.tagName().isEmpty())
        return element;
    // QDom nodes are handles to shared data, so this node is the same element, not a copy of it.
    QDomNode node = element;
    if (regime_)
        element.appendChild(regime_->xmlElement(document, node, false));
    return element;
}

bool WaterPhysicalDefinition::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element = eng::xml::read(given, *this, waterPhysicalDefinitionQualifiedName,
                                               staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    // The first child element belongs to the base level; the siblings after it are candidates for
    // the regime.
    const bool result = lo::PhysicalDefinition::readXml(element.firstChildElement(), reportUnknown);
    for (QDomElement child = element.firstChildElement().nextSiblingElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // The tag is the class name with underscores for the colons: "in2d_WaterObjectAquiclude"
        // becomes "in2d::WaterObjectAquiclude".
        const QString className = QString(child.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(className));
        auto* regime = dynamic_cast<WaterObject*>(object.get());
        // The first regime wins. A later one, or an element that creates no water regime, is
        // reported and skipped, and the unique_ptr frees whatever was created for it.
        if (!regime || regime_) {
            kfx::XmlIO::reportUnrecognizedProperty(waterPhysicalDefinitionQualifiedName, child.tagName(),
                                                   regime ? QStringLiteral("second water regime skipped")
                                                          : QStringLiteral("element skipped"));
            continue;
        }
        // Ownership passes from object to the entry, so object must let go or the regime would be
        // deleted twice. The regime is attached before its readXml, so it already knows its entry
        // and parent while it reads.
        object.release();
        setWaterObject(std::unique_ptr<WaterObject>(regime));
        regime->readXml(child, reportUnknown);
    }
    return result;
}

} // namespace in2d
