-- Drives the demo program in fceux and writes what it drew to a text file.
--
-- Environment:
--   MIRK_EMU_OUT    the file to write
--   MIRK_EMU_STEPS  actions separated by blanks, run after the first level is drawn:
--                   dump, dump=N (N frames in a row), right, left, down, up (hold until the view
--                   stops moving), next (A), prev (B), shot=NAME (a PNG of the screen)
--   MIRK_EMU_SHOTS  the folder for the screenshots
--
-- Output lines: "drawn FRAME" (frames from power-on to the first level shown), then for every
-- dump "dump LEVEL SCROLLX SCROLLY", "nametables HEX" ($2000-$27FF), "oam HEX" (the program's
-- sprite buffer, copied to the PPU at the next frame), "palette HEX" ($3F00-$3F1F); "done" at
-- the end, or "error TEXT".

-- The program's fixed RAM addresses.
local DRAWN_COUNT = 0x0300
local SHOWN_LEVEL = 0x0301
local SCROLL_X = 0x0302
local SCROLL_Y = 0x0304
local OAM = 0x0200
local FRAME_LIMIT = 600

emu.speedmode("maximum")
local out = assert(io.open(os.getenv("MIRK_EMU_OUT"), "w"))

local function fail(text)
  out:write("error ", text, "\n")
  out:close()
  emu.exit()
end

local function hex(read, first, count)
  local digits = {}
  for i = 0, count - 1 do digits[#digits + 1] = string.format("%02x", read(first + i)) end
  return table.concat(digits)
end

local function scroll()
  return memory.readbyte(SCROLL_X) + 256 * memory.readbyte(SCROLL_X + 1), memory.readbyte(SCROLL_Y)
end

local function waitForDrawn(before)
  local frames = 0
  while memory.readbyte(DRAWN_COUNT) == before do
    frames = frames + 1
    if frames > FRAME_LIMIT then fail("no level drawn within " .. FRAME_LIMIT .. " frames") end
    emu.frameadvance()
  end
end

local function dump()
  local x, y = scroll()
  out:write("dump ", memory.readbyte(SHOWN_LEVEL), " ", x, " ", y, "\n")
  out:write("nametables ", hex(ppu.readbyte, 0x2000, 0x800), "\n")
  out:write("oam ", hex(memory.readbyte, OAM, 256), "\n")
  out:write("palette ", hex(ppu.readbyte, 0x3F00, 32), "\n")
end

-- Holds a direction until the view has stopped moving for a few frames.
local function hold(button)
  local still = 0
  local frames = 0
  local lastX, lastY = scroll()
  while still < 4 do
    joypad.set(1, {[button] = true})
    emu.frameadvance()
    local x, y = scroll()
    if x == lastX and y == lastY then still = still + 1 else still = 0 end
    lastX, lastY = x, y
    frames = frames + 1
    if frames > FRAME_LIMIT then fail("the view kept moving") end
  end
end

local function press(button)
  local before = memory.readbyte(DRAWN_COUNT)
  joypad.set(1, {[button] = true})
  emu.frameadvance()
  waitForDrawn(before)
end

waitForDrawn(0)
out:write("drawn ", emu.framecount(), "\n")

local holds = {right = "right", left = "left", down = "down", up = "up"}
for step in string.gmatch(os.getenv("MIRK_EMU_STEPS") or "", "%S+") do
  local name, argument = string.match(step, "^([^=]+)=?(.*)$")
  if name == "dump" then
    local count = tonumber(argument) or 1
    for i = 1, count do
      if i > 1 then emu.frameadvance() end
      dump()
    end
  elseif holds[name] then
    hold(holds[name])
  elseif name == "next" then
    press("A")
  elseif name == "prev" then
    press("B")
  elseif name == "shot" then
    -- Two frames on, so the screen shows what the last step left.
    emu.frameadvance()
    emu.frameadvance()
    gui.savescreenshotas(os.getenv("MIRK_EMU_SHOTS") .. "/" .. argument)
  else
    fail("unknown step " .. step)
  end
end

out:write("done\n")
out:close()
emu.frameadvance()
emu.exit()
