#pragma once

#include "kfxcore/String.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <vector>

namespace kfx {

class Id;
class Object;
class XmlAttrib;

/// The prototype registry: one prototype object per creatable class, by qualified class name.
class Prototype {
public:
    virtual ~Prototype() = default;
    static Prototype& instance();

    void registerPrototype(Object* prototype, const String& className) { insert(className, prototype); }
    /// Stores the pair, replacing the prototype of a name already registered.
    void insert(const String& className, Object* prototype);
    /// A new object of the named class (or of the class a display name was given to); null for
    /// an unknown name and for classes whose class flag is off.
    Object* create(const QString& className) const;
    Object* create(const Id& id) const;
    /// The registered prototype (after the same alias retry), or null.
    Object* prototype(const QString& className) const;
    Object* prototype(const Id& id) const;
    /// The registered class names in ascending order.
    QStringList classNames() const;

private:
    const Object* find(const QString& className) const;
    std::map<QString, Object*> prototypes_;
};

/// Per class level visited since the last clear: its class name and its static XML descriptors,
/// cached while a file is read (each read has its own, ReadContext::searchAttributeList).
class SearchAttributeList {
public:
    virtual ~SearchAttributeList() = default;

    void appendClassName(const QString& name) {
        firstIndex_.insert(name, firstIndex_.value(name, static_cast<int>(classNames_.size())));
        classNames_.push_back(name);
    }
    void appendAttributeNames(const std::vector<XmlAttrib*>& attributes) {
        attributeLists_.push_back(attributes);
    }
    bool contains(const QString& name) const { return indexOf(name) != -1; }
    /// Index of the first exact match, -1 when absent.
    int indexOf(const QString& name) const;
    /// The descriptors at an index that indexOf answered; they stay where they are while others
    /// are appended.
    const std::vector<XmlAttrib*>& attributeNames(int index) const { return attributeLists_.at(index); }
    void clear() {
        classNames_.clear();
        firstIndex_.clear();
        attributeLists_.clear();
    }

private:
    std::vector<QString> classNames_;
    /// The index of each name's first entry.
    QHash<QString, int> firstIndex_;
    std::deque<std::vector<XmlAttrib*>> attributeLists_;
};

} // namespace kfx
