# System libraries a program calls only behind some menus (scanning, spelling,
# bar codes, the public directory, tokens, certificates) are not linked but opened on their
# first call: each costs the loader its own mapping, relocations and
# initialisers, and some pull a dozen more (libldap brings GnuTLS, SASL and
# their own), at every start of the editor.
#
# For each such library the program holds one entry per exported function,
# bound to the library's function on the first call of any of them
# (on_demand_library.cpp). Only functions can be reached this way: a program
# that uses a library's data fails to link, and the library is then linked
# as before.

# Libraries opened on first use, by the file name's stem (libldap.so,
# libhunspell-1.7.so ...).
set(QV_ON_DEMAND_LIBRARIES ldap lber sane exif hunspell mythes zint p11 crypto
    # Qt modules used behind some menus only (printing, metafile pictures);
    # the Qt libraries they build on stay linked.
    Qt6Svg Qt6PrintSupport)

# qv_on_demand_qt_sources(target file...): the files of `target` that use the
# classes of an on-demand Qt module. UBSan's type checks there would name the
# classes' type information, which is data; those checks are left out.
function(qv_on_demand_qt_sources target)
  if(QV_SANITIZE)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
  endif()
endfunction()

function(qv_is_on_demand out file)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
    return()
  endif()
  get_filename_component(base "${file}" NAME)
  list(JOIN QV_ON_DEMAND_LIBRARIES "|" names)
  if(base MATCHES "^lib(${names})[-.]")
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# The files `item` stands for, and the further link items it brings: the
# files of an imported target made by pkg-config, the file of an imported
# library (a find module's, Qt's) with the items it links, or the item itself.
function(qv_link_files files_out links_out item)
  if(item MATCHES "^Qt6::(.+)$" AND NOT TARGET ${item})
    find_package(Qt6 REQUIRED COMPONENTS ${CMAKE_MATCH_1})
  endif()
  set(files ${item})
  set(links "")
  if(TARGET ${item})
    get_target_property(imported ${item} IMPORTED)
    get_target_property(type ${item} TYPE)
    if(imported AND type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(files ${item} INTERFACE_LINK_LIBRARIES)
    elseif(imported AND type MATCHES "^(UNKNOWN|SHARED)_LIBRARY$")
      get_target_property(configs ${item} IMPORTED_CONFIGURATIONS)
      foreach(config IN ITEMS "" LISTS configs)
        if(config)
          get_target_property(location ${item} IMPORTED_LOCATION_${config})
        else()
          get_target_property(location ${item} IMPORTED_LOCATION)
        endif()
        if(location AND EXISTS "${location}")
          set(files ${location})
          get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
          break()
        endif()
      endforeach()
    endif()
  endif()
  set(${files_out} ${files} PARENT_SCOPE)
  if(NOT links)
    set(links "")
  endif()
  set(${links_out} ${links} PARENT_SCOPE)
endfunction()

# qv_add_on_demand_library(target file): the entries of the library `file`
# in `target`, instead of linking it. Functions another on-demand library
# of the same target already has are left to that one.
function(qv_add_on_demand_library target file)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE header RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT header MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "no run-time name in ${file}")
  endif()
  set(soname ${CMAKE_MATCH_1})
  execute_process(COMMAND ${CMAKE_NM} -D --defined-only ${file} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot list the functions of ${file}")
  endif()
  string(MAKE_C_IDENTIFIER "qv_od_${soname}" id)
  get_property(taken TARGET ${target} PROPERTY QV_ON_DEMAND_FUNCTIONS)
  string(REPLACE "\n" ";" lines "${symbols}")
  set(names "")
  set(stubs "")
  set(count 0)
  foreach(line IN LISTS lines)
    # Strong functions only, in their default version: a weak one is an
    # inline or template copy the program has of its own.
    if(NOT line MATCHES "^[0-9a-f]+ T ([A-Za-z_][A-Za-z0-9_]*)(@@[^ ]+)?$")
      continue()
    endif()
    set(fn ${CMAKE_MATCH_1})
    if(fn IN_LIST taken OR fn STREQUAL "_init" OR fn STREQUAL "_fini")
      continue()
    endif()
    list(APPEND taken ${fn})
    string(APPEND names "    \"${fn}\\0\"\n")
    string(APPEND stubs
"    .p2align 4\n    .globl ${fn}\n    .hidden ${fn}\n    .type ${fn}, @function\n${fn}:\n\
    movq ${id}_slots+8*${count}(%rip), %r11\n    testq %r11, %r11\n    jz .L${id}_${count}\n\
    jmpq *%r11\n.L${id}_${count}:\n    movl $${count}, %r11d\n    jmp ${id}_entry\n    .size ${fn}, .-${fn}\n")
    math(EXPR count "${count} + 1")
  endforeach()
  set_property(TARGET ${target} PROPERTY QV_ON_DEMAND_FUNCTIONS ${taken})
  if(count EQUAL 0)
    return()
  endif()

  set(out_dir ${PROJECT_BINARY_DIR}/generated/on_demand/${target})
  file(MAKE_DIRECTORY ${out_dir})
  set(src ${out_dir}/${id}.cpp)
  # The entry saves the argument registers (integer, vector and the vector
  # count of a variadic call), has the library bound, and goes on to the
  # function as if called directly.
  file(WRITE ${src}.in
"// Generated by cmake/QvOnDemand.cmake: ${soname} opened on its first call.\n\
#include \"on_demand_library.h\"\n\
\n\
namespace {\n\
std::once_flag once;\n\
}\n\
\n\
extern \"C\" {\n\
__attribute__((visibility(\"hidden\"))) void* ${id}_slots[${count}];\n\
__attribute__((visibility(\"hidden\"))) extern const TQvOnDemandLibrary ${id}_library;\n\
const TQvOnDemandLibrary ${id}_library = {\"${soname}\",\n${names}    , ${id}_slots, ${count}, &once};\n\
}\n\
\n\
__asm__(R\"(\n\
    .text\n\
    .p2align 4\n\
    .type ${id}_entry, @function\n\
${id}_entry:\n\
    .cfi_startproc\n\
    pushq %rbp\n\
    .cfi_def_cfa_offset 16\n\
    .cfi_offset %rbp, -16\n\
    movq %rsp, %rbp\n\
    .cfi_def_cfa_register %rbp\n\
    pushq %rdi\n    pushq %rsi\n    pushq %rdx\n    pushq %rcx\n    pushq %r8\n    pushq %r9\n    pushq %rax\n\
    subq $136, %rsp\n\
    movdqu %xmm0, 0(%rsp)\n    movdqu %xmm1, 16(%rsp)\n    movdqu %xmm2, 32(%rsp)\n    movdqu %xmm3, 48(%rsp)\n\
    movdqu %xmm4, 64(%rsp)\n    movdqu %xmm5, 80(%rsp)\n    movdqu %xmm6, 96(%rsp)\n    movdqu %xmm7, 112(%rsp)\n\
    leaq ${id}_library(%rip), %rdi\n\
    movl %r11d, %esi\n\
    call qv_on_demand_resolve@PLT\n\
    movq %rax, %r11\n\
    movdqu 0(%rsp), %xmm0\n    movdqu 16(%rsp), %xmm1\n    movdqu 32(%rsp), %xmm2\n    movdqu 48(%rsp), %xmm3\n\
    movdqu 64(%rsp), %xmm4\n    movdqu 80(%rsp), %xmm5\n    movdqu 96(%rsp), %xmm6\n    movdqu 112(%rsp), %xmm7\n\
    addq $136, %rsp\n\
    popq %rax\n    popq %r9\n    popq %r8\n    popq %rcx\n    popq %rdx\n    popq %rsi\n    popq %rdi\n\
    popq %rbp\n\
    .cfi_def_cfa %rsp, 8\n\
    jmpq *%r11\n\
    .cfi_endproc\n\
    .size ${id}_entry, .-${id}_entry\n\
${stubs}\
)\");\n")
  configure_file(${src}.in ${src} COPYONLY)
  target_sources(${target} PRIVATE ${src})
  set_property(TARGET ${target} APPEND PROPERTY QV_HAS_ON_DEMAND TRUE)
endfunction()

# The resolver the entries call, once per program.
function(qv_add_on_demand_resolver target)
  get_property(has TARGET ${target} PROPERTY QV_HAS_ON_DEMAND)
  if(has)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/on_demand_library.cpp)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  endif()
endfunction()
