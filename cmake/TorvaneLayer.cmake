# torvane_layer(NAME SOURCES source... [PUBLIC lib...] [PRIVATE lib...] [EXPORT set])
#
# One layer of the toolkit: the static library torvane_NAME under the name torvane::NAME,
# which is also the name the installed package gives it, so that a program links the same
# names with add_subdirectory and with find_package. Its users get C++20 and the include
# root; the project's warnings apply to its own sources only. It is installed into the
# export set `set` (torvaneTargets by default), as part of the development component; an
# install that strips (`cmake --install --strip`, the packages) drops its debug sections.
function(torvane_layer name)
  cmake_parse_arguments(L "" "EXPORT" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT L_EXPORT)
    set(L_EXPORT torvaneTargets)
  endif()
  set(target torvane_${name})
  add_library(${target} ${L_SOURCES})
  add_library(torvane::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY TORVANE_LAYERS_MADE ${name})
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PUBLIC ${L_PUBLIC}
                        PRIVATE ${L_PRIVATE} $<BUILD_INTERFACE:torvane_warnings>)
  install(TARGETS ${target} EXPORT ${L_EXPORT}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  # CMake strips programs only: a static library keeps its symbol table, but its debug
  # sections are most of its size.
  torvane_strip_installed(${CMAKE_INSTALL_LIBDIR} ${target} development --strip-debug)
endfunction()

# torvane_program(NAME source... LIBS lib... [MAN page.1.in]): a program of the project,
# built into the build root (linked in the key path's order, when it can be) and installed
# (runtime component) with its man page, in which
# @PROJECT_VERSION@, @TORVANE_DOC_DIR@ (the installed documentation folder) and the shared
# text of the machine options (@TORVANE_MAN_MACHINE_SYNOPSIS@, ..._OPTIONS@ and
# ..._ENVIRONMENT@, from torvane/program/machine_*.man) are filled in. The page is installed compressed, as Debian wants
# it; the uncompressed one stays in the build tree's man/ for groff to check.
function(torvane_program name)
  cmake_parse_arguments(P "" "MAN" "LIBS" ${ARGN})
  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${P_LIBS} torvane_warnings)
  target_compile_definitions(${name} PRIVATE TORVANE_VERSION="${PROJECT_VERSION}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  if(TORVANE_ORDER_KEY_PATH)
    target_link_options(${name} PRIVATE -fuse-ld=lld
                        "LINKER:--symbol-ordering-file=${TORVANE_KEY_PATH_ORDER}"
                        "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${TORVANE_KEY_PATH_ORDER})
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
  torvane_strip_installed(${CMAKE_INSTALL_BINDIR} ${name} runtime)
  if(P_MAN)
    get_filename_component(page ${P_MAN} NAME_WLE)
    set(TORVANE_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
    set(shared ${PROJECT_SOURCE_DIR}/torvane/program)
    foreach(part SYNOPSIS OPTIONS ENVIRONMENT)
      string(TOLOWER ${part} file)
      file(READ ${shared}/machine_${file}.man TORVANE_MAN_MACHINE_${part})
      string(STRIP "${TORVANE_MAN_MACHINE_${part}}" TORVANE_MAN_MACHINE_${part})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${shared}/machine_${file}.man)
    endforeach()
    configure_file(${P_MAN} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    torvane_gzip(${PROJECT_BINARY_DIR}/man/${page})
    install(FILES ${PROJECT_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT runtime)
  endif()
endfunction()

# torvane_gzip(FILE): FILE.gz beside FILE, at configure time, the way Debian compresses
# documentation (best compression, no name or time stamp inside, so the same bytes every
# time).
function(torvane_gzip file)
  execute_process(COMMAND gzip -9 -n -c ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# torvane_strip_installed(DIR TARGET COMPONENT [strip option...]): when the install strips
# (`cmake --install --strip`, the packages), also strips the installed file of TARGET in
# DIR with these options and drops the compiler's .comment section, as Debian's packaging
# does.
function(torvane_strip_installed dir target component)
  if(NOT CMAKE_STRIP)
    return()
  endif()
  string(JOIN " " options ${ARGN})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" ${options} --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${component})
endfunction()
