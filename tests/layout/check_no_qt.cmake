# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DNM=nm -DLIBRARY=liboblinor_layout.a -P check_no_qt.cmake
execute_process(COMMAND ${NM} -C --undefined-only ${LIBRARY}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*(Q[A-Z][A-Za-z]*::|qt_|qMalloc|QString|QArrayData)[^\n]*" qt "${symbols}")
if(qt)
    list(JOIN qt "\n" qt)
    message(FATAL_ERROR "${LIBRARY} calls Qt:\n${qt}")
endif()
string(REGEX MATCHALL "\n[^\n]*U [^\n]*" undefined "${symbols}")
list(LENGTH undefined count)
message(STATUS "${LIBRARY}: ${count} undefined symbols, none of Qt")
