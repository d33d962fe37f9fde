/*
 * Keeps one material inside a library entry and passes naming, table rows, updates and XML on to
 * it. The entry owns the material through material_, while childObjects_ holds a plain pointer to
 * the same object for writing, so the two must change together. Reading takes two steps that share
 * levelValues_: readXml fills it and creates the material, then applyXml sets the members from it.
 * The LP and check functions here only report that a derived class has to answer.
 */
#include "in2d/LayoutPhysicalDefinition.h"

#include "eng/Project.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/core/Diagnostic.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlAttrib.h"

#include <QCoreApplication>

namespace in2d {

namespace {
const char* const tag = "lo_PhysicalDefinition";
const char* const qualifiedName = "lo::PhysicalDefinition";

QString tr(const char* text) { return QCoreApplication::translate("lo::PhysicalDefinition", text); }

// Null without an application, without an open project, or when the open project is of another
// type.
eng::Project* currentProject() {
    if (!kfx::Application::exists())
        return nullptr;
    return dynamic_cast<eng::Project*>(kfx::Application::instance()->project());
}

// The line and file reported are those of this helper, so the function text is what tells the
// callers apart.
void useDerivedClass(const char* function) {
    kfx::diagnostic("Use derived LayoutPhysicalDefinition class instead!", function, __LINE__, __FILE__);
}
} // namespace

KFX_DEFINE_OBJECT(LayoutPhysicalDefinition, eng::PhysicalDefinition)

void LayoutPhysicalDefinition::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(new kfx::XmlAttributeDirect<LayoutPhysicalDefinition, bool>(
        &LayoutPhysicalDefinition::readOnly_, "isReadOnly", tag));
    // The empty setter drops the number on reading: the material is built from its own nested
    // element, not looked up by key.
    auto* material = new kfx::XmlAttribute<LayoutPhysicalDefinition, int>(
        [](const LayoutPhysicalDefinition& d) { return d.materialKey(); },
        [](LayoutPhysicalDefinition&, const int&) {}, "material", tag);
    material->setDefault(kfx::Variant(0));
    lists.xml.push_back(material);
}

LayoutPhysicalDefinition::LayoutPhysicalDefinition() = default;

LayoutPhysicalDefinition::LayoutPhysicalDefinition(std::unique_ptr<LayoutMaterial> material) {
    setMaterial(std::move(material));
}

LayoutPhysicalDefinition::LayoutPhysicalDefinition(int prototype) : eng::PhysicalDefinition(prototype) {}

LayoutPhysicalDefinition::~LayoutPhysicalDefinition() {
    // The list points at the object material_ owns, so it is emptied first. The owner link is
    // cleared because the material is destroyed after this body and must not reach back into an
    // entry that is going away.
    childObjects_.clear();
    if (material_)
        material_->setOwner(nullptr);
}

int LayoutPhysicalDefinition::materialKey() const { return material_ ? material_->key() : 0; }

// Rebuilds the child list from material_ alone. It has to follow every change of material_, or the
// list keeps a pointer to a material that is gone or belongs to someone else.
void LayoutPhysicalDefinition::refileMaterial() {
    childObjects_.clear();
    if (material_)
        childObjects_.push_back(material_.get());
}

void LayoutPhysicalDefinition::setMaterial(std::unique_ptr<LayoutMaterial> material) {
    // The old material is unlinked before the assignment below destroys it. A null argument leaves
    // the entry without a material.
    if (material_)
        material_->setOwner(nullptr);
    material_ = std::move(material);
    if (material_) {
        material_->setOwner(this);
        material_->parent(this);
        // The entry's own name passes only to a nameless material: an entry "Clay" makes an
        // unnamed one "Clay", but a material "Sand" stays "Sand" and name() then answers "Sand".
        if (!nameWithoutMaterial_.isEmpty() && material_->name().isEmpty())
            material_->setName(nameWithoutMaterial_);
    }
    refileMaterial();
}

std::unique_ptr<LayoutMaterial> LayoutPhysicalDefinition::releaseMaterial() {
    if (material_)
        material_->setOwner(nullptr);
    std::unique_ptr<LayoutMaterial> released = std::move(material_);
    refileMaterial();
    return released;
}

QString LayoutPhysicalDefinition::name() const {
    return material_ ? material_->name() : nameWithoutMaterial_;
}

LayoutPhysicalDefinition* LayoutPhysicalDefinition::findByName(const QString& name,
                                                               const LayoutPhysicalDefinition* skip) {
    eng::Project* project = currentProject();
    if (!project)
        return nullptr;
    auto& list = project->defaultPhysicalDefinitions();
    for (unsigned int i = 0; i < list.count(); ++i) {
        auto* entry = dynamic_cast<LayoutPhysicalDefinition*>(list.at(i));
        // An entry without a material never matches, whatever its own name; skip lets an entry be
        // left out of its own search.
        if (entry && entry != skip && entry->material_ && entry->material_->name() == name)
            return entry;
    }
    return nullptr;
}

void LayoutPhysicalDefinition::setName(const QString& name) {
    // While a project is being read, duplicate names are accepted without a message. Otherwise a
    // taken name is refused and the old one stays.
    if (!kfx::Project::isReading() && findByName(name, this)) {
        if (kfx::Application::exists())
            kfx::Application::instance()->messageBox(
                tr("The chosen material name is already being used - please amend."),
                kfx::InformationMessage);
        return;
    }
    if (material_)
        material_->setName(name);
    else
        nameWithoutMaterial_ = name;
}

LayoutPhysicalDefinition* LayoutPhysicalDefinition::clone() const {
    // Creating by class name gives a derived entry a copy of its own kind. Until the cast
    // succeeds, the smart pointer deletes an object of the wrong type; afterwards the caller owns
    // the copy.
    std::unique_ptr<kfx::Object> made(kfx::Prototype::instance().create(className().toQString()));
    auto* copy = dynamic_cast<LayoutPhysicalDefinition*>(made.get());
    if (!copy)
        return nullptr;
    made.release();
    if (material_) {
        if (SolveMaterial* materialCopy = material_->clone()) {
            if (auto* typed = dynamic_cast<LayoutMaterial*>(materialCopy))
                copy->setMaterial(std::unique_ptr<LayoutMaterial>(typed));
            else
                delete materialCopy;
        }
    }
    copy->copyFrom(*this);
    const QString source = name();
    QString free = source;
    // With "Clay" taken, the copy becomes "Copy of Clay"; if that is taken too, the loop tries
    // "Copy (2) of Clay", then "Copy (3) of Clay", until a name is free.
    if (findByName(free)) {
        free = tr("Copy of") + QStringLiteral(" ") + source;
        for (int n = 2; findByName(free); ++n)
            free = tr("Copy (%1) of").arg(n) + QStringLiteral(" ") + source;
    }
    // Set directly, since the search above has already settled the name and setName would run it
    // again.
    if (copy->material_)
        copy->material_->setName(free);
    else
        copy->nameWithoutMaterial_ = free;
    return copy;
}

void LayoutPhysicalDefinition::copyFrom(const eng::PhysicalDefinition& other) {
    eng::PhysicalDefinition::copyFrom(other);
}

QStringList LayoutPhysicalDefinition::exportCsvRow(bool header) const {
    return material_ ? material_->exportCsvRow(header) : QStringList();
}

void LayoutPhysicalDefinition::buildLP(eng::Connection*) {
    useDerivedClass("in2d::LayoutPhysicalDefinition::buildLP");
}
void LayoutPhysicalDefinition::changeLP(eng::Connection*) {
    useDerivedClass("in2d::LayoutPhysicalDefinition::changeLP");
}
double LayoutPhysicalDefinition::check(eng::PotentialConnection*) const {
    useDerivedClass("in2d::LayoutPhysicalDefinition::check");
    return 0.0;
}
double LayoutPhysicalDefinition::check(eng::Connection*) {
    useDerivedClass("in2d::LayoutPhysicalDefinition::check");
    return 1.0;
}
void LayoutPhysicalDefinition::update(eng::Connection*) {
    useDerivedClass("in2d::LayoutPhysicalDefinition::update");
}

void LayoutPhysicalDefinition::updateAll() {
    eng::PhysicalDefinition::updateAll();
    if (material_)
        material_->updateAll();
}

// ---- XML ----

QDomElement LayoutPhysicalDefinition::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    QDomElement element =
        eng::xml::wrap(document, eng::PhysicalDefinition::xmlElement(document, given, false), *this,
                       qualifiedName, staticXmlAttributes());
    if (element.isNull() || element.tagName().isEmpty())
        return element;
    QDomNode node = element;
    // Children go in after the base level's element; readMaterialElements relies on that order.
    for (kfx::XmlIO* child : childObjects_)
        if (child)
            element.appendChild(child->xmlElement(document, node, false));
    return element;
}

void LayoutPhysicalDefinition::readMaterialElements(const QDomElement& element, const QString& levelName) {
    // Starts at the second child element, because the first holds the base level. With one child
    // or none, the loop does not run.
    for (QDomElement sibling = element.firstChildElement().nextSiblingElement(); !sibling.isNull();
         sibling = sibling.nextSiblingElement()) {
        // Turns the tag back into a class name, "lo_Material" into "lo::Material"; every
        // underscore is replaced.
        const QString className = QString(sibling.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        std::unique_ptr<kfx::Object> object(kfx::Prototype::instance().create(className));
        auto* material = dynamic_cast<LayoutMaterial*>(object.get());
        if (!material) {
            kfx::XmlIO::reportUnrecognizedProperty(levelName, sibling.tagName(),
                                                   QStringLiteral("element skipped"));
            continue;
        }
        // The first material wins. A later one is reported and its object deleted as the smart
        // pointer leaves scope.
        if (material_) {
            kfx::XmlIO::reportUnrecognizedProperty(levelName, sibling.tagName(),
                                                   QStringLiteral("second material skipped"));
            continue;
        }
        // Ownership is given up here so that setMaterial can take it without two owners. The plain
        // pointer stays valid for the read below, which runs with the owner link already set.
        object.release();
        setMaterial(std::unique_ptr<LayoutMaterial>(material));
        material->readXml(sibling, true);
    }
}

bool LayoutPhysicalDefinition::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element =
        eng::xml::read(given, *this, qualifiedName, staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    // The answer is the base level's alone: skipped or unknown material elements are reported but
    // do not turn it false.
    const bool result = eng::PhysicalDefinition::readXml(element.firstChildElement(), reportUnknown);
    readMaterialElements(element, qualifiedName);
    return result;
}

bool LayoutPhysicalDefinition::applyXml() {
    // Sets this level's values, then the material's, then the base level's, whose result is
    // returned.
    eng::xml::applyPresent(*this, staticXmlAttributes(), levelValues_);
    if (material_)
        material_->applyXml();
    return eng::PhysicalDefinition::applyXml();
}

void LayoutPhysicalDefinition::applyOverrides() {
    kfx::Object::overrideAttributes(*this, qualifiedName);
    if (material_)
        material_->applyOverrides();
    eng::PhysicalDefinition::applyOverrides();
}

} // namespace in2d
