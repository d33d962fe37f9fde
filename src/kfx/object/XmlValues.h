#pragma once

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kfx {

/// The attribute values of one class level of an element, by name, in name order: what a read
/// takes from an element before it applies them. A level holds a few dozen names at most, so one
/// sorted array serves where a tree would allocate once per name; cleared, it keeps its room for
/// the next element of the read.
class XmlValues {
public:
    using key_type = QString;
    using mapped_type = QString;
    using value_type = std::pair<QString, QString>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;
    using size_type = std::size_t;

    XmlValues() = default;
    XmlValues(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries)
            emplace(entry.first, entry.second);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const_iterator cbegin() const { return entries_.cbegin(); }
    const_iterator cend() const { return entries_.cend(); }

    bool empty() const { return entries_.empty(); }
    size_type size() const { return entries_.size(); }
    void clear() { entries_.clear(); }
    void reserve(size_type count) { entries_.reserve(count); }

    iterator find(const QString& name) {
        const iterator at = lowerBound(name);
        return at != entries_.end() && at->first == name ? at : entries_.end();
    }
    const_iterator find(const QString& name) const {
        const const_iterator at = lowerBound(name);
        return at != entries_.end() && at->first == name ? at : entries_.end();
    }
    size_type count(const QString& name) const { return find(name) == end() ? 0 : 1; }
    bool contains(const QString& name) const { return find(name) != end(); }

    /// Adds the name with its value unless the name is there already (the first value stays).
    std::pair<iterator, bool> emplace(const QString& name, const QString& value) {
        const iterator at = lowerBound(name);
        if (at != entries_.end() && at->first == name)
            return {at, false};
        return {entries_.emplace(at, name, value), true};
    }
    std::pair<iterator, bool> insert(const value_type& entry) { return emplace(entry.first, entry.second); }
    std::pair<iterator, bool> insert_or_assign(const QString& name, const QString& value) {
        auto [at, added] = emplace(name, value);
        if (!added)
            at->second = value;
        return {at, added};
    }

    QString& operator[](const QString& name) { return emplace(name, QString()).first->second; }
    /// The value of a name that is there (std::out_of_range otherwise, as a map's).
    const QString& at(const QString& name) const {
        const const_iterator it = find(name);
        if (it == entries_.end())
            throw std::out_of_range("XmlValues::at");
        return it->second;
    }

    iterator erase(const_iterator at) { return entries_.erase(at); }
    size_type erase(const QString& name) {
        const iterator at = find(name);
        if (at == entries_.end())
            return 0;
        entries_.erase(at);
        return 1;
    }

    void swap(XmlValues& other) noexcept { entries_.swap(other.entries_); }
    bool operator==(const XmlValues& other) const { return entries_ == other.entries_; }
    bool operator!=(const XmlValues& other) const { return !(*this == other); }

private:
    iterator lowerBound(const QString& name) {
        return std::lower_bound(entries_.begin(), entries_.end(), name,
                                [](const value_type& entry, const QString& n) { return entry.first < n; });
    }
    const_iterator lowerBound(const QString& name) const {
        return std::lower_bound(entries_.begin(), entries_.end(), name,
                                [](const value_type& entry, const QString& n) { return entry.first < n; });
    }

    std::vector<value_type> entries_;
};

} // namespace kfx
