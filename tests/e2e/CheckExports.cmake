# Checks a plug-in DLL with objdump, natively:
#   cmake -DOBJDUMP=... -DDLL=... -DMODULE=Pictavo.dll.plplug -P CheckExports.cmake
# The export table names MODULE and holds exactly the six entry points, undecorated
# (no "@12" of stdcall); the DLL imports only DLLs that every Windows system has.
cmake_minimum_required(VERSION 3.25)
set(expected_exports PluginGetData PluginProcess PluginShowAbout PluginShowOptions PluginStart PluginStop)
set(system_dlls KERNEL32 USER32 GDI32 COMCTL32 COMDLG32 MSVCRT ADVAPI32 SHELL32 SHLWAPI OLE32 OLEAUT32
    UXTHEME VERSION WINMM IMM32 MSIMG32 WS2_32)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed: ${rc}")
endif()
set(failures "")

string(REGEX MATCH "\nName[ \t]+[0-9a-fA-F]+ ([^\n]+)" _ "${dump}")
if(NOT CMAKE_MATCH_1 STREQUAL MODULE)
  string(APPEND failures "module name is '${CMAKE_MATCH_1}', expected '${MODULE}'\n")
endif()

# The name table follows the line "[Ordinal/Name Pointer] Table": "\t[   0] PluginGetData".
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
set(exports "")
if(at GREATER -1)
  string(SUBSTRING "${dump}" ${at} -1 table)
  string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" lines "${table}")
  foreach(line ${lines})
    string(REGEX REPLACE "^\n\t\\[ *[0-9]+\\] " "" name "${line}")
    list(APPEND exports "${name}")
  endforeach()
endif()
list(SORT exports)
if(NOT exports STREQUAL expected_exports)
  string(APPEND failures "exports are '${exports}', expected '${expected_exports}'\n")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(imports "")
foreach(line ${lines})
  string(REGEX REPLACE "DLL Name: " "" file "${line}")
  list(APPEND imports "${file}")
  string(REGEX REPLACE "\\.[dD][lL][lL]$" "" dll "${file}")
  string(TOUPPER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    string(APPEND failures "imports ${file}, not a system DLL\n")
  endif()
endforeach()
if(NOT imports)
  string(APPEND failures "no import table found\n")
endif()

if(failures)
  message(FATAL_ERROR "${DLL}:\n${failures}")
endif()
message(STATUS "${DLL}: module ${MODULE}, exports ${exports}, imports ${imports}")
