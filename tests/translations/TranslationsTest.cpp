// The translations against the texts in the code: lupdate run over the sources finds every text
// as the build would, and each must have its English; the Czech stay the texts as written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <utility>
#include <vector>

namespace {

// One message of a .ts file. The flag turns true only for a translation element without a type
// attribute, so an entry marked unfinished, or one with no translation element, stays false.
struct TMessage {
    QString context, source, translation;
    bool finished = false;
};

// A text of a .ts file: Qt writes a carriage return as <byte value="xd"/>.
QString ReadText(QXmlStreamReader& xml)
{
    // The reader must stand on the start tag of the element to read. Its text can come in pieces
    // around byte elements, so the pieces are joined until an end tag other than that of byte. For
    // value="xd", mid(1) leaves "d", which read as hexadecimal is 13, the carriage return.
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("byte"))
            text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toInt(nullptr, 16));
        else if (xml.isEndElement() && xml.name() != QLatin1String("byte")) break;
    }
    return text;
}

std::vector<TMessage> ReadTs(const QString& path)
{
    // A file that cannot be opened gives the same empty list as one without messages, so callers
    // have to check the size.
    std::vector<TMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) {
            // The context holds for each message that follows, until the next name element
            // replaces it.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // The entry is added at the start tag, since source and translation are then filled in
            // through back(), which needs a non-empty list.
            messages.push_back({context, {}, {}, false});
        } else if (xml.name() == QLatin1String("source")) {
            messages.back().source = ReadText(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes have to be read before ReadText moves the reader past this start tag.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            messages.back().finished = type.isEmpty();
            messages.back().translation = ReadText(xml);
        }
    }
    // atEnd() also turns true on a parse error, so broken XML ends the loop early and shows up
    // only here; the messages read until then are still returned.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// Every text the code holds today, found as the build's update_translations finds it.
std::vector<TMessage> TextsInTheCode()
{
    // The directory starts empty, so lupdate has no older entries to merge, and it is deleted on
    // return, after ReadTs has read the file.
    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("velorin_en.ts"));
    const QString root = QStringLiteral(VELORIN_SOURCE_DIR);
    QProcess lupdate;
    lupdate.start(QStringLiteral(VELORIN_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-source-language"), QStringLiteral("cs"), QStringLiteral("-locations"),
                   QStringLiteral("none"), QStringLiteral("-I"), root, root + QStringLiteral("/batch"), root + QStringLiteral("/cli"), root + QStringLiteral("/app"),
                   QStringLiteral("-ts"), ts});
    // These checks do not stop the function: if lupdate fails to start or takes over 60 seconds,
    // the test fails but still goes on to ReadTs.
    EXPECT_TRUE(lupdate.waitForFinished(60000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    return ReadTs(ts);
}

QStringList Placeholders(const QString& text)
{
    // The digits are matched greedily, so "%12" is one marker, and "%1 z %2" gives "%1", "%2" in
    // that order.
    static const QRegularExpression marker(QStringLiteral("%(\\d+)"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();) found << it.next().captured(0);
    return found;
}

const QRegularExpression& CzechLetters()
{
    // One such letter is enough for a match, but Czech words written without accents are not
    // noticed.
    static const QRegularExpression letters(QStringLiteral("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"));
    return letters;
}

QString Quoted(const TMessage& m) { return m.context + QStringLiteral(": \"") + m.source + QLatin1Char('"'); }

}  // namespace

TEST(Translations, EveryTextOfTheCodeHasItsEnglish)
{
    const std::vector<TMessage> texts = TextsInTheCode();
    // With an empty or very short list the loop below would find nothing missing and pass, so at
    // least 201 texts are required.
    ASSERT_GT(texts.size(), 200u);
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("velorin_en"), QStringLiteral(VELORIN_TRANSLATIONS_DIR)));
    QStringList missing;
    // The missing texts are gathered first, so that one failure lists them all.
    for (const TMessage& m : texts)
        if (english.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()).isEmpty()) missing << Quoted(m);
    EXPECT_TRUE(missing.isEmpty()) << "texts without English (cmake --build build --target update_translations, then "
                                      "fill in translations/velorin_en.ts):\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(Translations, EnglishKeepsThePlaceholdersInTheirOrderAndNoCzech)
{
    const std::vector<TMessage> english = ReadTs(QStringLiteral(VELORIN_SOURCE_DIR "/translations/velorin_en.ts"));
    ASSERT_FALSE(english.empty());
    for (const TMessage& m : english) {
        // Unfinished entries may still be empty or a draft, so they are not compared.
        if (!m.finished) continue;
        SCOPED_TRACE(Quoted(m).toStdString());
        // The lists are compared in order: "%2 of %1" for "%1 z %2" fails, although both hold the
        // same markers.
        EXPECT_EQ(Placeholders(m.translation), Placeholders(m.source));
        EXPECT_FALSE(m.translation.contains(CzechLetters())) << m.translation.toStdString();
        EXPECT_EQ(m.translation.count(QStringLiteral("Velorin")), m.source.count(QStringLiteral("Velorin")));
        EXPECT_EQ(m.translation.count(QLatin1Char('\r')), m.source.count(QLatin1Char('\r')));
    }
}

// Czech is the language the texts are written in: its file lists them and translates none, so the
// texts shown are the code's own, byte for byte.
TEST(Translations, CzechIsTheTextsAsWritten)
{
    const std::vector<TMessage> czech = ReadTs(QStringLiteral(VELORIN_SOURCE_DIR "/translations/velorin_cs.ts"));
    const std::vector<TMessage> english = ReadTs(QStringLiteral(VELORIN_SOURCE_DIR "/translations/velorin_en.ts"));
    // The loop pairs the entries by index, so both files must list the same messages in the same
    // order; a difference in length stops the test before english[i] could run past the end.
    ASSERT_EQ(czech.size(), english.size());
    for (size_t i = 0; i < czech.size(); ++i) {
        EXPECT_EQ(czech[i].context, english[i].context);
        EXPECT_EQ(czech[i].source, english[i].source);
        EXPECT_TRUE(czech[i].translation.isEmpty() || czech[i].translation == czech[i].source) << Quoted(czech[i]).toStdString();
    }
    QTranslator cs;
    if (!cs.load(QStringLiteral("velorin_cs"), QStringLiteral(VELORIN_TRANSLATIONS_DIR))) return;  // nothing in it: empty
    for (const TMessage& m : TextsInTheCode()) {
        const QString shown = cs.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
        // An empty result means no translation was found, and Qt then shows the source text
        // itself.
        EXPECT_TRUE(shown.isEmpty() || shown == m.source) << Quoted(m).toStdString();
    }
}
