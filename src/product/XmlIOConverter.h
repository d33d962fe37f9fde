#pragma once

#include "kfx/app/XmlIOConverter.h"

#include <QStringList>

namespace vireo {

/// The product's rules for bringing older project files to this version: which elements are
/// wrapped in new parts, how tags are renamed, which attribute values are spelled anew, which
/// attributes move between a class element and its parts, and how materials held in the zones of
/// the oldest files become references. The rules that run are chosen by the conversion flags that
/// the file-tag check adds (ConversionFlag).
///
/// An attribute whose new place is missing from the file is kept where it was and listed in
/// problems(), so no value of an old file is lost on the way.
class XmlIOConverter : public kfx::XmlIOConverter {
public:
    explicit XmlIOConverter(const int& writeToFile = 0);
    ~XmlIOConverter() override;

    /// Adds conversion bits; bits are never cleared.
    void addFlags(int flags) { flags_ |= flags; }
    int flags() const { return flags_; }
    bool has(int flag) const { return (flags_ & flag) != 0; }

    QDomElement createElement(QDomDocument& document, const QDomElement& old,
                              const QDomElement& oldParent) override;
    void copyAttributes(QDomDocument& document, const QDomElement& old, const QDomElement& oldParent,
                        QDomElement& element) override;
    bool checkConversion(QDomElement& root) override;
    bool convert(QDomElement& root) override;
    bool finishConversion(QDomElement& root) override;
    void moveNodes(QDomDocument& document, QDomElement& element) override;
    bool renameNodes(QDomElement& root) override;

    /// What the last conversions could not place, one text each (attribute kept where it was).
    const QStringList& problems() const { return problems_; }

private:
    /// Moves the attribute from every element with the tag into the first element with the part
    /// tag found from the element's first child; the part keeps its own value when it has one.
    void moveDown(QDomElement& root, const QString& tag, const QString& partTag, const QString& attribute);
    /// Moves the attribute from every element with the tag to its nearest ancestor with the tag.
    void moveUp(QDomElement& root, const QString& tag, const QString& ancestorTag, const QString& attribute);
    void keep(const QDomElement& element, const QString& attribute, const QString& target);

    int flags_ = 0;
    QStringList problems_;
};

} // namespace vireo
