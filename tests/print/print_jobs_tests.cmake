# The print job's numbers and the image headers.
zelm_test(print_jobs_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/image_headers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_placement_test.cpp
  LINKS
    print_jobs)
