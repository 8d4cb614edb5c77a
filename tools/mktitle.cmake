# The title picture, drawn from assets/title/title.txt with the font's glyphs.
set(QELT_TITLE_BMP ${QELT_RUN_DIR}/qelt-title.bmp)
add_custom_command(OUTPUT ${QELT_TITLE_BMP}
  COMMAND mktitle ${CMAKE_SOURCE_DIR}/assets/title/title.txt ${CMAKE_SOURCE_DIR}/assets/font/glyphs.txt
          ${QELT_TITLE_BMP}
  DEPENDS mktitle ${CMAKE_SOURCE_DIR}/assets/title/title.txt ${CMAKE_SOURCE_DIR}/assets/font/glyphs.txt
  COMMENT "Drawing the title picture")
list(APPEND QELT_RUN_FILES ${QELT_TITLE_BMP})
