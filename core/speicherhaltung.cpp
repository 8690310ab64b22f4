// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/speicherhaltung.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void behalteFreienSpeicher()
{
#if defined(__GLIBC__)
    constexpr int MB = 1024 * 1024;
    // On glibc only; elsewhere the function does nothing. Setting either value also stops glibc
    // from adjusting these thresholds on its own.
    mallopt(M_TRIM_THRESHOLD, 64 * MB);
    mallopt(M_MMAP_THRESHOLD, 16 * MB);
#endif
}
