# The sources of mirk_tools, one list for its library and any other build that compiles them;
# none of them needs the operating system, so the page's WebAssembly build can take them all.
set(MIRK_TOOLS_SOURCES
  edit_session.cpp
  fill_tool.cpp
  floating_paste.cpp
  pencil_tool.cpp
  select_tool.cpp
  shape_tool.cpp
  tool_table.cpp
  two_point_drag.cpp
)
list(TRANSFORM MIRK_TOOLS_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
