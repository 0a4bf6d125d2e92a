#include "app/widgets/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "imaging/AlphaColour.h"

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

void TImageView::ShowActualPixels(const QImage& pixels, QPoint at)
{
    fittedAt_ = fit_ && !shown_.isNull() ? QRect(ShownAt(), shown_.size()) : QRect();
    actual_ = pixels;
    fit_ = false;
    FollowPointer(at);
}

// The pointer's place over the fitted picture, as a share of its width and height, is the place of
// the part shown in the whole picture: the middle shows the middle, an edge reaches that edge.
void TImageView::FollowPointer(QPoint at)
{
    if (actual_.isNull()) return;
    const auto share = [](int pointer, int start, int length) {
        return length > 1 ? std::clamp(static_cast<double>(pointer - start) / (length - 1), 0.0, 1.0) : 0.0;
    };
    const double sx = fittedAt_.isValid() ? share(at.x(), fittedAt_.x(), fittedAt_.width()) : 0.0;
    const double sy = fittedAt_.isValid() ? share(at.y(), fittedAt_.y(), fittedAt_.height()) : 0.0;
    offset_ = QPoint(static_cast<int>(std::lround(sx * std::max(0, actual_.width() - width()))),
                     static_cast<int>(std::lround(sy * std::max(0, actual_.height() - height()))));
    Rebuild();
}

void TImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!fit_ && !actual_.isNull() && (event->buttons() & Qt::LeftButton)) FollowPointer(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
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
    // Shown over white, as a file without alpha would hold it.
    const bool clear = !AllOpaque(source);
    if (source.PixelFormat() != pf24RGB || clear) {
        copy.Assign(source);
        LayOverWhite(copy);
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
        shown_ = actual_.copy(QRect(offset_, size()).intersected(actual_.rect()));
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

QPoint TImageView::ShownAt() const
{
    return fit_ ? QPoint((width() - shown_.width()) / 2, (height() - shown_.height()) / 2) : QPoint(0, 0);
}

void TImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (shown_.isNull()) return;
    p.drawImage(ShownAt(), shown_);
}

void TImageView::resizeEvent(QResizeEvent*) { Rebuild(); }

}  // namespace velorin
