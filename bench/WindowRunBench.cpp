// The window's resize run of a folder, timed from the Start press to the run's end, on Qt's
// offscreen platform: the same work as velorin-batch, with every host call answered on the
// window's thread. Prints the seconds; bench/window-vs-batch compares them with velorin-batch.
// With "tree", "Včetně podsložek" is on and the source's whole tree is listed and run (bench/tree-run);
// with "test", Test is pressed instead of Start.
// Usage: window_run_bench SOURCE DESTINATION JOBS METHOD-INDEX [tree] [test]
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/VelorinApplication.h"
#include "app/dialogs/Dialogs.h"
#include "app/window/Hlavni.h"
#include "batch/options/Settings.h"

namespace {

// The folder dialogs give the two folders; the closing question is answered No.
class TBenchDialogs : public velorin::IDialogs {
public:
    QStringList folders;
    void Message(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    QMessageBox::StandardButton Question(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                         QMessageBox::StandardButtons) override
    {
        return QMessageBox::No;
    }
    QString ChooseFolder(QWidget*, const QString&, const QString&) override
    {
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&, const QString&, bool) override
    {
        return {};
    }
    QString SaveImageFileName(QWidget*, const QString&, const QString&, const QString&, const QString&, const QImage&) override
    {
        return {};
    }
    bool PrintSetup(QWidget*, QPrinter&) override { return false; }
    bool OpenDocument(const QString&) override { return false; }
    bool ExtraOptions(QWidget*, velorin::TExtraOptions&, QString&) override { return false; }
    QString PresetName(QWidget*, const QStringList&) override { return {}; }
    bool HasTrash() override { return false; }
    bool MoveToTrash(const QString&) override { return false; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s SOURCE DESTINATION JOBS METHOD-INDEX [tree] [test]\n", argv[0]);
        return 2;
    }
    bool tree = false, test = false;
    for (int i = 5; i < argc; ++i) {
        tree = tree || std::strcmp(argv[i], "tree") == 0;
        test = test || std::strcmp(argv[i], "test") == 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velorin::TVelorinApplication app(argc, argv);
    TBenchDialogs dialogs;
    dialogs.folders = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])};
    velorin::SetDialogs(&dialogs);
    QTemporaryDir settings;
    if (tree) {
        velorin::TExtraOptions extra;
        extra.recursive = true;
        velorin::TSettings(settings.filePath(QStringLiteral("Velorin.ini"))).WriteExtraOptions(extra);
    }
    velorin::THlavni window(settings.filePath(QStringLiteral("Velorin.ini")));
    window.Jobs = std::atoi(argv[3]);
    window.findChild<QComboBox*>(QStringLiteral("MetodaVyhlazovani"))->setCurrentIndex(std::atoi(argv[4]));
    window.findChild<QPushButton*>(QStringLiteral("Dir1"))->click();
    window.findChild<QPushButton*>(QStringLiteral("Dir2"))->click();
    window.show();

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!window.RunGoing()) loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    window.findChild<QPushButton*>(test ? QStringLiteral("Tl_Test") : QStringLiteral("Tl_Start"))->click();
    poll.start(2);
    loop.exec();
    std::printf("%.3f\n", clock.nsecsElapsed() / 1e9);
    velorin::SetDialogs(nullptr);
    return 0;
}
