# Runs one JVM test program with -Xcheck:jni and fails when it exits non-zero
# or when the JVM reports any JNI misuse (its "WARNING" lines).
#   -DJAVA -DCLASSPATH -DLIBRARY_PATH -DMAIN -DWORK_DIR [-DASAN_RUNTIME] [-DASSET_DIR]
foreach(var JAVA CLASSPATH LIBRARY_PATH MAIN WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_jvm_test: ${var} not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

if(ASAN_RUNTIME)
  # The JVM handles SIGSEGV itself (implicit null checks, stack banging) and
  # keeps allocations it never frees; ASan must stay out of both.
  set(ENV{LD_PRELOAD} ${ASAN_RUNTIME})
  set(ENV{ASAN_OPTIONS} "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:abort_on_error=0")
endif()

execute_process(
  COMMAND ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_PATH} -Dmb.work=${WORK_DIR}
          -Dmb.assets=${ASSET_DIR} -cp ${CLASSPATH} ${MAIN}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 100)

message("${out}")
if(err)
  message("--- stderr ---\n${err}")
endif()

string(REGEX MATCHALL "[^\n]*WARNING[^\n]*" warnings "${out}\n${err}")
if(warnings)
  string(REPLACE ";" "\n" warnings "${warnings}")
  message(FATAL_ERROR "JVM reported JNI warnings:\n${warnings}")
endif()
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${MAIN} failed (exit ${rc})")
endif()
