# Run by CPack on its staging tree before packing: Debian keeps manual pages and
# changelogs compressed, without time stamps so that the package is reproducible.
file(GLOB_RECURSE staged LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
list(FILTER staged INCLUDE REGEX "/share/(man/man6/[^/]+\\.6|doc/tenarai/changelog)$")
if(NOT staged)
  message(FATAL_ERROR "no manual page or changelog staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(file ${staged})
  execute_process(COMMAND gzip -9nf ${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
