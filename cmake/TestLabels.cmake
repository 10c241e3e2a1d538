# Read by ctest after the discovered tests (TEST_INCLUDE_FILES): labels that pick tests out.
#   loopback  the whole window suite again under strace in a network namespace (long): it starts
#             first (a high COST) and runs beside the rest; `ctest -LE loopback` leaves it out
#   threads   the tests whose code starts threads, the tsan preset's suite
foreach(t IN LISTS pawparade_tests_TESTS)
  if(t MATCHES "^LoopbackOnly\\.WindowTests")
    set_tests_properties("${t}" PROPERTIES LABELS loopback COST 100000)
  elseif(t MATCHES "^(HttpClient|EveryAddress/HttpClient|WebOpener|.*/WebOpener|WindowLifecycle|.*Script.*Window)")
    set_tests_properties("${t}" PROPERTIES LABELS threads)
  endif()
endforeach()
