# The sources of mirk_problems, one list for its library and the fuzz build (tests/fuzz/).
set(MIRK_PROBLEMS_SOURCES
  problem_rules.cpp
  problem_text.cpp
  rom_check.cpp
)
list(TRANSFORM MIRK_PROBLEMS_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
