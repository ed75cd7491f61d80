# quillby_add_test(<name> SOURCES <files...> [LIBS <libs...>] [DEFINES <defines...>] [GUI] [WITHOUT_CORE])
# Registers one QtTest executable with CTest. Every test links the core library and the
# test-support library and sees the fixture folder as QUILLBY_FIXTURES. GUI tests link the
# widgets library and run on the offscreen platform. A test WITHOUT_CORE links neither
# library but the core-free test files, and builds the core sources it needs from SOURCES,
# for instance with DEFINES that pick another branch of them.
function(quillby_add_test name)
    cmake_parse_arguments(ARG "GUI;WITHOUT_CORE" "" "SOURCES;LIBS;DEFINES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_WITHOUT_CORE)
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} PRIVATE quillby_test_files)
    else()
        target_link_libraries(${name} PRIVATE quillby_test_support)
    endif()
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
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
