/*
 * Gives a material definition its colour, its used flag, an optional master it is derived from,
 * and its XML form. The master is either linked and owned elsewhere, or a private copy held in
 * ownedMaster_; master_ points to it in both cases. In the same way color_ only points to a colour
 * that heldColors_ owns. Copying runs from clone to copyFrom, which may clone the master in turn.
 * A colour picked by the user passes from runChangeColor to changeColor, which marks the project
 * modified before the view is updated.
 */
#include "eng/PhysicalDefinition.h"

#include "eng/Project.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/ObjectFunction.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ProjectContext.h"
#include "kfx/object/ProvisionalParent.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Diagnostic.h"

namespace eng {

namespace {
const char* const tag = "eng_PhysicalDefinition";
const char* const physicalDefinitionQualifiedName = "eng::PhysicalDefinition";
/// What a definition without a colour writes for it, and reads back as none.
const QLatin1String noColorText("NULL color");

// Program-wide defaults for zero, one and two dimensions, null until set. They own nothing, so a
// definition set here has to be replaced before it is destroyed.
struct Defaults {
    PhysicalDefinition* d0 = nullptr;
    PhysicalDefinition* d1 = nullptr;
    PhysicalDefinition* d2 = nullptr;
};
Defaults& defaults() {
    static Defaults values;
    return values;
}
} // namespace

KFX_DEFINE_OBJECT(PhysicalDefinition, kfx::Object)

void PhysicalDefinition::describeAttributes(kfx::AttributeSet& lists) {
    auto* colour = new kfx::PEColorAttribute<PhysicalDefinition>(
        &PhysicalDefinition::colorString, &PhysicalDefinition::setColorString, "Color", "2_Color",
        "The color as displayed in the viewer, click in the <b>Value</b> field to show the <b>Change</b> "
        "button. Click this to modify the color.");
    // Static, so that repeated runs of this method share one function object instead of creating
    // another each time.
    static auto* change =
        new kfx::ObjectFunction<PhysicalDefinition>("  Change  ", &PhysicalDefinition::runChangeColor);
    colour->setObjectFunction(change);
    lists.pe.push_back(colour);

    auto* parent = new kfx::PEAttributePointerReadOnly<PhysicalDefinition, PhysicalDefinition>(
        [](const PhysicalDefinition& d) { return const_cast<PhysicalDefinition&>(d).master(); },
        "Parent Material", "A1_parentMaterial",
        "The <a href=\"sec:materialRelativeMohrCoulomb\">parent material</a> that this material is derived "
        "from.");
    parent->setDynamic(true);
    parent->filterFunction(&PhysicalDefinition::isDerived);
    lists.dynamicPE.push_back(parent);

    // Bound to master_ itself rather than to setMaster, so a master linked this way is not owned
    // and ownedMaster_ stays untouched.
    lists.xml.push_back(new kfx::XmlAttributePointerDirect<PhysicalDefinition, PhysicalDefinition>(
        &PhysicalDefinition::master_, "master", tag));
    lists.xml.push_back(
        new kfx::XmlAttributeDirect<PhysicalDefinition, bool>(&PhysicalDefinition::used_, "isUsed", tag));
    // Goes through the text accessors, not the member, so that a missing colour is written as text
    // and restored as none.
    lists.xml.push_back(kfx::XmlAttribute<PhysicalDefinition, QString>::make(
        &PhysicalDefinition::colorString, &PhysicalDefinition::setColorString, "color", tag));
}

PhysicalDefinition::PhysicalDefinition() = default;

PhysicalDefinition::PhysicalDefinition(int prototype) : kfx::Object(prototype) {}

Project* PhysicalDefinition::holdingProject() const {
    // Null when there is no parent or the parent is not a Project.
    return dynamic_cast<Project*>(const_cast<PhysicalDefinition*>(this)->parent());
}

PhysicalDefinition* PhysicalDefinition::setProvisionalProject(Project* project) {
    kfx::setProvisionalParent(*this, project);
    return this;
}

// Destroys the held colours and the private master copy, which destroys its own copy in turn; a
// linked master is left alone.
PhysicalDefinition::~PhysicalDefinition() = default;

QDomElement PhysicalDefinition::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    return xml::wrap(document, kfx::Object::xmlElement(document, given, false), *this,
                     physicalDefinitionQualifiedName, staticXmlAttributes());
}

bool PhysicalDefinition::readXml(const QDomElement& given, bool reportUnknown) {
    const QDomElement element = xml::read(given, *this, physicalDefinitionQualifiedName,
                                          staticXmlAttributes(), levelValues_, reportUnknown);
    if (element.isNull())
        return false;
    return kfx::Object::readXml(element.firstChildElement(), reportUnknown);
}

void PhysicalDefinition::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    if (pass == kfx::TreePass::Apply) {
        // Attributes the element lacks keep their present values.
        xml::applyPresent(read, *this, staticXmlAttributes(), levelValues_);
    } else if (pass == kfx::TreePass::Override) {
        kfx::Object::overrideAttributes(read, *this, physicalDefinitionQualifiedName);
    }
    kfx::Object::enterTreePass(pass, read);
}

// The caller owns the result. It gets the project of its source as provisional parent before the
// values are copied.
PhysicalDefinition* PhysicalDefinition::clone() const {
    auto* copy = new PhysicalDefinition();
    copy->setProvisionalProject(holdingProject());
    copy->copyFrom(*this);
    return copy;
}

void PhysicalDefinition::copyFrom(const PhysicalDefinition& other) {
    // Without this test a self-copy would add a duplicate colour and could replace the master with
    // a clone of itself.
    if (&other == this)
        return;
    used_ = other.used_;
    // The copy needs a Color of its own because changeColor writes into the object in place; a
    // shared one would recolour both definitions. A source without a colour leaves the present one
    // as it is.
    if (other.color_)
        setColor(std::make_unique<kfx::Color>(*other.color_));
    sourceImage_ = other.sourceImage_;
    // A source without a master leaves the present master in place.
    if (const PhysicalDefinition* otherMaster = other.master()) {
        // Linking shares the source's master, so later changes to that master show in both
        // definitions.
        if (linksMasterOnCopy_) {
            setMaster(const_cast<PhysicalDefinition*>(otherMaster));
            return;
        }
        // Cloning calls copyFrom for the master, so a chain is followed upwards: if A derives from
        // B and B from C, the copy of A owns a copy of B, whose own linksMasterOnCopy_ decides
        // whether C is shared or cloned.
        std::unique_ptr<PhysicalDefinition> copy(otherMaster->clone());
        // The pointer is taken before the move, which leaves the local empty. The assignment after
        // it frees an earlier private copy, by which time master_ already points to the new one.
        master_ = copy.get();
        ownedMaster_ = std::move(copy);
    }
}

int PhysicalDefinition::variableTypes(Zone* zone, bool flag) const {
    (void)zone;
    (void)flag;
    return 0;
}

void PhysicalDefinition::setMaster(PhysicalDefinition* master) {
    master_ = master;
    // A private copy is freed once another master, or null, takes its place. Setting that same
    // copy again must not free it, or master_ would dangle.
    if (ownedMaster_ && ownedMaster_.get() != master)
        ownedMaster_.reset();
}

QString PhysicalDefinition::colorString() const {
    if (color_)
        return color_->toString();
    // A spacer has no colour by design; any other definition without one is a fault.
    if (!isSpacer())
        kfx::diagnostic("NULL color", "eng::PhysicalDefinition::colorString", __LINE__, __FILE__);
    return noColorText;
}

void PhysicalDefinition::setColorString(const QString& text) {
    // The text a definition without a colour is written with reads back as no colour, so that
    // a file saves again as it was read.
    if (text == noColorText) {
        // Only the pointer is cleared; the colour object stays in heldColors_.
        color_ = nullptr;
        return;
    }
    auto colour = std::make_unique<kfx::Color>();
    colour->fromString(text);
    setColor(std::move(colour));
}

void PhysicalDefinition::setColor(std::unique_ptr<kfx::Color> color) {
    // Null is ignored and does not clear the colour; the "NULL color" text given to setColorString
    // does that.
    if (!color)
        return;
    // The earlier colour is kept in heldColors_ rather than freed, so a pointer to it stays valid
    // after the switch.
    color_ = color.get();
    heldColors_.push_back(std::move(color));
}

bool PhysicalDefinition::changeColor(const kfx::Color& chosen) {
    // True is answered only for a real change, so picking the present colour again does not mark
    // the project modified. A definition without a colour cannot get one here.
    if (!color_ || *color_ == chosen)
        return false;
    *color_ = chosen;
    // A definition without an owning project still changes colour and answers true; there is just
    // nothing to mark.
    if (kfx::ProjectContext* project = owningProject())
        project->markModified();
    return true;
}

void PhysicalDefinition::runChangeColor() {
    kfx::ApplicationServices* app = services();
    // The dialog needs a colour to start from and the application's services to open it; lacking
    // either, the command does nothing.
    if (!color_ || !app)
        return;
    const std::optional<kfx::Color> chosen = app->dialogs().chooseColor(*color_);
    // An empty choice leaves everything as it was, and the view is updated only when the colour
    // really changed.
    if (chosen && changeColor(*chosen))
        updateView();
}

QString PhysicalDefinition::iconSource() const {
    return sourceImage_.isEmpty() ? QStringLiteral(":icons/sourceMaterial.png") : sourceImage_;
}

QString PhysicalDefinition::iconDestination() const {
    return isLocked() ? QStringLiteral(":icons/destinationLocked.png")
                      : QStringLiteral(":icons/destination.png");
}

PhysicalDefinition* PhysicalDefinition::defaultDefinition0D() { return defaults().d0; }
PhysicalDefinition* PhysicalDefinition::defaultDefinition1D() { return defaults().d1; }
PhysicalDefinition* PhysicalDefinition::defaultDefinition2D() { return defaults().d2; }
// Always null: Defaults has no entry for three dimensions, so callers must be ready for that.
PhysicalDefinition* PhysicalDefinition::defaultDefinition3D() { return nullptr; }
void PhysicalDefinition::setDefaultDefinition0D(PhysicalDefinition* definition) {
    defaults().d0 = definition;
}
void PhysicalDefinition::setDefaultDefinition1D(PhysicalDefinition* definition) {
    defaults().d1 = definition;
}
void PhysicalDefinition::setDefaultDefinition2D(PhysicalDefinition* definition) {
    defaults().d2 = definition;
}

} // namespace eng
