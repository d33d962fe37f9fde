#pragma once

#include "kfx/object/Id.h"
#include "kfx/object/Object.h"
#include "kfx/part/BaseBaseContainer.h"

#include <algorithm>
#include <utility>
#include <vector>

template <class P> class BaseFilteredIterator;
template <class P> class FilteredIterator;
template <class P, class C> class FilteredByFunctionIterator;
template <class P> class FilteredActiveIterator;

/// An iterator that steps over the elements its test rejects.
template <class T> class BaseFilteredIterator<T*> : public Iterator<T*> {
public:
    using Iterator<T*>::Iterator;
    BaseFilteredIterator(const BaseFilteredIterator&) = default;
    BaseFilteredIterator& operator=(const BaseFilteredIterator&) = default;

    /// Moves to the first accepted element (or the end).
    virtual bool toFirst() {
        this->setPosition(0);
        skipRejected();
        return true;
    }
    /// Whether the current element passes the filter.
    virtual bool accepts() const = 0;

    /// The next accepted element (or the end).
    BaseFilteredIterator& operator++() {
        Iterator<T*>::operator++();
        skipRejected();
        return *this;
    }

protected:
    void skipRejected() {
        while (!this->atEnd() && !accepts())
            Iterator<T*>::operator++();
    }
};

/// Walks the elements whose class is one of the identities or derives from one.
template <class T> class FilteredIterator<T*> : public BaseFilteredIterator<T*> {
public:
    FilteredIterator(BaseBaseContainer<T*>* container, std::vector<kfx::Id> ids)
        : BaseFilteredIterator<T*>(container, 0), ids_(std::move(ids)) {
        this->toFirst();
    }
    FilteredIterator operator++(int) {
        FilteredIterator before = *this;
        ++*this;
        return before;
    }
    using BaseFilteredIterator<T*>::operator++;

    bool accepts() const override {
        const T* element = Iterator<T*>::operator*();
        if (!element)
            return false;
        return std::any_of(ids_.begin(), ids_.end(),
                           [element](const kfx::Id& id) { return element->isA(id); });
    }

private:
    std::vector<kfx::Id> ids_;
};

/// Walks the elements for which a member function of C answers true.
template <class T, class C> class FilteredByFunctionIterator<T*, C> : public BaseFilteredIterator<T*> {
public:
    using Test = bool (C::*)() const;
    FilteredByFunctionIterator(BaseBaseContainer<T*>* container, Test test)
        : BaseFilteredIterator<T*>(container, 0), test_(test) {
        this->toFirst();
    }
    FilteredByFunctionIterator operator++(int) {
        FilteredByFunctionIterator before = *this;
        ++*this;
        return before;
    }
    using BaseFilteredIterator<T*>::operator++;

    bool accepts() const override {
        const T* element = Iterator<T*>::operator*();
        return element && test_ && (static_cast<const C*>(element)->*test_)();
    }

private:
    Test test_ = nullptr;
};

/// Walks the active objects of a container.
template <class T> class FilteredActiveIterator<T*> : public FilteredByFunctionIterator<T*, kfx::Object> {
public:
    explicit FilteredActiveIterator(BaseBaseContainer<T*>* container)
        : FilteredByFunctionIterator<T*, kfx::Object>(container, &kfx::Object::isActive) {}
};
