#pragma once
// The preview: our own view over an image buffer. It shrinks larger images to fit with the fast
// filter and never enlarges smaller ones; while zoomed to 1:1 it shows real pixels.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "imageio/ImageIO.h"
#include "imaging/ImageBuffer.h"
#include "imaging/ImageProc.h"

namespace velorin {

class TImageView : public QWidget {
    Q_OBJECT
public:
    explicit TImageView(QWidget* parent = nullptr);

    TImageBuffer& Buffer() { return buffer_; }
    TImageIO& IO() { return io_; }
    TImageProc& Proc() { return proc_; }

    bool Fit() const { return fit_; }
    void SetFit(bool fit);     // false: 1:1 zoom
    // At 1:1, the whole picture `pixels` in place of the buffer until fit is switched on: the part
    // of it under `at` in the fitted picture, and then under the pointer as it moves with the
    // button held.
    void ShowActualPixels(const QImage& pixels, QPoint at = QPoint());
    void Clear();              // fills with the background colour and repaints
    void Refresh();            // the image changed
    QImage DisplayedImage() const { return shown_; }
    // The buffer's pixels, or those of its top left corner of `atMost` when given.
    static QImage ToQImage(TImageBuffer& buffer, QSize atMost = QSize());

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    // The part of the whole picture that lies under `at` in the fitted picture.
    void FollowPointer(QPoint at);
    QPoint ShownAt() const;  // where the picture shown is painted

    TImageBuffer buffer_;
    TImageIO io_;
    TImageProc proc_;
    bool fit_ = true;
    QImage shown_;
    QImage actual_;  // the whole picture at 1:1
    QRect fittedAt_;  // where the fitted picture was painted when the 1:1 view began
    QPoint offset_;  // the whole picture's point at the view's top left corner
};

}  // namespace velorin
