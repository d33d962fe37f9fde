#pragma once

#include "geometry/BoundingBox.h"
#include "kfx/model/SpatialValues.h"
#include "kfx/object/Object.h"
#include "kfx/object/ObjectLink.h"
#include "kfx/object/XmlLimits.h"
#include "kfx/part/Part.h"
#include "kfx/part/ProjectRoot.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace dxf {
struct ImportedShapes;
} // namespace dxf

namespace kfx {

class ActionsStack;
class Application;
class Node;
class Selection;
class Project;
class PropertyOverrides;
class ReadContext;
class ReportData;
class TestInformation;
class XmlIOConverter;

/// What the project asks of the interface around it: the viewer's camera and preview image,
/// the main form's progress label, refresh and solved state. Headless, nothing is shown and no
/// camera is kept. The interface registers one with Project::setInterface.
class ProjectInterface {
public:
    virtual ~ProjectInterface() = default;
    /// The viewer's view description: names and values, alternating.
    virtual QStringList exportView() { return {}; }
    /// Restores a view description given as (name, value) pairs.
    virtual void importView(const QList<QPair<QString, QString>>& pairs) { (void)pairs; }
    /// A PNG image of the project being saved, as its file's preview (the window's current view
    /// where it shows that project); with render false an image that needs no rendering.
    virtual QByteArray previewPng(Project& project, int width, int height, bool render) {
        (void)project, (void)width, (void)height, (void)render;
        return {};
    }
    /// Whether this interface draws pictures of the model for reports; headless, none.
    virtual bool makesViewPictures() const { return false; }
    /// The report's picture of the model as PNG bytes: the current camera kept as the home
    /// position, then the front view zoomed to everything and out one step, cropped to the drawing
    /// with a margin of 2 pixels and fitted into width × height keeping its aspect. Empty when the
    /// picture could not be made.
    virtual QByteArray reportViewPng(int width, int height) {
        (void)width, (void)height;
        return {};
    }
    /// Front view, zoom to everything, orthographic camera.
    virtual void resetCamera() {}
    /// Zooms the viewer to the box between two corners.
    virtual void zoomTo(const geometry::Point& min, const geometry::Point& max) { (void)min, (void)max; }
    /// Zooms the viewer to show everything.
    virtual void zoomAll() {}
    /// Switches the display of the construction lines on or off.
    virtual void showConstructionLines(bool on) { (void)on; }
    /// Puts the text on the progress label, if a progress dialog is open.
    virtual void showProgressText(const QString& text) { (void)text; }
    /// The main form's refresh once a project was opened.
    virtual void refreshAfterOpen() {}
    /// The main form's solved (true) or unsolved (false) state.
    virtual void showSolvedState(bool solved) { (void)solved; }
    /// Before a save: the deformation scale of the views goes back to 0.
    virtual void beforeSave() {}
};

/// Reads a DXF drawing into its points and segments. A project of a layer that links the DXF
/// library makes one (Project::newDxfReader); without one, DXF files cannot be imported.
class DxfReader {
public:
    virtual ~DxfReader() = default;
    /// The project the drawing is read for: the drawing's construction lines go into it. Set
    /// before importFile; none by default.
    virtual void setProject(Project* project) { (void)project; }
    /// Reads the file; false on failure (message() says why).
    virtual bool importFile(const QString& fileName) = 0;
    /// The import report: counts of identified and ignored entities, or the error.
    virtual QString message() const = 0;
    /// The drawing read (its points and segments); the caller takes it over.
    virtual std::shared_ptr<dxf::ImportedShapes> takeImported() = 0;
};

/// A project: the root of a model. It owns its top-level parts and the part of the construction
/// lines, keeps the title, comments and tags, the saved and locked (solved) state and the model's
/// bounding box, and opens and saves project files. Every analysis layer derives its project from
/// it. The objects it holds reach it as their owning project. An application that exists when the
/// project is made takes it in (its services reach the project's objects); the application owns
/// the project the window shows.
class Project : public Object, public ProjectRoot, public SpatialValuesOwner {
    KFX_OBJECT(Project, Object)

public:
    Project();
    ~Project() override;
    Project* create() const override { return new Project(); }
    ProjectContext* projectContext() const override { return const_cast<Project*>(this); }
    /// The object's print, then the class name.
    void print(QTextStream& stream) const override;

    /// Ends the project: clears the selection and the file-key map and deletes it (through the
    /// application when it is the current one).
    void close();
    /// Makes this the current project of the application that holds it (the one before is
    /// deleted); nothing for a project no application holds.
    void setCurrent();
    /// The application that took the project in and whose services its objects reach; null for a
    /// project made before any application or outliving it.
    Application* application() const;
    /// The top-level parts as the user made them, in order, which the window lists: while an
    /// analysis has cut the model for a solve, the parts it set aside stand in place of the pieces
    /// it made. The parts themselves here.
    virtual std::vector<Part*> userParts() const { return parts.elements(); }
    /// The part the user made that a part stands for (the one a solve cut it from): the part
    /// itself here.
    virtual Part* userPartOf(Part* part) const { return part; }
    /// f on every shape of every top-level part and of its sub-parts, in container order.
    void forEachShape(void (Shape::*f)());
    void forEachShape(void (Shape::*f)() const) const;
    /// Hides the view of every shape.
    void hideViewer();
    /// Index of the project's current load case, from 0: the one the views show while the project
    /// is open.
    virtual int currentLoadCaseIndex() const { return 0; }
    /// Updates every part, then redraws every shape's view.
    void updateView() override;
    /// Forward only a change of the active state.
    void activate() override;
    void deactivate() override;

    // ---- file format ----

    /// The file-format tag template of project files: "kfx_file_V_XXX".
    static QString fileFormatTemplate() { return QStringLiteral("kfx_file_V_XXX"); }
    /// The name given to the documents that project files are written to and converted in.
    static QString documentName() { return QStringLiteral("Corvane"); }
    /// The name of the recovery file.
    static QString recoveryFileName() { return QStringLiteral("recovery.bak"); }
    /// The tag this build writes: the product name, "_file_V_" and the first three components of
    /// the version joined by "_" ("VIREO_file_V_3_6_1").
    virtual QString fileVersionTag() const;
    /// The root tag saving writes and opening compares with first; "kfx_file_V_XXX" until the
    /// product's project sets it.
    static QString& currentFileTag();
    /// The program version text recorded in a file's version history.
    static QString versionText();
    /// "kfx_Project".
    static QString classTag();
    /// The file versions that this build declares a file it writes readable by.
    /// This build's tag with compatibility 0; layers answer their own list.
    virtual QList<SupportedVersion> supportedVersions() const;
    /// Appends the "support" element with one child per supported version.
    void writeSupportList(QDomDocument& document, QDomElement& root);
    /// Fills the "options" element: camera, preview image and version history.
    void writeOptions(QDomDocument& document, QDomElement& options);
    /// Reads the camera and version history from an "options" element.
    bool readOptions(const QDomElement& options);
    // Limits of a project file, near the largest project the program writes (about 0.3 MB, 3,600
    // elements, 9,500 attributes, 19 deep) with a wide margin. A file past one is refused with
    // the limit it broke before any tree is built.
    /// The largest project file, plain or uncompressed, that is read (bytes).
    static constexpr qint64 maxFileSize = XmlIO::maximumUncompressedSize;
    /// The deepest element nesting a project file may have.
    static constexpr int maxNesting = 200;
    /// The most elements a project file may hold.
    static constexpr qint64 maxElements = 250000;
    /// The most attributes a project file may hold.
    static constexpr qint64 maxAttributes = 1000000;
    /// The limits above, for reading a project file or a model file.
    static XmlLimits fileLimits() { return {maxFileSize, maxNesting, maxElements, maxAttributes}; }

    // ---- open ----

    /// Opens the file into this project (a fresh one); false when it failed (the reason was
    /// shown). Nothing escapes: exceptions are reported and answer false.
    virtual bool open(const QString& fileName);
    /// Opening without the exception guard: imports, version check, conversion, the object passes.
    virtual bool openDocument(const QString& fileName);
    /// Reads the project from the bytes of a project file (written by writtenBytes or read from
    /// a file) as openDocument reads a file; fileName only names it in messages.
    bool openBytes(const QByteArray& bytes, const QString& fileName);
    /// Opens the file into a new project of the current project's class (or a kfx::Project) and
    /// makes it current only when the open succeeded; otherwise the project open before stays
    /// current and unchanged. With a history (that of the current project, whose undo snapshot the
    /// file is), the project read takes it over.
    static bool openAsCurrent(Application& application, const QString& fileName,
                              ActionsStack* history = nullptr);
    /// The same in the process's application; false without one.
    static bool openAsCurrent(const QString& fileName);
    /// Reads a file of at most maxFileSize bytes into bytes, allocating no more than it holds;
    /// false with the reason in error (when given) for a file that cannot be read or is larger.
    static bool readFileBytes(const QString& fileName, QByteArray& bytes, QString* error = nullptr);
    /// Reads a project file, plain or compressed, into the document. False with the reason in
    /// error (when given) for a file that cannot be read, is empty, too large, damaged or not XML.
    static bool readFileIntoDocument(const QString& fileName, QDomDocument& document,
                                     QString* error = nullptr);
    /// Parses bytes as a project document within fileLimits(). Bytes that start as XML are a
    /// plain document, and a fault is reported as an XML error with its line and column; other
    /// bytes are tried as XML in another encoding, then in the compressed form (read with
    /// XmlIO::uncompress, up to maxFileSize). A broken limit is reported as such.
    static bool parseProjectBytes(const QByteArray& bytes, QDomDocument& document, QString* error = nullptr);
    /// Reads a plain XML file (a model to import) into the document within fileLimits(); false
    /// with the reason in error (when given) otherwise.
    static bool readXmlFile(const QString& fileName, QDomDocument& document, QString* error = nullptr);
    /// Whether the root's tag belongs to a file this build reads (converting older ones); the
    /// file's version and its flags go to the read.
    virtual bool checkFileVersion(const QDomElement& root, const QString& fileName, ReadContext& read);
    /// The decision for older and placeholder tags; true here, layers select a conversion and
    /// set the read's flags.
    virtual bool checkFileTag(const QDomElement& root, const QString& fileName, ReadContext& read);
    /// Compares two version digit texts ("3_6_1", "3_5_g", "10_0_0") component by component,
    /// numbers as numbers: negative, 0 or positive as a is older, equal or newer than b.
    static int compareVersions(const QString& a, const QString& b);
    /// The product that wrote a file: its root tag up to "_file"; empty when unreadable.
    static QString fileProductName(const QString& fileName);
    /// Files of versions before the construction-lines part was stored get one.
    void ensureConstructionLinesPart();
    /// The reason the last open of this project failed; empty after a success.
    QString openError() const { return openError_; }
    /// The faults of the command line's property overrides judged by the last open of this
    /// project (one text per override that did not take effect); empty when all did or none
    /// applied to the file.
    QStringList propertyOverrideFaults() const { return propertyOverrideFaults_; }
    /// Why the last save of this project failed (the system's reason); empty after a success.
    QString saveError() const { return saveError_; }

    // ---- save ----

    /// Saves the project; logs the outcome. Nothing escapes: exceptions answer false.
    virtual bool save(const QString& fileName, bool compress);
    /// Builds and writes the document; does not log.
    virtual bool saveDocument(const QString& fileName, bool compress);
    /// The whole project as a document, as saveDocument writes it.
    QDomDocument buildDocument();
    /// Writes the document atomically: the file is replaced only once all of it was written, so
    /// a failed save keeps the old file. Compressed: UTF-8 text through qCompress.
    static bool writeDocument(const QDomDocument& document, const QString& fileName, bool compress,
                              QString* error = nullptr);
    /// Writes the bytes to a temporary file and renames it over the file only when every byte
    /// was written; false (the old file kept) otherwise, with the reason in `error` when given.
    static bool writeFileAtomically(const QString& fileName, const QByteArray& bytes,
                                    QString* error = nullptr);

    // ---- imports and exports ----

    static bool isDxfFile(const QString& fileName);
    static bool isXmlFile(const QString& fileName);
    /// Imports a DXF drawing; declined (when given) is set when the conversion declined, islands
    /// (when given) when it declined because the drawing holds isolated islands.
    virtual bool importDxf(const QString& fileName, bool* declined = nullptr, bool* islands = nullptr);
    /// Reads the DXF file into its points and segments (null when it could not be read).
    virtual bool readDxf(const QString& fileName, std::shared_ptr<dxf::ImportedShapes>& entities);
    /// Turns the drawing read into model objects; true here, the analysis layers convert. islands
    /// (when given) is set when a refusal is for isolated islands.
    virtual bool convertDxfEntities(dxf::ImportedShapes* entities, bool* islands = nullptr);
    /// Reads an XML model file; false here, the engineering layers read theirs.
    virtual bool importXmlModel(const QString& fileName);
    /// Writes the model as a DXF drawing (writeDxfDrawing). A failure is reported through the
    /// messenger and leaves no file (an older one stays as it was).
    virtual void exportDxf(const QString& fileName);
    virtual void exportPlot(int format, const QString& fileName);
    /// A drawing (0 DXF, 1 Asymptote, 2 EPS), with the solution's entities when asked; the
    /// layers that draw a solution override it, the others draw the model.
    virtual void exportPlot(int format, const QString& fileName, bool withSolution) {
        (void)withSolution;
        exportPlot(format, fileName);
    }
    virtual void exportLPVariables(const QString& fileName) { (void)fileName; }
    /// Table and script exports through the parts' row writers; false when the file could not
    /// be written.
    bool exportCsv(const QString& fileName);
    bool exportGsa(const QString& fileName);
    bool exportScriptCylinder(const QString& fileName);
    bool exportScriptLine(const QString& fileName);
    /// A new reader of DXF drawings for this project; null here, where DXF files cannot be
    /// imported (the layers that link the DXF library give theirs).
    virtual std::unique_ptr<DxfReader> newDxfReader() const { return nullptr; }
    /// Writes the model as a DXF drawing; throws when the file cannot be written. Here, where no
    /// DXF writer is available, it says so and writes nothing (the layers that link the DXF
    /// library write the drawing).
    virtual void writeDxfDrawing(const QString& fileName);

    // ---- state ----

    const QString& title() const { return title_; }
    /// A project without a name of its own shows as its title, or as "Project" without one.
    QString shownName() const override;
    void setTitle(const QString& title) { title_ = title; }
    const QString& comments() const { return comments_; }
    void setComments(const QString& comments) { comments_ = comments; }
    const QString& tags() const { return tags_; }
    void setTags(const QString& tags) { tags_ = tags; }

    void setSaved(bool saved) { saved_ = saved; }
    bool isSaved() const { return saved_; }
    /// Saved becomes not modified; answers the new saved state.
    bool setModified(bool modified) {
        saved_ = !modified;
        return saved_;
    }
    bool isModified() const { return !saved_; }
    /// Marks this project modified, unless a project file is being read.
    void markModified() override;
    /// Whether the project redraws the views of its objects (its viewer updates are on).
    bool updatesViews() const override { return viewerUpdates_; }
    /// The services of the application that holds the project (as an object's and as a project's).
    ApplicationServices* services() const { return ProjectContext::services(); }

    /// Locked while it holds and shows a solution.
    bool isLocked() const override { return locked_; }
    /// Locks (solved) or unlocks; the interface shows the solved or unsolved state.
    void setLocked(bool locked);
    /// Asks to unlock a locked project. Answers true when the user cancelled; unlocked says
    /// whether the project was unlocked.
    bool askToUnlock(bool& unlocked);
    /// Whether askToUnlock asks; "Yes (do not ask again)" clears it.
    static bool& askBeforeUnlocking();
    /// The unsolved state; layers first clear their solution.
    virtual void reset();
    virtual void showSolved();
    /// Brings the views of the project's objects up to the model after work done without them (a
    /// solved copy the window now shows): each object's view updated, or made as it would have
    /// been when the object was placed, parents first; an inactive object's views are hidden.
    /// Nothing while the project draws no views.
    void realiseViews();
    /// Called on the solved and unsolved state changes.
    std::function<void()> onSolved;
    std::function<void()> onReset;

    bool cameraRestored() const { return cameraRestored_; }
    bool conversionPending() const { return conversionPending_; }
    void setConversionPending(bool pending) { conversionPending_ = pending; }
    const QStringList& versionHistory() const { return versionHistory_; }

    /// Turns viewer updates on (and redraws the project) or off.
    void enableUpdateViewer();
    void disableUpdateViewer() { viewerUpdates_ = false; }
    bool isViewerUpdateEnabled() const { return viewerUpdates_; }
    bool isUpdateViewerEnabled() const { return viewerUpdates_; }

    BoundingBox& boundingBox() override { return boundingBox_; }
    /// The box of every top-level part; the characteristic length is its diagonal in the plane.
    void updateBoundingBox();
    /// The cached characteristic length, 1 when none was computed.
    double characteristicLength() const;
    /// Every part and sub-part lies in the plane z = 0 (a part without geometry does not).
    bool isTwoDimensional();
    /// The first top-level part whose link identifier is the text; none here, the engineering
    /// layer knows its zones.
    virtual Part* findZone(const QString& identifier);
    /// Selects the object a message link names: "zone:" and the object's key, or a zone's name;
    /// nothing for an unknown key or name.
    void objectLinkActivated(const QString& link);
    /// A message link to an object: its key as the target ("zone:" and the key) and the text
    /// escaped, so that no name can change the message's markup.
    static QString objectLink(const Object& object, const QString& text);
    static QString objectLinkScheme() { return kfx::objectLinkScheme(); }
    bool isEmpty() const override { return false; }
    Container<Part>& topLevelParts() override { return parts; }
    Container<SpatialValues>& ownedSpatialValues() override { return spatialValues; }
    /// A new plain node; the layout-optimization layers make their own.
    virtual Node* createNode();
    /// Whether the geometry manager keeps quiet about lines it could not split; the engineering
    /// project answers.
    bool suppressesSplitMessages() const override { return false; }

    /// The part that holds the construction lines, made when there is none.
    Part* constructionLinesPart() override;
    /// The part, when there is one; makes nothing.
    Part* constructionLinesPartIfAny() const override { return constructionLinesPart_; }
    void addConstructionLine(Shape* line);
    void removeConstructionLine(Shape* line) override;
    void deleteConstructionLines();
    /// Deletes the top-level parts with the shapes they hold.
    void deleteParts();

    /// The project's regression-test record, read by opening and written by saving.
    TestInformation& testInformation() const { return *testInformation_; }
    /// The project's undo history: every action on its objects records there.
    ActionsStack& history() const { return *history_; }
    /// Gives this project's history to another project (an undo snapshot read in this one's place)
    /// and takes the other's in exchange.
    void exchangeHistory(Project& other);
    /// The temperature the model gives at a point and time; 0 in every project of this system.
    virtual double temperatureAt(double x, double y, double time) const {
        (void)x, (void)y, (void)time;
        return 0.0;
    }

    void setReportData(std::unique_ptr<ReportData> data);
    ReportData* reportData() const { return reportData_.get(); }
    void setConverter(std::unique_ptr<XmlIOConverter> converter);
    XmlIOConverter* converter() const { return converter_.get(); }
    /// The document of a file being opened; null otherwise.
    QDomDocument* document() const { return document_.get(); }
    QDomElement supportElement() const { return supportElement_; }

    const std::vector<Object*>& chosenObjects() const { return chosenObjects_; }
    void setChosenObjects(const std::vector<Object*>& objects) { chosenObjects_ = objects; }

    void log(const QString& text) const;
    void showProgressText(const QString& text) const;
    /// The interface the project reports to; null (the default) is headless.
    static void setInterface(ProjectInterface* view);
    static ProjectInterface& interface();
    /// The interface this project reports to: the installed one while the project draws views;
    /// the headless one for a project read without views.
    ProjectInterface& shownInterface() const;

    // ---- the solve's copy ----

    /// The project as its own writer writes it to a file, in memory, without the preview picture.
    /// Only on the views' thread when the project is shown (the writer asks the views for the
    /// camera).
    QByteArray writtenBytes();
    /// An owned copy of this project without views: read, as a file is opened headless, from the
    /// tree that writtenBytes writes, in the form a read of those bytes gives (keepReadForm), so
    /// its objects, names and keys are the user's. It belongs to no
    /// window: it draws nothing, and may be solved on any thread. Null
    /// (with the reason in error) when the copy cannot be read.
    std::unique_ptr<Project> copyWithoutViews(QString* error = nullptr);

    // ---- XML ----

    /// "kfx_Project": the object level, "t" and "constructionLinesPart", the containers, then the
    /// loose objects.
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;
    /// Reads the "kfx_Project" element found from the given one.
    bool readXml(const QDomElement& element, bool reportUnknown) override;
    /// The tree passes go on to the containers, then the loose objects; the pass before a read
    /// goes no further than the project, which runs beforeRead on what it holds.
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void enterTreePass(TreePass pass, ReadContext& read) override;
    /// Once the values read are applied, the construction part read is checked; once the tree
    /// is updated after an open, the interface refreshes.
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    std::vector<XmlIO*>* containers() override { return &containers_; }
    std::vector<XmlIO*>* childObjects() override { return &looseObjects_; }

    /// Reads an object tree from its element with the passes of a project open, in order: read
    /// (unknown attributes reported), apply, command-line overrides, post-read hooks, key
    /// renumbering. The read has a context of its own, to which the overrides given apply.
    /// Objects do not redraw meanwhile; the reading flags are cleared on every exit.
    /// Answers false (with a log line) when reading threw; what was read stays consistent. The
    /// read reports to the services of the root's project; a root in no project reports where
    /// the read context's messages go (ReadMessages), and with none to no one.
    static bool readTree(Object& root, const QDomElement& element,
                         const PropertyOverrides* overrides = nullptr);
    /// The same in the read context given (which may know file keys of objects outside the tree).
    static bool readTree(Object& root, const QDomElement& element, ReadContext& read);
    /// Writes the object's element (with its children) into the document and answers it.
    static QDomElement writeTree(Object& root, QDomDocument& document);

    // ---- flags of opening and saving; the reading, post-read, geometry-update and viewer
    // flags are those of the read running on the calling thread (ReadContext), all clear outside
    // one ----

    /// True from the start of reading a file's elements until the apply and override passes end.
    static bool isReading();
    /// True while the post-read tree hooks run.
    static bool isPostReadRunning();
    /// False while a file's elements are read (the reading pass): geometric objects do not
    /// propagate links.
    static bool geometryUpdatesEnabled();
    /// True while the project's history writes it to an undo snapshot or reads one into it: opening
    /// and saving do not log.
    bool isSnapshotting() const;
    /// True from the viewer refresh to the end of an open.
    static bool isUpdatingViewerAfterOpen();
    /// True while the project is written.
    bool isSavingFile() const { return savingFile_; }
    /// True while the project is written for its copy (writtenBytes).
    bool isWritingCopy() const { return writingCopy_; }

protected:
    /// What a copy (copyWithoutViews) takes over that the file does not hold; nothing here.
    virtual void copyStateTo(Project& copy) const { (void)copy; }

private:
    /// The construction part read must be one of the loose parts; it is dropped (and reported) if not.
    void checkConstructionLinesPart();
    /// The construction lines of the project before an import, to take away the ones the import
    /// made should it not go through (with the construction-line part, when it made that too).
    class ConstructionLinesBefore {
    public:
        explicit ConstructionLinesBefore(Project& project);
        void takeBack();
        /// Some construction line was made since.
        bool added() const;

    private:
        std::vector<Shape*> lines() const;
        Project& project_;
        bool hadPart_;
        std::unordered_set<const Shape*> lines_;
    };

    template <class F> void forEachHeld(F f);
    /// Deletes the parts (each once) and then the lines and points they and their sub-parts held.
    void deletePartsWithShapes(const std::vector<Part*>& parts);
    bool readProjectTree(ReadContext& read, const QDomElement& root, QDomElement& projectElement,
                         bool releaseWhileReading);
    bool refuse(const QString& fileName, const QString& reason);
    /// The open of the tree in document_, from the version check on. A file's tree (fromFile) is
    /// let go while it is read and its memory given back to the system afterwards; the copy's
    /// (copyWithoutViews) goes whole once read, and its memory stays for the solve that follows.
    bool openParsedDocument(const QString& fileName, bool fromFile);

    std::vector<XmlIO*> containers_;
    std::vector<XmlIO*> looseObjects_;
    /// Loose objects made while reading, owned by the project.
    std::vector<std::unique_ptr<Object>> ownedLoose_;
    kfx::XmlValues projectValues_;
    QString title_ = QStringLiteral("New Project");
    QString comments_;
    QString tags_;
    bool conversionPending_ = false;
    std::unique_ptr<ReportData> reportData_;
    std::unique_ptr<TestInformation> testInformation_;
    std::unique_ptr<ActionsStack> history_;
    bool savingFile_ = false;
    bool writingCopy_ = false;
    std::unique_ptr<XmlIOConverter> converter_;
    std::unique_ptr<QDomDocument> document_;
    bool saved_ = false;
    bool locked_ = false;
    bool cameraRestored_ = false;
    bool viewerUpdates_ = true;
    BoundingBox boundingBox_;
    QDomElement supportElement_;
    double characteristicLength_ = 0.0;
    Part* constructionLinesPart_ = nullptr;
    QStringList versionHistory_;
    std::vector<Object*> chosenObjects_;
    QString openError_;
    QStringList propertyOverrideFaults_;
    QString saveError_;
    bool destroying_ = false;

public:
    /// The top-level parts, owned by the project.
    Container<Part> parts{this, QStringLiteral("parts")};
    /// The project's fields of values (grids), owned by the project; adding makes the project
    /// their parent.
    Container<SpatialValues> spatialValues{this, QStringLiteral("spatialValues"), false};
};

} // namespace kfx
