# cmake -DFROM=<file> -DTO=<file> -P copy_if_missing.cmake
# Copies FROM to TO where nothing is at TO: a file there, or a link, even
# one that leads nowhere, is someone's and stays as it is.  The copy is
# made beside TO and renamed into place, so that a build cut off halfway
# leaves no half a file.
if(NOT DEFINED FROM OR NOT DEFINED TO)
  message(FATAL_ERROR "usage: cmake -DFROM=<file> -DTO=<file> -P copy_if_missing.cmake")
endif()
if(EXISTS "${TO}" OR IS_SYMLINK "${TO}")
  return()
endif()
configure_file("${FROM}" "${TO}.new" COPYONLY)
file(RENAME "${TO}.new" "${TO}")
