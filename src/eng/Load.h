#pragma once

#include "kfx/model/BaseLoad.h"

#include <QStringList>
#include <map>
#include <vector>

namespace eng {

class LoadInfo;
class Zone;

/// The load of the engineering layer: a model-base load with a load category (0 permanent,
/// 1 variable, 2 accidental), which selects the partial factor the analysis applies to it, and
/// the load definition it was made from, if any. Abstract: every kind says where it acts and what
/// its value is.
class Load : public kfx::BaseLoad {
    KFX_OBJECT(Load, kfx::BaseLoad)
public:
    enum Category { Permanent = 0, Variable = 1, Accidental = 2 };

    /// All components zero, kind 1, category permanent, no definition.
    Load();
    Load(const double& fx, const double& fy, const double& fz, const double& mx, const double& my,
         const double& mz, int kind);
    /// The prototype constructor.
    explicit Load(int prototype);
    /// Takes the load off the list of every definition that names it, linked or not.
    ~Load() override;
    Load* create() const override { return nullptr; }

    KFX_LEVEL_XML_OPERATIONS

    int loadCategory() const { return loadCategory_; }
    /// Stores the code as given.
    void setLoadCategory(const int& code) { loadCategory_ = code; }
    kfx::String loadCategoryText() const { return categoryText(loadCategory_); }
    /// The code whose table text equals the text exactly; an unknown text changes nothing.
    void setLoadCategoryText(const kfx::String& text);
    /// "Permanent Load", "Variable Load", "Accidental Load"; "Undefined load category" otherwise.
    static kfx::String categoryText(int code);
    static const QStringList& categoryTexts();

    /// The definition the load was made from, or null.
    LoadInfo* info() const { return info_; }
    /// Binds the load to the definition: FZ becomes minus its value (positive acts downward), the
    /// load takes its name and category and is appended to its list. Null changes nothing.
    void setInfo(LoadInfo* info);
    /// Drops the link to a definition that goes away.
    void forgetInfo() { info_ = nullptr; }
    /// The zone's id text ("S3"), empty for null.
    static kfx::String zoneIdText(const Zone* zone);

    /// Whether the load stands for itself in the selection (a load of a scenario: point, line
    /// and pressure loads) rather than for the zone it is attached to.
    virtual bool selectsItself() const { return true; }

    /// Where the load acts, as display text.
    virtual kfx::String locationString() const = 0;
    /// The load's value, as display text.
    virtual kfx::String valueString() const = 0;

    int instanceNumber() const override;
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    int loadCategory_ = Permanent;
    LoadInfo* info_ = nullptr;
};

/// A load with components of its own that belongs to one zone: it lives in the zone's "Loads"
/// container, acts on the zone's first shape and stands for its zone in selection and keys.
class AttachedLoad : public Load {
    KFX_OBJECT(AttachedLoad, Load)
public:
    AttachedLoad();
    AttachedLoad(const double& fx, const double& fy, const double& fz, const double& mx, const double& my,
                 const double& mz, int kind);
    AttachedLoad(Zone* zone, const double& fx, const double& fy, const double& fz, const double& mx,
                 const double& my, const double& mz, int kind);
    /// A copy with every value and the zone link, but a key of its own and no parent.
    AttachedLoad(const AttachedLoad& other);
    /// The prototype constructor.
    explicit AttachedLoad(int prototype);
    ~AttachedLoad() override;
    AttachedLoad* create() const override { return new AttachedLoad(); }

    KFX_LEVEL_XML_OPERATIONS

    Zone* affectedZone() const { return affectedZone_; }
    void setAffectedZone(Zone* zone) { affectedZone_ = zone; }
    /// The id text of the zone the load belongs to.
    kfx::String locationString() const override;
    /// The downward force (minus FZ) in the current pressure unit.
    kfx::String valueString() const override;
    /// The load's own update, then the display of its zone.
    void update() override;
    kfx::Object* keyOwner() override;
    kfx::Object* selectionOwner() override { return keyOwner(); }
    bool selectsItself() const override { return false; }

    int instanceNumber() const override;
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    Zone* affectedZone_ = nullptr;
};

} // namespace eng
