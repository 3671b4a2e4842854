# cmake -DNM=nm -DMODULE=module.so -DOUT=file -P QvExportList.cmake
# The linker's dynamic list of what a module takes from its program: every
# symbol the module leaves undefined (those the program does not define are
# ignored by the linker).
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list the symbols ${MODULE} needs")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(text "{\n")
foreach(line IN LISTS lines)
  if(line MATCHES "^ +[Uw] ([^@ ]+)")
    string(APPEND text "  ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
string(APPEND text "};\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
