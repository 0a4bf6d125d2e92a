/*
 * Shows a photo and what a run would make of it in one picture, split by a movable divider.
 * TCompareWindow::Compare starts a worker thread that decodes the original, makes a trial run into
 * a temporary folder and decodes the file written there. The worker changes no widget itself; it
 * queues Finish to the window's thread, which joins it and shows the answer. One worker runs at a
 * time and only the latest further request waits; when one does, the finished answer is dropped.
 * The slider leads the divider: drags on the picture go through it.
 */
#include "app/dialogs/CompareWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "app/AppMessages.h"
#include "app/widgets/ImageView.h"
#include "batch/files/FileNameBytes.h"
#include "batch/photo/WorkImage.h"
#include "batch/run/TrialRun.h"

namespace velorin {

namespace {

// Pictures are kept no larger than a screen shows them.
constexpr int kShownAtMost = 1920;

// The picture of a file, upright, no larger than kShownAtMost on its longer side; its own size in `size`.
QImage Picture(const QString& path, QSize& size)
{
    TWorkImage work;
    // Has to be set before LoadFile, so that the width and height read below are those of the
    // turned picture.
    work.IO().IOParams().SetAutoOrient(true);
    work.IO().LoadFile(PathBytes(path));
    TImageBuffer& b = work.Buffer();
    size = QSize(b.Width(), b.Height());
    if (b.IsEmpty()) return {};
    // The cap at 1.0 means small pictures are not enlarged. A photo of 3840x2160 gets 0.5 and
    // becomes 1920x1080.
    const double scale = std::min(1.0, static_cast<double>(kShownAtMost) / std::max(b.Width(), b.Height()));
    if (scale >= 1.0) return TImageView::ToQImage(b);
    TImageBuffer small;
    // A very narrow picture would otherwise lose a side: at 10000x3 the height comes to 0.576,
    // which the cast cuts to 0.
    work.Proc().ResampleTo(small, std::max(1, static_cast<int>(b.Width() * scale)), std::max(1, static_cast<int>(b.Height() * scale)),
                           rfFastLinear);
    return TImageView::ToQImage(small);
}

// The part of `original` with the shape of `result`, about its centre, as a centred crop takes it.
QImage SameShape(const QImage& original, const QImage& result)
{
    if (original.isNull() || result.isNull()) return original;
    const double want = static_cast<double>(result.width()) / result.height();
    const double have = static_cast<double>(original.width()) / original.height();
    // Rounding to whole pixels shifts the ratio a little and must not cause a crop: 3000x2000
    // reduced to 100x67 gives 1.4925 against 1.5, within one percent.
    if (std::abs(want - have) < 0.01 * want) return original;
    QRect part = original.rect();
    // Only the side that is too long is cut. For an original of 3000x2000 and a square result, the
    // part is 2000x2000 and starts at x = 500.
    if (have > want) part.setWidth(static_cast<int>(original.height() * want));
    else part.setHeight(static_cast<int>(original.width() / want));
    part.moveCenter(original.rect().center());
    return original.copy(part);
}

}  // namespace

TCompareView::TCompareView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PorovnaniObraz"));
    setMinimumSize(320, 240);
    setCursor(Qt::SplitHCursor);
}

void TCompareView::Show(const QImage& original, const QImage& result)
{
    original_ = SameShape(original, result);
    result_ = result;
    update();
}

void TCompareView::SetDivider(double share)
{
    divider_ = std::clamp(share, 0.0, 1.0);
    update();
}

QRect TCompareView::PictureRect() const
{
    // The result decides the shape; the original does so only when there is no result, as after a
    // failed trial.
    const QImage& shape = result_.isNull() ? original_ : result_;
    if (shape.isNull()) return {};
    const QSize fitted = shape.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void TCompareView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRect r = PictureRect();
    if (r.isEmpty()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int split = r.x() + static_cast<int>(r.width() * divider_);
    if (!original_.isNull()) {
        // A QRect made from two points includes both, so the left part ends at split - 1 and the
        // right one begins at split, with no gap or overlap. Both pictures are drawn over the
        // whole of r, which keeps the same spot of the photo in the same place on either side.
        p.setClipRect(QRect(r.topLeft(), QPoint(split - 1, r.bottom())));
        p.drawImage(r, original_);
    }
    if (!result_.isNull()) {
        p.setClipRect(QRect(QPoint(split, r.y()), r.bottomRight()));
        p.drawImage(r, result_);
    }
    p.setClipping(false);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawLine(split, r.top(), split, r.bottom());
}

void TCompareView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) DragTo(event->position().toPoint());
    else QWidget::mousePressEvent(event);
}

void TCompareView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) DragTo(event->position().toPoint());
    else QWidget::mouseMoveEvent(event);
}

// Beyond either edge of the pictures the divider stays at that edge.
void TCompareView::DragTo(const QPoint& at)
{
    const QRect r = PictureRect();
    if (r.isEmpty()) return;
    const double share = std::clamp(static_cast<double>(at.x() - r.x()) / r.width(), 0.0, 1.0);
    // With a callback set, the view does not move its divider itself; the owner must answer with
    // SetDivider.
    if (DividerDragged) DividerDragged(share);
    else SetDivider(share);
}

TCompareWindow::TCompareWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Porovnani"));
    setWindowTitle(TCompareTexts::Title());
    view_ = new TCompareView(this);
    divider_ = new QSlider(Qt::Horizontal, this);
    divider_->setObjectName(QStringLiteral("PorovnaniDelitko"));
    // The slider counts in thousandths of the picture's width, so 250 puts the divider at 0.25.
    divider_->setRange(0, 1000);
    divider_->setValue(500);
    divider_->setToolTip(TCompareTexts::DividerTip());
    connect(divider_, &QSlider::valueChanged, this, [this](int v) { view_->SetDivider(v / 1000.0); });
    // A drag on the pictures moves the slider, which moves the divider as its own moves do.
    view_->DividerDragged = [this](double share) { divider_->setValue(qRound(share * divider_->maximum())); };
    original_ = new QLabel(this);
    original_->setObjectName(QStringLiteral("La_Puvodni"));
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("La_Vysledek"));
    result_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("La_PorovnaniStav"));
    state_->setAlignment(Qt::AlignCenter);
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(original_);
    sizes->addWidget(state_, 1);
    sizes->addWidget(result_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(divider_);
    layout->addLayout(sizes);
    resize(800, 600);
}

TCompareWindow::~TCompareWindow()
{
    // Cancelling first shortens the wait in join. The join itself is required: the worker uses
    // this object, and destroying a joinable std::thread ends the program.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void TCompareWindow::Compare(const QString& path, const TRunOptions& options)
{
    const TRequest request{path, options};
    // The thread stays joinable until Finish has joined it, even when its work is done, so a
    // request arriving in between also waits. It replaces any request already waiting.
    if (worker_.joinable()) {
        pending_ = request;
        cancel_ = true;  // what it is making is no longer wanted
        return;
    }
    Begin(request);
}

// Call only when worker_ is not joinable, because assigning to a running std::thread ends the
// program. cancel_ is cleared before the start, or the new trial would see the old cancellation.
void TCompareWindow::Begin(const TRequest& request)
{
    cancel_ = false;
    state_->setText(TCompareTexts::Working());
    setWindowTitle(TCompareTexts::Title() + QStringLiteral(": ") + QFileInfo(request.path).fileName());
    worker_ = std::thread([this, request] {
        TShown shown;
        try {
            // The folder and the written file vanish at the end of the try block, so the picture
            // and its size are read inside it.
            QTemporaryDir folder;
            shown.original = Picture(request.path, shown.originalSize);
            shown.originalBytes = QFileInfo(request.path).size();
            const TTrialResult trial = RunTrial(request.path, folder.path(), request.options, &cancel_);
            if (trial.written.isEmpty()) {
                shown.failure = trial.lines.isEmpty() ? TProgramTexts::UnknownError() : trial.lines.last();
            } else {
                shown.result = Picture(trial.written, shown.resultSize);
                shown.resultBytes = QFileInfo(trial.written).size();
            }
        } catch (const std::exception& e) {
            shown.failure = QString::fromUtf8(e.what());
        }
        // The window joins this thread before it goes, so it is there to take the answer.
        QMetaObject::invokeMethod(this, [this, shown] { Finish(shown); }, Qt::QueuedConnection);
    });
}

void TCompareWindow::Finish(const TShown& shown)
{
    if (worker_.joinable()) worker_.join();
    if (pending_) {
        // Emptying pending_ before Begin keeps the same request from being started again by the
        // next Finish.
        const TRequest next = *std::exchange(pending_, std::nullopt);
        Begin(next);
        return;
    }
    shown_ = shown;
    view_->Show(shown.original, shown.result);
    original_->setText(TCompareTexts::Original(shown.originalSize.width(), shown.originalSize.height(), (shown.originalBytes + 512) / 1024));
    if (shown.failure.isEmpty()) {
        result_->setText(TCompareTexts::Result(shown.resultSize.width(), shown.resultSize.height(), (shown.resultBytes + 512) / 1024));
        state_->clear();
    } else {
        // The view still shows the original here, since only the result is missing. Compared is
        // emitted after a failure as well, but not for an answer dropped above.
        result_->clear();
        state_->setText(shown.failure);
    }
    emit Compared();
}

}  // namespace velorin
