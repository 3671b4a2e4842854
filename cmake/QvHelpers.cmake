# Shared build helpers: every library, test and benchmark goes through these.

set(QV_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# CI builds with warnings as errors, so that none comes back.
if(QV_WERROR)
  list(APPEND QV_WARNINGS -Werror)
endif()

if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
add_link_options(-Wl,--no-as-needed)

# Start-up cost of every program: a library's calls to its own functions are
# bound when it is linked, not looked up by the loader at each start (nothing
# here replaces a library's function from outside it), and its inline
# functions are not exported. Data (typeinfo, vtables, statics of inline
# functions) still binds across libraries as before.
set(QV_LIBRARY_COMPILE_OPTIONS -fvisibility-inlines-hidden -fno-semantic-interposition)
set(QV_LIBRARY_LINK_OPTIONS -Wl,-Bsymbolic-functions)

# qv_add_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A library of one subsystem folder; its headers are included as "folder/file.h"
# from src/.
function(qv_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${QV_WARNINGS} ${QV_LIBRARY_COMPILE_OPTIONS})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  target_link_options(${name} PRIVATE ${QV_LIBRARY_LINK_OPTIONS})
  set_property(GLOBAL APPEND PROPERTY QV_LIBRARIES ${name})
endfunction()

# qv_add_test(name SOURCES ... DEPS ...)
# One GoogleTest executable per library, registered with CTest.
function(qv_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QV_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# qv_add_resources(target TYPE type FILES file... [NAMES name...])
# Compiles files into the target; at run time they are found with
# FindResource(type, name), name defaulting to the file name without extension,
# upper-cased. The bytes are pulled in with .incbin, so large files cost nothing
# at configure time.
function(qv_add_resources target)
  cmake_parse_arguments(A "" "TYPE" "FILES;NAMES" ${ARGN})
  set(out_dir ${PROJECT_BINARY_DIR}/generated/resources)
  file(MAKE_DIRECTORY ${out_dir})
  list(LENGTH A_FILES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET A_FILES ${i} file)
    if(A_NAMES)
      list(GET A_NAMES ${i} rname)
    else()
      get_filename_component(rname ${file} NAME_WE)
      string(TOUPPER ${rname} rname)
    endif()
    if(NOT IS_ABSOLUTE ${file})
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    string(MAKE_C_IDENTIFIER "qvres_${A_TYPE}_${rname}" sym)
    set(src ${out_dir}/${sym}.cpp)
    file(WRITE ${src}.in
"// Generated: embeds one file as a program resource.\n\
#include \"platform/resources.h\"\n\
__asm__(\".section .rodata\\n.balign 16\\n.global ${sym}_begin\\n${sym}_begin:\\n.incbin \\\"${file}\\\"\\n.global ${sym}_end\\n${sym}_end:\\n.byte 0\\n.previous\\n\");\n\
extern \"C\" const char ${sym}_begin[];\n\
extern \"C\" const char ${sym}_end[];\n\
static const qv::TResourceRegistration ${sym}_reg(\"${A_TYPE}\", \"${rname}\", ${sym}_begin, ${sym}_end);\n")
    configure_file(${src}.in ${src} COPYONLY)
    set_source_files_properties(${src} PROPERTIES OBJECT_DEPENDS ${file})
    target_sources(${target} PRIVATE ${src})
  endforeach()
endfunction()

# qv_add_folder_library(name [DEPS ...]): a library of every .cpp in the
# current folder. New files join by being there; the folder's CMakeLists
# only names the dependencies.
function(qv_add_folder_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// This library has no sources yet.\n")
  endif()
  qv_add_library(${name} SOURCES ${sources} DEPS ${A_DEPS} PRIVATE_DEPS ${A_PRIVATE_DEPS})
endfunction()

# qv_add_folder_test(name [DEPS ...]): one test executable of every *.cpp in
# the current folder; nothing when there are none yet.
function(qv_add_folder_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    qv_add_test(${name} SOURCES ${sources} DEPS ${A_DEPS})
  endif()
endfunction()
