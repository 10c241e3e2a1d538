# Read by ctest after the discovered tests (TEST_INCLUDE_FILES): labels that pick tests out.
#   loopback  the whole window suite again under strace in a network namespace (long): it starts
#             first (a high COST) and runs beside the rest; `ctest -LE loopback` leaves it out
#   threads   the tests whose code starts threads, the tsan preset's suite: the HTTP client and
#             its loopback server, the web opener, sound (OpenAL's mixer), and the windowed game
#             with its console on a pipe (the line reader's thread) and Mesa's drawing threads
foreach(t IN LISTS pawparade_tests_TESTS)
  if(t MATCHES "^LoopbackOnly\\.WindowTests")
    set_tests_properties("${t}" PROPERTIES LABELS loopback COST 100000)
  elseif(t MATCHES "^(HttpClient|WebOpener|.*/WebOpener|OpenAlOutput\\.|FrameDriverSound\\.|WindowLifecycle\\.|WindowSession\\.|.*/MovedBuild\\.)")
    set_tests_properties("${t}" PROPERTIES LABELS threads)
  endif()
endforeach()
