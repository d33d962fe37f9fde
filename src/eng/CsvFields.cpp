/*
 * Converts between lists of fields and comma-separated text. joinFields quotes just the fields
 * that need it; records walks the text once, character by character, with inQuotes deciding
 * whether commas and line breaks separate or belong to the field.
 */
#include "eng/CsvFields.h"

#include "kfxcore/Exception.h"

namespace eng::csv {

namespace {
QString csvQuoted(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    // For example, a"b becomes "a""b".
    QString doubled = field;
    doubled.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}
} // namespace

QString joinFields(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields)
        out << csvQuoted(f);
    return out.join(QLatin1Char(','));
}

std::vector<QStringList> records(const QString& text) {
    std::vector<QStringList> result;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool lineHasContent = false;
    auto endRecord = [&] {
        fields << field;
        field.clear();
        // A blank line yields one empty field and is dropped. A line holding just "" also yields
        // one empty field, but its quote set lineHasContent, so it is kept.
        if (lineHasContent || fields.size() > 1 || !fields.front().isEmpty())
            result.push_back(fields);
        fields.clear();
        lineHasContent = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field while the field is still empty; later on, as in ab"c, it is
        // an ordinary character.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            inQuotes = true;
            lineHasContent = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            lineHasContent = true;
        } else if (c == QLatin1Char('\n')) {
            endRecord();
        } else if (c != QLatin1Char('\r')) {
            // Outside quotes a carriage return is skipped, so CR LF ends a record just as LF does.
            field += c;
        }
    }
    if (inQuotes)
        throw kfx::Exception("The file ends inside a quoted field.");
    // The last record may lack a line break: a text ending in "a," still gives the fields a and
    // empty.
    if (!field.isEmpty() || !fields.isEmpty() || lineHasContent)
        endRecord();
    return result;
}

} // namespace eng::csv
