# Run by CPack on each package's staging tree before it is packed: what Debian asks of
# every package and a plain `cmake --install` has no need of — the copyright file and a
# compressed changelog in /usr/share/doc/PACKAGE, compressed manual pages.
string(TIMESTAMP FRAGOLIN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

function(gzip_file file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed: ${result}")
  endif()
endfunction()

file(GLOB package_roots LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(root IN LISTS package_roots)
  if(NOT IS_DIRECTORY "${root}")
    continue()
  endif()
  get_filename_component(package "${root}" NAME)
  set(doc "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package}")
  file(MAKE_DIRECTORY "${doc}")
  file(COPY "${CPACK_FRAGOLIN_PACKAGING_DIR}/copyright" DESTINATION "${doc}")
  configure_file("${CPACK_FRAGOLIN_PACKAGING_DIR}/changelog.in" "${doc}/changelog" @ONLY)
  gzip_file("${doc}/changelog")

  file(GLOB_RECURSE manual_pages "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/man/*.[0-9]")
  foreach(page IN LISTS manual_pages)
    gzip_file("${page}")
  endforeach()
endforeach()
