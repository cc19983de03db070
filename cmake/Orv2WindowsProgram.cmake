# The Windows program: a window program (no console of its own) with its icon and version
# resources, and the zip a Windows user downloads. Included after the orv2 target exists.
enable_language(RC)
set_target_properties(orv2 PROPERTIES WIN32_EXECUTABLE ON)

# The icon is the window's own picture, written by a small program run under Wine.
add_executable(orv2_write_windows_icon tools/write_windows_icon.cpp)
target_link_libraries(orv2_write_windows_icon PRIVATE orv2_desktop_lib)
orv2_warnings(orv2_write_windows_icon)
set(ORV2_ICON_FILE "${CMAKE_BINARY_DIR}/orv2.ico")
add_custom_command(OUTPUT "${ORV2_ICON_FILE}"
  COMMAND ${ORV2_WINE_ENV} "${ORV2_WINE}" "$<TARGET_FILE:orv2_write_windows_icon>" orv2.ico
  DEPENDS orv2_write_windows_icon
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Writing the program's icon")
configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/orv2.rc.in" "${CMAKE_BINARY_DIR}/orv2.rc" @ONLY)
set_source_files_properties("${CMAKE_BINARY_DIR}/orv2.rc" PROPERTIES OBJECT_DEPENDS "${ORV2_ICON_FILE}")
target_sources(orv2 PRIVATE "${CMAKE_BINARY_DIR}/orv2.rc")

# The download: the program (without its debugging symbols), the licences of what is compiled into it, and a note for users.
set(package_dir "${CMAKE_BINARY_DIR}/package/orv2-windows-x64")
set(package_zip "${PROJECT_SOURCE_DIR}/dist/orv2-windows-x64.zip")
set(licences
  "${ORV2_WINDOWS_DEPS}/sources/sdl2/LICENSE.txt" SDL2.txt
  "${ORV2_WINDOWS_DEPS}/sources/imgui/LICENSE.txt" Dear-ImGui.txt
  "${PROJECT_SOURCE_DIR}/third_party/dejavu/LICENSE" DejaVu-fonts.txt
  "${ORV2_HOST_DOC_DIR}/libfmt-dev/copyright" fmt.txt
  "${ORV2_HOST_DOC_DIR}/nlohmann-json3-dev/copyright" nlohmann-json.txt
  "${ORV2_HOST_DOC_DIR}/libstb-dev/copyright" stb.txt
  "${ORV2_HOST_DOC_DIR}/mingw-w64-x86-64-dev/copyright" MinGW-w64-runtime.txt)
set(copy_commands)
set(licence_files)
while(licences)
  list(POP_FRONT licences from to)
  list(APPEND copy_commands COMMAND "${CMAKE_COMMAND}" -E copy "${from}" "${package_dir}/licenses/${to}")
  list(APPEND licence_files "${from}")
endwhile()
add_custom_command(OUTPUT "${package_zip}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${CMAKE_BINARY_DIR}/package"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${package_dir}/licenses" "${PROJECT_SOURCE_DIR}/dist"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:orv2>" "${package_dir}/orv2.exe"
  COMMAND "${CMAKE_STRIP}" "${package_dir}/orv2.exe"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/packaging/windows/README-Windows.txt"
          "${package_dir}/README-Windows.txt"
  ${copy_commands}
  COMMAND "${CMAKE_COMMAND}" -E rm -f "${package_zip}"
  COMMAND "${CMAKE_COMMAND}" -E chdir "${CMAKE_BINARY_DIR}/package"
          "${CMAKE_COMMAND}" -E tar cf "${package_zip}" --format=zip orv2-windows-x64
  DEPENDS orv2 "${PROJECT_SOURCE_DIR}/packaging/windows/README-Windows.txt" ${licence_files}
  COMMENT "Packing dist/orv2-windows-x64.zip")
add_custom_target(orv2_windows_package ALL DEPENDS "${package_zip}")

# The program itself under Wine: its usage text, an argument error and a validation run in a real
# window on a virtual X display, compared with the Linux program's run when that is built.
if(ORV2_TESTS)
  add_test(NAME orv2_windows_program
    COMMAND ${ORV2_WINE_ENV} bash "${PROJECT_SOURCE_DIR}/tools/check_windows_program.sh" "${ORV2_WINE}"
            "${CMAKE_BINARY_DIR}/program-check" "$<TARGET_FILE:orv2>" "$<TARGET_FILE:orv2_write_asset_kit>"
            "${PROJECT_SOURCE_DIR}/build/test/orv2")
  set_tests_properties(orv2_windows_program PROPERTIES FIXTURES_REQUIRED emulator TIMEOUT 600)
  # The zip holds the program, the note and every licence.
  add_test(NAME orv2_windows_package
    COMMAND "${CMAKE_COMMAND}" "-DZIP=${package_zip}" -P "${PROJECT_SOURCE_DIR}/cmake/Orv2CheckPackage.cmake")
endif()
