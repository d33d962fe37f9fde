/*
 * Holds a support's fixities as bits of one word, with a largest and a smallest force per
 * translation axis, and maps the support type between code and text. Fixities and limits are
 * coupled: fixing or freeing a translation resets its limits, and a new non-zero limit fixes its
 * axis. The order in which attributes are listed for XML depends on that coupling. Changes to the
 * bits end in update(), which stays silent while a file is read. Deactivating parks the bits in a
 * second word, from which activating restores them.
 */
#include "kfx/model/BaseSupport.h"

#include "kfx/object/ObjectView.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"

#include <atomic>

namespace kfx {

namespace {
const QString supportTag = QStringLiteral("kfx_BaseSupport");
const QString supportClass = QStringLiteral("kfx::BaseSupport");
const char* const baseSupportContext = "kfx::BaseSupport";
// Used both as the stored "no limit" and as the bound of the XML force range, so an unlimited
// direction can be written and read back.
constexpr double unbounded = 1e30;
} // namespace

KFX_DEFINE_OBJECT(BaseSupport, Object)
KFX_DEFINE_LEVEL_XML(BaseSupport, supportTag, supportClass)

CodeTable& BaseSupport::typeTable() {
    // Created on the first call and shared by all supports, so it does not depend on the order in
    // which static objects of different source files are set up.
    static CodeTable table;
    return table;
}

QStringList BaseSupport::buildTypeTable() {
    // The order of the rows is independent of the codes: "Simple" stands fifth but has code 3.
    // Stored data holds the code, so changing a code would alter the meaning of existing files.
    // Code 2 has no row.
    return typeTable().build(baseSupportContext, {{0, "Free"},
                                                  {1, "Symmetry"},
                                                  {4, "Fixed"},
                                                  {5, "Customized"},
                                                  {3, "Simple"},
                                                  {6, "Free (Evolving)"},
                                                  {7, "Partially Fixed"},
                                                  {8, "Knife-Edge"}});
}

const QStringList& BaseSupport::typeTexts() {
    // Filled once; a later buildTypeTable() call does not change this list.
    static const QStringList texts = buildTypeTable();
    return texts;
}

void BaseSupport::describeAttributes(AttributeSet& lists) {
    typeTexts();
    buildTypeTable();
    std::vector<Variant> values;
    // The values are the texts themselves, not the codes, because typeName() and setTypeName()
    // exchange text.
    for (const QString& t : typeTexts())
        values.emplace_back(t);
    lists.pe.push_back(new PEAttributeEnum<BaseSupport, String>(
        &BaseSupport::typeName, &BaseSupport::setTypeName, typeTexts(), values, "Support Type", String(),
        "Set support type"));
    using B = PEAttribute<BaseSupport, bool>;
    using D = PEAttribute<BaseSupport, double>;
    lists.pe.push_back(new B(&BaseSupport::isXFixed, &BaseSupport::setXFixed, "Tx", String(),
                             "Fix translation in X direction"));
    lists.pe.push_back(new B(&BaseSupport::isYFixed, &BaseSupport::setYFixed, "Ty", String(),
                             "Fix translation in Y direction"));
    lists.pe.push_back(new B(&BaseSupport::isZFixed, &BaseSupport::setZFixed, "Tz", String(),
                             "Fix translation in Z direction"));
    lists.pe.push_back(new B(&BaseSupport::isXRotFixed, &BaseSupport::setXRotFixed, "Mx", String(),
                             "Fix rotation in X direction"));
    lists.pe.push_back(new B(&BaseSupport::isYRotFixed, &BaseSupport::setYRotFixed, "My", String(),
                             "Fix rotation in Y direction"));
    lists.pe.push_back(new B(&BaseSupport::isZRotFixed, &BaseSupport::setZRotFixed, "Mz", String(),
                             "Fix rotation in Z direction"));
    lists.pe.push_back(new D(&BaseSupport::maxX, &BaseSupport::setMaxX, "Max X", String(),
                             "Define maximum force this support can take in X direction"));
    lists.pe.push_back(new D(&BaseSupport::maxY, &BaseSupport::setMaxY, "Max Y", String(),
                             "Define maximum force this support can take in Y direction"));
    lists.pe.push_back(new D(&BaseSupport::maxZ, &BaseSupport::setMaxZ, "Max Z", String(),
                             "Define maximum force this support can take in Z direction"));
    lists.pe.push_back(new D(&BaseSupport::minX, &BaseSupport::setMinX, "Min X", String(),
                             "Define minimum force this support can take in X direction"));
    lists.pe.push_back(new D(&BaseSupport::minY, &BaseSupport::setMinY, "Min Y", String(),
                             "Define minimum force this support can take in Y direction"));
    lists.pe.push_back(new D(&BaseSupport::minZ, &BaseSupport::setMinZ, "Min Z", String(),
                             "Define minimum force this support can take in Z direction"));

    // A code of the type table; one without an entry reads as "Undefined support type" and decides
    // nothing (the fixities and limits do).
    lists.xml.push_back((new XmlAttributeDirect<BaseSupport, int>(&BaseSupport::type_, "type", supportTag))
                            ->ranged(ranges::count()));
    using XB = XmlAttribute<BaseSupport, bool>;
    using XD = XmlAttribute<BaseSupport, double>;
    // The translation flags must stay ahead of the limits, since values are applied in list order
    // and setXFixed() resets both limits. With xT true and maxX 50, the maximum becomes 1e30 and
    // then 50; the other way round the 50 would be lost.
    lists.xml.push_back(XB::make(&BaseSupport::isXFixed, &BaseSupport::setXFixed, "xT", supportTag));
    lists.xml.push_back(XB::make(&BaseSupport::isYFixed, &BaseSupport::setYFixed, "yT", supportTag));
    lists.xml.push_back(XB::make(&BaseSupport::isZFixed, &BaseSupport::setZFixed, "zT", supportTag));
    lists.xml.push_back(XB::make(&BaseSupport::isXRotFixed, &BaseSupport::setXRotFixed, "xRot", supportTag));
    lists.xml.push_back(XB::make(&BaseSupport::isYRotFixed, &BaseSupport::setYRotFixed, "yRot", supportTag));
    lists.xml.push_back(XB::make(&BaseSupport::isZRotFixed, &BaseSupport::setZRotFixed, "zRot", supportTag));
    // The force a support takes, each way: up to the model's "no limit".
    const ValueRange force = ValueRange::within(unbounded);
    lists.xml.push_back(
        XD::make(&BaseSupport::maxX, &BaseSupport::setMaxX, "maxX", supportTag)->ranged(force));
    lists.xml.push_back(
        XD::make(&BaseSupport::maxY, &BaseSupport::setMaxY, "maxY", supportTag)->ranged(force));
    lists.xml.push_back(
        XD::make(&BaseSupport::maxZ, &BaseSupport::setMaxZ, "maxZ", supportTag)->ranged(force));
    lists.xml.push_back(
        XD::make(&BaseSupport::minX, &BaseSupport::setMinX, "minX", supportTag)->ranged(force));
    lists.xml.push_back(
        XD::make(&BaseSupport::minY, &BaseSupport::setMinY, "minY", supportTag)->ranged(force));
    lists.xml.push_back(
        XD::make(&BaseSupport::minZ, &BaseSupport::setMinZ, "minZ", supportTag)->ranged(force));
}

BaseSupport::BaseSupport() = default;
BaseSupport::BaseSupport(int prototype) : Object(prototype) {}
// Only the list of pointers is emptied; the containers themselves are not deleted here.
BaseSupport::~BaseSupport() { levelContainers_.clear(); }

int BaseSupport::instanceNumber() const {
    static std::atomic<int> counter{0};
    return ++counter;
}

String BaseSupport::typeName() const {
    // Called for its side effect: it makes sure the table has been built before the lookup.
    typeTexts();
    return typeTable().text(type_, baseSupportContext, "Undefined support type");
}

void BaseSupport::setTypeName(const String& text) {
    typeTexts();
    // The table writes the code it finds straight into type_. Fixities and limits do not follow
    // the type.
    typeTable().code(text, type_);
}

// Bits 0 to 2 are the translations along x, y, z and bits 3 to 5 the rotations. Fixing x
// translation and y rotation gives 1 + 16 = 17. An update is requested even if the bit already had
// that state.
void BaseSupport::setBit(int bit, bool on) {
    if (on)
        fixities_ |= (1u << bit);
    else
        fixities_ &= ~(1u << bit);
    update();
}

void BaseSupport::setTranslation(int axis, bool fixed) {
    setBit(axis, fixed);
    max_[axis] = fixed ? unbounded : 0.0;
    min_[axis] = fixed ? -unbounded : 0.0;
}

// The early return is what separates this from setTranslation(): a fixed axis with maximum 50
// keeps it here, while setXFixed(true) would raise it to 1e30.
void BaseSupport::fix(int axis) {
    if (fixities_ & (1u << axis))
        return;
    setTranslation(axis, true);
}

void BaseSupport::free(int axis) {
    if (!(fixities_ & (1u << axis)))
        return;
    setTranslation(axis, false);
}

// On a new support, setMaxX(50) stores 50 and sets bit 0, while the minimum stays 0, so the axis
// is fixed with limits 0 to 50. Storing 0 neither frees the axis nor requests an update.
void BaseSupport::setLimit(double (&limits)[3], int axis, const double& value) {
    if (limits[axis] == value)
        return;
    limits[axis] = value;
    if (value != 0.0) {
        fixities_ |= (1u << axis);
        update();
    }
}

void BaseSupport::update() {
    // The fixity and limit setters also run while XML values are applied; without this test each
    // of them could set off an update on a half-read object.
    if (ReadingState::isReading())
        return;
    Object::update();
}

void BaseSupport::deactivate() {
    // A second call must not get past this point: it would save the already cleared bits and lose
    // the real ones.
    if (!isActive())
        return;
    Object::deactivate();
    savedFixities_ = fixities_;
    // The limits stay in their arrays but read as 0 while the bits are clear; they show again once
    // activate() puts the bits back.
    fixities_ = 0;
    update();
}

void BaseSupport::activate() {
    if (isActive())
        return;
    Object::activate();
    fixities_ = savedFixities_;
    update();
}

void BaseSupport::placeView(Parent* parent) {
    // The base class places the view first; currentView() may still be null, and then there is
    // nothing to show.
    Object::placeView(parent);
    if (ObjectView* v = currentView())
        v->show();
}

} // namespace kfx
