/*
 * Keeps a view in step with its thickness: the view observes its own thickness value and answers a
 * reported change with update().
 */
#include "so/Facet.h"

#include "so/ViewSettings.h"

namespace so {

Facet::Facet(kfx::Object* object) : Facet(object, true) {}

Facet::Facet(kfx::Object* object, bool attach) : Shape(object, attach) { thickness_.setObserver(this); }

Facet::~Facet() { thickness_.setObserver(nullptr); }

// Compares addresses, not values: false tells the caller that the changed variant is not this
// view's thickness.
bool Facet::variantChanged(kfx::Variant& changed) {
    if (&changed != &thickness_)
        return false;
    update();
    return true;
}

void Facet::resetColors() {
    setColor(settings().colour(QStringLiteral("facetDefaultColor"), 0xEBEBEBFFu), Default);
    setColor(settings().colour(QStringLiteral("facetSelectColor"), 0xFA32FAFFu), Select);
}

void Facet::setThickness(double thickness) { thickness_ = kfx::Variant(thickness); }

QImage Facet::facetImage(int, int, geometry::Point*) { return QImage(); }

} // namespace so
