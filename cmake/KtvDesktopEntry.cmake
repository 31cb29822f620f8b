# The client's desktop entry. A build that names its install folder (KTV_INSTALL_ROOT: the folder that holds one
# bundle folder per version and the link "current" to the one in use) writes an entry that starts the client, and
# takes its icon, through that link, so an update that switches the link changes what the desktop starts. A build
# without one writes an entry for its own build folder (a development build, which no update changes).
function(ktv_desktop_entry template output bundle_dir install_root)
  if(install_root)
    if(NOT IS_ABSOLUTE "${install_root}")
      message(FATAL_ERROR "KTV_INSTALL_ROOT must be an absolute path, not '${install_root}'")
    endif()
    string(REGEX REPLACE "/+$" "" install_root "${install_root}")
    set(KTV_LAUNCH_DIR "${install_root}/current")
  else()
    set(KTV_LAUNCH_DIR "${bundle_dir}")
  endif()
  configure_file(${template} ${output} @ONLY)
endfunction()

# As a script (cmake -DTEMPLATE=... -DOUTPUT=... -DBUNDLE_DIR=... -DINSTALL_ROOT=... -P KtvDesktopEntry.cmake), for
# the entry's test.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  ktv_desktop_entry("${TEMPLATE}" "${OUTPUT}" "${BUNDLE_DIR}" "${INSTALL_ROOT}")
endif()
