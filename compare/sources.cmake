# The sources of mirk_compare, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_COMPARE_SOURCES
  decoded_rom.cpp
  diff_report.cpp
  level_diff.cpp
  outside_bytes.cpp
  rom_diff.cpp
)
list(TRANSFORM MIRK_COMPARE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
