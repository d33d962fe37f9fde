#pragma once

#include "ovk/ObjectsModel.h"
#include "ovk/ObjectsViewer.h"

#include <vector>

namespace eng {
class PhysicalDefinition;
} // namespace eng

namespace lo {

/// The items of a material list: the physical definitions of the project or of one zone, editable
/// ones first. Changing the items of a zone's list changes the zone's assignment.
class PhysicalDefinitionModel : public ovk::ObjectsModel {
    Q_OBJECT
public:
    explicit PhysicalDefinitionModel(kfx::Object* parent = nullptr);
    ~PhysicalDefinitionModel() override;

    /// The definitions of the parent part (a project or a zone) that are of the class or derive
    /// from it (any class for kfx::Id::any()): editable ones first, then the read-only ones, each
    /// in list order. Throws kfx::Exception for any other parent.
    std::vector<eng::PhysicalDefinition*> definitions(const kfx::Id& classId) const;
    void fill() override;
    /// A tool tip names the definition and says whether it is a built-in, read-only one: two
    /// materials of nearly one name are told apart.
    QVariant data(const QModelIndex& index, int role) const override;
    /// For a zone's list: the zone gets exactly the listed definitions.
    void rowsChanged() override;
};

/// The icon list of a material explorer; drops may copy as well as move.
class PhysicalDefinitionViewer : public ovk::ObjectsViewer {
    Q_OBJECT
public:
    PhysicalDefinitionViewer(QWidget* parent, int type) : ovk::ObjectsViewer(parent, type) {}
    ~PhysicalDefinitionViewer() override;

    /// Lists the definitions of the container (a project or a zone) through a PhysicalDefinitionModel
    /// (made when none is given).
    void setContainer(kfx::Object* container, const std::vector<kfx::Id>& identities, const kfx::Id& shown,
                      ovk::ObjectsModel* model, void* extra) override;
};

} // namespace lo
