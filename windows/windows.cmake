# SPDX-License-Identifier: GPL-3.0-or-later
# Included before any target when building for Windows: where Qt for Windows
# lives, which DLLs its programs need, and, when cross-compiling, Wine as the
# emulator CTest runs every test executable through.

# The prefix Qt was installed into (Qt6_DIR is PREFIX/lib/cmake/Qt6).
get_filename_component(OBLINOR_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)

# The MinGW runtime the compiler links against: the C++ library, the unwinder
# and the threads library.
set(OBLINOR_MINGW_RUNTIME "")
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
        # GCC names the file back when it is not in its own folders.
        find_file(OBLINOR_DLL_${dll} ${dll} PATHS /usr/${CMAKE_CXX_LIBRARY_ARCHITECTURE}
            PATH_SUFFIXES lib bin NO_CACHE)
        set(found ${OBLINOR_DLL_${dll}})
    endif()
    if(NOT EXISTS "${found}")
        message(FATAL_ERROR "MinGW runtime ${dll} not found next to ${CMAKE_CXX_COMPILER}")
    endif()
    list(APPEND OBLINOR_MINGW_RUNTIME ${found})
endforeach()

if(CMAKE_CROSSCOMPILING)
    set(dll_dirs ${OBLINOR_QT_PREFIX}/bin)
    foreach(dll IN LISTS OBLINOR_MINGW_RUNTIME)
        get_filename_component(dir ${dll} DIRECTORY)
        list(APPEND dll_dirs ${dir})
    endforeach()
    list(REMOVE_DUPLICATES dll_dirs)
    list(JOIN dll_dirs ":" dll_dirs)
    set(OBLINOR_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine CACHE PATH "The Wine prefix the tests run in")
    # Wine makes its Windows locale and its spelling of Unix file names from
    # the C library's locale: a test run under ru_RU.UTF-8 (as Russian users
    # run the program) needs that locale to exist, or every Cyrillic path is
    # lost. It is made here, as the report tests make theirs (Debian's locales).
    set(wine_locales ${PROJECT_BINARY_DIR}/wine-locales)
    if(NOT EXISTS ${wine_locales}/ru_RU.UTF-8)
        find_program(OBLINOR_LOCALEDEF localedef REQUIRED)
        file(MAKE_DIRECTORY ${wine_locales})
        execute_process(COMMAND ${OBLINOR_LOCALEDEF} -i ru_RU -f UTF-8 ${wine_locales}/ru_RU.UTF-8
            RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
        if(NOT status EQUAL 0)
            message(WARNING "localedef made no ru_RU.UTF-8: Russian-locale tests lose Cyrillic paths under Wine")
        endif()
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env LOCPATH=${wine_locales} sh ${PROJECT_SOURCE_DIR}/windows/wine-run.sh ${OBLINOR_WINE_PREFIX}
        ${dll_dirs})
    # Every program started under Wine costs a good part of a second, and the
    # first ones of a session wait for Wine's own services.
    set(OBLINOR_TEST_TIMEOUT_FACTOR 3)
endif()
