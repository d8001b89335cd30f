# Read by cpack before it makes the packages: a Debian package needs a maintainer with an
# address (Policy 5.6.2), and there is none to guess.
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@]+@[^<>@]+>$")
  message(FATAL_ERROR
    "the packages need a maintainer \"Name <address>\", not \"${CPACK_DEBIAN_PACKAGE_MAINTAINER}\": "
    "configure with -DTORVANE_PACKAGE_MAINTAINER=\"Name <address>\"")
endif()
