# Copies the directory QUELLE to ZIEL only when ZIEL does not exist yet.
if(NOT EXISTS "${ZIEL}")
  file(COPY "${QUELLE}/" DESTINATION "${ZIEL}")
endif()
