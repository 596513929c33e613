# The sources of mirk_document, one list for its library and any other build that compiles them.
set(MIRK_DOCUMENT_SOURCES
  cell_painting.cpp
  edit_history.cpp
  level_bit_counts.cpp
  level_document.cpp
  level_edits.cpp
  records_change.cpp
  rom_problems.cpp
  session_backups.cpp
  status_texts.cpp
)
list(TRANSFORM MIRK_DOCUMENT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# Those of them that need the operating system (the ROM file, its backups): the WebAssembly build
# of the page leaves them out and edits the levels of a ROM's bytes with the rest.
set(MIRK_DOCUMENT_SYSTEM_SOURCES
  level_document.cpp
  rom_problems.cpp
  session_backups.cpp
)
list(TRANSFORM MIRK_DOCUMENT_SYSTEM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
