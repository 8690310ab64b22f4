// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class Ergebnisquelle;

// Every answer of the results pages for one committed state of the file, serialised once:
// the server hands these bytes out as they are and never builds a page itself. Made on a
// thread of its own and never changed afterwards, so any thread may read it.
struct Ergebnisschnappschuss
{
    quint64 generation = 0; // the owner's count of changes seen when it asked for this one
    int tag = 1;            // the day the start groups were read for
    quint64 stand = 0;      // the pages' "stand"
    QSet<QString> klassen, bogen;

    // Keys: see schlüssel(); the big screen's page is kept for the default cycle time.
    QHash<QString, QByteArray> antworten;
    // The larger answers once more, gzip-compressed, for browsers that accept it: a tenth of
    // the bytes to hand to the sockets.
    QHash<QString, QByteArray> gepackt;

    // A known class or bow class, else "Alle" (as Ergebnisquelle chooses).
    QString wähleKlasse(const QString& gewünscht) const;
    QString wähleBogen(const QString& gewünscht) const;
    const QByteArray* antwort(const QString& schlüssel) const;
    const QByteArray* gepackteAntwort(const QString& schlüssel) const;
    // The big screen's page for a cycle of `sekunden` seconds.
    QByteArray anzeigeSeite(int sekunden) const;

    static QString schlüssel(const QString& art, const QString& klasse = {}, const QString& bogen = {});
    static constexpr int StandardTakt = 15;
};

using Schnappschuss = std::shared_ptr<const Ergebnisschnappschuss>;

// gzip (RFC 1952) of the bytes, fast rather than small; empty when zlib failed.
QByteArray gzip(const QByteArray& roh);

// Builds every answer from what the source holds; the source must have read its state with
// liesFest() before. Throws DatenbankFehler like the source.
Schnappschuss baueSchnappschuss(Ergebnisquelle& q, quint64 generation, int tag);
