#pragma once

#include <array>

namespace lo {

/// The positions of a member's LP variables: each component code 1, 2, 4, 8, 16, 32 in use takes
/// the next position in increasing code order; codes not in use have position -1.
class VariableLayout {
public:
    static constexpr std::array<int, 6> codes{1, 2, 4, 8, 16, 32};

    VariableLayout() { reset(); }
    void reset() {
        position_.fill(-1);
        count_ = 0;
    }
    /// Gives every code whose bit is in the mask the next position.
    void fill(int mask) {
        for (int code : codes)
            if (mask & code)
                position_[code] = count_++;
    }
    /// The position of a code 0..32; -1 when not in use.
    int position(int code) const { return code >= 0 && code <= 32 ? position_[code] : -1; }
    int count() const { return count_; }

private:
    std::array<int, 33> position_{};
    int count_ = 0;
};

} // namespace lo
