// The listing of a photo archive that is a tree: 100,000 photos in 5,000 folders (50 years of 99
// events each, under the years and in each year's own folder 20 photos and two other files). Each
// photo is one small JPEG, so that a run over the tree (bench/tree-run) does real work per photo.
// Times the floor (reading every folder with readdir, nothing else), the engine's tree listing, the
// command line's listing (its host as velorin-batch --recursive makes it) and, with the window, the
// window's list filled for the same tree.
//   listing_bench [benchmark options]      the figures, on a tree made in a temporary folder
//   listing_bench --make-tree=FOLDER       only makes the tree (for bench/tree-run)
#include <benchmark/benchmark.h>

#include <dirent.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batch/files/SourceFiles.h"
#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "imageio/ImageIO.h"

#ifdef VELORIN_WITH_WINDOW
#include <QListWidget>

#include "app/VelorinApplication.h"
#include "app/window/Hlavni.h"
#include "batch/options/Settings.h"
#endif

using namespace velorin;

namespace {

constexpr int kYears = 50, kEventsPerYear = 99, kPhotosPerFolder = 20;

// One 32 x 24 JPEG as bytes, written into every photo of the tree.
QByteArray SmallJpeg(const QString& scratch)
{
    TImageIO io;
    io.Buffer()->Allocate(32, 24, pf24RGB);
    io.Buffer()->Fill(0x00806040);
    const QString path = scratch + QStringLiteral("/small.jpg");
    io.SaveFile(path.toStdString());
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(path);
    return bytes;
}

void FillFolder(const QString& folder, const QByteArray& jpeg)
{
    QDir().mkpath(folder);
    for (int p = 0; p < kPhotosPerFolder; ++p) {
        QFile f(folder + QStringLiteral("/IMG_%1.jpg").arg(p, 4, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
    }
    for (const char* other : {"/popis.txt", "/IMG_0000.xmp"}) {
        QFile f(folder + QString::fromLatin1(other));
        f.open(QIODevice::WriteOnly);
    }
}

int MakeTree(const QString& root)
{
    const QByteArray jpeg = SmallJpeg(root);
    int folders = 0;
    for (int y = 0; y < kYears; ++y) {
        const QString year = root + QStringLiteral("/rok-%1").arg(1970 + y);
        FillFolder(year, jpeg);
        ++folders;
        for (int e = 0; e < kEventsPerYear; ++e, ++folders)
            FillFolder(year + QStringLiteral("/akce-%1").arg(e, 3, 10, QLatin1Char('0')), jpeg);
    }
    return folders;
}

// The tree, made once for every benchmark of the program.
const QString& Tree()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        std::fprintf(stderr, "making %d folders of %d photos in %s\n", kYears * (kEventsPerYear + 1), kPhotosPerFolder,
                     qPrintable(dir.path()));
        return MakeTree(dir.path()) > 0;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

// Every folder read with readdir and every entry looked at, nothing decoded, matched or sorted.
int64_t ReaddirWalk(const std::string& folder)
{
    int64_t entries = 0;
    std::vector<std::string> below;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            ++entries;
            if (e->d_type == DT_DIR) below.push_back(folder + '/' + e->d_name);
        }
        closedir(d);
    }
    for (const std::string& f : below) entries += ReaddirWalk(f);
    return entries;
}

void BM_ReaddirFloor(benchmark::State& state)
{
    const std::string root = Tree().toStdString();
    int64_t entries = 0;
    for (auto _ : state) entries = ReaddirWalk(root);
    state.counters["entries"] = static_cast<double>(entries);
}

void BM_ListSourceTree(benchmark::State& state)
{
    const QString& root = Tree();
    qsizetype photos = 0;
    for (auto _ : state) photos = ListSourceTree(root).size();
    state.counters["photos"] = static_cast<double>(photos);
}

// What velorin-batch --recursive SOURCE TARGET lists before its first photo.
void BM_CommandLineListing(benchmark::State& state)
{
    TCliOptions options;
    options.source = Tree();
    options.destination = QDir::tempPath();
    options.run.extra.recursive = true;
    std::FILE* null = std::fopen("/dev/null", "w");
    int photos = 0;
    for (auto _ : state) {
        TCliHost host(options, null, null, false);
        photos = host.FileCount();
    }
    std::fclose(null);
    state.counters["photos"] = photos;
}

#ifdef VELORIN_WITH_WINDOW
// The window's list re-read for the tree with "Včetně podsložek" on: the listing and the filling of
// the list box, as choosing the folder does before its first photo is previewed.
void BM_WindowListing(benchmark::State& state)
{
    QTemporaryDir settings;
    const QString ini = settings.filePath(QStringLiteral("Velorin.ini"));
    TExtraOptions extra;
    extra.recursive = true;
    TSettings(ini).WriteExtraOptions(extra);
    THlavni window(ini);
    window.ChooseSourceFolder(Tree());
    auto* list = window.findChild<QListWidget*>(QStringLiteral("FLBox1"));
    for (auto _ : state) window.RereadList();
    state.counters["photos"] = list->count();
}
#endif

}  // namespace

BENCHMARK(BM_ReaddirFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListSourceTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommandLineListing)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef VELORIN_WITH_WINDOW
BENCHMARK(BM_WindowListing)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--make-tree=", 12) == 0) {
            const QString root = QString::fromLocal8Bit(argv[i] + 12);
            const int folders = MakeTree(root);
            std::printf("%d folders, %d photos in %s\n", folders, folders * kPhotosPerFolder, argv[i] + 12);
            return folders > 0 ? 0 : 1;
        }
#ifdef VELORIN_WITH_WINDOW
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TVelorinApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
