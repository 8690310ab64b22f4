# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target carries the language level, warnings and Qt defines for every target.
add_library(vendrel_options INTERFACE)
target_compile_features(vendrel_options INTERFACE cxx_std_20)
target_compile_options(vendrel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(vendrel_options INTERFACE
  QT_USE_QSTRINGBUILDER QT_DISABLE_DEPRECATED_BEFORE=0x060400 QT_NO_KEYWORDS)
if(VENDREL_TESTS)
  target_compile_options(vendrel_options INTERFACE -Werror -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(vendrel_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds a static library of a source folder: vendrel_add_library(name SOURCES ... LIBS ...)
function(vendrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC vendrel_options ${ARG_LIBS})
endfunction()
