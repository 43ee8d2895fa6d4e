#Print jobs(S_OutPRT), the PCX and TIFF image headers and the page view.
zelm_library(print_jobs LEVEL 4 SOURCES ${CMAKE_CURRENT_LIST_DIR} /
             pcx_file.cpp ${CMAKE_CURRENT_LIST_DIR} / tiff_file.cpp ${CMAKE_CURRENT_LIST_DIR} /
             print_placement.cpp ${CMAKE_CURRENT_LIST_DIR} /
             print_job.cpp ${CMAKE_CURRENT_LIST_DIR} /
             page_view.cpp LINKS model settings_records platform ui layout PEERS print files)
