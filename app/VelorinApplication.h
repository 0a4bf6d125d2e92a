#pragma once
// The application object: an exception that reaches the event loop is shown in an error box
// and the program goes on.
#include <QApplication>

namespace velorin {

// The reverse-DNS application id: the names of the installed desktop entry, icon and metadata.
constexpr const char* kApplicationId = "cz.velorin.Velorin";

class TVelorinApplication : public QApplication {
public:
    TVelorinApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // The text of the last error shown (tests read it).
    static QString LastError();
};

}  // namespace velorin
