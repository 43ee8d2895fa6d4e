# The print job's numbers, the image headers, the job over a real print field and the PNG, SVG
# and PDF files read by their readers.
zelm_test(print_jobs_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/image_headers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_placement_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_job_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_files_test.cpp
  LINKS
    print_jobs)
add_dependencies(print_jobs_test zelm_data zelm_fonts)
