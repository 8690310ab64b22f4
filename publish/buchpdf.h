// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct Ergebnisbuch;

// The result book as PDF bytes, drawn as the evaluation window prints it. Safe on a worker
// thread (paints on a QPdfWriter only). Empty when the writer refused.
QByteArray ergebnisbuchPdf(const Ergebnisbuch& buch);
