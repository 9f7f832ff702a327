# End-to-end scenarios under Wine: the host stand-in (testhost) loads a plug-in and plays
# a script; a scenario passes when its expectations hold (exit code 0).
set(E2E_DIR ${CMAKE_CURRENT_LIST_DIR})

# A tiny plug-in that reports every call back to the host: tests of the stand-in itself.
add_library(fakeplugin SHARED ${E2E_DIR}/fakeplugin/FakePlugin.cpp)
set_target_properties(fakeplugin PROPERTIES PREFIX "" OUTPUT_NAME "FakePlugin")
target_link_options(fakeplugin PRIVATE -Wl,--kill-at)
target_link_libraries(fakeplugin PRIVATE user32 kernel32)

# pictavo_e2e(NAME PLUGIN_TARGET [testhost options...]) plays NAME.script twice: once as
# code built by our own compiler calls, and once as a host built by another one does:
# the stack 4, 8 or 12 bytes off a 16-byte boundary (the offset turns from scenario to
# scenario, so that every offset runs) and the x87 exceptions for invalid operations,
# division by zero and overflow unmasked (control word 1332).
set_property(GLOBAL PROPERTY PICTAVO_E2E_OFFSET 4)
function(pictavo_e2e name plugin)
  add_test(NAME e2e_${name}
           COMMAND testhost --plugin $<TARGET_FILE:${plugin}> --script ${E2E_DIR}/${name}.script ${ARGN})
  get_property(offset GLOBAL PROPERTY PICTAVO_E2E_OFFSET)
  add_test(NAME e2e_${name}_stack${offset}
           COMMAND testhost --plugin $<TARGET_FILE:${plugin}> --script ${E2E_DIR}/${name}.script
                   --stack-offset ${offset} --fpu 1332 ${ARGN})
  math(EXPR offset "${offset} % 12 + 4")
  set_property(GLOBAL PROPERTY PICTAVO_E2E_OFFSET ${offset})
endfunction()

# pictavo_e2e_exit(NAME EXIT [output regexes...]): a script that must end with that exit code.
function(pictavo_e2e_exit name exit)
  add_test(NAME e2e_${name}
           COMMAND ${CMAKE_COMMAND} -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR} -DHOST=$<TARGET_FILE:testhost>
                   -DPLUGIN=$<TARGET_FILE:fakeplugin> -DSCRIPT=${E2E_DIR}/${name}.script -DEXIT=${exit}
                   "-DOUTPUT=${ARGN}" -P ${E2E_DIR}/ExpectExit.cmake)
endfunction()

# The stand-in against the fake plug-in.
pictavo_e2e(host_link fakeplugin)
pictavo_e2e_exit(host_fails 1 "FAILED at line 3: no log line with no such line" "FAILED at line 4: no message box"
                 "FAILED at line 5: PluginGetData\\(2800\\) returned 4" "echo after the failures"
                 "3 expectation\\(s\\) failed")
pictavo_e2e_exit(host_script_error 2 "script error at line 3: unknown command no-such-command"
                 "report=\"stop\"")

# The plug-in: its export table and imports (natively, with objdump), then scenarios.
add_test(NAME e2e_exports
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:Pictavo>
                 -DMODULE=Pictavo.dll.plplug -P ${E2E_DIR}/CheckExports.cmake)
foreach(scenario lifecycle get_data second_start options_before_start short_events options_dialog
                about_dialog)
  pictavo_e2e(${scenario} Pictavo)
endforeach()
pictavo_e2e(no_main_window Pictavo --main-class TfOtherClient)
pictavo_e2e(demo Pictavo --screenshot ${CMAKE_CURRENT_BINARY_DIR}/demo.png)

# Boards: routing of received drawings, docking, tabs.
foreach(scenario board_channel board_private board_relay board_splitter every_command reload catch_up board_reorder
                float_control)
  pictavo_e2e(${scenario} Pictavo)
endforeach()
# The host's windows: the menu item in the host's pop-up menu, boards that follow their
# chat views; the board's bars under the real mouse.
foreach(scenario menu_item chat_views board_tools board_chooser board_picker
                board_closing)
  pictavo_e2e(${scenario} Pictavo)
endforeach()
# Drawing with the real mouse and keyboard: each gesture's command posted, the shortcuts,
# saving, copying and clearing.
foreach(scenario draw_pencil draw_tools draw_edit draw_each_tool)
  pictavo_e2e(${scenario} Pictavo)
endforeach()
# A board out of step with the others: the sign on the colour bar and its hint.
pictavo_e2e(board_out_of_step Pictavo --screenshot ${CMAKE_CURRENT_BINARY_DIR}/out-of-step)

# Several participants over a real IRC server (InspIRCd on loopback, started and stopped by
# run-together.sh), with the relay bot of the native build: each scenario folder holds one
# script per participant. Twice, like every scenario: the second run plays hosts built by
# another compiler.
set(PICTAVO_RELAY ${CMAKE_SOURCE_DIR}/build/native/tools/pictavo-relay
    CACHE FILEPATH "The relay bot (a native program) that the scenarios of several participants start")
function(pictavo_together name scenario)
  set(runner bash ${E2E_DIR}/together/run-together.sh --testhost $<TARGET_FILE:testhost>
             --plugin $<TARGET_FILE:Pictavo> --relay ${PICTAVO_RELAY} --scenario ${E2E_DIR}/together/${scenario})
  get_property(offset GLOBAL PROPERTY PICTAVO_E2E_OFFSET)
  add_test(NAME e2e_${name} COMMAND ${runner} ${ARGN})
  add_test(NAME e2e_${name}_stack${offset} COMMAND ${runner} ${ARGN} -- --stack-offset ${offset} --fpu 1332)
  set_tests_properties(e2e_${name} e2e_${name}_stack${offset} PROPERTIES TIMEOUT 300)
  math(EXPR offset "${offset} % 12 + 4")
  set_property(GLOBAL PROPERTY PICTAVO_E2E_OFFSET ${offset})
endfunction()
pictavo_together(together draw)
pictavo_together(together_linked draw --servers 2)
# Three participants drawing at the same moments end with the same picture.
pictavo_together(together_converge converge --flood demo)
# What ./run.sh --together shows, with the flood limits of a public network.
pictavo_together(together_demo demo --flood demo -- --screenshot ${CMAKE_CURRENT_BINARY_DIR}/together.png)
