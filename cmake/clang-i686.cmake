# Cross-compiles for 32-bit Windows with clang, against the mingw-w64
# headers and GCC's libraries that the mingw-w64 toolchain installs, with
# llvm-windres for the resources: a second compiler for the same program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(triple i686-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
find_program(CMAKE_RC_COMPILER NAMES llvm-windres llvm-windres-14 llvm-windres-15 llvm-windres-16 REQUIRED)
set(CMAKE_RC_FLAGS_INIT --target=pe-i386)
# The linker of the mingw-w64 binutils. lld 14 links GCC's libstdc++ so that
# an exception thrown inside the library (std::wstring::at, a failed
# allocation) is not caught: it ends the process. GCC's libstdc++ here is
# built on winpthreads, which GCC's own driver links by itself and clang's
# only when told.
find_program(BRIMWELL_MINGW_LD ${triple}-ld REQUIRED)
set(CMAKE_EXE_LINKER_FLAGS_INIT "--ld-path=${BRIMWELL_MINGW_LD} -pthread")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "--ld-path=${BRIMWELL_MINGW_LD} -pthread")

# Clang looks for GCC's files under lib/gcc/<triple>/<version>, and does not
# take Debian's folder name "12-posix" for a version: it then falls back to
# mingw-w64's own crtbegin.o, which registers no unwind tables, and every
# throw ends the process. A sysroot of two links shows it GCC's folder under
# a plain version number.
file(GLOB gcc_folders LIST_DIRECTORIES true /usr/lib/gcc/${triple}/*-posix)
list(SORT gcc_folders COMPARE NATURAL ORDER DESCENDING)
list(GET gcc_folders 0 gcc_folder)
get_filename_component(gcc_folder_name ${gcc_folder} NAME)
string(REGEX REPLACE "-posix$" "" gcc_version ${gcc_folder_name})
set(sysroot ${CMAKE_BINARY_DIR}/clang-sysroot)
file(MAKE_DIRECTORY ${sysroot}/lib/gcc/${triple})
file(CREATE_LINK ${gcc_folder} ${sysroot}/lib/gcc/${triple}/${gcc_version} SYMBOLIC)
file(CREATE_LINK /usr/${triple} ${sysroot}/${triple} SYMBOLIC)
set(CMAKE_SYSROOT ${sysroot})

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine/run-in-wine.sh)
