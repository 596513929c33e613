#pragma once

#include <cstdint>
#include <string>

// The files through which the editor talks to its bridge script in a running fceux
// (editor/mirk_bridge.lua): a private folder, the request the editor writes into it, and the
// answer and heartbeat the bridge writes. Every file is written under a temporary name and renamed
// into place, so that the reader sees the whole of it or nothing. No toolkit.

// What the editor asks of the bridge: load the ROM at `path` (a regular file of `size` bytes whose
// data has the MD5 `md5`) and power-cycle; `level` is the level number shown in the emulator's
// message.
struct BridgeRequest {
  uint64_t seq = 0;  // counts the requests of one emulator from 1
  int level = 0;
  uint64_t size = 0;
  std::string md5;
  std::string path;  // no line break: the request is one field a line
};

enum class BridgeAnswer {
  None,     // no answer to this request yet
  Loading,  // the bridge has taken the request and the emulator is loading the ROM
  Loaded,   // the bridge loaded the ROM with the request's MD5
  Refused,  // the bridge did not load it; *reason says why
};

// The MD5 (lowercase hex) of a ROM's data as fceux identifies a ROM (rom.gethash("md5")): the PRG
// and CHR banks the iNES header counts, without the 16-byte header and a 512-byte trainer.
bool RomDataMd5(const std::string& path, std::string* md5, std::string* error);

// Makes a new folder only the user may enter (0700) under $XDG_RUNTIME_DIR when that is the
// user's own folder of mode 0700, otherwise under the temporary folder ($TMPDIR, /tmp). The new
// folder is made with a name no other file has (mkdtemp), so nothing another user planted is used.
bool MakePrivateFolder(std::string* folder, std::string* error);

// Removes `folder` with the files and folders it holds, not following symbolic links.
void RemoveFolderTree(const std::string& folder);

// The request's text as the bridge reads it.
std::string BridgeRequestText(const BridgeRequest& request);

// Writes the request as `folder`/request.
bool WriteBridgeRequest(const std::string& folder, const BridgeRequest& request, std::string* error);

// The bridge's answer to `request` in `folder`. An answer to another request, or one that names
// another MD5 than the request's, is no answer to it.
BridgeAnswer ReadBridgeAnswer(const std::string& folder, const BridgeRequest& request, std::string* reason);

// Seconds since the bridge last renewed its heartbeat in `folder`; negative when it never wrote one.
double HeartbeatAge(const std::string& folder);
