#pragma once

#include "eng/XmlLevel.h"
#include "kfx/object/Object.h"
#include "kfxcore/Color.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class Project;
class Zone;

/// A named property entry that zones carry: a soil or structural material, a water regime, an
/// engineered element, or a spacer between groups of a zone's list. Holds what every kind shares:
/// a display colour, a used flag, the definition it is derived from (its master) and the source
/// image of its icon. The analysis layers derive the kinds and override the kind tests.
class PhysicalDefinition : public kfx::Object {
    KFX_OBJECT(PhysicalDefinition, kfx::Object)
public:
    /// A new definition: a key, no parent, no colour, no master, used. Whoever makes one for a
    /// project gives it that project (setProvisionalProject) or puts it into the project's list.
    PhysicalDefinition();
    /// The prototype constructor.
    explicit PhysicalDefinition(int prototype);
    ~PhysicalDefinition() override;
    PhysicalDefinition* create() const override { return new PhysicalDefinition(); }

    /// "eng_PhysicalDefinition" with "master" (when set), "isUsed" and "color"; an attribute the
    /// element lacks leaves its field as it is.
    ENG_XML_LEVEL

    /// The project whose list holds the definition, or that it was made for (its parent); null
    /// when it has none.
    Project* holdingProject() const;
    /// Makes the definition the project's until a list takes it in: its name is checked against,
    /// and its material finds grids and functions in, that project; the list that takes it in
    /// becomes its owner. Nothing when project is null or the definition has a parent already.
    /// Answers the definition.
    PhysicalDefinition* setProvisionalProject(Project* project);

    /// A new definition of this class with this one's values (not its name); the caller owns it.
    virtual PhysicalDefinition* clone() const;
    /// Takes over the used flag, a copy of the colour, the source image and, when the other has a
    /// master, a clone of that master (held by this definition), or the master itself when
    /// linksMasterOnCopy is set. Name, key and parent stay.
    virtual void copyFrom(const PhysicalDefinition& other);
    /// Makes copyFrom link the other's master rather than clone it: a duplicate derives from the
    /// same master, and a clone made only to be dropped would leave its copied data behind.
    void setLinksMasterOnCopy(bool links) { linksMasterOnCopy_ = links; }

    // Kind tests and material hooks; the analysis layers answer for their kinds.
    virtual bool isRigid() const { return false; }
    virtual bool isVoid() const { return false; }
    virtual bool isSoilNail() const { return false; }
    virtual bool isWater() const { return false; }
    virtual bool isSpacer() const { return false; }
    /// The bit set of slip-line variables the definition needs in the zone; none here.
    virtual int variableTypes(Zone* zone, bool flag) const;
    virtual void adaptToImperialUnits() {}
    virtual void setDiagramAfterSolve(int diagram) { (void)diagram; }
    virtual int diagramAfterSolve() const { return 0; }
    virtual void setDiagramAfterClick(int diagram) { (void)diagram; }
    virtual int diagramAfterClick() const { return 0; }

    // Master
    virtual PhysicalDefinition* master() { return master_; }
    virtual const PhysicalDefinition* master() const { return master_; }
    /// Links the master (not owned).
    void setMaster(PhysicalDefinition* master);
    bool isDerived() const { return master() != nullptr; }
    bool isNotDerived() const { return master() == nullptr; }

    bool isUsed() const { return used_; }
    void setUsed(const bool& used) { used_ = used; }

    // Colour. Shapes painted in a definition's colour keep a pointer to the colour object, so
    // the definition keeps every colour object it has held for as long as it lives.
    /// The colour as "r, g, b, a"; "NULL color" when there is none, with a diagnostic unless the
    /// definition is a spacer, which never has one.
    QString colorString() const;
    /// A new colour object parsed from the text becomes the definition's colour; "NULL color"
    /// leaves the definition without one (the objects it held stay alive).
    void setColorString(const QString& text);
    /// The colour object becomes the definition's colour; the definition keeps it.
    void setColor(std::unique_ptr<kfx::Color> color);
    /// The colour object, null when there is none.
    kfx::Color* color() const { return color_; }
    /// Sets the components of the colour object in place, so that every shape painted with it
    /// shows the new colour. False, with nothing changed, without a colour object or when the
    /// colour is already the chosen one.
    bool changeColor(const kfx::Color& chosen);
    /// The Change command of the "Color" row: the window's colour dialog, opened on the current
    /// colour, gives the new one. Without a window nothing is chosen.
    void runChangeColor();

    /// A locked definition cannot be edited; the material layers answer their read-only flag.
    bool isLocked() const override { return false; }

    // Icon
    QString sourceImage() const { return sourceImage_; }
    void setSourceImage(const QString& path) { sourceImage_ = path; }
    /// The image the icon is made from: the source image, or ":icons/sourceMaterial.png".
    QString iconSource() const;
    /// The image whose shape the icon takes: ":icons/destinationLocked.png" for a locked
    /// definition, ":icons/destination.png" otherwise.
    QString iconDestination() const;

    // Class-wide default definitions of new zones, by dimension (not owned).
    static PhysicalDefinition* defaultDefinition0D();
    static PhysicalDefinition* defaultDefinition1D();
    static PhysicalDefinition* defaultDefinition2D();
    static PhysicalDefinition* defaultDefinition3D();
    static void setDefaultDefinition0D(PhysicalDefinition* definition);
    static void setDefaultDefinition1D(PhysicalDefinition* definition);
    static void setDefaultDefinition2D(PhysicalDefinition* definition);

private:
    kfx::XmlValues levelValues_;
    QString sourceImage_;
    kfx::Color* color_ = nullptr;
    std::vector<std::unique_ptr<kfx::Color>> heldColors_;
    bool used_ = true;
    PhysicalDefinition* master_ = nullptr;
    /// A master this definition cloned for itself in copyFrom.
    std::unique_ptr<PhysicalDefinition> ownedMaster_;
    bool linksMasterOnCopy_ = false;
};

} // namespace eng
