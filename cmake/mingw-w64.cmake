# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64.
# The posix threads variant: std::thread and std::mutex need it, and Qt for
# Windows is built with the same one (windows/qt.sh), so the runtime DLLs match.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

# Libraries and headers come from the MinGW tree and the libraries built for
# Windows only (OBLINOR_QT_WINDOWS and OBLINOR_XLSXWRITER_WINDOWS, their
# prefixes, from windows/qt.sh and windows/xlsxwriter.sh), never from the
# Linux system; programs (moc, rcc, uic, wine) from the host.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OBLINOR_QT_WINDOWS OBLINOR_XLSXWRITER_WINDOWS)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
foreach(prefix IN ITEMS OBLINOR_QT_WINDOWS OBLINOR_XLSXWRITER_WINDOWS)
    if(NOT ${prefix} AND DEFINED ENV{${prefix}})
        set(${prefix} $ENV{${prefix}})
    endif()
    if(${prefix})
        list(APPEND CMAKE_FIND_ROOT_PATH ${${prefix}})
        list(APPEND CMAKE_PREFIX_PATH ${${prefix}})
    endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
