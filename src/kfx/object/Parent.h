#pragma once

class QDomDocument;
class QDomElement;
class QDomNode;
class QTextStream;

namespace kfx {

class Object;
class ProjectContext;
class ReadContext;

/// The link to the owning object or container, the parent key used while a file is read, and the
/// XML and tree-walk operations that every object and container implements.
class Parent {
public:
    Parent() = default;
    /// Copies the link and the parent key.
    Parent(const Parent&) = default;
    Parent& operator=(const Parent&) = default;
    virtual ~Parent() = default;

    /// Detaches and deletes the object (objects); nothing here.
    virtual void remove() {}
    virtual Parent* parent() { return parent_; }
    virtual const Parent* parent() const { return parent_; }
    /// Sets the parent once: answers false and changes nothing when one is already set; otherwise
    /// stores it (null included), calls parentChanged and answers true.
    virtual bool parent(Parent* newParent);
    /// Clears the link without notification (containers releasing an object).
    void clearParent() { parent_ = nullptr; }
    virtual void print(QTextStream& stream) const;

    /// Writes the object as an element of the document; a null element here.
    virtual QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven);
    /// Reads "P" (base 10; missing or non-numeric gives 0) into the parent key.
    virtual bool readXml(const QDomElement& element, bool reportUnknown);
    /// Settles the parent once the read has applied the object's values. An object taken in by a
    /// container already has the container's owner as its parent: the "P" read is only checked
    /// against it, and a mismatch is reported. An object read on its own (the root of a read) gets
    /// the object "P" names, in the read's file numbering, when acceptsParent allows it; otherwise
    /// it stays without a parent and the refusal is reported.
    void settleParentAfterRead(const ReadContext& read);
    /// Whether the object may sit under candidate (never null). Any object here.
    virtual bool acceptsParent(const Parent* candidate) const {
        (void)candidate;
        return true;
    }
    /// Tree hooks that the subsystems above give meaning to. The passes run over a tree after a
    /// read (updateAll and those beside it) are XmlIO's tree passes.
    virtual void treeUpdate() {}
    virtual void treeNotify() {}

    /// Virtual constructor: a new object of the most derived class; null here.
    virtual Parent* create() const { return nullptr; }
    void setParentKey(int key) { parentKey_ = key; }
    int parentKey() const { return parentKey_; }

    /// Called when the parent is set.
    virtual void parentChanged(Parent* newParent) { (void)newParent; }

    /// The project this is, when it is one (the root of its objects' chains of parents); null for
    /// everything else. Object::owningProject asks it at each step up a chain: objects join their
    /// project's key list as they are taken in, thousands of them in each pass of a solve.
    virtual ProjectContext* projectContext() const { return nullptr; }
    /// This as a model object, when it is one; null for containers. Chains of parents are walked
    /// from object to object while files are read and written.
    virtual Object* asObject() { return nullptr; }
    virtual const Object* asObject() const { return nullptr; }

private:
    Parent* parent_ = nullptr;
    int parentKey_ = -1;
};

} // namespace kfx
