#include "app/dialogs/ExtraOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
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
        } else {
            auto* number = new QSpinBox(this);
            // 0 is "off": the box shows it as words and steps from it straight into the range.
            number->setRange(row.low - 1, row.high);
            number->setSpecialValueText(TMainWindowTexts::NoLimit());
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
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString TExtraOptionsDialog::Language() const { return language_->currentData().toString(); }

TExtraOptions TExtraOptionsDialog::Options() const
{
    TExtraOptions options = start_;
    const auto& table = ExtraOptionTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const TExtraOption& row = table[i];
        QString value;
        if (const auto* box = qobject_cast<const QCheckBox*>(controls_[i])) value = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (const auto* list = qobject_cast<const QComboBox*>(controls_[i])) value = row.choices.value(list->currentIndex());
        else if (const auto* number = qobject_cast<const QSpinBox*>(controls_[i]))
            value = QString::number(number->value() < row.low ? 0 : number->value());
        SetExtraOption(row, value, options);
    }
    return options;
}

}  // namespace velorin
