# The sources of mirk_level, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_LEVEL_SOURCES
  bit_reader.cpp
  bit_stream.cpp
  cell_edits.cpp
  level_check.cpp
  level_file.cpp
  level_file_read.cpp
  level_grid.cpp
  level_ops.cpp
  level_set.cpp
  record_as_saved.cpp
)
list(TRANSFORM MIRK_LEVEL_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# Those of them that need the operating system (files, locks, signals): the WebAssembly build
# of the page leaves them out.
set(MIRK_LEVEL_SYSTEM_SOURCES
  level_file_read.cpp
)
list(TRANSFORM MIRK_LEVEL_SYSTEM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
