#pragma once

#include "kfxcore/String.h"
#include "kfx/object/Variant.h"

#include <vector>

namespace kfx {

/// The values one attribute has on several objects, summarised as one text for the property
/// editor and the explorers.
class VariantsList {
public:
    VariantsList() = default;

    /// Appends a copy; a value whose type differs from the first one's is refused (diagnostic,
    /// false).
    bool add(const Variant& value);
    /// Some value differs from the first.
    bool varies() const;
    /// "Empty", the common value, or a summary by type ("false/true", statistics, a list of
    /// texts, "Varies").
    String toString() const;
    /// "min ~ max = mean:sum" of a list of numbers; "not number" otherwise.
    String statistics() const;
    /// The mean; 1e30 when the values are not numbers.
    double mean() const;

    int type() const { return type_; }
    int size() const { return static_cast<int>(values_.size()); }
    const Variant& at(int index) const { return values_.at(index); }
    void clear() {
        values_.clear();
        type_ = 0;
    }

private:
    int type_ = 0;
    std::vector<Variant> values_;
};

} // namespace kfx
