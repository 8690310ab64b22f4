// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets a bench count instructions of its timed parts only (valgrind --collect-atstart=no);
// without valgrind's header the marks do nothing.
#if __has_include(<valgrind/callgrind.h>)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <valgrind/callgrind.h>
#pragma GCC diagnostic pop
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif
