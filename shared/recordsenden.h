// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/netzwerkrecord.h"

class QAbstractSocket;

// Delivers a record completely: hands all 532 bytes to the socket and waits, letting
// pending events run, until the socket has passed them on to the system. Gives up (false)
// when the socket is not connected, disconnects, reports an error, is destroyed while
// waiting, or has not got rid of the bytes within wartezeitMs.
bool sendeVollständig(QAbstractSocket* socket, const TNetzwerkRecord& record, int wartezeitMs = 10000);
bool sendeVollständig(QAbstractSocket* socket, const QByteArray& daten, int wartezeitMs = 10000);
