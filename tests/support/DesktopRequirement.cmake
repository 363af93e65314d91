# touchscreen_test_desktop_requirement(TARGET [FILTER])
# Runs the desktop tests of TARGET (those FILTER picks, all by default) where
# Xvfb cannot be found: none may pass, and they must all skip, or all fail
# with TOUCHSCREEN_REQUIRE_DESKTOP=1. A test that skips by a way of its own
# fails the second run, so CI cannot be green with a desktop test left unrun.
function(touchscreen_test_desktop_requirement target)
    set(filter "*")
    if(ARGC GREATER 1)
        set(filter "${ARGV1}")
    endif()
    set(without_desktop ${CMAKE_COMMAND} -E env PATH=/nonexistent QT_QPA_PLATFORM=offscreen)
    set(run $<TARGET_FILE:${target}> --gtest_filter=${filter})
    set(none_passed "\\[  PASSED  \\] 0 tests\\.")
    add_test(NAME desktop_requirement.${target}.skips
             COMMAND ${without_desktop} --unset=TOUCHSCREEN_REQUIRE_DESKTOP ${run})
    set_tests_properties(desktop_requirement.${target}.skips PROPERTIES
        PASS_REGULAR_EXPRESSION "${none_passed}.*\\[  SKIPPED \\] [0-9]+ tests?,"
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
    add_test(NAME desktop_requirement.${target}.fails_where_required
             COMMAND ${without_desktop} TOUCHSCREEN_REQUIRE_DESKTOP=1 ${run})
    set_tests_properties(desktop_requirement.${target}.fails_where_required PROPERTIES
        PASS_REGULAR_EXPRESSION
            "TOUCHSCREEN_REQUIRE_DESKTOP=1.*${none_passed}.*\\[  FAILED  \\] [0-9]+ tests?,"
        FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
