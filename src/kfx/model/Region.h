#pragma once

#include "kfx/model/BaseRegion.h"
#include "kfx/shapes/Shape.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace kfx {

/// The region of a zone, with the nodes generated over its shapes. The zone's key stands for it
/// in key lookups and selection.
class Region : public BaseRegion {
    KFX_OBJECT(Region, BaseRegion)
public:
    /// The region of a zone: resolution (1, 1, 1).
    Region(Part* owner, const QString& name);
    /// A region without owner and with resolution (0, 0, 0).
    explicit Region(const QString& name);
    /// The prototype constructor.
    explicit Region(int prototype);
    ~Region() override;
    Region* create() const override { return new Region(QStringLiteral("emptyRegion")); }

    KFX_LEVEL_XML_OPERATIONS

    /// The name text, or the class name written with "_" when it is empty.
    QString name() const override;
    void setName(const QString& name) override { name_ = String(name); }

    const NodeList& points() const { return *points_; }
    unsigned int numberOfPoints() const override { return static_cast<unsigned int>(points_->size()); }
    /// Deletes the generated nodes.
    void clearPoints() override { points_->clear(); }
    /// Not filled, resolution (1, 1, 1), no nodes.
    void reset() override;

    /// Generates nodes through each included shape at the spacing. False at the first included
    /// entry that is not usable (nodes made before stay, filled unchanged); else filled, true.
    bool fillPoints(bool flag) override;
    /// Generates nodes through the concave handler of the first entry's facet. Without a facet or
    /// a handler nothing is made, filled is unchanged and the answer is false.
    bool fillFromConcaveHandler();
    /// Lets the facets of the included entries split their outlines again, stopping at the first
    /// entry that is not usable. The split's exceptions reach the caller.
    void prepareConcaveHandlers();
    /// The handler of the first included entry when it is usable; else null.
    ConcaveHandler* concaveHandler() override;
    /// The expected number of nodes: for the last included entry, a facet's area over the product
    /// of the x and y spacings, or the shape's own count; 0 when an included entry is not usable.
    double numPotentialPoints(bool applyMultiplier);
    /// The same count at the resolution divided by the multiplier given.
    double numPotentialPointsAt(double multiplier);

    /// The first top-level part of the current project whose region this is; null when none.
    Object* keyOwner() override;
    Object* selectionOwner() override { return keyOwner(); }
    bool showKeyAttribute() const override { return false; }
    int instanceNumber() const override;
    std::vector<XmlIO*>* containers() override { return &levelContainers_; }

private:
    kfx::XmlValues levelValues_;
    std::vector<XmlIO*> levelContainers_;
    String name_;
    std::unique_ptr<NodeList> points_ = std::make_unique<NodeList>(true);
};

} // namespace kfx
