// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desk reads and drops whole selections (thousands of rows, a few MB) again and again.
// By default the C library hands freed memory back to the system at once and serves blocks of
// 128 KB and more straight from the system, so the next read faults every page in anew, which
// on a virtual machine costs more than the read itself. This keeps up to 64 MB of freed memory
// for reuse and takes blocks up to 16 MB from the reusable heap. Call once, before the first
// allocation that matters; processes that measure the desk's work call it the same way.
void behalteFreienSpeicher();
