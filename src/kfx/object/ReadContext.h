#pragma once

#include "kfx/object/List.h"
#include "kfx/object/PropertyOverrides.h"
#include "kfx/object/Prototype.h"

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kfx {

class ApplicationServices;
class Object;
class RefusedValues;

/// What belongs to one read of a project file (or of an object tree written as one): the key list
/// of the project read into, the file key to current key map, the attribute cache of the class levels met,
/// the command line's overrides that apply to this file, the file's version and its flags, and where the
/// read's messages go. The reader makes one for each read and lets it go when the read ends; nothing in it
/// outlives the read or is seen by another read, on this thread or on another.
///
/// The tree passes after the elements are read (applying the values and the overrides, the update
/// and the pass after it) carry the context to each step (XmlIO::runTreePass). The reader binds it
/// to the thread as well (Running), for what runs beneath the steps without it: the reading of the
/// elements, the attribute setters and the objects built or let go of meanwhile reach the read
/// through current(), which answers the read running on the calling thread.
class ReadContext {
public:
    ReadContext() = default;
    /// A read to which the given overrides apply (a copy: the read binds, applies and judges it).
    explicit ReadContext(const PropertyOverrides& overrides) : overrides_(overrides) {}
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    /// The key list of the project read into: the objects the read builds register in it, and
    /// its renumbering gives them their file keys back. The list of objects in no project unless
    /// set (a tree that no project holds).
    const std::shared_ptr<List>& keys() const { return keys_; }
    void setKeys(std::shared_ptr<List> keys) {
        keys_ = keys ? std::move(keys) : List::unplaced();
        searchKey_.setList(keys_);
    }

    /// File key to current key and back, while the file is read.
    SearchKey& searchKey() { return searchKey_; }
    const SearchKey& searchKey() const { return searchKey_; }
    /// The descriptors of each class level met by this read.
    SearchAttributeList& searchAttributeList() { return attributes_; }
    /// The command line's overrides that apply to the file read; empty when none were given.
    PropertyOverrides& propertyOverrides() { return overrides_; }
    const PropertyOverrides& propertyOverrides() const { return overrides_; }

    /// The file's version tag (its root element), empty until the file's version was checked.
    const QString& fileVersion() const { return fileVersion_; }
    void setFileVersion(const QString& tag) { fileVersion_ = tag; }
    /// The file was written by a version before 3: the materials' diagram settings and the
    /// element lists of one-dimensional zones are brought to this version's form after the read.
    bool olderFileFormat() const { return olderFileFormat_; }
    void setOlderFileFormat(bool older) { olderFileFormat_ = older; }

    /// The reading pass runs: from the start of reading the file's elements until its apply and
    /// override passes end. Objects built or changed meanwhile take what the file gives: they make
    /// no defaults, derive and propagate no geometry, do not redraw and mark nothing modified.
    bool reading() const { return reading_; }
    void setReading(bool on) { reading_ = on; }
    /// The post-read hooks run (updateAll, and for a tree read the hook after it): objects do not
    /// redraw meanwhile.
    bool postReadRunning() const { return postReadRunning_; }
    void setPostReadRunning(bool on) { postReadRunning_ = on; }
    /// The open refreshes the viewer, from then until it ends.
    bool updatingViewerAfterOpen() const { return updatingViewerAfterOpen_; }
    void setUpdatingViewerAfterOpen(bool on) { updatingViewerAfterOpen_ = on; }

    /// Where the messages of the file being read go (values that could not be read, a missing
    /// object, keys given twice): the services of whoever reads it; null, and nothing is logged
    /// or asked, when none.
    ApplicationServices* messages() const { return messages_; }
    /// Whether a file key of 0 is still to be warned about (once per read).
    bool zeroKeyWarningArmed() const { return zeroKeyWarningArmed_; }
    void armZeroKeyWarning(bool armed) { zeroKeyWarningArmed_ = armed; }

    /// The properties of the file that no class of this version knows, one row (class,
    /// property, first value read) each, for the first object of each class.
    const QList<QStringList>& unrecognizedProperties() const { return unrecognized_; }
    void addUnrecognizedProperty(const QStringList& row) { unrecognized_.append(row); }

    /// Told of each class level of an object as the read applies the file's values to it
    /// (overrides false) or the command line's overrides (true), in the order of the walk: a
    /// record of the walk, for checking it. Nothing is told unless a watcher is set.
    using LevelWatch = std::function<void(const Object& object, const QString& level, bool overrides)>;
    void watchLevels(LevelWatch watch) { levelWatch_ = std::move(watch); }
    bool watchesLevels() const { return static_cast<bool>(levelWatch_); }
    void levelApplied(const Object& object, const QString& level, bool overrides) const {
        if (levelWatch_)
            levelWatch_(object, level, overrides);
    }

    /// The document whose elements the read lets go once read (XmlIO::ReleasingRead); null when
    /// none.
    const QDomDocument* releasedDocument() const { return releasedDocument_.get(); }
    void setReleasedDocument(const QDomDocument* document);

    ~ReadContext();

    /// The read running on the calling thread; null outside one.
    static ReadContext* current();

    /// Binds a read to the calling thread while it lives; the one bound before is back when it
    /// goes.
    class Running {
    public:
        explicit Running(ReadContext& read);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        ReadContext* previous_;
    };

private:
    friend class ReadMessages;
    friend class RefusedValues;

    std::shared_ptr<List> keys_ = List::unplaced();
    SearchKey searchKey_;
    SearchAttributeList attributes_;
    PropertyOverrides overrides_;
    QString fileVersion_;
    bool olderFileFormat_ = false;
    bool reading_ = false;
    bool postReadRunning_ = false;
    bool updatingViewerAfterOpen_ = false;
    ApplicationServices* messages_ = nullptr;
    /// The innermost RefusedValues living: the refused values of this read.
    RefusedValues* refusals_ = nullptr;
    bool zeroKeyWarningArmed_ = false;
    QList<QStringList> unrecognized_;
    std::unique_ptr<QDomDocument> releasedDocument_;
    LevelWatch levelWatch_;
};

/// While it lives, the messages of a read (values that could not be read, a missing object, keys
/// given twice) go to the services given: those of the project read into, or of the application
/// that reads. The ones before are back when it goes.
class ReadMessages {
public:
    ReadMessages(ReadContext& read, ApplicationServices* services)
        : read_(read), previous_(std::exchange(read.messages_, services)) {}
    ~ReadMessages() { read_.messages_ = previous_; }
    ReadMessages(const ReadMessages&) = delete;
    ReadMessages& operator=(const ReadMessages&) = delete;

private:
    ReadContext& read_;
    ApplicationServices* previous_;
};

/// Holds a read in its reading pass while it lives; the read's pass before is back when it goes.
/// Without a read given it runs one of its own, bound to the calling thread: an object built or
/// changed there, outside a reader, is built as a file read builds it (a tree's root made before
/// its read, a test's object).
class ReadingPass {
public:
    explicit ReadingPass(ReadContext& read) : read_(&read), previous_(read.reading()) {
        read.setReading(true);
    }
    ReadingPass() : own_(std::make_unique<ReadContext>()), read_(own_.get()) {
        running_.emplace(*own_);
        read_->setReading(true);
    }
    ~ReadingPass() { read_->setReading(previous_); }
    ReadingPass(const ReadingPass&) = delete;
    ReadingPass& operator=(const ReadingPass&) = delete;

private:
    std::unique_ptr<ReadContext> own_;
    std::optional<ReadContext::Running> running_;
    ReadContext* read_;
    bool previous_ = false;
};

} // namespace kfx
