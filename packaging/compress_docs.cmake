# Run by CPack on its staging tree before packing: Debian keeps manual pages and
# changelogs compressed, without time stamps so that the package is reproducible.
file(GLOB_RECURSE pages ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/man/man6/*.6
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/doc/tenarai/changelog.Debian)
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
