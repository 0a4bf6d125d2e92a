#pragma once
// The application object: an exception that reaches the event loop is shown in an error box
// and the program goes on. Qt's own texts (dialog buttons, file and print dialogs) follow the
// system's language where Qt has a translation installed.
#include <QApplication>
#include <QLocale>
#include <QTranslator>

namespace velorin {

// The reverse-DNS application id: the names of the installed desktop entry, icon and metadata.
constexpr const char* kApplicationId = "cz.velorin.Velorin";

class TVelorinApplication : public QApplication {
public:
    TVelorinApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Replaces Qt's texts by those for `locale` (from Qt's translations folder); false, and Qt's
    // English texts, when there is no translation for it.
    bool LoadQtTranslations(const QLocale& locale);
    // Installs the interface's language: `chosen` ("cs", "en") when the window's setting names one,
    // otherwise the environment's; Qt's texts then follow the chosen language too.
    void LoadLanguage(const QString& chosen);
    // The text of the last error shown (tests read it).
    static QString LastError();

private:
    QTranslator qtTexts_;
};

}  // namespace velorin
