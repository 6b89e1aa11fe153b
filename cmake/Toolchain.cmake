# How everything is compiled and where it goes.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
add_compile_options(-fno-semantic-interposition -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
# Results are reproducible to the byte: the compiler may not fuse a multiply and an add on its own.
add_compile_options(-ffp-contract=off -fno-math-errno)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 raises these falsely inside libstdc++.
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized)
endif()

set(VOLFIELD_SANITIZERS "" CACHE STRING "What to pass to -fsanitize, if anything")
if(VOLFIELD_SANITIZERS)
  add_compile_options(-fsanitize=${VOLFIELD_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports copies out of bounds that the instrumentation itself makes; the release build keeps the warning.
    add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  add_link_options(-fsanitize=${VOLFIELD_SANITIZERS})
else()
  add_link_options(LINKER:--no-undefined)
endif()
add_link_options(LINKER:--as-needed)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

# A source that instantiates CGAL takes gigabytes to compile; few of them may run at once.
set_property(GLOBAL PROPERTY JOB_POOLS heavy=4)
