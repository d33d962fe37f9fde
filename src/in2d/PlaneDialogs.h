#pragma once

#include "kfx/app/Messenger.h"

namespace kfx {
class ApplicationServices;
} // namespace kfx

namespace in2d {

class Material;

/// The dialogs of the plane model that the window shows. The window's form implements them;
/// without a window none is found and nothing opens.
class PlaneDialogs : public virtual kfx::LayerDialogs {
public:
    /// The post-solve display dialog of a material, run modally.
    virtual void showDiagramsDialog(Material& material) = 0;

    /// The window's, reached through the services of a project; null without a window.
    static PlaneDialogs* of(kfx::ApplicationServices* services);
};

} // namespace in2d
