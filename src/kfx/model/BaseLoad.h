#pragma once

#include "geometry/Vector.h"
#include "kfx/model/ClassLevel.h"
#include "kfx/model/CodeTable.h"
#include "kfx/object/Object.h"

#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace kfx {

/// The base of every load: three force and three moment components (kN, kN·m), a load type
/// (whether the solve multiplies the load by the adequacy factor), a direction (favourability),
/// a local-frame flag and the object the load acts on, which it neither owns nor watches.
class BaseLoad : public Object {
    KFX_OBJECT(BaseLoad, Object)
public:
    enum LoadType { Dead = 1, Live = 2, None = 32 };
    enum LoadDirection { Favourable = 0, Unfavourable = 1, Neutral = 2 };

    /// The prototype constructor.
    explicit BaseLoad(int prototype);
    /// A load with the components and type; adequacy follows the type (true for Live only).
    BaseLoad(const double& fx, const double& fy, const double& fz, const double& mx, const double& my,
             const double& mz, int type);
    BaseLoad(const BaseLoad& other);
    ~BaseLoad() override;
    /// A load of type Dead with zero components.
    BaseLoad* create() const override;

    // In the pass after the update that follows a read (enterTreePass), the type follows the
    // adequacy flag.
    KFX_LEVEL_XML_OPERATIONS

    double FX() const { return components_[0]; }
    double FY() const { return components_[1]; }
    double FZ() const { return components_[2]; }
    double MX() const { return components_[3]; }
    double MY() const { return components_[4]; }
    double MZ() const { return components_[5]; }
    /// Each setter notifies once when the value changes (exact comparison; NaN always changes).
    void setFX(const double& v) { setComponent(0, v); }
    void setFY(const double& v) { setComponent(1, v); }
    void setFZ(const double& v) { setComponent(2, v); }
    void setMX(const double& v) { setComponent(3, v); }
    void setMY(const double& v) { setComponent(4, v); }
    void setMZ(const double& v) { setComponent(5, v); }
    double fzDownward() const { return -FZ(); }
    void setFzDownward(const double& v) { setComponent(2, -v); }
    /// Index 0, 1, 2 sets FX, FY, FZ; any other index does nothing.
    void setForce(const int& index, const double& value);
    /// All six components to 0, then one notification.
    void clearComponents();
    geometry::Vector force() const { return geometry::Vector(FX(), FY(), FZ()); }
    /// Multiplies the six components; no notification.
    BaseLoad& scale(const double& factor);
    /// Adds the other load's six components; no notification.
    virtual void add(const BaseLoad& other);

    bool adequacy() const { return adequacy_; }
    /// Stores the flag and makes the type Live (true) or Dead (false); no notification.
    void setAdequacy(const bool& adequacy);
    int type() const { return type_; }
    int direction() const { return static_cast<int>(direction_); }
    void setDirection(const int& direction) { direction_ = static_cast<unsigned int>(direction); }
    /// The text of the load type. (The object's typeText names its class.)
    String loadTypeText() const;
    /// The first type whose text matches without regard to case; the adequacy flag follows it
    /// (true for Live only). An unmatched text changes nothing.
    void setLoadTypeText(const String& text);
    String directionText() const;
    void setDirectionText(const String& text);
    Object* loadedObject() const { return loadedObject_; }
    void setLoadedObject(Object* object) { loadedObject_ = object; }
    bool useLocalCoordSys() const { return useLocalCoordSys_; }
    void setUseLocalCoordSys(bool on) { useLocalCoordSys_ = on; }
    /// The components kept while the load is inactive.
    const std::array<double, 6>& savedComponents() const { return saved_; }

    /// The type follows the adequacy flag after a file is opened: Live when set; a Live load
    /// without it becomes Dead; Dead and None stay as they are.
    void syncTypeWithAdequacy();

    /// Refreshes the view and widens the range of the load arrows; nothing while a file is read.
    void update() override;
    void activate() override;
    void deactivate() override;
    void placeView(Parent* parent) override;
    bool showIdAttribute() const override { return false; }
    /// Whether the property editor offers the force and moment components as values of their
    /// own; a load whose size comes from elsewhere answers false.
    virtual bool hasComponentRows() const { return true; }
    int instanceNumber() const override;
    std::vector<XmlIO*>* containers() override { return &levelContainers_; }

    /// The type and direction tables, and the texts the property editor offers.
    static CodeTable& typeTable();
    static CodeTable& directionTable();
    static QStringList buildTypeTable();
    static QStringList buildDirectionTable();
    static const QStringList& typeTexts();
    static const QStringList& directionTexts();
    /// New loads take useLocalCoordSys from it (false until the product sets it).
    static bool& defaultUseLocalCoordSys();

private:
    void setComponent(int index, const double& value);

    kfx::XmlValues levelValues_;
    std::vector<XmlIO*> levelContainers_;
    int type_ = Dead;
    unsigned int direction_ = Neutral;
    bool useLocalCoordSys_ = false;
    std::array<double, 6> components_{};
    std::array<double, 6> saved_{};
    bool adequacy_ = false;
    Object* loadedObject_ = nullptr;
};

} // namespace kfx
