#pragma once
// "Porovnat": the selected photo beside what a run at the current settings would make of it. The
// result is the resize run's own step for that photo, written into a private temporary folder on
// a thread of its own and read back, so every setting the run takes shows; the original and the
// result are shown at the same scale, one each side of a divider the slider or a drag on them moves, with their
// sizes in pixels and kB.
#include <QImage>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "batch/options/RunOptions.h"

class QLabel;
class QSlider;

namespace velorin {

// Both pictures in one rectangle, the original left of the divider and the result right of it.
class TCompareView : public QWidget {
public:
    explicit TCompareView(QWidget* parent = nullptr);
    void Show(const QImage& original, const QImage& result);
    void SetDivider(double share);  // 0: all result, 1: all original
    QRect PictureRect() const;      // where both are drawn
    // A press and drag on the pictures asks for the divider under the pointer; without a
    // handler the view moves it itself.
    std::function<void(double share)> DividerDragged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void DragTo(const QPoint& at);

    QImage original_, result_;
    double divider_ = 0.5;
};

class TCompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit TCompareWindow(QWidget* parent = nullptr);
    ~TCompareWindow() override;

    // Compares the photo at `path` with what `options` make of it; a comparison asked for while
    // one is made follows it, the last asked for winning.
    void Compare(const QString& path, const TRunOptions& options);
    bool Busy() const { return worker_.joinable(); }

    struct TShown {
        QImage original, result;
        QSize originalSize, resultSize;  // in pixels, the original upright
        qint64 originalBytes = 0, resultBytes = 0;
        QString failure;  // the run's line when it makes nothing of the photo
    };
    const TShown& Shown() const { return shown_; }

signals:
    void Compared();  // a comparison is shown

private:
    struct TRequest {
        QString path;
        TRunOptions options;
    };
    void Begin(const TRequest& request);
    void Finish(const TShown& shown);

    TCompareView* view_;
    QSlider* divider_;
    QLabel *original_, *result_, *state_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::optional<TRequest> pending_;
    TShown shown_;
};

}  // namespace velorin
