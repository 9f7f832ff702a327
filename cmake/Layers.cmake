# The layers and the arrows between them, in one table read by the build and by the
# include check (cmake/CheckIncludes.cmake). The build links each layer's library with
# the layers it uses and gives it an include root of its own, so an include of a folder
# that is not below it does not compile; the check holds every file of the tree, tests,
# benchmarks, fuzzers and tools included, to the same table.
#
# Layers are folders of src; the Win32 layer is built for Windows only, the headless one
# (in-memory windows and timers, FreeType text: tests and native tools) natively only.

# src/<layer>: the layers its headers and sources build on (a layer also sees whatever
# those see); PRIVATE: what only its sources use, hidden from the layers above.
set(PICTAVO_LAYERS engine protocol platform board dialogs shell win32 headless)
set(PICTAVO_USES_engine)
set(PICTAVO_PRIVATE_engine art)
set(PICTAVO_USES_protocol engine)
set(PICTAVO_USES_platform engine)
set(PICTAVO_USES_board protocol platform)
set(PICTAVO_USES_dialogs platform)
set(PICTAVO_USES_shell board dialogs)
set(PICTAVO_USES_win32 shell)
# The Win32 layer makes Windows cursors, icons and image lists of the board's art.
set(PICTAVO_PRIVATE_win32 art)
set(PICTAVO_USES_headless board dialogs)

# Include roots that are not layers: the drawing assets (resources/art) and the helpers
# shared by tests, fuzzers and benchmarks (tests/support). Using one gives nothing else.
set(PICTAVO_ROOTS art support script chat relay)
set(PICTAVO_ROOT_DIR_art resources/art)
set(PICTAVO_ROOT_DIR_support tests/support)
# The host stand-in's script syntax, portable so that it is tested natively.
set(PICTAVO_ROOT_DIR_script tools/script)
# The chat codec (IRC lines, the framing of long messages) the stand-in and the relay bot
# share, and the relay bot's history and catch-up, which tests and benchmarks use too.
set(PICTAVO_ROOT_DIR_chat tools/chat)
set(PICTAVO_ROOT_DIR_relay tools/relay)

# Every other folder with sources: what its files may include (layers with everything they
# see, and roots). A folder that is neither a layer nor listed here fails the check.
set(PICTAVO_FOLDERS
    resources/art
    tests/support
    tests/art
    tests/engine
    tests/protocol
    tests/board
    tests/convergence
    tests/dialogs
    tests/shell
    tests/headless
    tests/win32
    tests/tools
    tests/chat
    tests/relay
    tests/e2e/fakeplugin
    bench
    bench/catchup
    fuzz
    tools/replay
    tools/assets-page
    tools/script
    tools/chat
    tools/relay
    tools/testhost)
set(PICTAVO_FOLDER_USES_resources/art art)
# Shared helpers for the tests of the board and everything under it; each header needs
# only what it names, so a test program of a lower layer includes the ones of its layer.
set(PICTAVO_FOLDER_USES_tests/support board support)
set(PICTAVO_FOLDER_USES_tests/art board art support)
set(PICTAVO_FOLDER_USES_tests/engine engine support)
set(PICTAVO_FOLDER_USES_tests/protocol protocol support)
set(PICTAVO_FOLDER_USES_tests/board board support)
# Several boards on one simulated channel.
set(PICTAVO_FOLDER_USES_tests/convergence board support)
set(PICTAVO_FOLDER_USES_tests/dialogs dialogs support)
# The plug-in's lifecycle and registry run natively on the headless platform.
set(PICTAVO_FOLDER_USES_tests/shell shell headless support)
set(PICTAVO_FOLDER_USES_tests/headless headless support)
set(PICTAVO_FOLDER_USES_tests/win32 win32 art support)
# pictavo-replay run as a program, and the stand-in's script syntax.
set(PICTAVO_FOLDER_USES_tests/tools script)
set(PICTAVO_FOLDER_USES_tests/chat chat support)
set(PICTAVO_FOLDER_USES_tests/relay relay board chat support)
# The stand-ins for the plug-in and for its host speak only the DLL boundary; the host
# compiles the engine's text codec in.
set(PICTAVO_FOLDER_USES_tests/e2e/fakeplugin)
# Natively on the headless platform, for Windows on the Win32 one (its text rasteriser).
set(PICTAVO_FOLDER_USES_bench headless win32 support relay chat)
# The relay bot's catch-up measured over a real server.
set(PICTAVO_FOLDER_USES_bench/catchup headless support relay chat)
set(PICTAVO_FOLDER_USES_fuzz shell support chat)
set(PICTAVO_FOLDER_USES_tools/replay headless)
set(PICTAVO_FOLDER_USES_tools/assets-page engine art)
set(PICTAVO_FOLDER_USES_tools/script)
set(PICTAVO_FOLDER_USES_tools/chat chat)
# The relay bot: a headless board fed from the channel.
set(PICTAVO_FOLDER_USES_tools/relay headless chat)
set(PICTAVO_FOLDER_USES_tools/testhost engine script chat)

# The folders a layer sees: itself and, transitively, every layer it uses.
function(pictavo_layer_closure out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo layer)
    if(NOT layer IN_LIST seen)
      list(APPEND seen ${layer})
      list(APPEND todo ${PICTAVO_USES_${layer}})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
