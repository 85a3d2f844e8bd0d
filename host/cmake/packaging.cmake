# The Debian package (`make package`): the program, its icon at every size the .ico holds, and a
# desktop entry, with the runtime libraries as dependencies. Names come from the configuration.
set(pkg_root ${CMAKE_CURRENT_LIST_DIR}/..)
file(READ ${pkg_root}/config/app.json pkg_config)
string(JSON perm_product GET "${pkg_config}" identity productName)
string(JSON pkg_version GET "${pkg_config}" identity version)
string(JSON pkg_identifier GET "${pkg_config}" identity identifier)
string(JSON perm_package GET "${pkg_config}" package name)
string(JSON perm_description GET "${pkg_config}" package description)
set(perm_program tervalo)

# The bundle's icon list names the .ico first; each of its images becomes one icon size.
string(JSON pkg_icon GET "${pkg_config}" bundle icon 0)
if(NOT pkg_icon MATCHES "\\.ico$")
  message(FATAL_ERROR "the first bundle icon must be the .ico file, not ${pkg_icon}")
endif()
add_executable(ico_images ${pkg_root}/gen/ico_images/main.cpp)
tervalo_warnings(ico_images)
set(pkg_icons ${CMAKE_BINARY_DIR}/package/icons)
add_custom_command(
  OUTPUT ${pkg_icons}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pkg_icons}
  COMMAND ico_images ${pkg_root}/${pkg_icon} ${pkg_icons}
  COMMAND ${CMAKE_COMMAND} -E touch ${pkg_icons}/stamp
  DEPENDS ico_images ${pkg_root}/${pkg_icon}
  COMMENT "Taking the icon sizes out of ${pkg_icon}"
  VERBATIM)
add_custom_target(package_icons ALL DEPENDS ${pkg_icons}/stamp)

configure_file(${pkg_root}/config/desktop-entry.in ${CMAKE_BINARY_DIR}/package/${pkg_identifier}.desktop
               @ONLY)

include(GNUInstallDirs)
install(TARGETS ${perm_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/package/${pkg_identifier}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(CODE "
  file(GLOB images \"${pkg_icons}/*x*.png\")
  foreach(image IN LISTS images)
    get_filename_component(size \"\${image}\" NAME_WE)
    file(INSTALL \"\${image}\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/\${size}/apps\"
         RENAME ${perm_package}.png)
  endforeach()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${perm_package})
set(CPACK_PACKAGE_VERSION ${pkg_version})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${perm_description}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# No publisher is configured; the format needs a maintainer, so the product stands in.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${perm_product}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Linked libraries are found by dpkg-shlibdeps; the web view runtime is loaded when the program
# runs, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libwebkit2gtk-4.1-0 (>= 2.40)")
set(CPACK_STRIP_FILES ON)
include(CPack)

# Built, installed and started from the release build only: the package ships that build.
if(NOT TERVALO_SANITIZE)
  add_test(NAME e2e_package
           COMMAND bash ${pkg_root}/tests/e2e/package_test.sh ${CMAKE_BINARY_DIR} ${pkg_identifier})
  set_tests_properties(e2e_package PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 LABELS e2e
                       PROCESSORS 2)
endif()
