# mirk's parsing of its arguments and offsets: a list of its own, as the fuzz build (tests/fuzz/)
# takes these sources too.
set(MIRK_CLI_PARSING_SOURCES
  command.cpp
  loaded_rom.cpp
)
list(TRANSFORM MIRK_CLI_PARSING_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
