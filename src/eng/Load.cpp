/*
 * Binds a load to the definition it takes its force, name and category from, and adds the variant
 * that acts on a zone. setInfo copies the definition's values into the load and registers the load
 * there; the destructor takes it out again. Categories are integer codes inside the program and
 * fixed English texts in files. AttachedLoad refers to its zone without owning it and falls back
 * on its parent when it has none.
 */
#include "eng/Load.h"

#include "eng/LoadInfo.h"
#include "eng/Zone.h"
#include "kfx/app/Project.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"

#include <QCoreApplication>
#include <atomic>

namespace eng {

namespace {
const QString loadTag = QStringLiteral("eng_Load");
const QString loadClass = QStringLiteral("eng::Load");
const QString attachedTag = QStringLiteral("eng_AttachedLoad");
const QString attachedClass = QStringLiteral("eng::AttachedLoad");
} // namespace

// ---- Load ----

KFX_DEFINE_OBJECT(Load, kfx::BaseLoad)
KFX_DEFINE_LEVEL_XML(Load, loadTag, loadClass)

void Load::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(kfx::XmlAttribute<Load, kfx::String>::make(
        &Load::loadCategoryText, &Load::setLoadCategoryText, "loadCategory", loadTag));
    lists.xml.push_back(new kfx::XmlAttributePointerDirect<Load, LoadInfo>(&Load::info_, "info", loadTag));
}

Load::Load() : kfx::BaseLoad(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1) {}

Load::Load(const double& fx, const double& fy, const double& fz, const double& mx, const double& my,
           const double& mz, int kind)
    : kfx::BaseLoad(fx, fy, fz, mx, my, mz, kind) {}

Load::Load(int prototype) : kfx::BaseLoad(prototype) {}

Load::~Load() {
    // Every live definition is asked, not just info_, because setInfo does not take the load out
    // of a former definition's list. The derived parts are already destroyed here, so this serves
    // only as an address to look up.
    for (LoadInfo* definition : LoadInfo::liveDefinitions())
        definition->forgetLoad(this);
    info_ = nullptr;
    levelContainers_.clear();
}

void Load::setInfo(LoadInfo* info) {
    info_ = info;
    // Unbinding keeps the force, name and category the load already has.
    if (!info)
        return;
    // A definition's value counts downward while FZ points up: a value of 12.5 gives an FZ of
    // -12.5.
    setFZ(-info->value());
    setName(info->name());
    loadCategory_ = info->category();
    // Comes last, so that the definition receives a load whose values are already set.
    info->addLoad(this);
}

int Load::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

const QStringList& Load::categoryTexts() {
    // The position in the list is the category code: 0 permanent, 1 variable, 2 accidental. The
    // texts are what files hold, so they are neither translated nor reordered.
    static const QStringList texts{QStringLiteral("Permanent Load"), QStringLiteral("Variable Load"),
                                   QStringLiteral("Accidental Load")};
    return texts;
}

kfx::String Load::categoryText(int code) {
    if (code >= 0 && code < categoryTexts().size())
        return kfx::String(categoryTexts().at(code));
    return kfx::String(QCoreApplication::translate("eng::Load", "Undefined load category"));
}

void Load::setLoadCategoryText(const kfx::String& text) {
    // The match is exact: "Variable Load" gives 1, while an unknown or translated text gives -1
    // and leaves the category unchanged.
    const int index = categoryTexts().indexOf(text.toQString());
    if (index >= 0)
        loadCategory_ = index;
}

kfx::String Load::zoneIdText(const Zone* zone) { return zone ? zone->idString() : kfx::String(); }

// ---- AttachedLoad ----

KFX_DEFINE_OBJECT(AttachedLoad, Load)
KFX_DEFINE_LEVEL_XML(AttachedLoad, attachedTag, attachedClass)

void AttachedLoad::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(new kfx::XmlAttributePointerDirect<AttachedLoad, Zone>(&AttachedLoad::affectedZone_,
                                                                               "affectedZone", attachedTag));
}

AttachedLoad::AttachedLoad() = default;

AttachedLoad::AttachedLoad(const double& fx, const double& fy, const double& fz, const double& mx,
                           const double& my, const double& mz, int kind)
    : Load(fx, fy, fz, mx, my, mz, kind) {}

AttachedLoad::AttachedLoad(Zone* zone, const double& fx, const double& fy, const double& fz, const double& mx,
                           const double& my, const double& mz, int kind)
    : Load(fx, fy, fz, mx, my, mz, kind), affectedZone_(zone) {}

// The copy refers to the same zone, not to a copy of it. setInfo is not called, so the copy is not
// added to a definition's loads. The remaining properties are set in the body because a delegating
// constructor allows no further initialisers.
AttachedLoad::AttachedLoad(const AttachedLoad& other)
    : AttachedLoad(other.affectedZone_, other.FX(), other.FY(), other.FZ(), other.MX(), other.MY(),
                   other.MZ(), other.type()) {
    setAdequacy(other.adequacy());
    setDirection(other.direction());
    setLoadCategory(other.loadCategory());
    setName(other.name());
    setLoadedObject(other.loadedObject());
}

AttachedLoad::AttachedLoad(int prototype) : Load(prototype) {}

AttachedLoad::~AttachedLoad() { levelContainers_.clear(); }

int AttachedLoad::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

kfx::String AttachedLoad::locationString() const {
    // A parent that is no zone makes the cast null, and the text is then empty.
    const Zone* zone = affectedZone_ ? affectedZone_ : dynamic_cast<const Zone*>(parent());
    return zoneIdText(zone);
}

kfx::String AttachedLoad::valueString() const {
    constexpr int pressureQuantity = 8;
    return kfx::String(kfx::Units::formatQuantity(fzDownward(), pressureQuantity, 1.0, 'g', 6));
}

void AttachedLoad::update() {
    Load::update();
    // While a project is being read the zone's view is left alone.
    if (affectedZone_ && !kfx::Project::isReading())
        affectedZone_->updateView();
}

kfx::Object* AttachedLoad::keyOwner() {
    // The cast gives both branches a common type, as neither Zone nor AttachedLoad converts to the
    // other.
    return affectedZone_ ? static_cast<kfx::Object*>(affectedZone_) : this;
}

} // namespace eng
