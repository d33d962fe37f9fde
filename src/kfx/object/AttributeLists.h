#pragma once

#include "kfxcore/String.h"

#include <QObject>
#include <list>

namespace kfx {

class Base;
class XmlAttrib;
class PEAttrib;
class ReportAttrib;
class ExplorerAttrib;
class InternalAttrib;

/// A list of attribute descriptors of one kind, in insertion order. Does not own them.
template <class T> class AttributeList : public QObject, public std::list<T*> {
public:
    AttributeList() = default;
};

/// XML descriptors.
class XmlAttributes : public AttributeList<XmlAttrib> {
public:
    /// The first descriptor whose XML name is name (case-sensitive); none when ownerTag is given.
    XmlAttrib* find(const String& name, const String& ownerTag = String()) const;
};

/// Report descriptors (no kind exists, so these lists stay empty).
class ReportAttributes : public AttributeList<ReportAttrib> {};

/// Property-editor descriptors; the operations match by display name, case-sensitive.
class PEAttributes : public AttributeList<PEAttrib> {
public:
    PEAttrib* find(const String& displayName) const;
    /// Hides every matching descriptor.
    void hide(const String& displayName);
    /// The first match is shown without a value.
    void hideValue(const String& displayName);
    /// The first match gets the text (unit tags replaced) as label.
    void setLabel(const String& displayName, const String& text);
    void setDescription(const String& displayName, const String& text);
    void setGroup(const String& displayName, const String& text);
};

/// Explorer descriptors.
class ExplorerAttributes : public AttributeList<ExplorerAttrib> {
public:
    ExplorerAttrib* find(const String& displayName) const;
};

/// Internal descriptors.
class InternalAttributes : public AttributeList<InternalAttrib> {};

/// The nine lists of one class: its own static lists and its dynamic lists.
struct AttributeSet {
    XmlAttributes xml;
    ReportAttributes report;
    PEAttributes pe;
    ExplorerAttributes explorer;
    InternalAttributes internal;
    XmlAttributes dynamicXml;
    ReportAttributes dynamicReport;
    PEAttributes dynamicPE;
    ExplorerAttributes dynamicExplorer;
};

/// Composition steps shared by every class level.
namespace attributes {
void appendAll(XmlAttributes& out, const XmlAttributes& own);
void appendAll(ReportAttributes& out, const ReportAttributes& own);
void appendAll(InternalAttributes& out, const InternalAttributes& own);
/// Appends the descriptors that are not hidden.
void appendVisible(PEAttributes& out, const PEAttributes& own);
void appendVisible(ExplorerAttributes& out, const ExplorerAttributes& own);
/// Appends the object's dynamic descriptors whose filter accepts it; with dedupe, only those
/// whose display name is not in out yet.
void appendAvailable(PEAttributes& out, const Base& object, bool dedupe);
void appendAvailable(ExplorerAttributes& out, const Base& object, bool dedupe);
} // namespace attributes

} // namespace kfx
