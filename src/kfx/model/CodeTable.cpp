/*
 * Keeps codes beside texts translated once by build, and searches them linearly in both
 * directions. The stored texts do not follow a later change of language until build runs again.
 */
#include "kfx/model/CodeTable.h"

#include <QCoreApplication>

namespace kfx {

QStringList CodeTable::build(const char* context, const std::vector<std::pair<int, const char*>>& entries) {
    entries_.clear();
    QStringList texts;
    for (const auto& [value, word] : entries) {
        const QString translated = QCoreApplication::translate(context, word);
        entries_.emplace_back(value, String(translated));
        texts.append(translated);
    }
    return texts;
}

String CodeTable::text(int value, const char* context, const char* undefined) const {
    for (const Entry& e : entries_)
        if (e.first == value)
            return e.second;
    // Translated at each call, unlike the stored texts, so an empty table also answers this.
    return String(QCoreApplication::translate(context, undefined));
}

bool CodeTable::code(const String& text, int& value) const {
    for (const Entry& e : entries_)
        if (e.second.toQString().compare(text.toQString(), Qt::CaseInsensitive) == 0) {
            value = e.first;
            return true;
        }
    return false;
}

} // namespace kfx
