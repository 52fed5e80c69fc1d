# Run by cpack once it has installed the build into its staging folder, before it makes
# the .deb: turns the install into what a Debian package holds. The manual pages are
# gzipped, and the copyright file and the changelog (gzipped too: a native package's
# changelog.gz) go to share/doc/tavu/. gzip -9n: the most compression, and no name or
# time in the header, so that the same sources give the same bytes.
set(usr ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${usr}/share/doc/${CPACK_PACKAGE_NAME})
find_program(GZIP gzip REQUIRED)

function(gzip_into from to)
  execute_process(COMMAND ${GZIP} -9nc ${from} OUTPUT_FILE ${to} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${from}: ${status}")
  endif()
  file(CHMOD ${to} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

file(GLOB pages ${usr}/share/man/man1/*.1)
if(NOT pages)
  message(FATAL_ERROR "no manual page in ${usr}/share/man/man1")
endif()
foreach(page IN LISTS pages)
  gzip_into(${page} ${page}.gz)
  file(REMOVE ${page})
endforeach()

file(MAKE_DIRECTORY ${doc})
file(COPY ${CPACK_TAVU_PACKAGE_DIR}/copyright DESTINATION ${doc}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
gzip_into(${CPACK_TAVU_PACKAGE_DIR}/changelog ${doc}/changelog.gz)

# The folders as every package has them, whatever the umask of whoever builds it (the
# install makes them with it, cpack's setting for them notwithstanding).
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${usr}/*)
list(APPEND folders ${usr})
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${folder})
    file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
