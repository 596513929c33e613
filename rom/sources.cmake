# The sources of mirk_rom, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_ROM_SOURCES
  rom_image.cpp
  rom_lock.cpp
  rom_offsets.cpp
  rom_bytes.cpp
  rom_bytes_read.cpp
  rom_read.cpp
  rom_save.cpp
  rom_write.cpp
  save_encoding.cpp
  save_messages.cpp
)
list(TRANSFORM MIRK_ROM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# Those of them that need the operating system (files, locks, signals): the WebAssembly build
# of the page leaves them out.
set(MIRK_ROM_SYSTEM_SOURCES
  rom_bytes_read.cpp
  rom_lock.cpp
  rom_read.cpp
  rom_save.cpp
  rom_write.cpp
)
list(TRANSFORM MIRK_ROM_SYSTEM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
