#include "app/dialogs/ExtraOptionsDialog.h"

#include <algorithm>
#include <iterator>
#include <numeric>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "app/AppMessages.h"
#include "batch/log/Language.h"

namespace velorin {

namespace {

// The boxes the rows are shown in: sizes and outputs with the language under them on the left,
// metadata and files over format and quality on the right, so that the whole dialog fits a
// 1366 x 768 screen and a user finds an option where it belongs.
enum TSection { sSizes, sMetadata, sFormat, sectionCount };

struct TPlace {
    const char* key;
    TSection section;
};

constexpr TPlace places[] = {
    {"long-edge", sSizes},        {"short-edge", sSizes},     {"percent", sSizes},      {"megapixels", sSizes},
    {"fill", sSizes},             {"pad", sSizes},            {"enlarge", sSizes},      {"dpi", sSizes},
    {"output", sSizes},           {"recursive", sMetadata},   {"auto-orient", sMetadata}, {"strip-gps", sMetadata},
    {"strip-copies", sMetadata},  {"keep-dates", sMetadata},  {"name", sMetadata},      {"existing", sMetadata},
    {"format", sFormat},          {"chroma", sFormat},        {"srgb", sFormat},        {"progressive", sFormat},
    {"max-size", sFormat},        {"sharpen", sFormat},
};

// Where a row stands in the table above; a row it does not name yet still shows, last among the
// files' options.
size_t PlaceOf(const QString& key)
{
    for (size_t i = 0; i < std::size(places); ++i)
        if (key == QLatin1String(places[i].key)) return i;
    return std::size(places);
}

TSection SectionOf(const QString& key)
{
    const size_t place = PlaceOf(key);
    return place < std::size(places) ? places[place].section : sMetadata;
}

QString SectionTitle(TSection section)
{
    switch (section) {
    case sSizes: return TMainWindowTexts::SizesSection();
    case sMetadata: return TMainWindowTexts::MetadataSection();
    case sFormat: return TMainWindowTexts::FormatSection();
    case sectionCount: break;
    }
    return {};
}

}  // namespace

TExtraOptionsDialog::TExtraOptionsDialog(const TExtraOptions& options, const QString& language, QWidget* parent)
    : QDialog(parent), start_(options)
{
    setObjectName(QStringLiteral("DalsiVolby"));
    setWindowTitle(TMainWindowTexts::ExtraOptionsTitle());
    QGroupBox* boxes[sectionCount];
    QFormLayout* forms[sectionCount];
    for (int i = 0; i < sectionCount; ++i) {
        boxes[i] = new QGroupBox(SectionTitle(static_cast<TSection>(i)));
        forms[i] = new QFormLayout(boxes[i]);
    }
    // Each box lists its rows in the order of the places above; the controls stay in the table's.
    const auto& table = ExtraOptionTable();
    std::vector<size_t> shown(table.size());
    std::iota(shown.begin(), shown.end(), size_t{0});
    std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) { return PlaceOf(table[a].key) < PlaceOf(table[b].key); });
    controls_.assign(table.size(), nullptr);
    for (const size_t i : shown) {
        const TExtraOption& row = table[i];
        QFormLayout* form = forms[SectionOf(row.key)];
        const QString value = ExtraOptionValue(row, options);
        QWidget* control = nullptr;
        if (row.IsSwitch()) {
            auto* box = new QCheckBox(row.label, this);
            box->setChecked(value == QLatin1String("1"));
            form->addRow(box);
            control = box;
        } else if (row.IsChoice()) {
            auto* list = new QComboBox(this);
            list->addItems(row.choiceLabels);
            list->setCurrentIndex(std::max(0, static_cast<int>(row.choices.indexOf(value))));
            form->addRow(row.label, list);
            control = list;
        } else if (row.IsList()) {
            // One value a line.
            auto* lines = new QPlainTextEdit(this);
            lines->setPlainText(value.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
            lines->setPlaceholderText(TMainWindowTexts::OutputsPlaceholder());
            lines->setFixedHeight(lines->fontMetrics().lineSpacing() * 4 + 12);
            lines->setMinimumWidth(lines->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
            form->addRow(row.label, lines);
            control = lines;
        } else if (row.IsText()) {
            auto* text = new QLineEdit(value, this);
            form->addRow(row.label, text);
            control = text;
        } else {
            auto* number = new QSpinBox(this);
            // 0 is "off": the box shows it as words and steps from it straight into the range.
            number->setRange(row.low - 1, row.high);
            number->setSpecialValueText(row.offLabel.isEmpty() ? TMainWindowTexts::NoLimit() : row.offLabel);
            number->setValue(value.toInt() == 0 ? row.low - 1 : value.toInt());
            form->addRow(row.label, number);
            control = number;
        }
        control->setObjectName(QStringLiteral("Volba_") + row.key);
        control->setToolTip(row.help);
        controls_[i] = control;
    }
    // The language is the window's setting, not a run's option: it takes effect at the next start.
    language_ = new QComboBox(this);
    language_->setObjectName(QStringLiteral("Volba_Jazyk"));
    language_->addItem(TMainWindowTexts::SystemLanguage(), QString());
    for (const QString& code : InterfaceLanguages()) language_->addItem(LanguageName(code), code);
    language_->setCurrentIndex(std::max(0, language_->findData(language)));
    language_->setToolTip(TMainWindowTexts::LanguageHelp());
    auto* languageBox = new QGroupBox(TMainWindowTexts::LanguageLabel());
    (new QVBoxLayout(languageBox))->addWidget(language_);

    auto* left = new QVBoxLayout;
    left->addWidget(boxes[sSizes]);
    left->addWidget(languageBox);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(boxes[sMetadata]);
    right->addWidget(boxes[sFormat]);
    right->addStretch();
    auto* content = new QWidget;
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(left);
    columns->addLayout(right);
    // Scrolls only on a screen smaller than the rows need; otherwise it is as large as they are.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("DalsiVolbyOblast"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    const QSize need = content->sizeHint();
    const QSize room = screen()->availableGeometry().size() - QSize(60, 140);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    scroll->setMinimumSize(std::min(need.width() + (need.height() > room.height() ? bar : 0), room.width()),
                           std::min(need.height() + (need.width() > room.width() ? bar : 0), room.height()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("DalsiVolbyTlacitka"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("DalsiVolbyChyba"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    problem_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
}

QString TExtraOptionsDialog::Language() const { return language_->currentData().toString(); }

QString TExtraOptionsDialog::ValueOf(size_t i) const
{
    const TExtraOption& row = ExtraOptionTable()[i];
    if (const auto* box = qobject_cast<const QCheckBox*>(controls_[i])) return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* list = qobject_cast<const QComboBox*>(controls_[i])) return row.choices.value(list->currentIndex());
    if (const auto* text = qobject_cast<const QLineEdit*>(controls_[i])) return text->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(controls_[i]))
        return lines->toPlainText().split(QLatin1Char('\n')).join(QLatin1Char(';'));
    if (const auto* number = qobject_cast<const QSpinBox*>(controls_[i]))
        return QString::number(number->value() < row.low ? 0 : number->value());
    return {};
}

TExtraOptions TExtraOptionsDialog::Options() const
{
    TExtraOptions options = start_;
    for (size_t i = 0; i < ExtraOptionTable().size(); ++i) SetExtraOption(ExtraOptionTable()[i], ValueOf(i), options);
    return options;
}

QString TExtraOptionsDialog::Problem() const
{
    TExtraOptions options = start_;
    for (size_t i = 0; i < ExtraOptionTable().size(); ++i) {
        const QString error = SetExtraOption(ExtraOptionTable()[i], ValueOf(i), options);
        if (!error.isEmpty()) return ExtraOptionTable()[i].label + QStringLiteral(": ") + error;
    }
    return {};
}

void TExtraOptionsDialog::accept()
{
    const QString problem = Problem();
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    if (problem.isEmpty()) QDialog::accept();
}

}  // namespace velorin
