#pragma once

namespace kfx {

class Variant;

/// Root interface of model objects and their views: an update hook and the observer hook through
/// which a Variant reports its changes.
class BaseBase {
public:
    BaseBase() = default;
    BaseBase(const BaseBase&) = default;
    BaseBase& operator=(const BaseBase&) = default;
    virtual ~BaseBase() = default;

    /// Redraws whatever shows this object; nothing here.
    virtual void update() {}
    /// Called after an observed Variant changed; answers whether the change was handled.
    virtual bool variantChanged(Variant& changed) {
        (void)changed;
        return false;
    }
};

} // namespace kfx
