/*
 * Holds LP rows for one creator object and remembers, through a link, the program they were made
 * in. Before the row pointers are used, add, rows and the destructor ask Matrix::reached whether
 * that program still stands, so pointers left from a program that is gone or reset are not
 * followed. The creator is kept both as a plain pointer and as a keyed reference, so that its
 * destruction can be noticed.
 */
#include "ult/ConstraintList.h"

#include "kfx/object/List.h"
#include "kfx/object/XmlAttrib.h"
#include "ult/Matrix.h"

#include <atomic>

namespace ult {

namespace {
const QString listTag = QStringLiteral("ult_ConstraintList");
const QString listClass = QStringLiteral("ult::ConstraintList");
} // namespace

KFX_DEFINE_OBJECT(ConstraintList, kfx::Object)
KFX_DEFINE_LEVEL_XML(ConstraintList, listTag, listClass)

void ConstraintList::describeAttributes(kfx::AttributeSet& lists) {
    lists.xml.push_back(kfx::XmlAttributePointer<ConstraintList, kfx::Object>::make(
        &ConstraintList::creator, &ConstraintList::setCreator, "creator", listTag));
}

ConstraintList::ConstraintList() = default;

ConstraintList::ConstraintList(int prototype) : kfx::Object(prototype) {}

ConstraintList::~ConstraintList() {
    if (Matrix* program = Matrix::reached(program_))
        for (mpl::Constraint* row : constraints())
            if (row)
                program->removeConstraint(row);
    levelContainers_.clear();
}

int ConstraintList::instanceNumber() const {
    // One counter serves all lists and moves on with each call, so two calls on the same list give
    // two different numbers.
    static std::atomic<int> counter{0};
    return ++counter;
}

mpl::Constraint* ConstraintList::add(mpl::Constraint* row) {
    auto* program = dynamic_cast<Matrix*>(row ? row->matrix() : nullptr);
    if (!program)
        return nullptr;
    // Also true for the first row and after a reset of the same program, when nothing is reached.
    // Clearing before the link is renewed keeps rows of two programs from being mixed.
    if (Matrix::reached(program_) != program) {
        constraints().clear();
        program_ = program->link();
    }
    return mpl::ConstraintList::add(row);
}

std::vector<mpl::Constraint*> ConstraintList::rows() const {
    return Matrix::reached(program_) ? constraints() : std::vector<mpl::Constraint*>();
}

kfx::Object* ConstraintList::creator() const {
    if (!creator_)
        return nullptr;
    // The key list forgets an object when it is destroyed (the reference never follows the
    // pointer): a creator that is gone is not reached.
    if (registeredCreator_.key() != 0)
        return registeredCreator_.get();
    return creator_;
}

void ConstraintList::setCreator(kfx::Object* creator) {
    creator_ = creator;
    registeredCreator_ = kfx::ObjectRef(creator);
}

} // namespace ult
