# Shared build helpers: every library, test and benchmark goes through these.

set(QV_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# GCC 12, when it optimises, warns of overlapping copies inside std::string's
# own appends (-Wrestrict, GCC bug 105329): false positives in the library's
# code, so the optimised builds of that compiler do without the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QV_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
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
include(${CMAKE_CURRENT_LIST_DIR}/QvOnDemand.cmake)

# Start-up cost of every program: a library's calls to its own functions are
# bound when it is linked, not looked up by the loader at each start (nothing
# here replaces a library's function from outside it), and its inline
# functions are not exported. Data (typeinfo, vtables, statics of inline
# functions) still binds across libraries as before.
set(QV_LIBRARY_COMPILE_OPTIONS -fvisibility-inlines-hidden -fno-semantic-interposition)
# A program linked from the libraries' objects (qv_add_program) leaves out,
# in its optimised builds, the functions and data nothing in it reaches
# (some 2.5 MB of the editor, and a third of its static constructors' time).
# Every registration object stays: its constructor, run from .init_array,
# refers to it. Debug builds link everything, as the tests' libraries do.
list(APPEND QV_LIBRARY_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-ffunction-sections -fdata-sections>)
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
  # The imported targets it links become visible everywhere once its folder
  # is read, for the programs that link its objects (qv_add_program).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_promote_imported_links [[${name}]])")
endfunction()

function(qv_promote_imported_links lib)
  get_target_property(links ${lib} LINK_LIBRARIES)
  foreach(l IN LISTS links)
    # Qt's own are found again by the program (a Qt target made global
    # would stop Qt's packages from being found in other folders).
    if(TARGET ${l} AND NOT l MATCHES "^Qt6::")
      get_target_property(imported ${l} IMPORTED)
      get_target_property(global ${l} IMPORTED_GLOBAL)
      get_target_property(dir ${l} SOURCE_DIR)
      if(imported AND NOT global AND dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        set_target_properties(${l} PROPERTIES IMPORTED_GLOBAL TRUE)
      endif()
    endif()
  endforeach()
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

# qv_add_program(name SOURCES ... LIBS lib...)
# A program linked from the objects of the project libraries it uses (LIBS
# and everything they link, found through their link libraries), not from
# the shared libraries: at start the loader then maps and binds Qt and the
# system's libraries only, instead of looking up tens of thousands of symbols
# across some forty project libraries (the largest part of the editor's
# start). Every object of every library is linked, so the registrations made
# at static initialisation are all there, made in the libraries' order,
# lowest first, as the loader would run them. The libraries stay shared for
# the tests and the other programs.

# The project libraries below the ones named, each after every library it
# links (a depth-first walk of their link libraries).
function(qv_program_closure out)
  set(order)
  foreach(root IN LISTS ARGN)
    set(stack ${root})
    set(expanded)
    while(stack)
      list(GET stack -1 lib)
      if(lib IN_LIST order)
        list(POP_BACK stack)
        continue()
      endif()
      if(lib IN_LIST expanded)
        # Every library it links is placed: it comes next.
        list(POP_BACK stack)
        list(APPEND order ${lib})
        continue()
      endif()
      list(APPEND expanded ${lib})
      get_target_property(links ${lib} LINK_LIBRARIES)
      foreach(l IN LISTS links)
        if(l MATCHES "^qv_" AND TARGET ${l} AND NOT l IN_LIST order)
          list(APPEND stack ${l})
        endif()
      endforeach()
    endwhile()
  endforeach()
  set(${out} ${order} PARENT_SCOPE)
endfunction()

function(qv_add_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  # Lowest first: a library's objects come after those of every library it uses.
  qv_program_closure(ordered ${A_LIBS})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wl,--gc-sections>)
  set(external)
  set(on_demand)
  foreach(lib IN LISTS ordered)
    if(lib STREQUAL "qv_report_ui")
      # The PDF viewer goes into a module beside the program (below).
      target_sources(${name} PRIVATE $<FILTER:$<TARGET_OBJECTS:${lib}>,EXCLUDE,${QV_PDF_VIEW_OBJECT}>)
    else()
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:${lib}>)
    endif()
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    get_target_property(links ${lib} LINK_LIBRARIES)
    foreach(l IN LISTS links)
      if(NOT l MATCHES "^qv_" AND NOT l IN_LIST external AND NOT l IN_LIST on_demand)
        # A library opened on first use is left out of the link (QvOnDemand.cmake).
        qv_link_files(files further ${l})
        set(all_on_demand TRUE)
        foreach(f IN LISTS files)
          qv_is_on_demand(is ${f})
          if(NOT is)
            set(all_on_demand FALSE)
          endif()
        endforeach()
        if(all_on_demand)
          list(APPEND on_demand ${l})
          foreach(f IN LISTS files)
            qv_add_on_demand_library(${name} ${f})
          endforeach()
          # What it builds on stays linked.
          foreach(f IN LISTS further)
            if(NOT f IN_LIST external)
              list(APPEND external ${f})
            endif()
          endforeach()
        else()
          list(APPEND external ${l})
        endif()
      endif()
    endforeach()
  endforeach()
  qv_add_on_demand_resolver(${name})
  foreach(l IN LISTS external)
    if(l MATCHES "^Qt6::(.+)$" AND NOT TARGET ${l})
      find_package(Qt6 REQUIRED COMPONENTS ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(qv_report_ui IN_LIST ordered)
    qv_add_pdf_view_module(${name})
    list(REMOVE_ITEM external Qt6::PdfWidgets Qt6::Pdf)
  endif()
  target_link_libraries(${name} PRIVATE ${external})
  add_dependencies(${name} ${ordered})
  # Position-independent, so the program keeps address randomisation: a
  # fixed-address one starts only a few per cent sooner.
endfunction()

# The PDF viewer's object among qv_report_ui's.
set(QV_PDF_VIEW_OBJECT "/pdf_view\\.cpp\\.o$")

# The PDF viewer (src/report/ui/pdf_view.cpp) with QtPdf, and QtNetwork,
# Kerberos and OpenJPEG under it, as the module "qv_pdf_view.so" beside the
# program, opened when a PDF is first shown (src/app/pdf_view_on_demand.cpp)
# instead of at every start. The program exports to it what the module
# takes from it, as listed by the module's undefined symbols.
function(qv_add_pdf_view_module name)
  set(module ${name}_pdf_view)
  add_library(${module} MODULE ${PROJECT_SOURCE_DIR}/src/app/pdf_view_module.cpp
              $<FILTER:$<TARGET_OBJECTS:qv_report_ui>,INCLUDE,${QV_PDF_VIEW_OBJECT}>)
  target_compile_options(${module} PRIVATE ${QV_WARNINGS})
  target_include_directories(${module} PRIVATE $<TARGET_PROPERTY:qv_report_ui,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(${module} PRIVATE Qt6::PdfWidgets Qt6::Widgets)
  set_target_properties(${module} PROPERTIES PREFIX "" OUTPUT_NAME qv_pdf_view
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_dependencies(${module} qv_report_ui)
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src/app/pdf_view_on_demand.cpp)
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  set(exports ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
  add_custom_command(OUTPUT ${exports}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DMODULE=$<TARGET_FILE:${module}> -DOUT=${exports}
            -P ${PROJECT_SOURCE_DIR}/cmake/QvExportList.cmake
    DEPENDS ${module} ${PROJECT_SOURCE_DIR}/cmake/QvExportList.cmake VERBATIM)
  add_custom_target(${name}_exports DEPENDS ${exports})
  add_dependencies(${name} ${name}_exports)
  target_link_options(${name} PRIVATE -Wl,--dynamic-list=${exports})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()
