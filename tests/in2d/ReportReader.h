#pragma once

// A report written as HTML by the real writer, read back: its texts outside tables in order and
// its tables as rows of cell texts.

#include <QDomDocument>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace in2dtest {

/// A report read back: its texts outside tables in order, and its tables as rows of cell texts
/// (the lines of a cell joined by "\n", a picture as "[picture file]").
struct Report {
    QStringList texts;
    std::vector<std::vector<QStringList>> tables;
    /// Whether each table row is a header row (its first cell bold).
    std::vector<std::vector<bool>> bold;

    /// The first table whose first row starts with the cell text; null when none.
    const std::vector<QStringList>* table(const QString& firstCell, int skip = 0) const {
        for (const auto& t : tables)
            if (!t.empty() && !t[0].isEmpty() && t[0][0] == firstCell && skip-- == 0)
                return &t;
        return nullptr;
    }
    int count(const QString& firstCell) const {
        int n = 0;
        for (const auto& t : tables)
            n += !t.empty() && !t[0].isEmpty() && t[0][0] == firstCell;
        return n;
    }
    int indexOf(const QString& text) const { return texts.indexOf(text); }
};

inline QString cellText(const QDomElement& td) {
    const QDomElement picture = td.firstChildElement("img");
    if (!picture.isNull())
        return "[picture " + picture.attribute("src") + "]";
    QStringList lines;
    for (QDomElement span = td.firstChildElement("SPAN"); !span.isNull();
         span = span.nextSiblingElement("SPAN"))
        lines << span.text();
    return lines.isEmpty() ? td.text() : lines.join('\n');
}

inline Report readReport(const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    QDomDocument document;
    EXPECT_TRUE(document.setContent(in.readAll()));
    Report report;
    const QDomElement body = document.documentElement().firstChildElement("body");
    for (QDomNode node = body.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.tagName() == "table") {
            std::vector<QStringList> rows;
            std::vector<bool> bold;
            for (QDomElement tr = element.firstChildElement("tr"); !tr.isNull();
                 tr = tr.nextSiblingElement("tr")) {
                QStringList cells;
                for (QDomElement td = tr.firstChildElement("td"); !td.isNull();
                     td = td.nextSiblingElement("td"))
                    cells << cellText(td);
                rows.push_back(cells);
                bold.push_back(!tr.firstChildElement("td").firstChildElement("B").isNull());
            }
            report.tables.push_back(rows);
            report.bold.push_back(bold);
        } else if (node.isText() || (!element.isNull() && !element.text().isEmpty())) {
            report.texts << (node.isText() ? node.nodeValue() : element.text());
        }
    }
    return report;
}

} // namespace in2dtest
