# Writes the one-file page: page/index.html with its style sheet, its JavaScript modules and the
# WebAssembly module (as base64) put in place of the markers
#   <!-- style -->, <!-- script --> and @MODULE_BASE64@.
# The modules are joined in the order of page/modules.txt with their import lines left out and
# "export " taken from their declarations: the page's names are unique across its modules.
# cmake -DPAGE_DIR=web/page -DWASM=mirk-web.wasm -DOUT=mirk-web.html -P inline_page.cmake
file(READ ${PAGE_DIR}/index.html page)
file(READ ${PAGE_DIR}/style.css style)
file(STRINGS ${PAGE_DIR}/modules.txt modules)
set(script "")
foreach(module ${modules})
  file(READ ${PAGE_DIR}/${module} text)
  set(text "\n${text}")
  string(REGEX REPLACE "\nimport [^;]*;" "\n" text "${text}")
  string(REPLACE "\nexport " "\n" text "${text}")
  string(APPEND script "// ${module}\n${text}\n")
endforeach()
execute_process(COMMAND base64 -w 0 ${WASM} OUTPUT_VARIABLE wasm RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "base64 could not read ${WASM}")
endif()
string(REPLACE "@MODULE_BASE64@" "${wasm}" script "${script}")
string(REPLACE "<!-- style -->" "<style>\n${style}</style>" page "${page}")
string(REPLACE "<!-- script -->" "<script type=\"module\">\n${script}</script>" page "${page}")
file(WRITE ${OUT} "${page}")
