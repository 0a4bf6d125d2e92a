// Velorin: batch resizing of JPEG photographs.
#include "app/VelorinApplication.h"
#include "app/window/Hlavni.h"
#include "batch/options/Settings.h"

int main(int argc, char** argv)
{
    velorin::TVelorinApplication app(argc, argv);
    app.LoadLanguage(velorin::TSettings().ReadLanguage());
    velorin::THlavni window;
    window.show();
    // The desktop entry's %f: a photo (or folder) opened with Velorin; the file managers' actions:
    // the selected folder or photos.
    window.OpenCommandLine(app.arguments().mid(1));
    return app.exec();
}
