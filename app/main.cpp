// Velorin: batch resizing of JPEG photographs.
#include "app/Hlavni.h"
#include "app/VelorinApplication.h"

int main(int argc, char** argv)
{
    velorin::TVelorinApplication app(argc, argv);
    velorin::THlavni window;
    window.show();
    return app.exec();
}
