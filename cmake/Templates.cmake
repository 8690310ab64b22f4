# SPDX-License-Identifier: GPL-3.0-or-later
# The empty database templates are built from their schema with the sqlite3 shell and
# embedded as resources; new files are written from them byte for byte.
find_program(SQLITE3_EXECUTABLE sqlite3 REQUIRED)

function(vendrel_database_template out_var name schema)
  set(db ${CMAKE_CURRENT_BINARY_DIR}/templates/${name})
  add_custom_command(
    OUTPUT ${db}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/templates
    COMMAND ${CMAKE_COMMAND} -E rm -f ${db}
    COMMAND ${SQLITE3_EXECUTABLE} ${db} ".read ${schema}"
    DEPENDS ${schema}
    COMMENT "Building database template ${name}"
    VERBATIM)
  set(${out_var} ${db} PARENT_SCOPE)
endfunction()
