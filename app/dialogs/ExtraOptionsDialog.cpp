#include "app/dialogs/ExtraOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/AppMessages.h"
#include "batch/log/Language.h"

namespace velorin {

TExtraOptionsDialog::TExtraOptionsDialog(const TExtraOptions& options, const QString& language, QWidget* parent)
    : QDialog(parent), start_(options)
{
    setObjectName(QStringLiteral("DalsiVolby"));
    setWindowTitle(TMainWindowTexts::ExtraOptionsTitle());
    auto* form = new QFormLayout;
    for (const TExtraOption& row : ExtraOptionTable()) {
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
        controls_.push_back(control);
    }
    // The language is the window's setting, not a run's option: it takes effect at the next start.
    language_ = new QComboBox(this);
    language_->setObjectName(QStringLiteral("Volba_Jazyk"));
    language_->addItem(TMainWindowTexts::SystemLanguage(), QString());
    for (const QString& code : InterfaceLanguages()) language_->addItem(LanguageName(code), code);
    language_->setCurrentIndex(std::max(0, language_->findData(language)));
    language_->setToolTip(TMainWindowTexts::LanguageHelp());
    form->addRow(TMainWindowTexts::LanguageLabel(), language_);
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
    layout->addLayout(form);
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
