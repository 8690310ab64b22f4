// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/datenbank.h"
#include "results/wertung.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QSqlQuery>
#include <QVariant>
#include <QVector>

// One archer of a test tournament; the rating comes from the rating rule unless given.
struct Testschütze
{
    QString name = {};
    QVariant punkte1 = {}, punkte2 = {};
    qint64 kill = 0, körper = 0;
    QString klasse = QStringLiteral("Herren"), bogen = QStringLiteral("Compound");
    QVariant wertung = {};
};

// A tournament file ("Testturnier", organiser "SV Test") holding exactly these archers,
// every one with Platz 99 so that emptying and numbering show.
inline QString turnierMit(const QString& ordner, const QVector<Testschütze>& schützen, int dauer = 2,
                          const QStringList& klassen = {QStringLiteral("Damen"), QStringLiteral("Herren")},
                          const QStringList& bogen = {QStringLiteral("Blank"), QStringLiteral("Compound")})
{
    Testdaten::Turnier kopf;
    kopf.dauer = dauer;
    kopf.klassen = klassen;
    kopf.bogen = bogen;
    const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(ordner) + QStringLiteral("/t.tm4"), kopf, 0);
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Schütze")}))
        qFatal("kein Turnier");
    Transaktion tx(db);
    int gruppe = 0;
    for (const Testschütze& s : schützen) {
        const qint64 gesamt = s.punkte1.toLongLong() + s.punkte2.toLongLong();
        const QVariant wertung = s.wertung.isValid() ? s.wertung : QVariant(berechneWertung(gesamt, s.kill, s.körper));
        db.ausführen(
            QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Verein\",\"Klasse\",\"Bogen\",\"AnwTage\",\"Gruppe\",\"Punkte1\","
                           "\"Punkte2\",\"PunkteGes\",\"Kill\",\"Körper\",\"Wertung\",\"Platz\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,99)"),
            {s.name, QStringLiteral("SV Test"), s.klasse, s.bogen, dauer == 2 ? 12 : 1, ++gruppe % 28 + 1, s.punkte1, s.punkte2,
             gesamt == 0 ? QVariant() : QVariant(gesamt), s.kill, s.körper, wertung});
    }
    tx.bestätigen();
    return pfad;
}

// Platz of every archer in ID order, read straight from the file.
inline QVariantList platzInDatei(Datenbank& db)
{
    QVariantList werte;
    QSqlQuery q(db.sql());
    q.exec(QStringLiteral("SELECT \"Platz\" FROM \"Schütze\" ORDER BY \"ID\""));
    while (q.next())
        werte << q.value(0);
    return werte;
}
