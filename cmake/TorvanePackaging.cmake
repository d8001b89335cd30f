# The Debian packages, made by CPack (`cpack` in the build tree; `make package`):
#   torvane      the programs and their man pages, the record format and example files
#   torvane-dev  headers, static libraries, the CMake package and the pkg-config file
# Each carries the copyright file (the terms from the README) and a changelog in its
# documentation folder, both only in the packages, not in a plain `cmake --install`.

# The Maintainer field: Debian's own variables as dch reads them, or the git identity of
# the source tree; it can be set as TORVANE_PACKAGE_MAINTAINER ("Name <address>").
if(NOT DEFINED CACHE{TORVANE_PACKAGE_MAINTAINER})
  set(_maintainer "")
  if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
    set(_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    find_package(Git QUIET)
    if(Git_FOUND)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} config user.name
                      OUTPUT_VARIABLE _name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} config user.email
                      OUTPUT_VARIABLE _email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(_name AND _email)
        set(_maintainer "${_name} <${_email}>")
      endif()
    endif()
  endif()
  set(TORVANE_PACKAGE_MAINTAINER "${_maintainer}" CACHE STRING
      "The Maintainer field of the Debian packages: Name <address>")
endif()

# The date of the changelog entry and the year of the copyright: SOURCE_DATE_EPOCH when
# set, else the last commit's.
set(_date "")
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE _date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(_date MATCHES "^[0-9]+$")
  set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${_date})
  string(TIMESTAMP _date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  string(TIMESTAMP _year "%Y" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")
else()
  string(TIMESTAMP _date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  string(TIMESTAMP _year "%Y" UTC)
endif()

# The copyright file: the README's "Contact and terms", which name no licence. The README
# is read whole and searched as text: read as a list of lines, a line with a bracket or a
# semicolon in it would run into the next.
file(READ ${PROJECT_SOURCE_DIR}/README.md _readme)
set(_terms "")
string(FIND "${_readme}" "\n## Contact and terms\n" _start)
if(_start GREATER -1)
  math(EXPR _start "${_start} + 22")
  string(SUBSTRING "${_readme}" ${_start} -1 _terms)
  string(FIND "${_terms}" "\n## " _end)
  if(_end GREATER -1)
    string(SUBSTRING "${_terms}" 0 ${_end} _terms)
  endif()
endif()
string(STRIP "${_terms}" _terms)
if(NOT _terms)
  message(FATAL_ERROR "README.md has no section \"## Contact and terms\" for the copyright file")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)

set(_debian ${PROJECT_BINARY_DIR}/debian)
file(WRITE ${_debian}/copyright
     "Torvane ${PROJECT_VERSION}\n\nCopyright ${_year} the Torvane developers\n\nTerms:\n\n${_terms}\n")
file(WRITE ${_debian}/changelog
"torvane (${PROJECT_VERSION}) unstable; urgency=medium

  * Torvane ${PROJECT_VERSION}, packaged from its source tree with CPack.

 -- ${TORVANE_PACKAGE_MAINTAINER}  ${_date}
")
torvane_gzip(${_debian}/changelog)

set(_packages runtime development)
if(NOT TORVANE_PROGRAMS)
  set(_packages development)
endif()
foreach(_component IN LISTS _packages)
  if(_component STREQUAL "runtime")
    set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/torvane)
  else()
    set(_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/torvane-dev)
  endif()
  install(FILES ${_debian}/copyright ${_debian}/changelog.gz DESTINATION ${_doc}
          COMPONENT ${_component} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode toolkit on an emulated DOS PC")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${_packages})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TORVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Packages go beside the build tree's other outputs, not into the current directory.
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/TorvaneCPackChecks.cmake)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME torvane)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"saved-game maximizer and the tools of a text-mode toolkit
torvane is an interactive text-mode program that sets the missiles, bombs
and money of a game's saved-game file to their largest values.
.
torvane-keys shows what a toolkit program reads from a terminal,
torvane-gallery shows every screen operation of the toolkit live, and
torvane-records makes the toolkit's button and form files from a text
description and back.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME torvane-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
if(TORVANE_TERMINAL)
  # The terminal back end's static library needs the terminal library's at link time,
  # found through pkg-config by the CMake package and the pkg-config file alike.
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "lib${TORVANE_TERMINAL_PACKAGES_TEXT}-dev, pkg-config")
endif()
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"text-mode toolkit on an emulated DOS PC (C++20 development files)
Torvane is a C++20 toolkit for text-mode programs: event reader, field
editor, screen saver, mouse gateway, screen rectangles, frames, message box,
selection list, buttons, forms, directory listings, disk checks, a format
dialog and number conversion, on an emulated DOS PC shown on a Linux
terminal or run headless in tests.
.
This package holds the headers, the static libraries, the CMake package
(find_package(torvane)) and the pkg-config file.")

include(CPack)
