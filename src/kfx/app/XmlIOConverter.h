#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

namespace kfx {

class ApplicationServices;

/// Brings the document of an older project file to the structure of this version before the
/// objects read it: builds a new document under the current file tag, copies the old tree into it
/// element by element through hooks, lets a product's subclass move, rename and rewrite nodes,
/// checks the result and replaces the document (or writes it to the file). The base class knows no
/// version: its hooks copy everything unchanged.
class XmlIOConverter {
public:
    /// Nonzero writeToFile: the converted document is written to the file given to
    /// convertDocument; zero: it replaces the document in memory.
    explicit XmlIOConverter(const int& writeToFile = 0);
    virtual ~XmlIOConverter() = default;
    XmlIOConverter(const XmlIOConverter&) = delete;
    XmlIOConverter& operator=(const XmlIOConverter&) = delete;

    /// A new element of the new document for the old one; the old element's tag here.
    virtual QDomElement createElement(QDomDocument& document, const QDomElement& old,
                                      const QDomElement& oldParent);
    /// Sets the attributes of the old element on the new one; all of them, unchanged, here.
    virtual void copyAttributes(QDomDocument& document, const QDomElement& old, const QDomElement& oldParent,
                                QDomElement& element);
    /// False when the converted tree is unusable; the conversion then fails.
    virtual bool checkConversion(QDomElement& root);
    virtual bool convert(QDomElement& root);
    virtual bool finishConversion(QDomElement& root);
    /// Restructures the old document in place before the copy; called for every element that has
    /// child nodes, parents before children.
    virtual void moveNodes(QDomDocument& document, QDomElement& element);
    virtual bool renameNodes(QDomElement& root);

    /// Converts the document of the named file. False (after a "Conversion failed." message) when
    /// the check refused the result; the document then keeps only the in-place moves. What the
    /// hooks cannot place is logged through the services given (those of the project the file is
    /// read into); without any it is only kept by the hooks.
    bool convertDocument(QDomDocument& document, const QString& fileName,
                         ApplicationServices* messages = nullptr);
    /// The services of the conversion running now; null outside one, or when it was given none.
    ApplicationServices* messages() const { return messages_; }

    /// Tags of container elements whose content the copy lifts out, and of elements left out.
    QStringList unwrapTags;
    QStringList skipTags;

    // Document operations for the hooks of a subclass.
    /// Moves every element with the tag below the element into the single element with the target
    /// tag; false (with a diagnostic) when there is not exactly one target.
    bool moveNode(QDomElement& element, const QString& tag, const QString& targetTag);
    /// Moves every element with the tag into its parent's first child with the new parent tag.
    bool moveNodeOneLevelDown(QDomElement& element, const QString& tag, const QString& newParentTag);
    /// moveNodeOneLevelDown for each tag in order; stops at the first failure.
    bool moveNodesOneLevelDown(QDomElement& element, const QStringList& tags, const QString& newParentTag);
    /// When the element has the tag: wraps each child with the child tag in a new element with
    /// the new tag (or, with an empty child tag, appends one new element).
    void insertNode(QDomDocument& document, QDomElement& element, const QString& tag, const QString& childTag,
                    const QString& newTag);
    /// Moves an attribute of elements with the tag to their nearest ancestor with the ancestor tag
    /// (unless it has one); the attribute is removed in either case.
    bool moveAttributeUp(QDomElement& element, const QString& tag, const QString& ancestorTag,
                         const QString& attribute);
    /// Moves an attribute of elements with the tag down to the descendant with the descendant tag.
    bool moveAttributeDown(QDomElement& element, const QString& tag, const QString& descendantTag,
                           const QString& attribute);
    /// Gathers the items of each owner into a shared container, leaving their keys in the owner's
    /// list attribute.
    bool shareNodes(QDomElement& root, const QString& projectTag, const QString& ownerTag,
                    const QString& containerTag, const QString& itemTag, const QString& keyAttribute,
                    const QString& listAttribute, const QString& identityTag,
                    const QString& sharedContainerTag);
    /// Whether an item below the node has an identity element whose key attribute is the key.
    bool containsNodeWithKey(const QDomNode& node, const QString& itemTag, const QString& identityTag,
                             const QString& keyAttribute, const QString& key);

private:
    void copyElements(QDomDocument& document, const QDomElement& old, QDomElement& newParent);
    QDomElement copyOne(QDomDocument& document, const QDomElement& child, const QDomElement& oldParent);
    int writeToFile_;
    ApplicationServices* messages_ = nullptr;
};

} // namespace kfx
