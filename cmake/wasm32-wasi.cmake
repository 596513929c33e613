# Cross-compiles for WebAssembly (wasm32-wasi) with Debian's clang, wasi-libc and libc++ for wasm32:
#   cmake -S web -B build/web-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(triple wasm32-wasi)

find_program(MIRK_WASM_CLANG NAMES clang-14 clang REQUIRED)
find_program(MIRK_WASM_CLANGXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER ${MIRK_WASM_CLANG})
set(CMAKE_CXX_COMPILER ${MIRK_WASM_CLANGXX})
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
# wasi-libc's headers and libraries lie in /usr/include/wasm32-wasi and /usr/lib/wasm32-wasi,
# libc++'s in the same places: /usr is the sysroot.
set(CMAKE_SYSROOT /usr)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)

# The module is linked whole; no shared libraries and nothing to try-run on the host.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
