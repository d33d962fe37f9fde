#pragma once

#include "kfx/object/Object.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace kfx::level {

/// The element of one class level of a model object: named tag, holding the element of the level
/// below (below) as its first child, then the level's own attributes and its non-empty
/// containers. An empty element below (an inactive object, an unregistered class) is answered as
/// it is.
QDomElement write(Object& object, QDomDocument& document, const QString& tag, const QString& className,
                  const XmlAttributes& own, const QDomElement& below, const std::vector<XmlIO*>& containers);

/// Reads one class level: its element is the given one or the first descendant named tag (false
/// when there is none). The attributes go into values, lower reads the level below from the first
/// child, and the children after it are read into the containers of their tag; any other child is
/// reported and skipped.
bool read(Object& object, const QDomElement& given, bool reportUnknown, const QString& tag,
          const QString& className, const XmlAttributes& own, kfx::XmlValues& values,
          const std::function<bool(const QDomElement&)>& lower, const std::vector<XmlIO*>& containers);

/// The level's element (given itself, or the first descendant named tag) with its attributes read
/// into values; null when there is none. The level below and the containers are not read.
QDomElement readOwn(Object& object, const QDomElement& given, bool reportUnknown, const QString& tag,
                    const QString& className, const XmlAttributes& own, kfx::XmlValues& values);

/// Tells the read that the level of these attributes takes its values now
/// (ReadContext::levelApplied).
void noteLevel(const ReadContext& read, Object& object, const XmlAttributes& own);

/// What becomes of an attribute the element did not carry.
enum class Missing { Default, Keep };

/// Sets each of the level's attributes from its text read, in list order. An attribute the
/// element lacks takes its default when it has one (Missing::Default) or is left as it is.
void apply(ReadContext& read, Object& object, const XmlAttributes& own,
           const kfx::XmlValues& values, Missing missing = Missing::Default);

/// Calls f on every container of the list.
template <class F> void forEach(const std::vector<XmlIO*>& containers, F f) {
    for (XmlIO* c : containers)
        if (c)
            f(*c);
}

} // namespace kfx::level

/// The tree and XML operations of a model class level with containers, declared once, with the
/// level's own steps in the apply and override passes.
#define KFX_LEVEL_XML_OPERATIONS                                                                             \
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;                 \
    bool readXml(const QDomElement& element, bool reportUnknown) override;                                   \
    void enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) override;                                 \
    void forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) override;                        \
    void applyOwnLevel(kfx::ReadContext& read);                                                              \
    void overrideOwnLevel(kfx::ReadContext& read);

/// Defines what KFX_LEVEL_XML_OPERATIONS declares. The class holds `kfx::XmlValues
/// levelValues_` and `std::vector<kfx::XmlIO*> levelContainers_`; tag and className name its level.
/// The level's attributes are applied before those of the levels below.
#define KFX_DEFINE_LEVEL_XML(Class, tag, className)                                                          \
    KFX_DEFINE_LEVEL_IO(Class, tag, className)                                                               \
    KFX_DEFINE_LEVEL_APPLY(Class)                                                                            \
    KFX_DEFINE_LEVEL_TREE(Class)

/// Writing, reading and the command-line overrides of a level.
#define KFX_DEFINE_LEVEL_IO(Class, tag, className)                                                           \
    QDomElement Class::xmlElement(QDomDocument& document, QDomNode& given, bool) {                           \
        if (!isRegistered())                                                                                 \
            return QDomElement();                                                                            \
        const QDomElement below = Super::xmlElement(document, given, false);                                 \
        return kfx::level::write(*this, document, tag, className, staticXmlAttributes(), below,              \
                                 levelContainers_);                                                          \
    }                                                                                                        \
    bool Class::readXml(const QDomElement& element, bool reportUnknown) {                                    \
        return kfx::level::read(                                                                             \
            *this, element, reportUnknown, tag, className, staticXmlAttributes(), levelValues_,              \
            [this](const QDomElement& lower) { return Super::readXml(lower, true); }, levelContainers_);     \
    }                                                                                                        \
    void Class::overrideOwnLevel(kfx::ReadContext& read) { overrideAttributes(read, *this, className); }

/// Applying the level's own values read.
#define KFX_DEFINE_LEVEL_APPLY(Class)                                                                        \
    void Class::applyOwnLevel(kfx::ReadContext& read) {                                                      \
        kfx::level::apply(read, *this, staticXmlAttributes(), levelValues_);                                 \
    }

/// The tree passes: the level's own step before the levels below (KFX_DEFINE_LEVEL_ENTER), and the
/// containers after theirs (KFX_DEFINE_LEVEL_CONTAINERS).
#define KFX_DEFINE_LEVEL_TREE(Class)                                                                         \
    KFX_DEFINE_LEVEL_ENTER(Class)                                                                            \
    KFX_DEFINE_LEVEL_CONTAINERS(Class)

/// Applying the values read and the overrides, this level before the levels below.
#define KFX_DEFINE_LEVEL_ENTER(Class)                                                                        \
    void Class::enterTreePass(kfx::TreePass pass, kfx::ReadContext& read) {                                  \
        if (pass == kfx::TreePass::Apply)                                                                    \
            applyOwnLevel(read);                                                                             \
        else if (pass == kfx::TreePass::Override)                                                            \
            overrideOwnLevel(read);                                                                          \
        Super::enterTreePass(pass, read);                                                                    \
    }

/// Every pass goes on from the levels below to this level's containers.
#define KFX_DEFINE_LEVEL_CONTAINERS(Class)                                                                   \
    void Class::forEachInTreePass(kfx::TreePass pass, const kfx::TreeVisit& visit) {                         \
        Super::forEachInTreePass(pass, visit);                                                               \
        kfx::level::forEach(levelContainers_, [&visit](kfx::XmlIO& c) { visit(c); });                        \
    }
