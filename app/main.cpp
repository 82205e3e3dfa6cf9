// The program's one application object, constructed before the platform's entry
// point runs it.
#include "app/saver_app.h"

CSaverApp theApp;
