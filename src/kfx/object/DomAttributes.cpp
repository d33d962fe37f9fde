#include "kfx/object/DomAttributes.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <utility>

namespace kfx {

namespace {
std::vector<QDomAttr> collectAttributes(const QDomNode& node) {
    std::vector<QDomAttr> out;
    const QDomNamedNodeMap map = node.attributes();
    const int count = map.count();
    if (count == 0)
        return out;
    out.reserve(static_cast<std::size_t>(count));
    const auto direct = [&] {
        out.clear();
        for (int i = 0; i < count; ++i)
            out.push_back(map.item(i).toAttr());
        return out;
    };
    if (count <= directAttributeWalk || !node.isElement())
        return direct();
    // The writer walks the map once: a bare copy of the element (no children) written out gives
    // the names, each then looked up in the map by name. The writer quotes every value with '"'
    // and escapes that character inside it, so a name ends at "=\"" and its value at the next '"'.
    // (The toolkit's stream reader checks each attribute against all before it: the square again.)
    QString tag;
    {
        QTextStream stream(&tag);
        node.cloneNode(false).save(stream, -1);
    }
    QSet<QString> seen;
    int at = tag.indexOf(QLatin1Char(' '));
    while (at >= 0 && at < tag.size()) {
        while (at < tag.size() && tag[at].isSpace())
            ++at;
        const int equals = tag.indexOf(QLatin1String("=\""), at);
        if (equals < 0)
            break;
        const QString name = tag.mid(at, equals - at);
        const int close = tag.indexOf(QLatin1Char('"'), equals + 2);
        if (close < 0)
            break;
        at = close + 1;
        if (seen.contains(name))
            continue;
        const QDomAttr attribute = map.namedItem(name).toAttr();
        if (attribute.isNull())
            continue;
        seen.insert(name);
        out.push_back(attribute);
    }
    // A tag the writer added to (a namespace declaration) or that did not read back whole.
    if (static_cast<int>(out.size()) != count)
        return direct();
    return out;
}
} // namespace

std::vector<QDomAttr> domAttributesUnordered(const QDomNode& node) { return collectAttributes(node); }

std::vector<QDomAttr> domAttributes(const QDomNode& node) {
    std::vector<QDomAttr> out = collectAttributes(node);
    if (out.size() < 2)
        return out;
    // The map keeps its attributes in a hash whose seed changes from process to process. Each
    // name is asked for once, not at every comparison.
    std::vector<std::pair<QString, QDomAttr>> named;
    named.reserve(out.size());
    for (QDomAttr& attribute : out)
        named.emplace_back(attribute.name(), std::move(attribute));
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < named.size(); ++i)
        out[i] = std::move(named[i].second);
    return out;
}

} // namespace kfx
