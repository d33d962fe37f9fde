#pragma once

#include "kfx/object/Object.h"
#include "kfx/object/Parent.h"
#include "kfx/object/Prototype.h"
#include "kfx/object/XmlIO.h"
#include "kfx/part/BaseBaseContainer.h"
#include "kfxcore/Exception.h"
#include "kfxcore/String.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <type_traits>
#include <unordered_set>

namespace kfx::detail {
/// Reports a child element of a container that could not be taken into it: its class is not
/// registered, or it is not of the container's element class. The element is skipped.
void reportSkippedElement(const QString& containerTag, const QString& elementTag, const QString& reason,
                          const char* function);
/// The name of a class for messages.
QString elementClassName(const std::type_info& type);
} // namespace kfx::detail

/// A named store that writes itself as one XML element ("<name>_container") and passes the tree
/// operations of the object framework on to its elements. Elements of a type that is no model
/// object make it a plain list whose XML and tree operations do nothing.
template <class T> class BaseContainer : public kfx::XmlIO, public BaseBaseContainer<T*> {
public:
    explicit BaseContainer(const QString& name)
        : name_(name), tag_(name_.xmlName().qString() + QLatin1String("_container")) {}
    ~BaseContainer() override = default;

    const kfx::String& name() const { return name_; }

    /// Appends an element (null included).
    virtual bool add(T* element) {
        this->append(element);
        return true;
    }
    /// Forgets every element; the elements themselves are not touched.
    void clear() { this->clearStore(); }
    /// Deletes every non-null element, first to last, then empties the store. An element held
    /// more than once is deleted once.
    void deleteAll() {
        if constexpr (std::is_base_of_v<kfx::Parent, T>) {
            // Take the elements first: a deleted element may reach back into this container.
            std::vector<T*> doomed = this->elements();
            this->clearStore();
            std::unordered_set<T*> deleted;
            for (T* element : doomed)
                if (element && deleted.insert(element).second)
                    delete element;
        } else {
            this->clearStore();
        }
    }

    /// The element tag: the XML form of the name followed by "_container".
    kfx::String tagName() const override { return tag_; }
    bool isContainer() const override { return true; }
    void heldObjects(std::vector<kfx::Object*>& out) const override {
        if constexpr (std::is_base_of_v<kfx::Object, T>)
            for (T* element : this->elements())
                out.push_back(static_cast<kfx::Object*>(element));
    }
    bool isEmpty() const override { return this->count() == 0; }

    /// Writes the container element with one child per written element and appends it to the
    /// given node. Objects whose writing is disabled, and elements that write nothing, are left out.
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool) override {
        QDomElement element = document.createElement(tagName().toQString());
        if constexpr (std::is_base_of_v<kfx::Parent, T>) {
            for (unsigned int i = 0; i < this->count(); ++i) {
                T* item = this->at(i);
                if (!item)
                    throw kfx::Exception(
                        "BaseContainer should be used only with classes which have xmlElement function");
                if constexpr (std::is_base_of_v<kfx::Object, T>) {
                    if (!static_cast<kfx::Object*>(item)->isWriteEnabled())
                        continue;
                }
                QDomElement child = static_cast<kfx::Parent*>(item)->xmlElement(document, given, false);
                if (!child.isNull() && !child.tagName().isEmpty())
                    element.appendChild(child);
            }
        }
        given.appendChild(element);
        return element;
    }

    /// Reads the container element of the given parent element: one object per child element,
    /// created by class name and appended (existing elements stay). Children of an unknown
    /// class or of a class that is no T are skipped and reported. False when the parent has no
    /// such container element.
    bool readXml(const QDomElement& parentElement, bool) override {
        if constexpr (std::is_base_of_v<kfx::Object, T>) {
            const QString tag = tagName().toQString();
            const QDomElement element = kfx::XmlIO::findElement(tag, parentElement);
            if (element.isNull())
                return false;
            QDomNode next;
            for (QDomNode node = element.firstChild(); !node.isNull(); node = next) {
                next = node.nextSibling();
                if (node.isElement())
                    readChild(tag, node.toElement());
                kfx::XmlIO::ReleasingRead::release(node);
            }
            return true;
        } else {
            (void)parentElement;
            return false;
        }
    }

    /// Every tree pass (applying the values read and the overrides among them) goes on to every
    /// element, first to last.
    void forEachInTreePass(kfx::TreePass, const kfx::TreeVisit& visit) override {
        if constexpr (std::is_base_of_v<kfx::XmlIO, T>)
            forEach([&visit](T* e) { visit(*e); });
    }
    void beforeRead() override {
        if constexpr (std::is_base_of_v<kfx::XmlIO, T>)
            forEach([](T* e) { e->beforeRead(); });
    }
    virtual void treeUpdate() {
        forEach([](auto* e) { static_cast<kfx::Parent*>(e)->treeUpdate(); });
    }
    virtual void treeNotify() {
        forEach([](auto* e) { static_cast<kfx::Parent*>(e)->treeNotify(); });
    }

protected:
    /// An element read into the container: a container with an owner makes it the parent.
    virtual void adoptRead(T* element) { (void)element; }

private:
    /// Reads one child element of the container element (tag) into a new object appended to the
    /// container; one of an unknown class or of a class that is no T is skipped and reported.
    void readChild(const QString& tag, const QDomElement& childElement) {
        const QString className =
            QString(childElement.tagName()).replace(QLatin1Char('_'), QStringLiteral("::"));
        kfx::Object* object = kfx::Prototype::instance().create(className);
        if (!object) {
            kfx::detail::reportSkippedElement(tag, childElement.tagName(),
                                              QStringLiteral("unknown class, element skipped"),
                                              "BaseContainer::readXml");
            return;
        }
        T* item = dynamic_cast<T*>(object);
        if (!item) {
            // Keeping it would leave a null entry that every later walk and save trips on.
            delete object;
            kfx::detail::reportSkippedElement(
                tag, childElement.tagName(),
                QStringLiteral("not a %1, element skipped").arg(kfx::detail::elementClassName(typeid(T))),
                "BaseContainer::readXml");
            return;
        }
        static_cast<kfx::Parent*>(item)->readXml(childElement, true);
        this->append(item);
        adoptRead(item);
    }

    /// Calls f on every non-null element, reading the count afresh so that elements appended
    /// meanwhile are reached.
    template <class F> void forEach(F f) {
        if constexpr (std::is_base_of_v<kfx::Parent, T>) {
            for (unsigned int i = 0; i < this->count(); ++i)
                if (T* e = this->at(i))
                    f(e);
        } else {
            (void)f;
        }
    }

    kfx::String name_;
    kfx::String tag_; // made once: a read asks for it at every child element it meets
};

/// The container of a model object's own children: every element added gets the owner as its
/// parent (unless it already has one).
template <class T> class Container : public BaseContainer<T> {
public:
    /// With registerIt, the container appends itself to the owner's container list.
    Container(kfx::Object* owner, const QString& name, bool registerIt = true)
        : BaseContainer<T>(name), owner_(owner) {
        if (registerIt && owner)
            if (std::vector<kfx::XmlIO*>* list = owner->containers())
                list->push_back(this);
    }
    ~Container() override { owner_ = nullptr; }

    kfx::Object* owner() const { return owner_; }

    /// Appends the element and makes the owner its parent; false when it already had a parent
    /// (it stays added). A null element throws.
    bool add(T* element) override {
        if (!element)
            throw kfx::Exception("Container should be used only with classes which have parent function");
        this->append(element);
        return static_cast<kfx::Parent*>(element)->parent(static_cast<kfx::Parent*>(owner_));
    }

protected:
    /// The owner of the container is the owner of what is read into it, whatever the element's
    /// "P" says (that is checked against it when the element is applied).
    void adoptRead(T* element) override {
        if (owner_ && element)
            static_cast<kfx::Parent*>(element)->parent(static_cast<kfx::Parent*>(owner_));
    }

private:
    kfx::Object* owner_ = nullptr;
};
