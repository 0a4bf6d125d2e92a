#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "batch/log/LogFile.h"

using namespace velorin;

TEST(LogFile, LayoutWithTenLinesAndTwoErrors)
{
    QList<TLogLine> lines;
    for (int i = 0; i < 10; ++i)
        lines.append({i == 3 || i == 7 ? Error : (i == 5 ? Warning : Info), QStringLiteral("10:00:0%1").arg(i),
                      QStringLiteral("událost %1").arg(i)});
    const QStringList out = BuildLogFileLines(lines, QStringLiteral("Výpis procesu"), QStringLiteral("eva"),
                                              QStringLiteral("15.12.2026 10:00:00"));
    ASSERT_EQ(out.size(), 6 + 10 + 1 + 3);
    EXPECT_EQ(out[0], QStringLiteral("Výpis procesu"));
    EXPECT_EQ(out[1], QString(13, QLatin1Char('=')));
    EXPECT_EQ(out[2], QStringLiteral("Uživatel: eva"));
    EXPECT_EQ(out[3], QStringLiteral("Datum a čas: 15.12.2026 10:00:00"));
    EXPECT_EQ(out[4], QString(out[3].size(), QLatin1Char('=')));
    EXPECT_EQ(out[5], QString());
    EXPECT_EQ(out[6], QStringLiteral("10:00:00\tudálost 0"));
    EXPECT_EQ(out[9], QStringLiteral("10:00:03\tChyba!!!  událost 3"));
    EXPECT_EQ(out[11], QStringLiteral("10:00:05\tudálost 5"));
    EXPECT_EQ(out[16], QString());
    EXPECT_EQ(out[17], QString(14, QLatin1Char('=')));
    EXPECT_EQ(out[18], QStringLiteral("Počet chyb:  2"));
    EXPECT_EQ(out[19], QString(14, QLatin1Char('=')));

    const QStringList print = BuildLogPrintLines(lines, QStringLiteral("Výpis procesu"), QStringLiteral("eva"),
                                                 QStringLiteral("x"));
    EXPECT_EQ(print.size(), 6 + 10 + 3);
    EXPECT_EQ(print[0], QString());
    EXPECT_EQ(print[1], QStringLiteral("  Výpis procesu"));
    EXPECT_EQ(print[6], QStringLiteral("  10:00:00\tudálost 0"));
    EXPECT_EQ(print[17], QStringLiteral("  Počet chyb:  2"));
}

TEST(LogFile, SavedAsUtf8WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zprava.log"));
    SaveLogToFile({{Error, QStringLiteral("1:02:03"), QStringLiteral("špatně")}}, path, QStringLiteral("Výpis procesu"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("V\xc3\xbdpis procesu\r\n============="));
    EXPECT_TRUE(bytes.contains("1:02:03\tChyba!!!  \xc5\xa1patn\xc4\x9b\r\n"));
    EXPECT_TRUE(bytes.endsWith("==============\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
}

TEST(LogFile, TimeTextsShowNoTimeZone)
{
    const QDateTime when(QDate(2026, 12, 15), QTime(9, 5, 7));
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic), english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(LogTimeText(when, czech), QStringLiteral("9:05:07"));
    EXPECT_EQ(LogTimeText(when, english), QStringLiteral("9:05:07 AM"));
    EXPECT_EQ(LogDateTimeText(when, czech), QStringLiteral("15.12.26 9:05:07"));
    EXPECT_EQ(LogDateTimeText(QDateTime(QDate(2026, 12, 15), QTime(0, 0)), czech), QStringLiteral("15.12.26"));
}
