/*
 * Turns a name template into a target file name. The check and the expansion both split the
 * template with the same parser, so they agree on what is a field and what is literal text. The
 * check looks at the template alone, while expansion tests the finished name again, because the
 * facts put into it can themselves be empty or hold a separator. Expansion reports failure as an
 * empty string.
 */
#include "batch/files/NameTemplate.h"

#include <optional>

namespace velorin {

namespace {

struct TPiece {
    bool field = false;
    QString text;  // the literal, or the field's name
    int width = 0; // {n:3}
};

// The template as literals and fields; nothing when a brace is unmatched.
std::optional<QList<TPiece>> Pieces(const QString& t)
{
    QList<TPiece> pieces;
    QString literal;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Only a stray brace gets here, since the closing brace of a field is jumped over below.
        if (t[i] == u'}') return std::nullopt;
        if (t[i] != u'{') {
            literal += t[i];
            continue;
        }
        const qsizetype close = t.indexOf(u'}', i + 1);
        const qsizetype nested = t.indexOf(u'{', i + 1);
        // An opening brace before the closing one, as in "{a{n}", counts as unmatched.
        if (close < 0 || (nested >= 0 && nested < close)) return std::nullopt;
        if (!literal.isEmpty()) pieces.append({false, literal, 0});
        literal.clear();
        QString inner = t.mid(i + 1, close - i - 1);
        TPiece piece{true, inner, 0};
        if (inner.startsWith(QLatin1String("n:"))) {
            bool ok = false;
            const int width = inner.mid(2).toInt(&ok);
            // A width outside 1 to 9 keeps the whole text, so {n:12} is reported by the check as
            // the unknown field "{n:12}".
            piece.text = ok && width >= 1 && width <= 9 ? QStringLiteral("n") : inner;
            piece.width = ok ? width : 0;
        }
        pieces.append(piece);
        i = close;
    }
    if (!literal.isEmpty()) pieces.append({false, literal, 0});
    return pieces;
}

const QStringList& Fields()
{
    // Each name here needs its branch in ExpandNameTemplate; without one it would pass the check
    // and then expand to nothing.
    static const QStringList fields = {QStringLiteral("name"), QStringLiteral("ext"), QStringLiteral("w"),
                                       QStringLiteral("h"), QStringLiteral("n"), QStringLiteral("date"),
                                       QStringLiteral("folder")};
    return fields;
}

bool PlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

}  // namespace

TNameTemplateCheck CheckNameTemplate(const QString& nameTemplate)
{
    if (nameTemplate.isEmpty()) return {ntEmpty, {}};
    const auto pieces = Pieces(nameTemplate);
    if (!pieces) return {ntUnclosedBrace, {}};
    bool varies = false;
    for (const TPiece& p : *pieces) {
        if (!p.field) continue;
        if (!Fields().contains(p.text)) return {ntUnknownField, QLatin1Char('{') + p.text + QLatin1Char('}')};
        varies = varies || p.text == QLatin1String("name") || p.text == QLatin1String("n");
    }
    if (nameTemplate.contains(u'/') || nameTemplate.contains(u'\\') || nameTemplate == QLatin1String(".") ||
        nameTemplate == QLatin1String(".."))
        return {ntLeavesFolder, {}};
    if (!varies) return {ntSameForAll, {}};
    return {};
}

QString ExpandNameTemplate(const QString& nameTemplate, const TNameFacts& facts)
{
    const auto pieces = Pieces(nameTemplate);
    if (!pieces) return {};
    QString name;
    for (const TPiece& p : *pieces) {
        // With {n:3} the number 7 gives "007" and 1234 stays "1234"; a plain {n} has width 0 and
        // gets no padding.
        if (!p.field) name += p.text;
        else if (p.text == QLatin1String("name")) name += facts.name;
        else if (p.text == QLatin1String("ext")) name += facts.ext;
        else if (p.text == QLatin1String("w")) name += QString::number(facts.width);
        else if (p.text == QLatin1String("h")) name += QString::number(facts.height);
        else if (p.text == QLatin1String("n")) name += QStringLiteral("%1").arg(facts.number, p.width, 10, QLatin1Char('0'));
        else if (p.text == QLatin1String("date")) name += facts.date;
        else if (p.text == QLatin1String("folder")) name += facts.folder;
        else return {};
    }
    // Tested before the extension is added, which would hide a bad name: an empty one would become
    // ".jpg" and pass.
    if (!PlainName(name)) return {};
    if (!facts.ext.isEmpty()) name += QLatin1Char('.') + facts.ext;
    return PlainName(name) ? name : QString();
}

QString FreeName(const QString& fileName, const std::function<bool(const QString& name)>& taken)
{
    const QString base = NameWithoutExtension(fileName);
    const QString ext = fileName.mid(base.size());  // with its dot
    for (int n = 2; n <= 9999; ++n) {
        // One arg call with all three strings, so a "%2" inside the photo's own name is not
        // replaced.
        const QString name = QStringLiteral("%1 (%2)%3").arg(base, QString::number(n), ext);
        if (!taken(name)) return name;
    }
    return {};
}

QString NameWithoutExtension(const QString& fileName)
{
    // Above 0 rules out both no dot (-1) and a leading one (0); "a.tar.gz" gives "a.tar".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

QString ExtensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.mid(dot + 1) : QString();
}

}  // namespace velorin
