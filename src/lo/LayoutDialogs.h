#pragma once

#include "kfx/app/Messenger.h"
#include "lo/DxfConverter.h"
#include "lo/Zone.h"

namespace kfx {
class ApplicationServices;
} // namespace kfx

namespace lo {

/// The dialogs of the layout-optimisation model that the window shows. The window's form
/// implements them; without a window none is found, and the model goes on as the command line
/// does (no material dialog; the proposed import options).
class LayoutDialogs : public virtual kfx::LayerDialogs {
public:
    /// The material dialog of a zone's list of entries (the zones selected with it edited
    /// together).
    virtual void editZoneEntries(Zone& zone, const Zone::MaterialDialogRequest& request) = 0;
    /// The options step of a DXF import: shows the options proposed for the drawing and lets the
    /// user change them; false when the user cancelled.
    virtual bool chooseDxfImportOptions(const dxf::ImportedShapes& drawing, const kfx::BoundingBox& box,
                                        const QStringList& layers, DxfImportOptions& options) = 0;

    /// The window's, reached through the services of a project; null without a window.
    static LayoutDialogs* of(kfx::ApplicationServices* services);
};

} // namespace lo
