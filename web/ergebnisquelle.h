// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/rangliste.h"
#include "web/eigeneverbindung.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Datenbank;

// The tournament header as the pages need it.
struct Turnierkopf
{
    QString name, veranstalter;
    int dauer = 1, parcours = 1, zieleP1 = 0;
    QString nameP1, nameP2;
    QStringList klassen, bogen, ziele1, ziele2;
    QString tage; // the tournament's date(s), "14.–15.06.2026"; empty when none was set
};

// One start group of the day: the group number is the target it starts at, counted over
// both courses.
struct Startgruppe
{
    int gruppe = 0;
    int parcours = 1; // 2 when the group starts on the second course
    int ziel = 0;     // start target within its course
    QString zielName; // the target's name from the course's list, may be empty
    struct Schütze
    {
        QString name, verein;
    };
    QVector<Schütze> schützen;
};

// What the results pages read from the open tournament, through a read-only connection of
// their own: they see committed data only, never what a desk transaction has written but not
// yet committed (and may still roll back). Everything is read in memory and kept until
// another connection commits (SQLite's data version of this connection), so a page polled by
// fifty phones costs one cheap query per request, not a ranking. While the file is locked
// the last answers are served; a read that cannot be made throws DatenbankFehler.
class Ergebnisquelle
{
public:
    // The desk's connection to the open tournament (its path is read), or nullptr; the day
    // the start groups are shown for.
    using Zugang = std::function<Datenbank*()>;
    using Tag = std::function<int()>;
    // The path of the open tournament, empty while none is open: for a reader on a thread of
    // its own, which must not touch the desk's connection.
    using Pfad = std::function<QString()>;

    Ergebnisquelle(Zugang zugang, Tag tag);
    Ergebnisquelle(Pfad pfad, Tag tag);

    const Zugang& zugang() const { return m_zugang; }
    const Tag& tagQuelle() const { return m_tag; }

    bool offen() const;
    // Forgets everything read and closes the connection (another tournament was opened or
    // it was closed).
    void zurücksetzen();

    // Rises whenever the file changed since it was last looked at.
    quint64 stand();
    // Time the change was first seen (the time of opening before any change).
    QDateTime letzteÄnderung();

    const Turnierkopf& kopf();
    // A known class or bow class, else "Alle": only names of the tournament reach a query.
    QString klasse(const QString& gewünscht);
    QString bogen(const QString& gewünscht);

    QVector<Ranglistenzeile> rangliste(const QString& klasse, const QString& bogen);
    // Class and bow class pairs with at least one archer with points, in the order of the
    // tournament's lists.
    QVector<QPair<QString, QString>> kombinationen();
    int tag();
    QVector<Startgruppe> gruppen();

    // Serialised answers, cached with the same life as the data (key chosen by the caller).
    QByteArray* zwischenspeicher(const QString& schlüssel);

    // Reads everything the pages show (header, rankings, pairs with points, start groups)
    // in one read transaction, so it is one committed state of the file, and then keeps it
    // without looking at the file again until lösen(): every answer built meanwhile shows
    // that state. Throws DatenbankFehler when the file cannot be read now.
    void liesFest();
    void lösen() { m_fest = false; }

private:
    void prüfeStand();
    bool prüfeVersion();
    void vergiss();

    QString aktuellerPfad(Datenbank** desk);

    Zugang m_zugang;
    Pfad m_pfad;
    Tag m_tag;
    bool m_fest = false;
    EigeneVerbindung m_lesen{Datenbank::Modus::NurLesen};
    Datenbank* m_desk = nullptr;
    Datenbank* m_db = nullptr; // the read-only connection while a tournament is open
    qint64 m_änderungen = -1;
    quint64 m_stand = 0;
    QDateTime m_geändert;
    bool m_kopfGelesen = false;
    Turnierkopf m_kopf;
    const QVector<Ranglistenzeile>& alle();

    bool m_alleGelesen = false;
    QVector<Ranglistenzeile> m_alle; // every archer in the order of "ByWertung"
    QHash<QString, QVector<Ranglistenzeile>> m_ranglisten;
    bool m_kombinationenGelesen = false;
    QVector<QPair<QString, QString>> m_kombinationen;
    int m_gruppenTag = 0;
    QVector<Startgruppe> m_gruppen;
    QHash<QString, QByteArray> m_antworten;
};
