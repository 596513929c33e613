#include "editor/mirk_app.h"

wxIMPLEMENT_APP(MirkApp);
