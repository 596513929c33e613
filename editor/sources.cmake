# The sources of mirk_editor_config, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_EDITOR_CONFIG_SOURCES
  config_file.cpp
  offsets_store.cpp
  preferences.cpp
)
list(TRANSFORM MIRK_EDITOR_CONFIG_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
