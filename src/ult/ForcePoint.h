#pragma once

#include "kfx/model/ClassLevel.h"
#include "kfx/part/Container.h"
#include "kfx/shapes/Point.h"
#include "ult/Matrix.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace mpl {
class Variable;
}

namespace ult {

/// A model point that adds free columns to the LP: each bit of the mask "xTerms" from 16 to 32768
/// gives one column (bounds -1e30 and 1e30, kind 1, tagged with the bit). The columns belong to
/// the program they were made in; once it is reset or gone the point lists none.
class ForcePoint : public kfx::Point {
    KFX_OBJECT(ForcePoint, kfx::Point)
public:
    ForcePoint();
    /// The prototype constructor.
    explicit ForcePoint(int prototype);
    ~ForcePoint() override;
    ForcePoint* create() const override { return new ForcePoint(); }

    /// "ult_ForcePoint" with "xTerms" and "id" (always written), "kfx_Point" as first child.
    KFX_LEVEL_XML_OPERATIONS
    std::vector<kfx::XmlIO*>* containers() override { return &levelContainers_; }
    int instanceNumber() const override;

    int xTerms() const { return xTerms_; }
    /// Stores the mask; the columns are made by createVariables.
    void setXTerms(const int& mask) { xTerms_ = mask; }
    int id() const { return id_; }
    void setId(const int& id) { id_ = id; }
    /// Makes the columns of the stored mask in the program; columns made before in the same
    /// program stay listed.
    virtual void createVariables(Matrix& program);
    /// The columns, in creation order, while their program is reached; empty otherwise.
    std::vector<mpl::Variable*> variables() const;

private:
    kfx::XmlValues levelValues_;
    std::vector<kfx::XmlIO*> levelContainers_;
    int id_ = 0;
    std::unique_ptr<BaseContainer<mpl::Variable>> variables_;
    int xTerms_ = 0;
    Matrix::Link program_;
};

} // namespace ult
