# The sources of mirk_tiled, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_TILED_SOURCES
  layer_data.cpp
  tiled_export.cpp
  tmx_reader.cpp
)
list(TRANSFORM MIRK_TILED_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
