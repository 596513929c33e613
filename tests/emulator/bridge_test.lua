-- The editor's bridge script (editor/mirk_bridge.lua) under a plain Lua 5.1, with stand-ins for
-- fceux's emu, rom and memory tables that count what the script asks of the emulator.
--
-- Usage: lua5.1 bridge_test.lua BRIDGE_SCRIPT SCRATCH_FOLDER

local bridgeScript, scratch = arg[1], arg[2]
assert(bridgeScript and scratch, "usage: lua5.1 bridge_test.lua BRIDGE_SCRIPT SCRATCH_FOLDER")

local failures = 0
local function check(condition, what)
  if not condition then
    failures = failures + 1
    io.stderr:write("FAILED: ", what, "\n")
  end
end

local function shell(command)
  local status = os.execute(command)
  assert(status == 0 or status == true, command)
end

shell("rm -rf '" .. scratch .. "' && mkdir -p '" .. scratch .. "'")  -- the test's own folder

local function readFile(path)
  local file = io.open(path, "rb")
  if file == nil then return nil end
  local text = file:read("*a")
  file:close()
  return text
end

local function writeFile(path, text)
  local file = assert(io.open(path, "wb"))
  file:write(text)
  file:close()
end

-- The stand-in emulator: emu.loadrom takes effect LOAD_FRAMES frames later, as in fceux, and the
-- hash of a loaded file is the one the test gave it.
local LOAD_FRAMES = 3
local emulator

local function newEmulator()
  emulator = {callback = nil, loads = {}, powerons = 0, messages = {}, hash = "0ld", hashes = {},
              countdown = nil, nextPath = nil}
  emu = {
    registerafter = function(f) emulator.callback = f end,
    loadrom = function(path)
      emulator.loads[#emulator.loads + 1] = path
      emulator.nextPath, emulator.countdown = path, LOAD_FRAMES
    end,
    poweron = function() emulator.powerons = emulator.powerons + 1 end,
    message = function(text) emulator.messages[#emulator.messages + 1] = text end,
  }
  rom = {gethash = function(kind) assert(kind == "md5"); return emulator.hash end}
  memory = {readbyte = function() return 0 end, writebyte = function() error("the bridge wrote memory") end}
end

local function frames(count)
  for _ = 1, count do
    if emulator.countdown ~= nil then
      emulator.countdown = emulator.countdown - 1
      if emulator.countdown == 0 then
        emulator.hash = emulator.hashes[emulator.nextPath] or "unknown"
        emulator.countdown = nil
      end
    end
    emulator.callback()
  end
end

local folderCount = 0
local folder

-- A fresh folder and a fresh bridge started in it.
local function startBridge()
  folderCount = folderCount + 1
  folder = scratch .. "/bridge" .. folderCount
  shell("mkdir -p '" .. folder .. "'")
  newEmulator()
  local getenv = os.getenv
  os.getenv = function(name)
    if name == "MIRK_BRIDGE_FOLDER" then return folder end
    return getenv(name)
  end
  dofile(bridgeScript)
  os.getenv = getenv
  assert(emulator.callback, "the bridge registered no frame callback")
end

local function request(seq, path, size, md5, level)
  writeFile(folder .. "/request", "seq " .. seq .. "\nlevel " .. (level or 7) .. "\nsize " .. size ..
            "\nmd5 " .. md5 .. "\npath " .. path .. "\n")
end

local function answer() return readFile(folder .. "/answer") end

-- A ROM file of the test's own and the hash the stand-in shows once it is loaded.
local function romFile(name, bytes, md5)
  local path = scratch .. "/" .. name
  writeFile(path, bytes)
  emulator.hashes[path] = md5
  return path
end

-- Each sequence number is taken once: the ROM is loaded, the console power-cycled and the answer
-- names the sequence number and the MD5 loaded.
do
  startBridge()
  local rom1 = romFile("one level.nes", string.rep("a", 64), "aaa111")
  frames(5)
  check(answer() == nil, "an answer without a request")
  check(readFile(folder .. "/heartbeat") ~= nil, "no heartbeat")

  request(1, rom1, 64, "AAA111")
  frames(10)
  check(#emulator.loads == 1 and emulator.loads[1] == rom1, "the ROM was not loaded once")
  check(emulator.powerons == 1, "no power-cycle after the load")
  check(emulator.messages[1] == "Level 7 loaded", "message: " .. tostring(emulator.messages[1]))
  check(answer() == "seq 1\nmd5 aaa111\n", "answer: " .. tostring(answer()))

  request(1, rom1, 64, "aaa111")  -- the same request written again
  frames(10)
  check(#emulator.loads == 1 and emulator.powerons == 1, "a sequence number was taken twice")

  local rom2 = romFile("two.nes", string.rep("b", 64), "bbb222")
  request(2, rom2, 64, "bbb222", 9)
  frames(10)
  check(#emulator.loads == 2 and emulator.loads[2] == rom2, "the second request was not loaded")
  check(emulator.messages[2] == "Level 9 loaded", "second message: " .. tostring(emulator.messages[2]))
  check(answer() == "seq 2\nmd5 bbb222\n", "second answer: " .. tostring(answer()))
  check(io.open(folder .. "/answer.part") == nil, "a temporary answer was left behind")
end

-- Nothing but the regular file named, of the size named, is loaded; the refusal is answered.
do
  startBridge()
  local good = romFile("good.nes", string.rep("g", 64), "999")
  shell("mkfifo '" .. scratch .. "/pipe.nes'")
  shell("mkdir -p '" .. scratch .. "/folder.nes'")
  local cases = {
    {"a folder", scratch .. "/folder.nes", 64},
    {"a named pipe", scratch .. "/pipe.nes", 64},
    {"a device", "/dev/null", 64},
    {"a missing file", scratch .. "/missing.nes", 64},
    {"another size", good, 65},
  }
  for seq, case in ipairs(cases) do
    request(seq, case[2], case[3], "999")
    frames(3)
    check(#emulator.loads == 0, case[1] .. " was loaded")
    check(string.match(answer() or "", "^seq " .. seq .. "\nrefused ") ~= nil,
          case[1] .. ": answer " .. tostring(answer()))
  end
  check(emulator.powerons == 0, "a power-cycle without a load")
end

-- Requests that cannot be read are ignored and leave their sequence number free.
do
  startBridge()
  local rom1 = romFile("third.nes", string.rep("c", 64), "ccc")
  local unreadable = {
    "",
    "seq 1\nlevel 7\nsize 64\npath " .. rom1 .. "\n",                -- no MD5
    "seq one\nlevel 7\nsize 64\nmd5 ccc\npath " .. rom1 .. "\n",      -- no number
    "seq 1\nlevel 7\nsize 64\nmd5 not-hex\npath " .. rom1 .. "\n",
    string.rep("x", 10000),
  }
  for i, text in ipairs(unreadable) do
    writeFile(folder .. "/request", text)
    frames(3)
    check(#emulator.loads == 0 and answer() == nil, "unreadable request " .. i .. " was taken")
  end
  request(1, rom1, 64, "ccc")
  frames(6)
  check(answer() == "seq 1\nmd5 ccc\n", "a good request after unreadable ones: " .. tostring(answer()))
end

-- Until the emulator shows the new ROM's hash, the bridge neither power-cycles nor answers; an
-- emulator that never shows it gets a refusal after the frame limit.
do
  startBridge()
  local slow = romFile("slow.nes", string.rep("s", 64), "5105")
  LOAD_FRAMES = 40
  request(1, slow, 64, "5105")
  frames(30)
  check(emulator.powerons == 0 and answer() == "seq 1\nloading\n", "answered before the new ROM showed")
  frames(20)
  check(emulator.powerons == 1 and answer() == "seq 1\nmd5 5105\n", "no answer once it showed")

  LOAD_FRAMES = 3
  local never = romFile("never.nes", string.rep("n", 64), "different")
  request(2, never, 64, "11111")
  frames(200)
  check(answer() == "seq 2\nloading\n", "answered before the frame limit: " .. tostring(answer()))
  frames(420)
  check(string.match(answer() or "", "^seq 2\nrefused ") ~= nil, "no refusal: " .. tostring(answer()))
  check(emulator.powerons == 1, "power-cycled the wrong ROM")
end

-- Started by hand, without the editor's folder, the script does nothing.
do
  newEmulator()
  local getenv = os.getenv
  os.getenv = function(name) if name == "MIRK_BRIDGE_FOLDER" then return nil end return getenv(name) end
  dofile(bridgeScript)
  os.getenv = getenv
  check(emulator.callback == nil, "a callback without the editor's folder")
end

if failures > 0 then
  io.stderr:write(failures, " check(s) failed\n")
  os.exit(1)
end
print("bridge script: all checks passed")
