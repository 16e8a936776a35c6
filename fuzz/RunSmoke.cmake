# Runs one fuzz target for a short while (the smoke test of the fuzz build):
#   cmake -DFUZZER=... -DSEEDS=... -DSCRATCH=... -DARTIFACTS=... -DSECONDS=... -P RunSmoke.cmake
# SCRATCH starts empty and takes what the run finds; SEEDS (in the
# repository) is only read. Fails when the target reports a crash, a leak or
# a time-out.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH} ${ARTIFACTS})
get_filename_component(_name ${FUZZER} NAME)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${ARTIFACTS}/${_name}- ${SCRATCH} ${SEEDS}
  RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "${_name} failed (${_status}); the input is saved in ${ARTIFACTS}")
endif()
