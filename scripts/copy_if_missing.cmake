# Copies the directory QUELLE to ZIEL only when ZIEL does not exist yet; with MARKE,
# only when ZIEL holds no file of that name yet (ZIEL may exist with other files).
if(DEFINED MARKE)
  set(pruefen "${ZIEL}/${MARKE}")
else()
  set(pruefen "${ZIEL}")
endif()
if(NOT EXISTS "${pruefen}")
  file(COPY "${QUELLE}/" DESTINATION "${ZIEL}")
endif()
