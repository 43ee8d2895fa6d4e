# Print jobs (S_OutPRT), the PCX, TIFF and PNG image files, the SVG and PDF files and the page
# view.
zelm_library(print_jobs LEVEL 4
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/pcx_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tiff_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vector_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_placement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_job.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_view.cpp
  LINKS model settings_records platform ui layout
  PEERS print files
  EXTERNAL PNG::PNG PkgConfig::CAIRO)
