/*
 * Ties a definition to the one material it owns and keeps their links, names, keys and XML
 * together. setMaterial() is the single place where a material is put in or taken out: it
 * maintains the back pointer, the parent and the list of children from which the XML is written.
 * Name, diagrams and table rows are passed on to the material, with empty or zero answers when
 * there is none. Copies are made through the prototype registry and take a free name in the
 * project.
 */
#include "lo/PhysicalDefinition.h"

#include "eng/Project.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Diagnostic.h"
#include "lo/Connection.h"
#include "lo/PotentialConnection.h"

#include <QCoreApplication>

namespace lo {

namespace {
const char* const physicalDefinitionTag = "lo_PhysicalDefinition";
const char* const physicalDefinitionQualifiedName = "lo::PhysicalDefinition";

} // namespace

KFX_DEFINE_OBJECT(PhysicalDefinition, eng::PhysicalDefinition)

void PhysicalDefinition::describeAttributes(kfx::AttributeSet& lists) {
    // The key is written but ignored on reading: the material itself comes from the element nested
    // in the definition's own, read by readMaterialElements().
    auto* material = new kfx::XmlAttribute<PhysicalDefinition, int>(
        [](const PhysicalDefinition& d) { return d.materialKey(); }, [](PhysicalDefinition&, const int&) {},
        "material", physicalDefinitionTag);
    material->setDefault(kfx::Variant(0));
    material->setRange(kfx::ranges::key());
    lists.xml.push_back(material);
    // The material as a read-only row that opens the material's own rows, not as a link.
    auto* shown = kfx::PEAttributePointerReadOnly<PhysicalDefinition, Material>::make(
        &PhysicalDefinition::material, "material", kfx::String(), "material...");
    shown->setLink(false);
    lists.pe.push_back(shown);
}

QString PhysicalDefinition::tr(const char* text) {
    return QCoreApplication::translate("lo::PhysicalDefinition", text);
}

PhysicalDefinition::PhysicalDefinition() = default;

PhysicalDefinition::PhysicalDefinition(std::unique_ptr<Material> material) {
    if (material)
        setMaterial(std::move(material));
}

PhysicalDefinition::PhysicalDefinition(int prototype) : eng::PhysicalDefinition(prototype) {}

PhysicalDefinition::~PhysicalDefinition() {
    // Emptied first, since the list points to the material without owning it; the material then
    // loses its back pointer before it is destroyed.
    childObjects_.clear();
    if (material_)
        material_->setPhysicalDefinition(nullptr);
}

int PhysicalDefinition::materialKey() const { return material_ ? material_->key() : 0; }

void PhysicalDefinition::refileMaterial() {
    childObjects_.clear();
    if (material_)
        childObjects_.push_back(material_.get());
}

// Hands the old material, its back pointer cleared, to the caller; ignoring the result deletes it.
// A null argument leaves the definition without a material, which is how releaseMaterial() works.
std::unique_ptr<Material> PhysicalDefinition::setMaterial(std::unique_ptr<Material> material) {
    std::unique_ptr<Material> previous = std::move(material_);
    if (previous)
        previous->setPhysicalDefinition(nullptr);
    material_ = std::move(material);
    if (material_) {
        material_->setPhysicalDefinition(this);
        material_->parent(this);
    }
    refileMaterial();
    return previous;
}

std::unique_ptr<Material> PhysicalDefinition::releaseMaterial() { return setMaterial(nullptr); }

QString PhysicalDefinition::name() const { return material_ ? material_->name() : QString(); }

PhysicalDefinition* PhysicalDefinition::findByName(const eng::Project& project, const QString& name) {
    auto& list = const_cast<eng::Project&>(project).defaultPhysicalDefinitions();
    for (unsigned int i = 0; i < list.count(); ++i) {
        auto* entry = dynamic_cast<PhysicalDefinition*>(list.at(i));
        if (entry && entry->material_ && entry->material_->name() == name)
            return entry;
    }
    return nullptr;
}

void PhysicalDefinition::showNameInUseMessage(kfx::ApplicationServices* services) {
    if (services)
        services->messageBox(tr("The chosen material name is already being used - please amend."),
                             kfx::WarningMessage);
}

void PhysicalDefinition::setName(const QString& name) {
    const eng::Project* project = holdingProject();
    // While a project is being read, names are taken as they stand, without search or message.
    if (!kfx::Project::isReading() && project && findByName(*project, name)) {
        showNameInUseMessage(services());
        return;
    }
    if (material_)
        material_->setName(name);
}

PhysicalDefinition* PhysicalDefinition::clone() const { return makeCopy(false); }

PhysicalDefinition* PhysicalDefinition::makeCopy(bool linkMaster) const {
    // The class name picks the prototype, so a derived definition yields a copy of its own class;
    // until the cast succeeds, the smart pointer deletes an unsuitable object.
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(className().toQString()));
    auto* copy = dynamic_cast<PhysicalDefinition*>(made.get());
    if (!copy)
        return nullptr;
    made.release();
    // The copy is made for this definition's project, where its free name is found.
    copy->setProvisionalProject(holdingProject());
    if (material_) {
        std::unique_ptr<ult::Material> materialCopy(material_->clone());
        if (auto* typed = dynamic_cast<Material*>(materialCopy.get())) {
            materialCopy.release();
            copy->setMaterial(std::unique_ptr<Material>(typed));
        }
    }
    copy->setLinksMasterOnCopy(linkMaster);
    copy->copyFrom(*this);
    copy->setLinksMasterOnCopy(false);
    const QString source = name();
    const eng::Project* project = holdingProject();
    const auto taken = [project](const QString& candidate) {
        return project && findByName(*project, candidate) != nullptr;
    };
    const QString free = taken(source) ? copyName(source, taken, "lo::PhysicalDefinition") : source;
    // Set on the material directly: the copy's own setName() would search again and could show the
    // message box.
    if (copy->material_)
        copy->material_->setName(free);
    return copy;
}

QString PhysicalDefinition::copyName(const QString& source, const std::function<bool(const QString&)>& taken,
                                     const char* context) {
    // The first try carries no number, so counting starts at 2: with "Steel" and "Copy of Steel"
    // both taken, the result is "Copy (2) of Steel". The loop ends only when taken() answers
    // false.
    QString candidate = QCoreApplication::translate(context, "Copy of") + QStringLiteral(" ") + source;
    for (int n = 2; taken(candidate); ++n)
        candidate =
            QCoreApplication::translate(context, "Copy (%1) of").arg(n) + QStringLiteral(" ") + source;
    return candidate;
}

PhysicalDefinition* PhysicalDefinition::duplicate() const {
    // The duplicate derives from this definition's own master: a clone of the master, made and
    // dropped on the way, would leave in the project the copies of what its material holds there
    // (a strength grid).
    PhysicalDefinition* made = makeCopy(true);
    if (!made)
        return nullptr;
    // Replaces whatever master the linked copy got, making the duplicate a sibling of this
    // definition and not its child.
    made->setMaster(const_cast<PhysicalDefinition*>(this)->master());
    // A duplicate of a read-only definition can be edited, and so can its material, which asks its
    // owner.
    made->setReadOnly(false);
    return made;
}

void PhysicalDefinition::registerKeys() {
    // A non-zero key means the definition is already registered, so a repeated call leaves both
    // keys alone. The definition takes its key before the material.
    if (key() != 0)
        return;
    registerKey();
    if (material_)
        material_->registerKey();
}

void PhysicalDefinition::setDiagramAfterSolve(int diagram) {
    if (material_)
        material_->setDiagramAfterSolve(diagram);
}
int PhysicalDefinition::diagramAfterSolve() const { return material_ ? material_->diagramAfterSolve() : 0; }
void PhysicalDefinition::setDiagramAfterClick(int diagram) {
    if (material_)
        material_->setDiagramAfterClick(diagram);
}
int PhysicalDefinition::diagramAfterClick() const { return material_ ? material_->diagramAfterClick() : 0; }

QStringList PhysicalDefinition::exportCsvRows(bool withHeader, kfx::KeyReorder& numbering) const {
    return material_ ? material_->exportCsvRows(withHeader, numbering) : QStringList();
}

// The flag's earlier value decides, so only the first call reports, whichever hook it comes from;
// later calls to other hooks of the same definition stay silent.
void PhysicalDefinition::useDerivedClass(const char* function) const {
    // Once per definition: the candidate check runs millions of times per pass.
    if (!hookReported_.exchange(true))
        kfx::diagnostic("Use derived PhysicalDefinition class instead!", function, __LINE__, __FILE__);
}

void PhysicalDefinition::buildLP(Connection&) { useDerivedClass("lo::PhysicalDefinition::buildLP"); }
void PhysicalDefinition::changeLP(Connection&) { useDerivedClass("lo::PhysicalDefinition::changeLP"); }
double PhysicalDefinition::check(const PotentialConnection&) const {
    useDerivedClass("lo::PhysicalDefinition::check");
    return 0.0;
}
double PhysicalDefinition::check(Connection&) {
    useDerivedClass("lo::PhysicalDefinition::check");
    return 0.0;
}
void PhysicalDefinition::update(Connection&) { useDerivedClass("lo::PhysicalDefinition::update"); }

// In Apply and Override only this level's own attributes are handled; the base is not entered from
// here because forEachInTreePass() visits it as a separate level after the material.
void PhysicalDefinition::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    // Applying the values read and the overrides, the material comes between this level and the
    // levels below (forEachInTreePass).
    if (pass == kfx::TreePass::Apply)
        eng::xml::applyPresent(read, *this, staticXmlAttributes(), levelValues_);
    else if (pass == kfx::TreePass::Override)
        kfx::Object::overrideAttributes(read, *this, physicalDefinitionQualifiedName);
    else
        eng::PhysicalDefinition::enterTreePass(pass, read);
}

// Apply and Override visit the material, then the base level, and return so that the base's own
// traversal does not run as well. In Update the material comes last, after whatever the base
// visits; the other passes do not visit it from here.
void PhysicalDefinition::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {
    if (pass == kfx::TreePass::Apply || pass == kfx::TreePass::Override) {
        if (material_)
            visit(*material_);
        visit.level<eng::PhysicalDefinition>(*this);
        return;
    }
    eng::PhysicalDefinition::forEachInTreePass(pass, visit);
    if (pass == kfx::TreePass::Update && material_)
        visit(*material_);
}

void PhysicalDefinition::leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass != kfx::TreePass::Apply && pass != kfx::TreePass::Override)
        eng::PhysicalDefinition::leaveTreePass(pass, read);
}

// ---- XML ----

QDomElement PhysicalDefinition::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    QDomElement element =
        eng::xml::wrap(document, eng::PhysicalDefinition::xmlElement(document, given, false), *this,
                       physicalDefinitionQualifiedName, staticXmlAttributes());
    if (element.isNull() || element.tagName().isEmpty())
        return element;
    // The base level's element is already the first child, so the material follows it;
    // readMaterialElements() counts on this order.
    QDomNode node = element;
    for (kfx::XmlIO* child : childObjects_)
        if (child)
            element.appendChild(child->xmlElement(document, node, false));
    return element;
}

void PhysicalDefinition::readMaterialElements(const QDomElement& element, const QString& levelName) {
    // The first child element belongs to the base level and is read by readXml(), so the search
    // begins with the second; with fewer than two the loop does not run.
    for (QDomElement sibling = element.firstChildElement().nextSiblingElement(); !sibling.isNull();
         sibling = sibling.nextSiblingElement()) {
        // Each underscore becomes a scope mark, so lo_Material gives lo::Material.
        const QString className = QString(sibling.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(className));
        auto* material = dynamic_cast<Material*>(object.get());
        if (!material) {
            kfx::XmlIO::reportUnrecognizedProperty(levelName, sibling.tagName(),
                                                   QStringLiteral("element skipped"));
            continue;
        }
        if (material_) {
            kfx::XmlIO::reportUnrecognizedProperty(levelName, sibling.tagName(),
                                                   QStringLiteral("second material skipped"));
            continue;
        }
        object.release();
        // Adopted before reading, so the material can already reach its definition while its
        // values are read.
        setMaterial(std::unique_ptr<Material>(material));
        material->readXml(sibling, true);
    }
}

bool PhysicalDefinition::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element = eng::xml::read(given, *this, physicalDefinitionQualifiedName,
                                               staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    // The result is the base level's alone: skipped material elements are reported but do not make
    // the reading fail.
    const bool result = eng::PhysicalDefinition::readXml(element.firstChildElement(), reportUnknown);
    readMaterialElements(element, physicalDefinitionQualifiedName);
    return result;
}

} // namespace lo
