/*
 * Collects what a solve run produced and writes it as one RTF document. Control words are appended
 * to the output string directly, while texts go through paragraph or heading, which pass them to
 * rtfText, so a brace in the data cannot unbalance the group that reportRtf opens at its start and
 * closes at its end. describeModel belongs before reportRtf: without it the counts stay 0 and the
 * material list stays empty. writeReportFile comes last and turns the finished string into bytes.
 */
#include "product/Report.h"

#include "eng/PhysicalDefinition.h"
#include "eng/Zone.h"
#include "in2d/Material.h"
#include "in2d/MaterialMohrCoulomb.h"
#include "in2d/PhysicalDefinition.h"
#include "product/Project.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <set>

namespace vireo {

namespace {

// Six significant digits without trailing zeros: 20.0 gives "20" and 1234567 gives "1.23457e+06".
QString reportNumber(double value) { return QString::number(value, 'g', 6); }

/// The result text without its markup: tags dropped, the common entities decoded.
QString plainText(QString html) {
    // Line breaks become newlines first, because the next step would drop them with the other
    // tags.
    html.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("\n"));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    // Entities are decoded after the tags are gone; the other way round, an escaped less-than sign
    // would look like the start of a tag and take text with it.
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&quot;"), QLatin1String("\""));
    html.replace(QLatin1String("&#39;"), QLatin1String("'"));
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // The ampersand comes last so that nothing is decoded twice: &amp;lt; ends as &lt; and not as
    // a less-than sign.
    html.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return html.trimmed();
}

ReportMaterial describe(const in2d::Material& material, const QString& name) {
    ReportMaterial row;
    row.name = name;
    row.dryUnitWeight = reportNumber(material.dryUnitWeight());
    row.saturatedUnitWeight = reportNumber(material.saturatedUnitWeight());
    // A material of another type leaves the three strength fields empty and shows its idName as
    // the kind.
    if (const auto* soil = dynamic_cast<const in2d::MaterialMohrCoulomb*>(&material)) {
        row.kind = QStringLiteral("Mohr-Coulomb");
        row.drainedCohesion = reportNumber(soil->drainedCohesion());
        row.drainedPhi = reportNumber(soil->drainedPhi());
        row.undrainedCohesion = reportNumber(soil->undrainedCohesion());
    } else {
        row.kind = material.idName();
    }
    return row;
}

void paragraph(QString& out, const QString& text) { out += rtfText(text) + QStringLiteral("\\par\n"); }

void heading(QString& out, const QString& text) {
    // The closing \pard ends the spacing of 240 twips (12 points) before and 120 after, which the
    // next paragraphs would otherwise inherit.
    out += QStringLiteral("\\pard\\sb240\\sa120\\b ") + rtfText(text) + QStringLiteral("\\b0\\par\\pard\n");
}

} // namespace

void ReportContent::describeModel(Project& project) {
    // Starting from zero makes a second call replace the earlier figures instead of adding to
    // them.
    solids = boundaries = vertices = 0;
    materials.clear();
    std::set<const eng::PhysicalDefinition*> listed;
    for (kfx::Part* part : project.parts.elements()) {
        auto* zone = dynamic_cast<eng::Zone*>(part);
        if (!zone)
            continue;
        // Counted before the check for definitions, so a zone without them still counts as
        // geometry.
        vertices += zone->is0D();
        boundaries += zone->is1D();
        solids += zone->is2D();
        if (!zone->physicalDefinitions())
            continue;
        for (eng::PhysicalDefinition* definition : zone->physicalDefinitions()->elements()) {
            // The set holds the definition, not the material: two definitions that share a
            // material give two rows, while one definition used by ten zones gives one.
            auto* entry = dynamic_cast<in2d::PhysicalDefinition*>(definition);
            if (!entry || !entry->material() || !listed.insert(definition).second)
                continue;
            materials << describe(*entry->material(), definition->name());
        }
    }
}

QString rtfText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            // The space ends the control word and is not printed. A carriage return is dropped
            // below, so a Windows line end gives one break.
            out += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x20 || u == 0x7f) {
            // Other control characters carry nothing a reader could see.
        } else if (u > 0x7f) {
            // RTF takes a signed 16-bit reportNumber; "?" stands in for readers without Unicode.
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        } else {
            out += c;
        }
    }
    return out;
}

QString reportRtf(const ReportContent& content) {
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                                 "\\f0\\fs20\n");
    // \pard resets paragraph settings but not bold or size, so those are switched back by hand.
    // \fs counts half points: the title is 16 points, the body 10.
    out += QStringLiteral("\\pard\\sa200\\fs32\\b ") + rtfText(QStringLiteral("VIREO report")) +
           QStringLiteral("\\b0\\fs20\\par\\pard\n");
    paragraph(out, QStringLiteral("Program version: ") + content.version);
    paragraph(out, QStringLiteral("Project file: ") + content.projectFile);
    paragraph(out, QStringLiteral("Written: ") + content.time.toString(Qt::ISODate));

    heading(out, QStringLiteral("Result"));
    if (content.solved)
        paragraph(out, QStringLiteral("Adequacy factor: ") + QString::number(content.adequacyFactor, 'g', 6));
    else
        paragraph(out, QStringLiteral("The project was not solved: there is no adequacy factor."));
    const QString result = plainText(content.resultText);
    if (!result.isEmpty())
        paragraph(out, result);

    heading(out, QStringLiteral("Model"));
    paragraph(out, QStringLiteral("Solids: %1, boundaries: %2, vertices: %3")
                       .arg(content.solids)
                       .arg(content.boundaries)
                       .arg(content.vertices));

    heading(out, QStringLiteral("Materials in use"));
    if (content.materials.isEmpty())
        paragraph(out, QStringLiteral("No zone has a material."));
    else {
        // These tab stops carry over from paragraph to paragraph until the \pard after the rows.
        // An empty strength still writes its tab, which keeps the columns in line.
        out += QStringLiteral("\\pard\\tx3200\\tx5000\\tx5900\\tx6800\\tx7700\\tx8600\n");
        paragraph(out, QStringLiteral("Name\tKind\tc'\tphi'\tcu\tunit weight (dry / saturated)"));
        for (const ReportMaterial& m : content.materials)
            paragraph(out, m.name + '\t' + m.kind + '\t' + m.drainedCohesion + '\t' + m.drainedPhi + '\t' +
                               m.undrainedCohesion + '\t' + m.dryUnitWeight + QStringLiteral(" / ") +
                               m.saturatedUnitWeight);
        out += QStringLiteral("\\pard\n");
    }

    heading(out, QStringLiteral("Solve log"));
    for (const QString& line : content.log)
        paragraph(out, plainText(line));
    out += QStringLiteral("}\n");
    return out;
}

bool writeReportFile(const QString& fileName, const ReportContent& content) {
    // Written whole or not at all: a failed write leaves no half report behind.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Plain ASCII: everything beyond it is escaped.
    const QByteArray bytes = reportRtf(content).toLatin1();
    // A short write skips the commit, and QSaveFile then discards its temporary file, leaving an
    // existing report at that path as it was.
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace vireo
