# Runs the host stand-in and checks its exit code and output, for scripts that must fail:
#   cmake -DEMULATOR=... -DHOST=... -DPLUGIN=... -DSCRIPT=... -DEXIT=N -DOUTPUT="re;re" -P ExpectExit.cmake
execute_process(COMMAND ${EMULATOR} ${HOST} --plugin ${PLUGIN} --script ${SCRIPT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc STREQUAL EXIT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}")
endif()
foreach(pattern ${OUTPUT})
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "no output line matching '${pattern}'")
  endif()
endforeach()
