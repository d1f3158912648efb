# The guide: plain HTML pages and their style sheet in help/, copied as they
# are into the build's folder "help", which scripts/run.sh puts into each
# program folder, where the programs' Help command looks for it.
file(GLOB kelmo_help_pages CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/help/*.html ${PROJECT_SOURCE_DIR}/help/*.css)
set(KELMO_HELP_DIR ${CMAKE_BINARY_DIR}/help)
set(kelmo_help_stamp ${CMAKE_BINARY_DIR}/CMakeFiles/kelmo_help.stamp)
# Made anew each time, so that a page taken out of the sources goes too.
add_custom_command(
  OUTPUT ${kelmo_help_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KELMO_HELP_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELMO_HELP_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${kelmo_help_pages} ${KELMO_HELP_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${kelmo_help_stamp}
  DEPENDS ${kelmo_help_pages}
  COMMENT "Putting the guide into ${KELMO_HELP_DIR}")
add_custom_target(kelmo_help ALL DEPENDS ${kelmo_help_stamp})
