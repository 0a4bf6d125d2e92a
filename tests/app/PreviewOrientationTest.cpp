// The preview shows every photo as it is meant to be seen, whichever of the eight EXIF
// orientations its camera stored it under: from its EXIF thumbnail, from the picture itself, and
// in the real-size view a press on it gives. The description line keeps the stored size.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "AppTestSupport.h"
#include "app/widgets/ImageView.h"
#include "app/window/Hlavni.h"
#include "support/TestJpeg.h"

using namespace velorin;
using velorin::test::Child;
using velorin::test::ScriptedDialogs;

namespace {

double MeanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull()) return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int i = 0; i < 3 * x.width(); ++i) sum += std::abs(x.constScanLine(r)[i] - y.constScanLine(r)[i]);
    return sum / (3.0 * x.width() * x.height());
}

}  // namespace

TEST(PreviewOrientation, EveryPhotoShowsUprightFromItsThumbnailItsPictureAndOnAPress)
{
    velorin::test::App();
    ScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src);
    TImageBuffer upright;
    velorin::test::MakeUprightPicture(upright, 480, 320);
    for (int o = 1; o <= 8; ++o) {
        velorin::test::MakeOrientedJpeg(src + QStringLiteral("/n%1.jpg").arg(o), upright, o, false);
        velorin::test::MakeOrientedJpeg(src + QStringLiteral("/t%1.jpg").arg(o), upright, o, true);
    }
    {
        THlavni w(dir.filePath(QStringLiteral("Velorin.ini")));
        dialogs.folders = {src};
        Child<QPushButton>(w, "Dir1")->click();
        auto* list = Child<QListWidget>(w, "FLBox1");
        auto* preview = Child<TImageView>(w, "ImageView1");
        auto* description = Child<QLabel>(w, "La_Rozmery");
        ASSERT_EQ(list->count(), 16);
        auto shown = [&](const QString& name, bool pressed) {
            const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
            EXPECT_EQ(items.size(), 1) << name.toStdString();
            list->setCurrentItem(items.value(0));
            if (!pressed) return preview->DisplayedImage();
            QTest::mousePress(preview, Qt::LeftButton);
            const QImage real = preview->DisplayedImage();
            QTest::mouseRelease(preview, Qt::LeftButton);
            return real;
        };
        for (const char* kind : {"n", "t"})
            for (bool pressed : {false, true}) {
                const std::string what = std::string(kind) + (pressed ? ", pressed" : "");
                const QImage reference = shown(QString::fromLatin1(kind) + QStringLiteral("1.jpg"), pressed);
                ASSERT_FALSE(reference.isNull()) << what;
                ASSERT_GT(MeanDifference(reference, reference.mirrored(true, false)), 10.0) << what;
                for (int o = 2; o <= 8; ++o) {
                    const QImage image = shown(QString::fromLatin1(kind) + QStringLiteral("%1.jpg").arg(o), pressed);
                    ASSERT_EQ(image.size(), reference.size()) << what << " orientation " << o;
                    EXPECT_LT(MeanDifference(image, reference), 3.0) << what << " orientation " << o;
                    // The size as it is seen, however it is stored.
                    EXPECT_TRUE(description->text().contains(QStringLiteral(", 480x320 bodů"))) << description->text().toStdString();
                }
            }
    }
    SetDialogs(nullptr);
}
