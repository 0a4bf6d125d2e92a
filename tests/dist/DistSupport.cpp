/*
 * Gives the install tests both sides of their comparisons: what a program or file really says, and
 * what the source tree leads one to expect. Failures come back as values, a status of -1 or an
 * empty list, so the calling test has to assert on them. Nothing is kept between calls.
 */
#include "dist/DistSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace velorin::test {

RunResult RunTool(const QString& program, const QStringList& arguments, const QList<QPair<QString, QString>>& extraEnv)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so a tool's messages don't depend on the
    // machine's locale. It is set before the loop, which lets extraEnv replace it.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const auto& [key, value] : extraEnv) env.insert(key, value);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    RunResult r;
    // On a failed start or a timeout, out stays empty and err holds the reason. A program still
    // running is killed when `process` is destroyed.
    if (!process.waitForStarted() || !process.waitForFinished(5 * 60 * 1000)) {
        r.err = program + QStringLiteral(": ") + process.errorString();
        return r;
    }
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    // After a crash the status stays -1, but the output read so far is kept.
    if (process.exitStatus() == QProcess::NormalExit) r.status = process.exitCode();
    return r;
}

// An unreadable file gives an empty list, an empty one a single empty string. A final newline adds
// an empty last element: "a\n" becomes "a" and "".
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

QStringList ExpectedInstalledFiles()
{
    QStringList files{QStringLiteral("bin/velorin-batch"), QStringLiteral("share/man/man1/velorin-batch.1.gz"),
                      QStringLiteral("share/man/cs/man1/velorin-batch.1.gz"),
                      QStringLiteral("share/doc/velorin/copyright"), QStringLiteral("share/doc/velorin/changelog.gz"),
                      QStringLiteral("share/lintian/overrides/velorin")};
    // The interface's translations: one compiled file for each source in translations/.
    for (const QFileInfo& ts : QDir(QStringLiteral(VELORIN_SOURCE_DIR "/translations")).entryInfoList({QStringLiteral("*.ts")}))
        files << QStringLiteral("share/velorin/translations/%1.qm").arg(ts.completeBaseName());
    if (kWithWindow) {
        files << QStringLiteral("bin/velorin") << QStringLiteral("share/man/man1/velorin.1.gz")
              << QStringLiteral("share/man/cs/man1/velorin.1.gz")
              << QStringLiteral("share/applications/%1.desktop").arg(kAppId)
              << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId)
              << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId)
              << QStringLiteral("share/kio/servicemenus/%1.servicemenu.desktop").arg(kAppId)
              << QStringLiteral("share/nemo/actions/%1.nemo_action").arg(kAppId)
              << QStringLiteral("share/nautilus-python/extensions/cz_velorin_Velorin.py");
        // The first arg() fills both %1 marks, the second %2: 16 gives 16x16/apps/.
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
        // The window's help: every file of the source tree's help folder.
        const QDir help(QStringLiteral(VELORIN_SOURCE_DIR "/help"));
        // Subfolders are kept in the relative path; hidden files are not listed.
        QDirIterator it(help.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << QStringLiteral("share/velorin/help/") + help.relativeFilePath(it.next());
    }
    // The caller sorts what it finds the same way and compares the joined text, so order matters.
    files.sort();
    return files;
}

// Both texts of a comparison must pass through here.
QString ComparableText(const QString& text)
{
    QString t = text.toLower();
    t.replace(QChar(0x2010), QLatin1Char('-')).replace(QChar(0x2212), QLatin1Char('-'));
    t.replace(QChar(0x2018), QLatin1Char('\'')).replace(QChar(0x2019), QLatin1Char('\''));
    t.replace(QChar(0x201C), QLatin1Char('"')).replace(QChar(0x201D), QLatin1Char('"'));
    t.remove(QLatin1Char(':'));
    // Comes after the colons are removed, so "a : b" ends as "a b". Line breaks become spaces too,
    // which lets a phrase match across a wrapped line.
    return t.simplified();
}

}  // namespace velorin::test
