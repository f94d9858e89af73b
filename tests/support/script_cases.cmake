# One test per case of a case script: for each function `case_<case>() {`
# the script defines, PREFIX<case> runs `bash SCRIPT <case>` with the
# environment given (a ;-list). The script is read here, at configure time,
# and a change to it configures the build again, so that a case written
# there is a test on the next build and a case removed there is no longer
# one. A line that defines a case function in any other form stops the
# configure: such a case would otherwise never run.
#   zp_add_script_cases(PREFIX SCRIPT ENVIRONMENT)
function(zp_add_script_cases prefix script environment)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  set_property(GLOBAL APPEND PROPERTY ZP_CASE_SCRIPTS ${script})
  file(STRINGS ${script} definitions REGEX "case_[A-Za-z0-9_]+[ \t]*\\([ \t]*\\)|function[ \t]+case_")
  set(cases "")
  foreach(line IN LISTS definitions)
    if(NOT line MATCHES "^case_([A-Za-z0-9_]+)\\(\\) {$")
      message(FATAL_ERROR "${script}: write each case function as case_NAME() {, not as\n  \"${line}\"")
    endif()
    list(APPEND cases ${CMAKE_MATCH_1})
  endforeach()
  if(NOT cases)
    message(FATAL_ERROR "${script}:\n  defines no case function, written as case_NAME() {")
  endif()
  foreach(case IN LISTS cases)
    add_test(NAME ${prefix}${case} COMMAND bash ${script} ${case})
    set_tests_properties(${prefix}${case} PROPERTIES TIMEOUT 120 ENVIRONMENT "${environment}")
  endforeach()
endfunction()
