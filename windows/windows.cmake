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
    set(CMAKE_CROSSCOMPILING_EMULATOR
        sh ${PROJECT_SOURCE_DIR}/windows/wine-run.sh ${OBLINOR_WINE_PREFIX} ${dll_dirs})
    # Every program started under Wine costs a good part of a second, and the
    # first ones of a session wait for Wine's own services.
    set(OBLINOR_TEST_TIMEOUT_FACTOR 3)
endif()
