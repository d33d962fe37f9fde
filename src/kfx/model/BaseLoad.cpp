/*
 * Holds a load's state, describes it to the property editor and to XML, and keeps the view
 * informed. Component setters go through setComponent, which calls update when a value changes;
 * update does nothing while a file is read. The type and the adequacy flag overlap: setAdequacy
 * and setLoadTypeText change both, while reading fills each on its own and syncTypeWithAdequacy
 * settles them in the PostRead pass. Deactivating parks the components in saved_ and zeroes them;
 * activating puts them back.
 */
#include "kfx/model/BaseLoad.h"

#include "kfx/object/ObjectView.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfxcore/Compare.h"

#include <atomic>
#include <cmath>

namespace kfx {

namespace {
const QString loadTag = QStringLiteral("kfx_BaseLoad");
const QString loadClass = QStringLiteral("kfx::BaseLoad");
const char* const context = "kfx::BaseLoad";
} // namespace

KFX_DEFINE_OBJECT(BaseLoad, Object)
KFX_DEFINE_LEVEL_IO(BaseLoad, loadTag, loadClass)
KFX_DEFINE_LEVEL_APPLY(BaseLoad)

void BaseLoad::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    // The pass after the update ends at the load: its own step only.
    if (pass == TreePass::PostRead)
        return;
    // The base level is visited before this level's own containers.
    Super::forEachInTreePass(pass, visit);
    level::forEach(levelContainers_, [&visit](XmlIO& c) { visit(c); });
}

void BaseLoad::enterTreePass(TreePass pass, ReadContext& read) {
    // This level takes its own values before the base class runs its step of the pass.
    if (pass == TreePass::Apply)
        applyOwnLevel(read);
    else if (pass == TreePass::Override)
        overrideOwnLevel(read);
    // Has to wait for this pass: type and adequacy are separate attributes, and only after Apply
    // and Override are both final.
    if (pass == TreePass::PostRead)
        syncTypeWithAdequacy();
    Super::enterTreePass(pass, read);
}

CodeTable& BaseLoad::typeTable() {
    // Built on first use and shared by all loads; the function-local static avoids depending on
    // the order in which files initialise their globals.
    static CodeTable table;
    return table;
}

CodeTable& BaseLoad::directionTable() {
    static CodeTable table;
    return table;
}

QStringList BaseLoad::buildTypeTable() {
    return typeTable().build(context, {{Dead, "Dead"}, {Live, "Live"}, {None, "None"}});
}

QStringList BaseLoad::buildDirectionTable() {
    return directionTable().build(
        context, {{Favourable, "Favourable"}, {Unfavourable, "Unfavourable"}, {Neutral, "Neutral"}});
}

const QStringList& BaseLoad::typeTexts() {
    // Filled once: the list stays that of the first call, even when buildTypeTable runs again for
    // describeAttributes.
    static const QStringList texts = buildTypeTable();
    return texts;
}

const QStringList& BaseLoad::directionTexts() {
    static const QStringList texts = buildDirectionTable();
    return texts;
}

bool& BaseLoad::defaultUseLocalCoordSys() {
    static bool value = false;
    return value;
}

void BaseLoad::describeAttributes(AttributeSet& lists) {
    buildTypeTable();
    buildDirectionTable();

    auto texts = [](const QStringList& list) {
        std::vector<Variant> values;
        for (const QString& t : list)
            values.emplace_back(t);
        return values;
    };
    lists.pe.push_back(new PEAttributeEnum<BaseLoad, String>(
        &BaseLoad::loadTypeText, &BaseLoad::setLoadTypeText, typeTexts(), texts(typeTexts()), "Load type",
        String(), "Set load type"));
    auto* direction = new PEAttributeEnum<BaseLoad, String>(
        &BaseLoad::directionText, &BaseLoad::setDirectionText, directionTexts(), texts(directionTexts()),
        "Load Direction", String(),
        "Each action is assessed as to its effect on the overall stability calculation. If it contributes to "
        "stability then it is 'Favourable', if it contributes to collapse then it is 'Unfavourable'. The "
        "Load "
        "Type affects the value of partial factor applied to a load.");
    direction->setHidden(true);
    lists.pe.push_back(direction);
    // The components are offered only to loads that keep them as their own values (a load placed
    // by position takes its size from its definition instead).
    // The force components are held in kN/m² and shown and typed in the current pressure unit:
    // the rows name the quantity (pressure), whose unit the unit system chooses.
    constexpr int pressure = 8;
    // The filter is asked per load through the virtual hasComponentRows, so a derived class can
    // drop these six components' rows without describing its attributes anew.
    const auto component = [&lists](PEAttribute<BaseLoad, double>* row) {
        row->setDynamic(true);
        row->filterFunction(&BaseLoad::hasComponentRows);
        lists.dynamicPE.push_back(row);
    };
    component(new PEAttribute<BaseLoad, double>(&BaseLoad::FX, &BaseLoad::setFX, "Fx", String(),
                                                "Force in X direction", pressure));
    component(new PEAttribute<BaseLoad, double>(&BaseLoad::FY, &BaseLoad::setFY, "Fy", String(),
                                                "Force in Y direction", pressure));
    component(new PEAttribute<BaseLoad, double>(&BaseLoad::FZ, &BaseLoad::setFZ, "Fz", String(),
                                                "Force in Z direction", pressure));
    // A second row on the same stored value with the sign turned: typing 5 here stores an FZ of
    // -5, and the Fz row then shows -5.
    component(new PEAttribute<BaseLoad, double>(&BaseLoad::fzDownward, &BaseLoad::setFzDownward,
                                                "Fz downward", String(), "Force in Z direction downward",
                                                pressure));
    component(new PEAttribute<BaseLoad, double>(&BaseLoad::MX, &BaseLoad::setMX, "Mx", String(),
                                                "Moment in X direction"));
    component(new PEAttribute<BaseLoad, double>(&BaseLoad::MY, &BaseLoad::setMY, "My", String(),
                                                "Moment in Y direction"));
    component(new PEAttribute<BaseLoad, double>(&BaseLoad::MZ, &BaseLoad::setMZ, "Mz", String(),
                                                "Moment in Z direction"));
    lists.pe.push_back(new PEAttribute<BaseLoad, bool>(
        &BaseLoad::adequacy, &BaseLoad::setAdequacy, "Adequacy", "Z_Adequacy",
        "Set this to 'true' to include this load during the computation of the global problem <a "
        "href=\"sec:loadingAdequecyFactor\">adequacy factor</a>. Note: when in 'Factor strength(s)' mode "
        "this "
        "value may be overridden."));

    using X = XmlAttribute<BaseLoad, double>;
    // The components are read through their setters, so a changed value reaches update, which
    // returns at once while reading.
    lists.xml.push_back(X::make(&BaseLoad::FX, &BaseLoad::setFX, "FX", loadTag)->ranged(ranges::magnitude()));
    lists.xml.push_back(X::make(&BaseLoad::FY, &BaseLoad::setFY, "FY", loadTag)->ranged(ranges::magnitude()));
    lists.xml.push_back(X::make(&BaseLoad::FZ, &BaseLoad::setFZ, "FZ", loadTag)->ranged(ranges::magnitude()));
    lists.xml.push_back(X::make(&BaseLoad::MX, &BaseLoad::setMX, "MX", loadTag)->ranged(ranges::magnitude()));
    lists.xml.push_back(X::make(&BaseLoad::MY, &BaseLoad::setMY, "MY", loadTag)->ranged(ranges::magnitude()));
    lists.xml.push_back(X::make(&BaseLoad::MZ, &BaseLoad::setMZ, "MZ", loadTag)->ranged(ranges::magnitude()));
    // The type and the direction are codes of tables; a code without an entry reads as "Undefined"
    // and decides nothing (the adequacy flag and the zone's direction do).
    lists.xml.push_back(
        (new XmlAttributeDirect<BaseLoad, int>(&BaseLoad::type_, "type", loadTag))->ranged(ranges::count()));
    lists.xml.push_back(
        (new XmlAttributeDirect<BaseLoad, unsigned int>(&BaseLoad::direction_, "direction", loadTag))
            ->ranged(ranges::count()));
    lists.xml.push_back(
        new XmlAttributeDirect<BaseLoad, bool>(&BaseLoad::useLocalCoordSys_, "useLocalCoordSys", loadTag));
    // Bound to the field and not to setAdequacy, which would also overwrite the type: a load of
    // type None (32) with the flag off would become Dead (1).
    lists.xml.push_back(new XmlAttributeDirect<BaseLoad, bool>(&BaseLoad::adequacy_, "adequacy", loadTag));
    lists.xml.push_back(XmlAttributePointer<BaseLoad, Object>::make(
        &BaseLoad::loadedObject, &BaseLoad::setLoadedObject, "loadedObject", loadTag));
}

BaseLoad::BaseLoad(int prototype) : Object(prototype) {}

// The flag is bit 2 of the type: Dead (1) and None (32) give false, Live (2) gives true.
BaseLoad::BaseLoad(const double& fx, const double& fy, const double& fz, const double& mx, const double& my,
                   const double& mz, int type)
    : type_(type), useLocalCoordSys_(defaultUseLocalCoordSys()), components_{fx, fy, fz, mx, my, mz},
      adequacy_((type & 2) != 0) {
    // During construction this virtual call runs BaseLoad's own update, not an override in a
    // derived class.
    if (!ReadingState::isReading())
        update();
}

// levelValues_ and levelContainers_ are not copied and start empty in the new load. The loaded
// object is shared, not cloned.
BaseLoad::BaseLoad(const BaseLoad& other)
    : Object(other), type_(other.type_), direction_(other.direction_),
      useLocalCoordSys_(other.useLocalCoordSys_), components_(other.components_), saved_(other.saved_),
      adequacy_(other.adequacy_), loadedObject_(other.loadedObject_) {}

// Drops the pointers only; the containers themselves are not deleted here.
BaseLoad::~BaseLoad() { levelContainers_.clear(); }

BaseLoad* BaseLoad::create() const { return new BaseLoad(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, Dead); }

int BaseLoad::instanceNumber() const {
    // Each call hands out the next number, starting at 1, so a caller that needs a stable one must
    // keep it. Being atomic, the counter gives distinct numbers across threads.
    static std::atomic<int> counter{0};
    return ++counter;
}

void BaseLoad::update() {
    if (ReadingState::isReading())
        return;
    Object::update();
    // The view layer scales every arrow to the range of the loads' magnitudes. A load of a
    // project without views (the copy a solve works on) leaves the range to the window, which
    // takes the loads in when it shows the solved copy.
    if (LoadRange* range = ViewFactory::loadRange(); range && mayHaveView())
        range->registerLoad(FX(), FY(), FZ());
}

void BaseLoad::setComponent(int index, const double& value) {
    // at() throws for an index outside 0 to 5; a negative one turns into a huge unsigned value and
    // throws too.
    double& stored = components_.at(static_cast<std::size_t>(index));
    // Exact comparison: NaN on either side counts as a change.
    if (stored == value)
        return;
    stored = value;
    update();
}

void BaseLoad::setForce(const int& index, const double& value) {
    // Narrower than setComponent, which would accept 3 to 5 and so change a moment.
    if (index >= 0 && index <= 2)
        setComponent(index, value);
}

void BaseLoad::clearComponents() {
    components_.fill(0.0);
    update();
}

// Callers that want the view to follow have to call update themselves afterwards, as with add.
BaseLoad& BaseLoad::scale(const double& factor) {
    for (double& c : components_)
        c *= factor;
    return *this;
}

void BaseLoad::add(const BaseLoad& other) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i] += other.components_[i];
}

void BaseLoad::setAdequacy(const bool& adequacy) {
    adequacy_ = adequacy;
    // A type of None is lost here: setAdequacy(false) makes it Dead, whereas syncTypeWithAdequacy
    // would leave it.
    type_ = adequacy ? Live : Dead;
}

String BaseLoad::loadTypeText() const {
    // Called for its side effect: the first call fills the table that the next line searches.
    typeTexts();
    return typeTable().text(type_, context, "Undefined load type");
}

void BaseLoad::setLoadTypeText(const String& text) {
    typeTexts();
    int code = type_;
    if (!typeTable().code(text, code))
        return;
    type_ = code;
    // The flag says the same as the type; left apart, a Live load set by its text would come back
    // Dead from a file.
    adequacy_ = code == Live;
}

String BaseLoad::directionText() const {
    directionTexts();
    return directionTable().text(static_cast<int>(direction_), context, "Undefined load direction");
}

void BaseLoad::setDirectionText(const String& text) {
    directionTexts();
    // Starts from the present direction, and the field is written only on a match, so an unknown
    // text leaves it alone.
    int code = static_cast<int>(direction_);
    if (directionTable().code(text, code))
        direction_ = static_cast<unsigned int>(code);
}

// With the flag set, None (32) becomes Live (2). Without it, Live (2) becomes Dead (1) and None
// stays 32.
void BaseLoad::syncTypeWithAdequacy() {
    if (adequacy_)
        type_ = Live;
    else if (type_ == Live)
        type_ = Dead;
}

void BaseLoad::deactivate() {
    // Without this guard a second call would save the zeros over the parked components, and
    // activate could not bring them back.
    if (!isActive())
        return;
    Object::deactivate();
    saved_ = components_;
    // For a load with only FZ = -5, saved_ keeps -5, FZ becomes 0 with one update, and the update
    // after the loop follows. A load of zeros gets that last one alone.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i] != 0.0) {
            components_[i] = 0.0;
            update();
        }
    update();
}

void BaseLoad::activate() {
    if (isActive())
        return;
    Object::activate();
    // The parked values win: a component set to 3 while the load was inactive goes back to the -5
    // saved at deactivation.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (saved_[i] != components_[i]) {
            components_[i] = saved_[i];
            update();
        }
    update();
}

void BaseLoad::placeView(Parent* parent) {
    Object::placeView(parent);
    // A load may have no view even after the base class has placed it, hence the test.
    if (ObjectView* v = currentView())
        v->show();
}

// A null load gives false. Moments are not looked at, so a load with nothing but MX counts as
// zero.
bool isZeroVector(const BaseLoad* load) { return load && isZeroVector(load->FX(), load->FY(), load->FZ()); }

} // namespace kfx
