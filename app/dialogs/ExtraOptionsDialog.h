#pragma once
// "Další volby…": the options beyond the window's own controls, one control per row of the
// further options' table (a check box for a switch, a number box for a number, a list for a choice, a line for a
// text: a colour, a template or outputs), in boxes of the rows that belong together.
#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include "batch/options/ExtraOptions.h"

namespace velorin {

class TExtraOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `language`: the interface's as the settings keep it ("cs", "en", empty for the environment's).
    TExtraOptionsDialog(const TExtraOptions& options, const QString& language = QString(), QWidget* parent = nullptr);
    // What the controls hold now.
    TExtraOptions Options() const;
    QString Language() const;
    // What is wrong with a value typed into a text, empty when nothing is. OK does nothing while
    // something is, and the dialog says what under its rows.
    QString Problem() const;
    void accept() override;

private:
    QString ValueOf(size_t row) const;
    QLabel* problem_ = nullptr;
    std::vector<QWidget*> controls_;  // one per table row, in its order
    QComboBox* language_;
    TExtraOptions start_;
};

}  // namespace velorin
