#pragma once
// "Další volby…": the options beyond the window's own controls, one control per row of the
// further options' table (a check box for a switch, a number box for a number, a list for a choice, a line for a
// text: a colour, a template or outputs).
#include <QDialog>
#include <QLabel>

#include "batch/options/ExtraOptions.h"

namespace velorin {

class TExtraOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TExtraOptionsDialog(const TExtraOptions& options, QWidget* parent = nullptr);
    // What the controls hold now.
    TExtraOptions Options() const;
    // What is wrong with a value typed into a text, empty when nothing is. OK does nothing while
    // something is, and the dialog says what under its rows.
    QString Problem() const;
    void accept() override;

private:
    QString ValueOf(size_t row) const;
    QLabel* problem_ = nullptr;
    std::vector<QWidget*> controls_;  // one per table row, in its order
    TExtraOptions start_;
};

}  // namespace velorin
