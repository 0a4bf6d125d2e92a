#pragma once
// "Další volby…": the options beyond the window's own controls, one control per row of the
// further options' table (a check box for a switch, a number box for a number, a list for a choice).
#include <QDialog>

#include "batch/options/ExtraOptions.h"

namespace velorin {

class TExtraOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TExtraOptionsDialog(const TExtraOptions& options, QWidget* parent = nullptr);
    // What the controls hold now.
    TExtraOptions Options() const;

private:
    std::vector<QWidget*> controls_;  // one per table row, in its order
    TExtraOptions start_;
};

}  // namespace velorin
