#pragma once

#include <QString>
#include <utility>
#include <vector>

/// The messages of a pre-solve check, each a text (an HTML fragment) and a level: 0 information,
/// 1 warning, 2 error.
class DiagnosticMessages {
public:
    enum Level { Information = 0, Warning = 1, Error = 2 };

    /// One message: its text and its level (a level outside 0 to 2 is kept and counts in no
    /// level's group).
    class Message {
    public:
        Message(QString text, int level) : text_(std::move(text)), level_(level) {}
        const QString& text() const { return text_; }
        int level() const { return level_; }

    private:
        QString text_;
        int level_;
    };

    void add(const QString& text, int level) { entries_.emplace_back(text, level); }
    /// The message at index (0-based); an index outside the list throws std::out_of_range.
    Message message(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    /// The number of messages of one level.
    int count(int level) const {
        int n = 0;
        for (const Message& e : entries_)
            n += e.level() == level ? 1 : 0;
        return n;
    }
    int size() const { return static_cast<int>(entries_.size()); }
    /// The texts of one level, in order.
    std::vector<QString> texts(int level) const {
        std::vector<QString> out;
        for (const Message& e : entries_)
            if (e.level() == level)
                out.push_back(e.text());
        return out;
    }

private:
    std::vector<Message> entries_;
};
