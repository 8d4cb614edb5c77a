# The font picture, drawn from the glyphs in assets/font/glyphs.txt.
set(QELT_FONT_BMP ${QELT_RUN_DIR}/font.bmp)
add_custom_command(OUTPUT ${QELT_FONT_BMP}
  COMMAND mkfont ${CMAKE_SOURCE_DIR}/assets/font/glyphs.txt ${QELT_FONT_BMP}
  DEPENDS mkfont ${CMAKE_SOURCE_DIR}/assets/font/glyphs.txt
  COMMENT "Drawing the font picture")
list(APPEND QELT_RUN_FILES ${QELT_FONT_BMP})
