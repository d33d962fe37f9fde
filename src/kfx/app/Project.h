#pragma once

#include "kfx/object/Object.h"

namespace kfx {

/// The open project: the root of the object tree. This holds what the object framework needs of
/// it: the viewer-update switch, the unsaved-changes mark and the process-wide reading flags.
class Project : public Object {
    KFX_OBJECT(Project, Object)

public:
    Project();
    ~Project() override;

    /// Turns viewer updates on (and redraws the project) or off.
    void enableUpdateViewer();
    void disableUpdateViewer() { viewerUpdates_ = false; }
    bool isUpdateViewerEnabled() const { return viewerUpdates_; }

    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    /// Marks the current project modified, unless a project file is being read.
    static void markModified();

    /// True from the start of reading a file's elements until the apply and override passes end.
    static bool isReading();
    static void setReading(bool reading);
    /// True while the post-read tree hooks run.
    static bool isPostReadRunning();
    static void setPostReadRunning(bool running);

private:
    bool viewerUpdates_ = true;
    bool modified_ = false;
};

} // namespace kfx
