# The sources of mirk_render, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_RENDER_SOURCES
  cell_frames.cpp
  deflate_stream.cpp
  indexed_image.cpp
  level_overview.cpp
  level_picture.cpp
  png_file.cpp
  png_write.cpp
  tile_pixels.cpp
)
list(TRANSFORM MIRK_RENDER_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# Those of them that need the operating system (files, locks, signals): the WebAssembly build
# of the page leaves them out.
set(MIRK_RENDER_SYSTEM_SOURCES
  png_write.cpp
)
list(TRANSFORM MIRK_RENDER_SYSTEM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
