/*
 * Makes MirkApp the application that wxWidgets creates and runs.
 */
#include "app/mirk_app.h"

wxIMPLEMENT_APP(MirkApp);
