#pragma once

#include "kfx/model/SpatialValues.h"
#include "kfx/object/Object.h"
#include "kfx/part/Part.h"

namespace kfx {

/// The open project: the root of the object tree. This holds what the object framework needs of
/// it: the viewer-update switch, the unsaved-changes mark and the process-wide reading flags.
class Project : public Object {
    KFX_OBJECT(Project, Object)

public:
    Project();
    ~Project() override;

    /// The file-format tag template of project files: "kfx_file_V_XXX".
    static QString fileFormatTemplate() { return QStringLiteral("kfx_file_V_XXX"); }
    /// The name given to the documents that project files are written to and converted in.
    static QString documentName() { return QStringLiteral("Corvane"); }
    /// The name of the recovery file.
    static QString recoveryFileName() { return QStringLiteral("recovery.bak"); }

    /// Turns viewer updates on (and redraws the project) or off.
    void enableUpdateViewer();
    void disableUpdateViewer() { viewerUpdates_ = false; }
    bool isUpdateViewerEnabled() const { return viewerUpdates_; }

    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    /// Marks the current project modified, unless a project file is being read.
    static void markModified();

    /// Reads the project element: the object level, then the overrides given without a key are
    /// bound to the project's file key.
    bool readXml(const QDomElement& element, bool reportUnknown) override;

    /// Reads an object tree from its element with the passes of a project open, in order: read
    /// (unknown attributes reported), apply, command-line overrides, post-read hooks, key
    /// renumbering. Objects do not redraw meanwhile; the reading flags are cleared on every exit.
    /// Answers false (with a log line) when reading threw; what was read stays consistent.
    static bool readTree(Object& root, const QDomElement& element);
    /// Writes the object's element (with its children) into the document and answers it.
    static QDomElement writeTree(Object& root, QDomDocument& document);

    /// True from the start of reading a file's elements until the apply and override passes end.
    static bool isReading();
    static void setReading(bool reading);
    /// True while the post-read tree hooks run.
    static bool isPostReadRunning();
    static void setPostReadRunning(bool running);

    /// The top-level parts: a part joins when activated under the project and leaves when
    /// deactivated or removed. The parts are not owned by this list.
    Container<Part> parts{this, QStringLiteral("parts"), false};
    /// The project's fields of values (grids), owned by the project; adding makes the project
    /// their parent.
    Container<SpatialValues> spatialValues{this, QStringLiteral("spatialValues"), false};
    std::vector<XmlIO*>* containers() override { return &containers_; }

private:
    std::vector<XmlIO*> containers_;
    bool viewerUpdates_ = true;
    bool modified_ = false;
};

} // namespace kfx
