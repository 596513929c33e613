# Turns the assembled PRG bank into a C++ byte array: cmake -DBANK=program.bin -DOUT=x.cpp -P this.
file(READ "${BANK}" hex HEX)
string(LENGTH "${hex}" digits)
if(NOT digits EQUAL 32768)
  message(FATAL_ERROR "${BANK}: expected 16384 bytes, found ${digits} hex digits")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp"
  "// Generated from demo/program.s by demo/embed_bank.cmake; do not edit.\n"
  "#include \"demo/program_bank.h\"\n\n"
  "const uint8_t kDemoProgramBank[kDemoProgramBankSize] = {\n${bytes}};\n")
file(RENAME "${OUT}.tmp" "${OUT}")
