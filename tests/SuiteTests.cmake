# Read by ctest when it starts (a test include file): one CTest test for
# each GoogleTest suite of a program, so that ctest spreads a long
# program's suites over its jobs and times each suite on its own. The file
# that includes this one sets `program`, `prefix`, `workingDirectory`,
# `timeout`, `environment`, `holdsDisplay` (each test holds the display
# lock, else it runs without DISPLAY) and `fixtures` (those each test
# requires).
execute_process(COMMAND "${program}" --gtest_list_tests
                WORKING_DIRECTORY "${workingDirectory}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE listingErrors RESULT_VARIABLE listed)
if(holdsDisplay)
  set(displayProperties RESOURCE_LOCK display)
else()
  set(displayProperties ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
endif()
if(NOT listed EQUAL 0)
  # The program does not run: one test that runs it and fails.
  add_test("${prefix}" "${program}" --gtest_list_tests)
  set_tests_properties("${prefix}" PROPERTIES ${displayProperties})
  return()
endif()
set(fixtureProperties)
if(fixtures)
  set(fixtureProperties FIXTURES_REQUIRED "${fixtures}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts with its name and a dot; its tests are indented.
  if(line MATCHES "^([^ .#]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${prefix}.${suite}" "${program}" --gtest_brief=1 "--gtest_filter=${suite}.*")
    set_tests_properties("${prefix}.${suite}" PROPERTIES WORKING_DIRECTORY "${workingDirectory}"
                         TIMEOUT "${timeout}" ENVIRONMENT "${environment}" ${displayProperties}
                         ${fixtureProperties})
  endif()
endforeach()
