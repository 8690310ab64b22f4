// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

// Text for spreadsheets as German office programs read it: UTF-8 with byte-order mark,
// fields separated by ';', lines ended by CR LF. A field holding ';', a quote or a line
// break is put in quotes with its quotes doubled (RFC 4180); others stay as they are.
QByteArray csvText(const QVector<QStringList>& zeilen);

// One field as csvText writes it.
QString csvFeld(const QString& feld);
