# cmake -DHEADER=record_text.hpp -DOUTPUT=record-format.txt -P TorvaneRecordFormat.cmake
#
# The installed description of the text format torvane-records reads: the comment at the
# top of the header that defines the format (the lines starting with "//" before the first
# line of code), without the comment marks. One text, so the two never disagree.
file(STRINGS "${HEADER}" lines)
set(text "What `torvane-records build` reads and `torvane-records dump` writes, as the source\nfile that defines it (tools/records/record_text.hpp) describes it:\n\n")
set(started FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^//( (.*))?$")
    set(started TRUE)
    string(APPEND text "${CMAKE_MATCH_2}\n")
  elseif(started)
    break()
  endif()
endforeach()
if(NOT started)
  message(FATAL_ERROR "${HEADER} begins with no comment that describes the format")
endif()
file(WRITE "${OUTPUT}" "${text}")
