// The project file: its container format, opening and saving.

#include "kfx/app/ActionsStack.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/TestInformation.h"
#include "kfx/app/XmlIOConverter.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/object/DomAttributes.h"
#include "kfx/object/List.h"
#include "kfx/object/ObjectView.h"
#include "kfx/object/ReadContext.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/object/XmlIO.h"
#include "kfx/object/XmlLimits.h"
#include "kfx/object/XmlWriter.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/SingleArc.h"

#include <optional>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QTime>
#include <QtEndian>

#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kfx {

namespace {

QString projectFileTr(const char* text) { return QCoreApplication::translate("kfx::Project", text); }

/// Gives the pages of the heap that nothing holds back to the system when they are many. The tree
/// of a large file takes several times what its objects take, in small blocks that the allocator
/// keeps after they are freed: without this, what the program asks for next (a solve) comes on top
/// of them. The few megabytes a common file's tree leaves are kept: the next work (a solve, the
/// window's copy for it) takes them again at once, and pages handed back would be faulted in anew.
void returnFreedMemory() {
#ifdef __GLIBC__
    constexpr size_t keptFreeBytes = size_t(64) << 20;
    if (mallinfo2().fordblks >= keptFreeBytes)
        malloc_trim(0);
#endif
}

/// The version digits of a tag: the text after its first "V_"; empty without one.
QString versionDigits(const QString& tag) {
    const int at = tag.indexOf(QLatin1String("V_"));
    return at < 0 ? QString() : tag.mid(at + 2);
}

/// One component of a version: its leading number (-1 when it has none) and the rest.
std::pair<long long, QString> versionComponent(const QString& text) {
    int i = 0;
    while (i < text.size() && i < 9 && text[i].isDigit())
        ++i;
    const long long number = i == 0 ? -1 : text.left(i).toLongLong();
    return {number, text.mid(i)};
}

enum class XmlStart { No, AtOnce, AfterSpace };

/// How the bytes start: with "<" (after a UTF-8 byte-order mark, if any), with white space
/// before the "<", with a UTF-16 byte-order mark (as XML), or not as XML.
XmlStart xmlStart(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return XmlStart::AtOnce;
    int i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const int first = i;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    if (i >= bytes.size() || bytes[i] != '<')
        return XmlStart::No;
    return i == first ? XmlStart::AtOnce : XmlStart::AfterSpace;
}

/// The flags of one open's read, set for its reading pass and cleared however it ends: what
/// runs in the read's context after the tree (a refusal, the test information) is not reading.
struct OpenScope {
    explicit OpenScope(ReadContext& read) : read_(read) {
        read.setReading(true);
        read.armZeroKeyWarning(true);
    }
    ~OpenScope() {
        read_.setReading(false);
        read_.setPostReadRunning(false);
        read_.setUpdatingViewerAfterOpen(false);
        read_.armZeroKeyWarning(false);
    }
    ReadContext& read_;
};

/// The key the read's file gives the object, -1 when none.
int fileKeyOf(const ReadContext& read, const Object& object) { return read.searchKey().fileKeyOf(&object); }

/// Lines without both ends, and arcs without a middle point, cannot be drawn, measured or saved
/// as they are: each is dropped with a message naming its key.
void dropIncompleteLines(const ReadContext& read, Part& part, QStringList& dropped) {
    for (Container<Shape>* c : {part.linesContainer(), part.shapesContainer()}) {
        if (!c)
            continue;
        for (Shape* shape : std::vector<Shape*>(c->elements())) {
            auto* line = dynamic_cast<Line*>(shape);
            if (!line)
                continue;
            QString what;
            if (!line->firstPoint() || !line->lastPoint())
                what = QStringLiteral("has no end points");
            else if (auto* arc = dynamic_cast<SingleArc*>(line); arc && !arc->middlePoint())
                what = QStringLiteral("has no middle point");
            if (what.isEmpty())
                continue;
            const QString text = QStringLiteral("%1 (key %2) %3; it was dropped")
                                     .arg(line->className().toQString())
                                     .arg(fileKeyOf(read, *line))
                                     .arg(what);
            XmlAttrib::reportFailure(text);
            dropped << text;
            while (c->remove(shape)) {
            }
            shape->clearParent();
            delete shape;
        }
    }
    if (part.partsContainer())
        for (Part* sub : part.partsContainer()->elements())
            if (sub)
                dropIncompleteLines(read, *sub, dropped);
}

} // namespace

// ---- format ----

QString& Project::currentFileTag() {
    static QString tag = fileFormatTemplate();
    return tag;
}

QString Project::fileVersionTag() const {
    // The product name: the application name up to its first "-", upper case; test runs and an
    // unnamed application write the product's tag all the same.
    QString product = QCoreApplication::applicationName().section(QLatin1Char('-'), 0, 0).toUpper();
    if (product.isEmpty() || product == QLatin1String("TEST"))
        product = QStringLiteral("VIREO");
    QStringList parts = Application::versionText().split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    return product + QStringLiteral("_file_V_") + parts.mid(0, 3).join(QLatin1Char('_'));
}

QString Project::versionText() {
    const QString name = QCoreApplication::applicationName().isEmpty()
                             ? QStringLiteral("vireo")
                             : QCoreApplication::applicationName().section(QLatin1Char('-'), 0, 0);
    return name + QStringLiteral("_gui_") + QStringLiteral("Win64_") + QStringLiteral("version.") +
           Application::versionText();
}

QString Project::classTag() {
    static const QString tag = QStringLiteral("kfx_Project");
    return tag;
}

QList<SupportedVersion> Project::supportedVersions() const { return {{fileVersionTag(), 0}}; }

void Project::writeSupportList(QDomDocument& document, QDomElement& root) {
    QDomElement support = document.createElement(QStringLiteral("support"));
    supportElement_ = support;
    root.appendChild(support);
    for (const SupportedVersion& v : supportedVersions()) {
        QDomElement entry = document.createElement(v.tag);
        entry.setAttribute(QStringLiteral("compatability"), QString::number(v.compatibility));
        support.appendChild(entry);
    }
}

void Project::writeOptions(QDomDocument& document, QDomElement& options) {
    QDomElement camera = document.createElement(QStringLiteral("camera"));
    options.appendChild(camera);
    const QStringList view = shownInterface().exportView();
    for (int i = 0; i + 1 < view.size(); i += 2) {
        const QString name = String(view[i]).xmlName().toQString();
        if (!name.isEmpty())
            camera.setAttribute(name, view[i + 1]);
    }
    // The solve's copy is read by no one but the solve: no picture of it.
    const QByteArray png =
        writingCopy_ ? QByteArray() : shownInterface().previewPng(*this, 800, 800, !isSnapshotting());
    QDomElement preview = document.createElement(QStringLiteral("preview"));
    options.appendChild(preview);
    preview.setAttribute(QStringLiteral("image"), QString::fromLatin1(png.toBase64()));
    const QString version = versionText();
    if (versionHistory_.isEmpty() || versionHistory_.last() != version)
        versionHistory_ << version;
    QDomElement versionElement = document.createElement(QStringLiteral("version"));
    options.appendChild(versionElement);
    versionElement.appendChild(document.createTextNode(versionHistory_.join(QStringLiteral(" | "))));
}

bool Project::readOptions(const QDomElement& options) {
    // A file written without a viewer keeps an empty camera entry: nothing to restore.
    const QDomElement camera = options.firstChildElement(QStringLiteral("camera"));
    cameraRestored_ = !camera.isNull() && camera.attributes().count() > 0;
    if (cameraRestored_) {
        QList<QPair<QString, QString>> pairs;
        for (const QDomAttr& a : domAttributes(camera))
            pairs.append({a.name(), a.value()});
        shownInterface().importView(pairs);
    }
    const QDomElement version = options.firstChildElement(QStringLiteral("version"));
    const QString text = version.isNull() ? QString() : version.firstChild().nodeValue();
    versionHistory_ = text.split(QStringLiteral(" | "), Qt::KeepEmptyParts);
    return true;
}

// ---- reading the bytes ----

bool Project::parseProjectBytes(const QByteArray& bytes, QDomDocument& document, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (bytes.isEmpty())
        return fail(projectFileTr("it is empty"));
    if (bytes.size() > maxFileSize)
        return fail(projectFileTr("it is larger than a project file may be (%1 bytes; at most %2)")
                        .arg(bytes.size())
                        .arg(maxFileSize));
    const XmlLimits limits = fileLimits();
    QString message;
    int line = 0;
    int column = 0;
    QByteArray plain;
    QString why;
    const XmlStart start = xmlStart(bytes);
    if (start != XmlStart::No) {
        // A file that starts as XML is a plain project: what is wrong with it is its XML. (A
        // compressed file starts with its size, whose first byte is never "<".)
        const XmlRead read = readXmlWithinLimits(bytes, document, limits, &message, &line, &column);
        if (read == XmlRead::Read)
            return true;
        if (read == XmlRead::OverLimit)
            return fail(message);
        // Only after white space could the size of a very large compressed file look like XML.
        if (start == XmlStart::AfterSpace && XmlIO::uncompress(bytes, plain, nullptr, maxFileSize)) {
            const XmlRead inflated = readXmlWithinLimits(plain, document, limits, &why);
            if (inflated == XmlRead::Read)
                return true;
            if (inflated == XmlRead::OverLimit)
                return fail(why);
        }
        return fail(projectFileTr("it is not well-formed XML (%1 at line %2, column %3)")
                        .arg(message)
                        .arg(line)
                        .arg(column));
    }
    // Other encodings of XML, then the compressed form.
    if (startsAsXml(decodeXmlText(bytes))) {
        const XmlRead read = readXmlWithinLimits(bytes, document, limits, &why);
        if (read == XmlRead::Read)
            return true;
        if (read == XmlRead::OverLimit)
            return fail(why);
    }
    bool overLimit = false;
    if (!XmlIO::uncompress(bytes, plain, &why, maxFileSize, &overLimit)) {
        if (overLimit)
            return fail(projectFileTr("it inflates to %1 bytes, more than a project file may be (at most %2)")
                            .arg(qFromBigEndian<quint32>(bytes.constData()))
                            .arg(maxFileSize));
        return fail(projectFileTr("it is neither a project file nor a compressed one (%1)").arg(why));
    }
    const XmlRead read = readXmlWithinLimits(plain, document, limits, &message, &line, &column);
    if (read == XmlRead::OverLimit)
        return fail(message);
    if (read == XmlRead::Malformed)
        return fail(projectFileTr("its compressed text is not well-formed (%1 at line %2, column %3)")
                        .arg(message)
                        .arg(line)
                        .arg(column));
    return true;
}

bool Project::readFileBytes(const QString& fileName, QByteArray& bytes, QString* error) {
    bytes.clear();
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(projectFileTr("it cannot be read (%1)").arg(file.errorString()));
    const auto tooLarge = [&](qint64 size) {
        return fail(projectFileTr("it is larger than a project file may be (%1 bytes; at most %2)")
                        .arg(size)
                        .arg(maxFileSize));
    };
    if (file.size() > maxFileSize)
        return tooLarge(file.size());
    // The size the file has, then in pieces whatever lies past it (a file that grows while it is
    // read, one that tells no size), up to one byte past the limit: no more is allocated than the
    // file holds (a read of the limit at once would take the limit for every file).
    bytes.resize(static_cast<int>(file.size()));
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return fail(projectFileTr("it cannot be read (%1)").arg(file.errorString()));
    bytes.resize(static_cast<int>(got));
    char piece[64 * 1024];
    while (bytes.size() <= maxFileSize) {
        const qint64 more = file.read(piece, std::min<qint64>(sizeof piece, maxFileSize + 1 - bytes.size()));
        if (more < 0)
            return fail(projectFileTr("it cannot be read (%1)").arg(file.errorString()));
        if (more == 0)
            break;
        bytes.append(piece, static_cast<int>(more));
    }
    if (bytes.size() > maxFileSize) {
        bytes.clear();
        return tooLarge(maxFileSize + 1);
    }
    return true;
}

bool Project::readFileIntoDocument(const QString& fileName, QDomDocument& document, QString* error) {
    QByteArray bytes;
    return readFileBytes(fileName, bytes, error) && parseProjectBytes(bytes, document, error);
}

bool Project::readXmlFile(const QString& fileName, QDomDocument& document, QString* error) {
    QByteArray bytes;
    if (!readFileBytes(fileName, bytes, error))
        return false;
    QString message;
    int line = 0;
    int column = 0;
    switch (readXmlWithinLimits(bytes, document, fileLimits(), &message, &line, &column)) {
    case XmlRead::Read:
        return true;
    case XmlRead::OverLimit:
        if (error)
            *error = message;
        return false;
    case XmlRead::Malformed:
        break;
    }
    if (error)
        *error = projectFileTr("it is not well-formed XML (%1 at line %2, column %3)")
                     .arg(message)
                     .arg(line)
                     .arg(column);
    return false;
}

QString Project::fileProductName(const QString& fileName) {
    QDomDocument document(QStringLiteral("Temp"));
    readFileIntoDocument(fileName, document);
    const QString tag = document.documentElement().tagName();
    const int at = tag.indexOf(QLatin1String("_file"));
    return at < 0 ? tag : tag.left(at);
}

// ---- version check ----

int Project::compareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('_'));
    const QStringList pb = b.split(QLatin1Char('_'));
    for (int i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const auto ca = versionComponent(i < pa.size() ? pa[i] : QString());
        const auto cb = versionComponent(i < pb.size() ? pb[i] : QString());
        if (ca.first != cb.first)
            return ca.first < cb.first ? -1 : 1;
        if (const int c = QString::compare(ca.second, cb.second); c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

bool Project::checkFileTag(const QDomElement&, const QString&, ReadContext&) { return true; }

bool Project::checkFileVersion(const QDomElement& root, const QString& fileName, ReadContext& read) {
    const QString tag = root.tagName();
    read.setFileVersion(tag);
    if (tag == currentFileTag())
        return true;
    if (tag == fileFormatTemplate())
        return checkFileTag(root, fileName, read);
    if (!tag.contains(QLatin1String("_file_V_")) || versionDigits(tag).isEmpty())
        return refuse(fileName,
                      projectFileTr("it is not a project file (its root element is \"%1\")").arg(tag));
    const QString ownDigits = versionDigits(fileVersionTag());
    const QString ownBase = ownDigits.left(ownDigits.lastIndexOf(QLatin1Char('_'))) + QStringLiteral("_0");
    const QString fileDigits = versionDigits(tag);
    const QString fileProduct = tag.section(QLatin1Char('_'), 0, 0);
    const QString fileDisplay = QString(fileDigits).replace(QLatin1Char('_'), QLatin1Char('.'));
    if (compareVersions(fileDigits, ownDigits) < 0)
        return checkFileTag(root, fileName, read);
    // Held no longer than the check: a handle to an element keeps it, and all it holds, after the
    // document that read it is let go.
    const QDomElement support = root.firstChildElement(QStringLiteral("support"));
    if (support.isNull())
        return true;
    for (QDomNode node = support.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QString entry = versionDigits(node.nodeName());
        if (entry != ownDigits && entry != ownBase)
            continue;
        bool ok = false;
        const int compatibility = node.toElement().attribute(QStringLiteral("compatability")).toInt(&ok);
        if (ok && compatibility == 1)
            log(projectFileTr(
                    "This Corvane:%1 version %2 file is only partially supported. You may wish to reopen it "
                    "in a "
                    "newer version of the software.")
                    .arg(fileProduct, fileDisplay));
        return true;
    }
    if (ApplicationServices* services = this->services())
        services->messageBox(projectFileTr("This Corvane:%1 version %2 file cannot be opened. It is "
                                           "recommended that you use the appropriate software to open it.")
                                 .arg(fileProduct, fileDisplay),
                             1, 1024);
    openError_ = projectFileTr("newer version %1").arg(fileDisplay);
    return false;
}

bool Project::refuse(const QString& fileName, const QString& reason) {
    openError_ = reason;
    if (ApplicationServices* services = this->services())
        services->messageBox(projectFileTr("The file %1 could not be opened: %2.")
                                 .arg(fileName.toHtmlEscaped(), reason.toHtmlEscaped()),
                             0, 1024);
    return false;
}

// ---- open ----

bool Project::open(const QString& fileName) {
    try {
        return openDocument(fileName);
    } catch (const std::exception& e) {
        return refuse(fileName, projectFileTr("reading it failed (%1)").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        return refuse(fileName, projectFileTr("reading it failed"));
    }
}

void Project::ensureConstructionLinesPart() {
    const QString tag = document_ ? document_->documentElement().tagName() : QString();
    bool make = !tag.startsWith(QLatin1String("VIREO"));
    if (!make) {
        const QStringList pieces = versionDigits(tag).split(QLatin1Char('_'));
        bool number = false;
        const int major = pieces.value(0).toInt(&number);
        const bool old = pieces.size() >= 2 && number &&
                         (major < 3 || (major == 3 && QStringList{"a", "b", "c"}.contains(pieces.value(2))));
        if (!old)
            return;
        if (!looseObjects_.empty()) {
            constructionLinesPart_ = dynamic_cast<Part*>(looseObjects_.back());
            return;
        }
        make = true;
    }
    if (make && !constructionLinesPart_)
        (void)constructionLinesPart();
}

bool Project::readProjectTree(ReadContext& read, const QDomElement& root, QDomElement& projectElement,
                              bool releaseWhileReading) {
    OpenScope scope(read);
    showProgressText(projectFileTr("Reading elements"));
    {
        // The elements of each object held in a container are let go once it has read them: the
        // tree shrinks while the objects grow. What is read after this pass (the options, the
        // test information) lies outside every container. (A copy's tree goes whole after the
        // read: freed piece by piece among the allocations of the objects read, it costs the
        // allocator more than its memory is worth for the short time the copy is made.)
        std::optional<XmlIO::ReleasingRead> releasing;
        if (releaseWhileReading)
            releasing.emplace(read, root.ownerDocument());
        if (!readXml(root, true))
            return false;
    }
    showProgressText(projectFileTr("Reading attributes"));
    {
        // A value the file holds that its object cannot take (malformed, out of range, refused by
        // the object) refuses the file: a default in its place would give the answer of another
        // model.
        const RefusedValues refused;
        applyXml(read);
        if (!refused.isEmpty()) {
            for (const RefusedValues::Entry& entry : refused.entries())
                XmlAttrib::reportFailure(entry.message());
            QString first = refused.entries().front().message();
            first.chop(1); // the refusal's full stop
            const int count = static_cast<int>(refused.entries().size());
            openError_ = count == 1
                             ? first
                             : projectFileTr("%1 of its values are refused (listed above), the first: %2")
                                   .arg(count)
                                   .arg(first);
            return false;
        }
    }
    if (PropertyOverrides& overrides = read.propertyOverrides(); overrides.hasPropertyOverrides()) {
        applyOverrides(read);
        overrides.judgePropertyOverrides(read.searchKey());
    }
    read.setReading(false);
    read.setPostReadRunning(true);
    runTreePass(TreePass::Update, read);
    read.setPostReadRunning(false);
    runTreePass(TreePass::PostRead, read);
    // After the hooks, which complete the lines that take their ends from others (polylines).
    QStringList dropped;
    for (Part* part : parts.elements())
        if (part)
            dropIncompleteLines(read, *part, dropped);
    if (constructionLinesPart_)
        dropIncompleteLines(read, *constructionLinesPart_, dropped);
    for (const QString& line : dropped)
        log(line);
    // The point order of each solid follows its line order, as the geometry edits expect.
    std::vector<Facet*> facets;
    for (Part* part : parts.elements())
        if (part)
            geometryManager().collectFacetsOf(part, facets, true);
    for (Facet* facet : facets)
        facet->alignPointsWithLines();
    ensureConstructionLinesPart();
    read.keys()->renumber(read.searchKey(), read.messages());
    read.searchKey().clear();
    read.setUpdatingViewerAfterOpen(true);
    showProgressText(projectFileTr("Updating viewer"));
    updateView();
    // The project element is the root's child that holds the kfx_Project level.
    projectElement = XmlIO::findElement(classTag(), root);
    while (!projectElement.isNull() && projectElement.parentNode() != root)
        projectElement = projectElement.parentNode().toElement();
    const QDomElement options = projectElement.nextSiblingElement();
    if (options.tagName() == QLatin1String("options"))
        readOptions(options);
    return true;
}

bool Project::openDocument(const QString& fileName) {
    openError_.clear();
    if (isDxfFile(fileName))
        return importDxf(fileName, nullptr);
    if (isXmlFile(fileName))
        return importXmlModel(fileName);
    shownInterface().zoomTo(geometry::Point(-1000, 0, 0), geometry::Point(1000, 0, 0));
    showProgressText(projectFileTr("Start initializing"));
    QByteArray bytes;
    QString why;
    if (!readFileBytes(fileName, bytes, &why))
        return refuse(fileName, why);
    return openBytes(bytes, fileName);
}

bool Project::openBytes(const QByteArray& bytes, const QString& fileName) {
    openError_.clear();
    document_ = std::make_unique<QDomDocument>();
    QString why;
    if (!parseProjectBytes(bytes, *document_, &why))
        return refuse(fileName, why);
    return openParsedDocument(fileName, true);
}

bool Project::openParsedDocument(const QString& fileName, bool fromFile) {
    QDomElement root = document_->documentElement();
    if (root.isNull())
        return refuse(fileName, projectFileTr("it holds no elements"));
    // Everything that belongs to this read, from the version check to the last report, is in its
    // context: the overrides the command line gave for this file, the file's keys and flags.
    const PropertyOverrides* given = services() ? services()->propertyOverridesFor(fileName) : nullptr;
    ReadContext read(given ? *given : PropertyOverrides());
    read.setKeys(keys());
    const ReadContext::Running running(read);
    const ReadMessages messages(read, services());
    propertyOverrideFaults_.clear();
    const bool ok = checkFileVersion(root, fileName, read);
    if (conversionPending_) {
        // The conversion is the first step of the read: what it cannot place is logged through
        // the services of the project read into, as the read's messages are.
        if (!converter_ || !converter_->convertDocument(*document_, fileName, services())) {
            if (ApplicationServices* services = this->services())
                services->messageBox(projectFileTr("Failed to convert file %1").arg(fileName.toHtmlEscaped()),
                                     0, 1024);
            openError_ = projectFileTr("failed to convert");
            return false;
        }
        conversionPending_ = false;
        root = document_->documentElement();
    }
    if (!ok)
        return false;
    if (XmlIO::findElement(classTag(), root).isNull())
        return refuse(fileName, projectFileTr("it holds no project"));
    QDomElement projectElement;
    const bool treeRead = readProjectTree(read, root, projectElement, fromFile);
    propertyOverrideFaults_ = read.propertyOverrides().propertyOverrideFaults();
    if (!treeRead)
        return refuse(fileName,
                      openError_.isEmpty() ? projectFileTr("its project could not be read") : openError_);
    testInformation_->read(root, fileName);
    // The tree goes with its last handle.
    root.clear();
    projectElement.clear();
    document_.reset();
    if (fromFile)
        returnFreedMemory();
    if (!isSnapshotting())
        log("\n " + projectFileTr("Opened file %1 at %2 on %3")
                        .arg(fileName.toHtmlEscaped(), QTime::currentTime().toString(),
                             QDate::currentDate().toString()));
    const QList<QStringList> unknown = XmlIO::unrecognizedProperties();
    if (ApplicationServices* services = this->services(); services && !unknown.isEmpty()) {
        services->log(projectFileTr(" Unrecognized properties:"));
        services->startOutputTable(XmlIO::unrecognizedPropertiesHeader());
        for (const QStringList& row : unknown)
            services->addOutputTableRow(row);
    }
    if (!cameraRestored_)
        shownInterface().resetCamera();
    return true;
}

bool Project::openAsCurrent(const QString& fileName) {
    Application* app = Application::instance();
    return app && openAsCurrent(*app, fileName);
}

bool Project::openAsCurrent(Application& app, const QString& fileName, ActionsStack* history) {
    Project* old = app.project();
    // A snapshot is read in place of the project whose history it belongs to.
    if (history && (!old || history->project() != old))
        return false;
    // A project of the class open now; the application's kind when none is open.
    std::unique_ptr<Project> fresh(old ? old->create() : app.createProject());
    if (!fresh)
        return false;
    // The snapshot is read by its history's project: the read knows it is a snapshot, and the
    // history's records resolve in the project read from then on.
    if (history)
        old->exchangeHistory(*fresh);
    // Objects made while reading reach the current project: the fresh one is current meanwhile.
    app.exchangeProject(fresh.get());
    const bool ok = fresh->open(fileName);
    if (!ok) {
        app.exchangeProject(old);
        if (history)
            old->exchangeHistory(*fresh);
        fresh.reset();
        return false;
    }
    if (old)
        old->selection().clear();
    app.exchangeProject(old);
    app.setProject(fresh.release());
    return true;
}

// ---- the solve's copy ----

namespace {
struct WritingScope {
    explicit WritingScope(bool& writing) : writing_(writing) { writing_ = true; }
    ~WritingScope() { writing_ = false; }
    bool& writing_;
};
} // namespace

QByteArray Project::writtenBytes() {
    const WritingScope scope(writingCopy_);
    // The file's own form, uncompressed: the reader takes it as it takes a saved file.
    return writeXmlDocument(buildDocument(), 1);
}

std::unique_ptr<Project> Project::copyWithoutViews(QString* error) {
    // The tree that writtenBytes writes, in the form the reader gives of that text: the copy reads
    // as the written bytes read back, without writing and parsing them (half of the copy's time).
    auto document = std::make_unique<QDomDocument>();
    {
        const WritingScope scope(writingCopy_);
        *document = buildDocument();
    }
    keepReadForm(*document);
    // The copy is no new work of the user's: made as an undo snapshot is, it keeps the output pane
    // the window shows (a new project clears it) and its read logs no "Opened file".
    ActionsStack& mine = history();
    const bool wasSnapshotting = mine.isSnapshotting();
    mine.setSnapshotting(true);
    std::unique_ptr<Project> copy(create());
    mine.setSnapshotting(wasSnapshotting);
    if (!copy)
        return nullptr;
    copy->setDrawsViews(false);
    copy->history().setSnapshotting(true);
    // Objects read before their container takes them in belong to no project yet: no view is made
    // while the read runs, as on the command line.
    struct ViewsOffScope {
        bool before = ViewFactory::viewsEnabled();
        ViewsOffScope() { ViewFactory::setViewsEnabled(false); }
        ~ViewsOffScope() { ViewFactory::setViewsEnabled(before); }
    } viewsOff;
    // No file name: the command line's overrides of its own file are in the tree already. The
    // freed tree's memory stays with the process, for the solve that follows.
    copy->openError_.clear();
    copy->document_ = std::move(document);
    const bool ok = copy->openParsedDocument(QString(), false);
    copy->history().setSnapshotting(false);
    if (!ok) {
        if (error)
            *error = copy->openError();
        return nullptr;
    }
    copyStateTo(*copy);
    copy->setSaved(isSaved());
    return copy;
}

// ---- save ----

QDomDocument Project::buildDocument() {
    QDomDocument document(documentName());
    QDomElement root = document.createElement(currentFileTag());
    document.appendChild(root);
    showProgressText(projectFileTr("Saving"));
    shownInterface().beforeSave();
    writeSupportList(document, root);
    QDomNode given = root;
    showProgressText(projectFileTr("Saving bridge elements"));
    root.appendChild(xmlElement(document, given, false));
    QDomElement options = document.createElement(QStringLiteral("options"));
    root.appendChild(options);
    writeOptions(document, options);
    QDomNode rootNode = root;
    testInformation_->write(document, rootNode);
    return document;
}

bool Project::saveDocument(const QString& fileName, bool compress) {
    saveError_.clear();
    if (locked_) {
        locked_ = false;
        reset();
    }
    struct SavingScope {
        explicit SavingScope(bool& saving) : saving_(saving) { saving_ = true; }
        ~SavingScope() { saving_ = false; }
        bool& saving_;
    } scope(savingFile_);
    // The file is written with nothing selected; the selection comes back afterwards as one change.
    struct SelectionScope {
        explicit SelectionScope(Selection& selection) : selection_(selection) {
            selection_.saveSelection();
            selection_.clear();
        }
        ~SelectionScope() {
            selection_.setChangePending(true);
            selection_.loadSelection();
            selection_.hasChanged();
        }
        Selection& selection_;
    } selectionScope(selection());
    const QDomDocument document = buildDocument();
    const bool ok = writeDocument(document, fileName, compress, &saveError_);
    if (ok)
        showProgressText(projectFileTr("Finished saving"));
    return ok;
}

bool Project::writeDocument(const QDomDocument& document, const QString& fileName, bool compress,
                            QString* error) {
    QByteArray bytes = writeXmlDocument(document, 1);
    if (compress)
        bytes = qCompress(bytes);
    return writeFileAtomically(fileName, bytes, error);
}

bool Project::writeFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error) {
    // Unbuffered: a buffered save file takes a short write (a full disk, a size limit) for
    // success and replaces the old file with a truncated one.
    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        ok = false;
    }
    ok = ok && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

bool Project::save(const QString& fileName, bool compress) {
    bool ok = false;
    try {
        ok = saveDocument(fileName, compress);
    } catch (const std::exception& e) {
        log(projectFileTr("File %1 could not be saved.").arg(fileName.toHtmlEscaped()) + ' ' +
            QString::fromUtf8(e.what()).toHtmlEscaped());
        return false;
    } catch (...) {
        log(projectFileTr("File %1 could not be saved.").arg(fileName.toHtmlEscaped()));
        return false;
    }
    if (isSnapshotting())
        return ok;
    if (ok)
        log("\n " + projectFileTr("Saved file %1 at %2 on %3")
                        .arg(fileName.toHtmlEscaped(), QTime::currentTime().toString(),
                             QDate::currentDate().toString()));
    else if (saveError_.isEmpty())
        log(projectFileTr("File %1 could not be saved.").arg(fileName.toHtmlEscaped()));
    else
        log(projectFileTr("File %1 could not be saved.").arg(fileName.toHtmlEscaped()) + ' ' +
            projectFileTr("Reason: %1.").arg(saveError_.toHtmlEscaped()));
    return ok;
}

bool Project::isUpdatingViewerAfterOpen() {
    const ReadContext* read = ReadContext::current();
    return read && read->updatingViewerAfterOpen();
}

} // namespace kfx
