# The sources of mirk_patch, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_PATCH_SOURCES
  bps_patch.cpp
  changed_stretches.cpp
  ips_patch.cpp
  patch.cpp
  patch_input.cpp
)
list(TRANSFORM MIRK_PATCH_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
# Those of them that need the operating system (files, locks, signals): the WebAssembly build
# of the page leaves them out.
set(MIRK_PATCH_SYSTEM_SOURCES
  patch_input.cpp
)
list(TRANSFORM MIRK_PATCH_SYSTEM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
