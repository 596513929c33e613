# The sources of mirk_core, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_CORE_SOURCES
  file_io.cpp
  file_set.cpp
  file_stamp.cpp
  message_text.cpp
  open_folder.cpp
  path_names.cpp
  rom_backup.cpp
  same_file.cpp
)
list(TRANSFORM MIRK_CORE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# Those of them that need the operating system (files, locks, signals): the WebAssembly build
# of the page leaves them out.
set(MIRK_CORE_SYSTEM_SOURCES
  file_io.cpp
  file_set.cpp
  file_stamp.cpp
  open_folder.cpp
  rom_backup.cpp
  same_file.cpp
)
list(TRANSFORM MIRK_CORE_SYSTEM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
