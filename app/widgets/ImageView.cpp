#include "app/widgets/ImageView.h"

#include <QPainter>

#include <algorithm>

namespace velorin {

namespace {
// A colour as the image buffer takes it: $00BBGGRR.
double ColourValue(const QColor& c) { return static_cast<double>(c.red() | c.green() << 8 | c.blue() << 16); }
}  // namespace

TImageView::TImageView(QWidget* parent) : QWidget(parent), io_(&buffer_), proc_(&buffer_)
{
    proc_.Background = ColourValue(palette().color(QPalette::Window));
    io_.ViewRefresh = [this] { Refresh(); };
    proc_.OnImageChanged = [this] { Refresh(); };
    setAutoFillBackground(true);
}

void TImageView::SetFit(bool fit)
{
    if (fit) actual_ = QImage();
    if (fit_ == fit) return;
    fit_ = fit;
    Rebuild();
}

void TImageView::ShowActualPixels(const QImage& pixels)
{
    actual_ = pixels;
    fit_ = false;
    Rebuild();
}

void TImageView::Clear()
{
    proc_.Background = ColourValue(palette().color(QPalette::Window));  // the window's, whatever the theme
    buffer_.Fill(proc_.Background);
    Refresh();
}

void TImageView::Refresh() { Rebuild(); }

QImage TImageView::ToQImage(TImageBuffer& source, QSize atMost)
{
    if (source.IsEmpty()) return {};
    TImageBuffer copy;
    TImageBuffer* b = &source;
    if (source.PixelFormat() != pf24RGB) {
        copy.Assign(source);
        copy.SetPixelFormat(pf24RGB);
        b = &copy;
    }
    QSize size(b->Width(), b->Height());
    if (atMost.isValid()) size = size.boundedTo(atMost);
    QImage image(size, QImage::Format_RGB888);  // red, green, blue bytes
    for (int y = 0; y < size.height(); ++y) {
        const uint8_t* s = b->Row(y);
        uchar* d = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            d[3 * x] = s[3 * x + 2];
            d[3 * x + 1] = s[3 * x + 1];
            d[3 * x + 2] = s[3 * x];
        }
    }
    return image;
}

void TImageView::Rebuild()
{
    if (!fit_ && !actual_.isNull()) {
        shown_ = actual_;
        update();
        return;
    }
    if (buffer_.IsEmpty()) {
        shown_ = QImage();
        update();
        return;
    }
    const int W = buffer_.Width(), H = buffer_.Height();
    if (fit_ && (W > width() || H > height()) && width() > 0 && height() > 0) {
        const double scale = std::min(static_cast<double>(width()) / W, static_cast<double>(height()) / H);
        const int w = std::max(1, static_cast<int>(W * scale)), h = std::max(1, static_cast<int>(H * scale));
        TImageBuffer small;
        TImageProc(&buffer_).ResampleTo(small, w, h, rfFastLinear);
        shown_ = ToQImage(small);
    } else {
        shown_ = ToQImage(buffer_);
    }
    update();
}

void TImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (shown_.isNull()) return;
    const int x = fit_ ? (width() - shown_.width()) / 2 : 0;
    const int y = fit_ ? (height() - shown_.height()) / 2 : 0;
    p.drawImage(x, y, shown_);
}

void TImageView::resizeEvent(QResizeEvent*) { Rebuild(); }

}  // namespace velorin
