#pragma once

#include <QString>
#include <utility>
#include <vector>

/// The messages of a pre-solve check, each a text (an HTML fragment) and a level: 0 information,
/// 1 warning, 2 error.
class DiagnosticMessages {
public:
    enum Level { Information = 0, Warning = 1, Error = 2 };

    void add(const QString& text, int level) { entries_.emplace_back(text, level); }
    /// The text and level of entry index.
    const std::pair<QString, int>& message(std::size_t index) const { return entries_.at(index); }
    /// The number of messages of one level.
    int count(int level) const {
        int n = 0;
        for (const auto& e : entries_)
            n += e.second == level ? 1 : 0;
        return n;
    }
    int size() const { return static_cast<int>(entries_.size()); }
    /// The texts of one level, in order.
    std::vector<QString> texts(int level) const {
        std::vector<QString> out;
        for (const auto& e : entries_)
            if (e.second == level)
                out.push_back(e.first);
        return out;
    }

private:
    std::vector<std::pair<QString, int>> entries_;
};
