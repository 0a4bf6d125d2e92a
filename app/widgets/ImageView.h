#pragma once
// The preview: our own view over an image buffer. It shrinks larger images to fit with the fast
// filter and never enlarges smaller ones; while zoomed to 1:1 it shows real pixels.
#include <QImage>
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
    void Clear();              // fills with the background colour and repaints
    void Refresh();            // the image changed
    QImage DisplayedImage() const { return shown_; }
    static QImage ToQImage(TImageBuffer& buffer);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rebuild();

    TImageBuffer buffer_;
    TImageIO io_;
    TImageProc proc_;
    bool fit_ = true;
    QImage shown_;
};

}  // namespace velorin
