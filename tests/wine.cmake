# SPDX-FileCopyrightText: 2026 みょるぱベンチ developers
# SPDX-License-Identifier: MIT

# For the Windows build under wine.

# Qt's offscreen platform on Windows reads fonts only from its own folder, not the system's:
# without one it draws every text in boxes 16 pixels wide, neither bold nor fitted. IPAGothic
# stands in for "ＭＳ ゴシック", as on the Windows platform under wine.
execute_process(COMMAND dpkg -L fonts-ipafont-gothic OUTPUT_VARIABLE listed ERROR_QUIET)
string(REGEX MATCH "[^\n]*/ipag\\.ttf" ipag "${listed}")
if(ipag)
    get_filename_component(font_dir "${ipag}" DIRECTORY)
    foreach(test test_form1 test_form1_scaled_2x test_form1_scaled_1.5x)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "QT_QPA_FONTDIR=Z:${font_dir}")
    endforeach()
else()
    message(${missing} "fonts-ipafont-gothic is not installed: the label is tested without its face")
endif()

# Windows has one time zone for a process, which wine sets from TZ: one run for each zone.
foreach(zone Asia/Tokyo Europe/Berlin America/New_York)
    string(REGEX REPLACE "[^A-Za-z]" "_" name "${zone}")
    add_test(NAME test_clock_${name} COMMAND test_clock)
    set_tests_properties(test_clock_${name} PROPERTIES ENVIRONMENT "TZ=${zone}")
endforeach()
add_test(NAME wallclock_tokyo COMMAND test_wallclock)
set_tests_properties(wallclock_tokyo PROPERTIES ENVIRONMENT "TZ=Asia/Tokyo;EXPECT_UTC_OFFSET_HOURS=9")

# The window on Windows' own platform, drawn by Windows' font engine; needs an X display for
# wine, which scripts/test-windows.sh gives it.
add_test(NAME test_form1_windows_platform COMMAND test_form1)
set_tests_properties(test_form1_windows_platform PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=windows" TIMEOUT 300)

# The program's manifest, read from the program as Windows reads it.
find_program(PYTHON3 python3 REQUIRED)
add_test(NAME windows_manifest
    COMMAND ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/windows_manifest.py $<TARGET_FILE:myorupa-bench>)
