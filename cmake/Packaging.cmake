# The Debian package of the workstation: the install rules of what a desktop
# machine needs and CPack's DEB generator over them.  scripts/package runs
# CPack on a built tree; tests/package/check-deb checks what it made.

set(VELMORA_APP_ID local.velmora.Velmora)
set(_src ${CMAKE_SOURCE_DIR}/packaging)
set(_gen ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_gen})

# The latest entry of packaging/changelog is this release: its date goes into
# the manual page and the AppStream release.  A version raised in project()
# without a new entry is reported here, and the package test fails on it.
file(STRINGS ${_src}/changelog _changelog)
list(GET _changelog 0 _top)
string(REGEX MATCH "^velmora \\(([^)]+)\\)" _ "${_top}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog starts at ${CMAKE_MATCH_1}, the project is at ${PROJECT_VERSION}: "
                  "add an entry for the new version")
endif()
list(FILTER _changelog INCLUDE REGEX "^ -- ")
list(GET _changelog 0 _trailer)
if(NOT _trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: the latest entry's trailer line has no date: ${_trailer}")
endif()
set(_day ${CMAKE_MATCH_1})
set(_year ${CMAKE_MATCH_3})
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months ${CMAKE_MATCH_2} _month)
math(EXPR _month "${_month} + 1")
foreach(_part _day _month)
  string(LENGTH "${${_part}}" _digits)
  if(_digits EQUAL 1)
    set(${_part} 0${${_part}})
  endif()
endforeach()
set(VELMORA_RELEASE_DATE ${_year}-${_month}-${_day})

configure_file(${_src}/${VELMORA_APP_ID}.metainfo.xml ${_gen}/${VELMORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${_src}/velmora.1.in ${_gen}/velmora.1 @ONLY)

# Debian keeps the manual page and the changelog gzipped at the highest level,
# without a name or time stamp in the header (the same bytes on every build).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_src}/changelog)
foreach(_file ${_src}/changelog ${_gen}/velmora.1)
  get_filename_component(_name ${_file} NAME)
  execute_process(COMMAND gzip -9 -n -c ${_file} OUTPUT_FILE ${_gen}/${_name}.gz RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gzip of ${_file} failed: ${_rc}")
  endif()
endforeach()

# Linked as Debian links its own programs: every symbol bound at start, so
# the relocations are read-only for the whole run.
target_link_options(Velmora PRIVATE -Wl,-z,now)

# The program is built as bin/Velmora (tests and scripts start it there); a
# Debian command is lower-case.  Installed as a target so CPack strips it; the
# compilers' notes in .comment go as well, as dh_strip takes them.
install(TARGETS Velmora RUNTIME DESTINATION bin)
install(CODE "
  set(_installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/velmora\")
  file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/Velmora\" \"\${_installed}\")
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\${_installed}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${_src}/${VELMORA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_src}/velmora.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${_gen}/${VELMORA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_gen}/velmora.1.gz DESTINATION share/man/man1)
install(FILES ${_src}/copyright ${_gen}/changelog.gz DESTINATION share/doc/velmora)
install(FILES ${_src}/velmora.ini DESTINATION share/doc/velmora/examples)
install(FILES ${_src}/lintian-overrides DESTINATION share/lintian/overrides RENAME velmora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velmora developers <maintainers@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workstation of a municipal olympiad coordinator")
# Lines of the long description stay under 80 columns, as dpkg shows them;
# the closing empty line keeps CPack from trimming the last one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Velmora is the desktop workstation of a municipal olympiad coordinator, a"
  "client of the shared MySQL/MariaDB database of the olympiads over TLS:"
  " - registration and lists of experts, school coordinators and pupils;"
  " - the municipal stage: stage list, codes, rating, passing scores;"
  " - the import of scores from workbooks;"
  " - the regional application with the accompanying persons;"
  " - the pupils' works on the file server over HTTP and FTP;"
  " - participant reports, schools and pupil counts;"
  " - workbook exports of the lists and the password letters."
  "")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links are found by dpkg-shlibdeps; Qt loads the
# MySQL driver as a plugin at run time, which no link line shows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql")
# The default CA of the database link, the file server and the mail account.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
include(CPack)

# Packages the program already built (never rebuilds it) and checks the result.
add_test(NAME package COMMAND ${CMAKE_SOURCE_DIR}/tests/package/package_test.py ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(package PROPERTIES TIMEOUT 600)
