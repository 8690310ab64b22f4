// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// List-valued fields (Klassen, Bogen, Ziele1, Ziele2): every entry is followed by CR LF.
QString listeZuText(const QStringList& einträge);
// Splits at CR LF, CR or LF; the final line break makes no empty entry.
QStringList textZuListe(const QString& text);
