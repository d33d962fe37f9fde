#pragma once

#include "kfxcore/Exception.h"
#include "kfx/object/Id.h"
#include "kfx/part/Container.h"

#include <algorithm>
#include <vector>

template <class T> class IteratorOfIterators;

/// Several containers of one element type, walked as one sequence by IteratorOfIterators. It
/// neither owns its containers nor their elements. Attached iterators are repaired when a
/// container is erased and detached when this is destroyed.
template <class T> class ContainerOfContainers : public BaseContainer<BaseContainer<T>> {
public:
    explicit ContainerOfContainers(const QString& name) : BaseContainer<BaseContainer<T>>(name) {}
    ~ContainerOfContainers() override {
        for (IteratorOfIterators<T>* it : attached_)
            it->source_ = nullptr;
    }

    /// Erases the container at the iterator and moves the iterators of iterators that stood in it
    /// to the next element still to walk.
    bool erase(Iterator<BaseContainer<T>*>& iterator) {
        const unsigned int erased = iterator.position();
        if (!BaseBaseContainer<BaseContainer<T>*>::erase(iterator))
            return false;
        // A repaired iterator may re-attach itself, which reorders the list: walk a copy.
        const std::vector<IteratorOfIterators<T>*> attached = attached_;
        for (IteratorOfIterators<T>* it : attached) {
            if (it->outer_.container() != this)
                throw kfx::Exception("Different Container\n");
            const unsigned int position = it->outer_.position();
            if (position > erased) {
                // Its container moved down one place; follow it so that no container is skipped.
                it->outer_.setPosition(position - 1);
                if (it->outer_.atEnd()) {
                    if (this->count() == 0)
                        it->attach(this);
                    else
                        it->inner_ = this->at(this->count() - 1)->end();
                }
                continue;
            }
            if (position != erased)
                continue;
            if (it->outer_.atEnd() && position == 0) {
                it->attach(this);
            } else if (it->outer_.atEnd()) {
                --it->outer_;
                it->skipEmpty();
                while (!it->atEnd())
                    ++*it;
            } else {
                it->skipEmpty();
            }
        }
        return true;
    }
    /// Erases every container (not deleting them), repairing attached iterators at each step.
    void removeAll() {
        while (this->count() > 0) {
            Iterator<BaseContainer<T>*> first = this->begin();
            erase(first);
        }
    }

private:
    friend class IteratorOfIterators<T>;
    std::vector<IteratorOfIterators<T>*> attached_;
};

/// One sequence over the elements of all containers of a ContainerOfContainers: the containers
/// in order, the elements of each in store order, empty containers contributing nothing.
template <class T> class IteratorOfIterators {
public:
    explicit IteratorOfIterators(ContainerOfContainers<T>* source = nullptr) : source_(source) {
        if (source_) {
            start();
            source_->attached_.push_back(this);
        }
    }
    IteratorOfIterators(const IteratorOfIterators& other)
        : inner_(other.inner_), outer_(other.outer_), source_(other.source_), passed_(other.passed_) {
        if (source_)
            source_->attached_.push_back(this);
    }
    IteratorOfIterators& operator=(const IteratorOfIterators& other) {
        if (this == &other)
            return *this;
        detach();
        inner_ = other.inner_;
        outer_ = other.outer_;
        source_ = other.source_;
        passed_ = other.passed_;
        if (source_)
            source_->attached_.push_back(this);
        return *this;
    }
    ~IteratorOfIterators() { detach(); }

    /// An attached iterator past the last element of the source.
    static IteratorOfIterators end(ContainerOfContainers<T>* source) {
        IteratorOfIterators it(source);
        if (source) {
            it.outer_ = source->end();
            if (source->count() > 0)
                it.inner_ = source->at(source->count() - 1)->end();
        }
        return it;
    }

    /// Walks another source from its start (or none, when null).
    void attach(ContainerOfContainers<T>* source) {
        inner_ = Iterator<T*>();
        detach();
        source_ = source;
        if (source_) {
            start();
            source_->attached_.push_back(this);
        } else {
            outer_ = Iterator<BaseContainer<T>*>();
            passed_ = 0;
        }
    }
    ContainerOfContainers<T>* source() const { return source_; }

    /// Past the last element; a detached iterator is at its end.
    bool atEnd() {
        if (!source_)
            return true;
        for (;;) {
            if (outer_.position() >= source_->count()) {
                if (source_->count() == 0)
                    return true;
                return inner_ == source_->at(source_->count() - 1)->end();
            }
            if (!inner_.atEnd())
                return false;
            // The current container ran out (its elements were removed meanwhile): go on with
            // the next one rather than walking it again.
            if (inner_.container() == static_cast<BaseBaseContainer<T*>*>(*outer_))
                ++outer_;
            skipEmpty();
        }
    }

    /// The current element.
    T* operator*() {
        for (;;) {
            if (!source_)
                throw kfx::Exception("ContainerOfContainers is NULL\n");
            if (atEnd())
                throw kfx::Exception("Out of range or empty ContainerOfContainers \n");
            if (!inner_.atEnd())
                return *inner_;
            ++*this;
        }
    }
    IteratorOfIterators& operator++() {
        if (!source_)
            throw kfx::Exception("No ContainerOfContainers associated\n");
        if (atEnd())
            throw kfx::Exception(" IteratorOfIterators at the end\n");
        if (!inner_.atEnd()) {
            ++inner_;
            ++passed_;
        }
        if (inner_.atEnd()) {
            ++outer_;
            skipEmpty();
        }
        return *this;
    }

    /// Equal when on the same source at the same outer and inner positions; iterators of
    /// different sources throw.
    bool operator==(const IteratorOfIterators& other) const {
        if (source_ != other.source_)
            throw kfx::Exception("Different ContainerOfContainers\n");
        if (outer_.container() != other.outer_.container())
            throw kfx::Exception("Different Container\n");
        if (outer_.position() != other.outer_.position())
            return false;
        if (inner_.container() != other.inner_.container())
            throw kfx::Exception("Different Container\n");
        return inner_.position() == other.inner_.position();
    }
    bool operator!=(const IteratorOfIterators& other) const { return !(*this == other); }

    /// Moves to the beginning of the first non-empty container from the outer position on; false
    /// when there is none.
    bool skipEmpty() {
        while (!outer_.atEnd()) {
            BaseContainer<T>* container = *outer_;
            if (container && container->count() != 0) {
                inner_ = container->begin();
                return true;
            }
            if (container)
                inner_ = container->end();
            ++outer_;
        }
        return false;
    }

    /// Elements stepped over since the start.
    int passed() const { return passed_; }

private:
    friend class ContainerOfContainers<T>;

    void start() {
        outer_ = source_->begin();
        passed_ = 0;
        skipEmpty();
    }
    void detach() {
        if (!source_)
            return;
        auto& list = source_->attached_;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end())
            list.erase(it);
        source_ = nullptr;
    }

    Iterator<T*> inner_;
    Iterator<BaseContainer<T>*> outer_;
    ContainerOfContainers<T>* source_ = nullptr;
    int passed_ = 0;
};

/// An iterator of iterators that visits only elements whose class is one of the identities (or
/// derives from one).
template <class T> class FilteredIteratorOfIterators {
public:
    FilteredIteratorOfIterators(ContainerOfContainers<T>* source, std::vector<kfx::Id> ids)
        : iterator_(source), ids_(std::move(ids)) {
        first();
    }
    FilteredIteratorOfIterators(const FilteredIteratorOfIterators&) = default;
    FilteredIteratorOfIterators& operator=(const FilteredIteratorOfIterators&) = default;
    virtual ~FilteredIteratorOfIterators() = default;

    /// Moves to the first accepted element from the current one on.
    virtual bool first() {
        while (!iterator_.atEnd() && !accepts(*iterator_))
            ++iterator_;
        return true;
    }
    bool atEnd() { return iterator_.atEnd(); }
    T* operator*() { return *iterator_; }
    /// The next accepted element.
    FilteredIteratorOfIterators& operator++() {
        ++iterator_;
        first();
        return *this;
    }

private:
    bool accepts(const T* element) const {
        if (!element)
            return false;
        return std::any_of(ids_.begin(), ids_.end(),
                           [element](const kfx::Id& id) { return element->isA(id); });
    }

    IteratorOfIterators<T> iterator_;
    std::vector<kfx::Id> ids_;
};
