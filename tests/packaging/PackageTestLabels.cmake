if(package_test_TESTS)
    set_tests_properties(${package_test_TESTS} PROPERTIES LABELS package TIMEOUT 300)
endif()
