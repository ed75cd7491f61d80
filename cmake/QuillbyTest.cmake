# quillby_add_test(<name> SOURCES <files...> [LIBS <libs...>] [GUI])
# Registers one QtTest executable with CTest. Every test links the core library and the
# test-support library and sees the fixture folder as QUILLBY_FIXTURES. GUI tests link the
# widgets library and run on the offscreen platform.
function(quillby_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quillby_test_support Qt6::Test ${ARG_LIBS})
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE quillby_gui)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8")
    if(QUILLBY_SANITIZE)
        list(APPEND env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
