#pragma once

#include "kfx/model/ClassLevel.h"
#include "kfx/object/List.h"
#include "kfx/object/Object.h"
#include "mpl/Constraint.h"
#include "ult/Matrix.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ult {

/// LP rows made by one object (its creator), held as a model object so that it can sit in a
/// container and be written with its creator's key. The rows belong to the program they were made
/// in; the list reaches them only while that program stands unreset, so a list that outlives its
/// program (gone or reset) holds no rows. Destroying the list marks its rows removed.
class ConstraintList : public mpl::ConstraintList, public kfx::Object {
    KFX_OBJECT(ConstraintList, kfx::Object)
public:
    ConstraintList();
    /// The prototype constructor.
    explicit ConstraintList(int prototype);
    /// Marks every row removed while their program is reached (rows of a program gone or reset are
    /// not touched).
    ~ConstraintList() override;
    ConstraintList* create() const override { return new ConstraintList(); }

    /// "ult_ConstraintList" with "creator" when the list has a live creator; no rows are written.
    KFX_LEVEL_XML_OPERATIONS
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }
    int instanceNumber() const override;

    /// Appends a row of a program (duplicates kept). Rows of another program are dropped first; a
    /// row that no program holds is refused (null).
    mpl::Constraint* add(mpl::Constraint* row);
    /// The rows while their program is reached; empty otherwise.
    std::vector<mpl::Constraint*> rows() const;

    /// The creator, null when none was set or it was destroyed since.
    kfx::Object* creator() const;
    void setCreator(kfx::Object* creator);

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    kfx::Object* creator_ = nullptr;
    /// The creator while it lives, when a key list held it: one that went is not reached.
    kfx::ObjectRef registeredCreator_;
    Matrix::Link program_;
};

} // namespace ult
