#pragma once

#include "kfxcore/Exception.h"

#include <cstddef>
#include <vector>

// The element store of the model's containers and the index-based iterators over it. Every step
// is checked: misuse throws kfx::Exception and leaves store and iterator unchanged. Stores hold
// pointers only and never delete what they point to.

template <class P> class BaseBaseContainer;
template <class P> class ConstIterator;
template <class P> class Iterator;

/// A read-only position in a store; position count is past the end.
template <class T> class ConstIterator<T*> {
public:
    ConstIterator() = default;
    ConstIterator(const BaseBaseContainer<T*>* container, unsigned int position)
        : container_(container), position_(position) {}
    virtual ~ConstIterator() = default;
    ConstIterator(const ConstIterator&) = default;
    ConstIterator& operator=(const ConstIterator&) = default;

    /// At the end of its store (also when it has none).
    virtual bool atEnd() const { return !container_ || position_ == container_->count(); }
    virtual bool atBegin() const { return position_ == 0; }

    /// The current element.
    T* operator*() const {
        if (!container_)
            throw kfx::Exception("No Container associated with this iterator \n");
        if (position_ >= container_->count())
            throw kfx::Exception("Out of container range or empty Container \n");
        return container_->at(position_);
    }
    ConstIterator& operator++() {
        if (!container_)
            throw kfx::Exception("No Container associated with this iterator\n");
        if (position_ >= container_->count())
            throw kfx::Exception("ConstIterator at the end\n");
        ++position_;
        return *this;
    }
    /// Equal when on the same store at the same position; iterators of different stores throw.
    bool operator==(const ConstIterator& other) const {
        if (container_ != other.container_)
            throw kfx::Exception("Different Container\n");
        return position_ == other.position_;
    }
    bool operator!=(const ConstIterator& other) const { return !(*this == other); }

    const BaseBaseContainer<T*>* container() const { return container_; }
    unsigned int position() const { return position_; }

private:
    const BaseBaseContainer<T*>* container_ = nullptr;
    unsigned int position_ = 0;
};

/// A position in a store through which elements can also be replaced and erased.
template <class T> class Iterator<T*> : public ConstIterator<T*> {
public:
    Iterator() = default;
    Iterator(BaseBaseContainer<T*>* container, unsigned int position)
        : container_(container), position_(position) {}
    Iterator(const Iterator&) = default;
    Iterator& operator=(const Iterator&) = default;

    bool atEnd() const override { return !container_ || position_ == container_->count(); }
    bool atBegin() const override { return position_ == 0; }

    /// The current element's slot.
    T*& operator*() const {
        if (!container_)
            throw kfx::Exception("No Container associated with this iterator \n");
        if (position_ >= container_->count())
            throw kfx::Exception("Out of container range or empty Container \n");
        return container_->slot(position_);
    }
    T* operator->() const { return **this; }
    Iterator& operator++() {
        if (!container_)
            throw kfx::Exception("No Container associated with this iterator\n");
        if (position_ >= container_->count())
            throw kfx::Exception("Iterator at the end\n");
        ++position_;
        return *this;
    }
    Iterator operator++(int) {
        if (!container_)
            throw kfx::Exception("No Container associated with this iterator");
        if (position_ >= container_->count())
            throw kfx::Exception("Iterator at the end\n");
        Iterator before = *this;
        ++position_;
        return before;
    }
    Iterator& operator--() {
        if (!container_)
            throw kfx::Exception("No Container associated with this iterator\n");
        if (position_ == 0)
            throw kfx::Exception("Iterator at the begining\n");
        --position_;
        return *this;
    }
    /// The position n steps back, unchecked: a position before the start fails on first access.
    Iterator operator-(int n) const {
        if (!container_)
            throw kfx::Exception("No Container associated with this Iterator\n");
        return Iterator(container_, position_ - static_cast<unsigned int>(n));
    }
    bool operator==(const Iterator& other) const {
        if (container_ != other.container_)
            throw kfx::Exception("Different Container\n");
        return position_ == other.position_;
    }
    bool operator!=(const Iterator& other) const { return !(*this == other); }

    BaseBaseContainer<T*>* container() const { return container_; }
    unsigned int position() const { return position_; }
    void setPosition(unsigned int position) { position_ = position; }

private:
    BaseBaseContainer<T*>* container_ = nullptr;
    unsigned int position_ = 0;
};

/// The ordered pointers of a container; the same pointer may occur more than once.
template <class T> class BaseBaseContainer<T*> {
public:
    BaseBaseContainer() = default;
    BaseBaseContainer(const BaseBaseContainer&) = delete;
    BaseBaseContainer& operator=(const BaseBaseContainer&) = delete;

    unsigned int count() const { return static_cast<unsigned int>(elements_.size()); }
    bool isStoreEmpty() const { return elements_.empty(); }
    /// The element at an index below count.
    T* at(unsigned int index) const { return elements_.at(index); }
    const std::vector<T*>& elements() const { return elements_; }

    Iterator<T*> begin() { return Iterator<T*>(this, 0); }
    Iterator<T*> end() { return Iterator<T*>(this, count()); }
    ConstIterator<T*> constBegin() const { return ConstIterator<T*>(this, 0); }
    ConstIterator<T*> constEnd() const { return ConstIterator<T*>(this, count()); }

    /// Position of the first occurrence, -1 when not held.
    int indexOf(const T* element) const {
        for (std::size_t i = 0; i < elements_.size(); ++i)
            if (elements_[i] == element)
                return static_cast<int>(i);
        return -1;
    }
    bool contains(const T* element) const { return indexOf(element) != -1; }
    /// Erases the first occurrence; answers it, or null when not held.
    T* remove(T* element) {
        const int index = indexOf(element);
        if (index < 0)
            return nullptr;
        elements_.erase(elements_.begin() + index);
        return element;
    }
    /// Erases the element at the iterator, which then names the next element.
    bool erase(Iterator<T*>& iterator) {
        if (iterator.container() != this)
            throw kfx::Exception("Iterater is not working on this container\n");
        if (elements_.empty() || iterator.position() >= count())
            throw kfx::Exception(" No thing to erase, empty BaseBaseContainer or itr at the end\n");
        elements_.erase(elements_.begin() + iterator.position());
        return true;
    }

protected:
    void append(T* element) { elements_.push_back(element); }
    void clearStore() { elements_.clear(); }

private:
    friend class Iterator<T*>;
    T*& slot(unsigned int index) { return elements_[index]; }

    std::vector<T*> elements_;
};
