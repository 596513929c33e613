// Operations whose real definitions have not landed yet. Each one, once written in its own file,
// is removed from here.
#include <wx/fileconf.h>

#include "app/mirk_app.h"

int MirkApp::FindOffsetsEntry(wxFileConfig&, const wxString&) { return 1; }
void MirkApp::LoadOffsets(const wxString&, RomOffsets&) {}
void MirkApp::SaveOffsets(const wxString&, const RomOffsets&) {}

int MirkApp::LoadRom() { return 1; }
void MirkApp::QuotePath(wxString&, const wxString&) {}
