-- Runs the editor's bridge script in fceux as the editor would, and writes down what the demo
-- program shows each time it has drawn a level, for the tests of Test with a running emulator.
--
-- Environment (set by the program WatchedFceux writes, which fceux is started through):
--   MIRK_WATCH_BRIDGE  the bridge script the editor gave fceux
--   MIRK_WATCH_OUT     the file to append to: "shown LEVEL NAMETABLES_HEX" for every level drawn
--   MIRK_WATCH_PAUSE   a file whose appearance pauses the emulator (emu.pause)

-- The program's fixed RAM addresses.
local DRAWN_COUNT = 0x0300
local SHOWN_LEVEL = 0x0301

-- fceux runs one frame callback a script: the bridge's is called from ours.
local bridgeFrame
local register = emu.registerafter
emu.registerafter = function(f) bridgeFrame = f end
dofile(os.getenv("MIRK_WATCH_BRIDGE"))
emu.registerafter = register

local out = assert(io.open(os.getenv("MIRK_WATCH_OUT"), "a"))
local pauseFile = os.getenv("MIRK_WATCH_PAUSE")
local lastDrawn, lastFrame = 0, 0

local function hex(first, count)
  local digits = {}
  for i = 0, count - 1 do digits[#digits + 1] = string.format("%02x", ppu.readbyte(first + i)) end
  return table.concat(digits)
end

register(function()
  if bridgeFrame then bridgeFrame() end
  -- A power-cycle starts the frame count again; the program counts the levels it drew.
  local frame, drawn = emu.framecount(), memory.readbyte(DRAWN_COUNT)
  if frame < lastFrame then lastDrawn = 0 end
  lastFrame = frame
  if drawn ~= 0 and drawn ~= lastDrawn then
    out:write("shown ", memory.readbyte(SHOWN_LEVEL), " ", hex(0x2000, 0x800), "\n")
    out:flush()
  end
  lastDrawn = drawn
  local pause = io.open(pauseFile, "rb")
  if pause then
    pause:close()
    emu.pause()
  end
end)
