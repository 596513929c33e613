-- Mirk Toller's bridge into a running fceux: lets the editor's Test load the saved ROM into this
-- emulator and power-cycle it, instead of starting another emulator window.
--
-- The editor starts fceux with `--loadlua mirk_bridge.lua ROM` and MIRK_BRIDGE_FOLDER set to a
-- folder of its own (mode 0700). They talk through three files there, each written under a
-- temporary name and renamed into place, so that the reader sees all of it or nothing:
--   request    (the editor) "seq N", "level L", "size BYTES", "md5 HEX", "path PATH", one a line
--   answer     (the bridge) "seq N" and "loading" when it has taken the request, then "seq N"
--              and "md5 HEX" once the ROM is loaded, or "seq N" and "refused REASON" when it is
--              not loaded
--   heartbeat  (the bridge) the frames run so far, renewed twice a second
--
-- Everything happens in the frame callback: no callback runs while the emulator is paused, so
-- then the editor gets no answer and starts a new emulator. The bridge loads nothing but the
-- regular file a request names, runs nothing, and writes and removes nothing outside its folder.
-- Without MIRK_BRIDGE_FOLDER (the script started by hand) it does nothing.

local folder = os.getenv("MIRK_BRIDGE_FOLDER")
if folder == nil or folder == "" then return end

local REQUEST = folder .. "/request"
local ANSWER = folder .. "/answer"
local HEARTBEAT = folder .. "/heartbeat"
local REQUEST_LIMIT = 8192      -- a longer request is not one of the editor's
local HEARTBEAT_FRAMES = 30
local LOAD_FRAME_LIMIT = 600    -- frames to wait for the emulator to show the new ROM (10 s)

local frames = 0
local lastSeq = 0      -- the last request taken; each is taken once, whatever became of it
local loading = nil    -- the request whose ROM is being loaded

-- Writes `text` as the file `path`, atomically; a failure (the folder gone) is ignored.
local function writeAtomically(path, text)
  local part = path .. ".part"
  local file = io.open(part, "wb")
  if file == nil then return end
  local written = file:write(text)
  file:close()
  if written then os.rename(part, path) else os.remove(part) end
end

local function answer(seq, line)
  writeAtomically(ANSWER, "seq " .. seq .. "\n" .. line .. "\n")
end

-- The request in the folder, or nil when there is none or it cannot be read as one.
local function readRequest()
  local file = io.open(REQUEST, "rb")
  if file == nil then return nil end
  local text = file:read(REQUEST_LIMIT + 1)
  file:close()
  if text == nil or #text > REQUEST_LIMIT then return nil end
  local fields = {}
  for key, value in string.gmatch(text, "(%w+) ([^\n]*)\n") do fields[key] = value end
  local request = {
    seq = tonumber(fields.seq and string.match(fields.seq, "^%d+$")),
    level = tonumber(fields.level and string.match(fields.level, "^%d+$")),
    size = tonumber(fields.size and string.match(fields.size, "^%d+$")),
    md5 = fields.md5 and string.match(string.lower(fields.md5), "^%x+$"),
    path = fields.path,
  }
  if request.seq == nil or request.level == nil or request.size == nil or request.md5 == nil or
     request.path == nil or request.path == "" then
    return nil
  end
  return request
end

-- Why the file at `path` must not be loaded, or nil when it is a regular file of `size` bytes.
-- It is opened for reading and writing only to look at it (nothing is written): opened for reading
-- alone, a named pipe would wait for a writer; this way it opens at once and cannot seek. A
-- folder cannot be opened so, and a device has no size to match.
local function whyNotLoadable(path, size)
  local file, reason = io.open(path, "r+b")
  if file == nil then return "cannot open it: " .. tostring(reason) end
  local length = file:seek("end")
  file:close()
  if length == nil then return "it is not a regular file" end
  if length ~= size then return "it has " .. length .. " bytes, not " .. size end
  return nil
end

local function takeRequest()
  local request = readRequest()
  if request == nil or request.seq <= lastSeq then return end
  lastSeq = request.seq
  local reason = whyNotLoadable(request.path, request.size)
  if reason ~= nil then
    answer(request.seq, "refused " .. reason)
    return
  end
  -- Told before the load: the emulator takes a moment over it, and the editor then waits on.
  answer(request.seq, "loading")
  emu.loadrom(request.path)
  request.deadline = frames + LOAD_FRAME_LIMIT
  loading = request
end

-- The emulator loads the ROM some frames after emu.loadrom; until its hash shows the new bytes,
-- anything done would still act on the old ROM.
local function finishLoading()
  if rom.gethash("md5") == loading.md5 then
    emu.poweron()
    emu.message("Level " .. loading.level .. " loaded")
    answer(loading.seq, "md5 " .. loading.md5)
    loading = nil
  elseif frames >= loading.deadline then
    answer(loading.seq, "refused the emulator did not show the new ROM")
    loading = nil
  end
end

local function onFrame()
  frames = frames + 1
  if frames % HEARTBEAT_FRAMES == 1 then writeAtomically(HEARTBEAT, frames .. "\n") end
  if loading ~= nil then
    finishLoading()
  else
    takeRequest()
  end
end

emu.registerafter(onFrame)
