# Takes away what `cmake --install` of this build tree put in place:
#   cmake -P <build>/uninstall.cmake
# cmake lists the files it installed in install_manifest.txt beside this
# script. They are removed, and then the folders that are Zarnopicker's
# own where that leaves them empty; a file of the user's there (a catalog
# of their own) stays with its folders, and so do the folders other
# programs share (bin, share/man).
set(manifest ${CMAKE_CURRENT_LIST_DIR}/install_manifest.txt)
if(NOT EXISTS ${manifest})
  message(FATAL_ERROR "Nothing was installed from ${CMAKE_CURRENT_LIST_DIR}: it holds no install_manifest.txt")
endif()
file(STRINGS ${manifest} files ENCODING UTF-8)

set(prefix "")
foreach(file IN LISTS files)
  if(file MATCHES "^(.*)/bin/Zarnopicker$")
    set(prefix ${CMAKE_MATCH_1})
  endif()
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
if(prefix STREQUAL "")
  message(FATAL_ERROR "${manifest} lists no bin/Zarnopicker: it is no install of Zarnopicker")
endif()

foreach(own IN ITEMS lib/zarnopicker libexec/zarnopicker share/zarnopicker share/doc/zarnopicker)
  if(NOT IS_DIRECTORY "${prefix}/${own}")
    continue()
  endif()
  file(GLOB_RECURSE folders LIST_DIRECTORIES true "${prefix}/${own}/*")
  list(APPEND folders "${prefix}/${own}")
  # The deepest first, so that a folder is empty once those inside it are gone.
  list(SORT folders ORDER DESCENDING)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
      file(GLOB entries "${folder}/*" "${folder}/.*")
      if(NOT entries)
        message(STATUS "Removing: ${folder}")
        file(REMOVE_RECURSE "${folder}")
      endif()
    endif()
  endforeach()
endforeach()
