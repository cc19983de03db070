# Checks that the Windows download holds exactly the program, its note for users and the licences.
# Usage: cmake -DZIP=dist/orv2-windows-x64.zip -P cmake/Orv2CheckPackage.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${ZIP}" OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${ZIP} cannot be read")
endif()
string(REPLACE "\n" ";" entries "${listing}")
list(FILTER entries EXCLUDE REGEX "(^$|/$)")  # folders
list(SORT entries)
set(expected
  orv2-windows-x64/README-Windows.txt
  orv2-windows-x64/licenses/DejaVu-fonts.txt
  orv2-windows-x64/licenses/Dear-ImGui.txt
  orv2-windows-x64/licenses/MinGW-w64-runtime.txt
  orv2-windows-x64/licenses/SDL2.txt
  orv2-windows-x64/licenses/fmt.txt
  orv2-windows-x64/licenses/nlohmann-json.txt
  orv2-windows-x64/licenses/stb.txt
  orv2-windows-x64/orv2.exe)
list(SORT expected)
if(NOT entries STREQUAL expected)
  message(FATAL_ERROR "${ZIP} holds:\n  ${entries}\nexpected:\n  ${expected}")
endif()
message(STATUS "${ZIP} holds the program, its note and the licences")
