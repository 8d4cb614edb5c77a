# The memory image: built from the readable sources of assets/world/.
file(GLOB QELT_WORLD_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/world/*.txt)
add_custom_command(OUTPUT ${QELT_RUN_DIR}/qelt.bin
  COMMAND mkworld ${CMAKE_SOURCE_DIR}/assets/world ${QELT_RUN_DIR}/qelt.bin
  DEPENDS mkworld ${QELT_WORLD_SOURCES}
  COMMENT "Building the memory image qelt.bin")
list(APPEND QELT_RUN_FILES ${QELT_RUN_DIR}/qelt.bin)
