#pragma once

#include "kfxcore/String.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace kfx {

/// An ordered table of (code, translated text) pairs of an enumerated attribute.
class CodeTable {
public:
    using Entry = std::pair<int, String>;

    /// Empties the table, refills it with the texts translated in the context, in order, and
    /// answers the texts in table order.
    QStringList build(const char* context, const std::vector<std::pair<int, const char*>>& entries);
    /// The text of the first entry with the code; the translation of undefined when none.
    String text(int code, const char* context, const char* undefined) const;
    /// The code of the first entry whose text equals the given one without regard to case; false
    /// (code untouched) when none matches.
    bool code(const String& text, int& code) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace kfx
