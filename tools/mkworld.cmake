# The memory image: built from the readable sources of assets/world/.
file(GLOB QELT_WORLD_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/world/*.txt)
add_custom_command(OUTPUT ${QELT_RUN_DIR}/qelt.bin
  COMMAND mkworld ${CMAKE_SOURCE_DIR}/assets/world ${QELT_RUN_DIR}/qelt.bin
  DEPENDS mkworld ${QELT_WORLD_SOURCES}
  COMMENT "Building the memory image qelt.bin")
list(APPEND QELT_RUN_FILES ${QELT_RUN_DIR}/qelt.bin)

# Small levels for the tests: each directory of tests/data that holds a
# map.txt is a level in the same three sources, built into
# levels/<directory>.bin in the run directory.
if(QELT_TESTS)
  file(GLOB QELT_TEST_LEVEL_MAPS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/data/*/map.txt)
  foreach(map ${QELT_TEST_LEVEL_MAPS})
    get_filename_component(dir ${map} DIRECTORY)
    get_filename_component(level ${dir} NAME)
    file(GLOB level_sources CONFIGURE_DEPENDS ${dir}/*.txt)
    add_custom_command(OUTPUT ${QELT_RUN_DIR}/levels/${level}.bin
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QELT_RUN_DIR}/levels
      COMMAND mkworld ${dir} ${QELT_RUN_DIR}/levels/${level}.bin
      DEPENDS mkworld ${level_sources}
      COMMENT "Building the test level ${level}")
    list(APPEND QELT_RUN_FILES ${QELT_RUN_DIR}/levels/${level}.bin)
  endforeach()
endif()
