// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursor.h"
#include "core/datenbank.h"

#include <QSqlQuery>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

struct StationsSchütze
{
    int id = 0;
    QString name;
    int gruppe = 0;
    int parcours = 0;
};

// The station's own database: a file in the temp folder written from the embedded empty
// database at every start and deleted at the end, with one table "Schütze"
// (ID, Name, Gruppe, Parcours). Lookups, deletes and the group changes of the board go
// through a cursor in "ByID" order; storing an archer uses one prepared statement pair.
class Stationstabelle
{
public:
    Stationstabelle();
    ~Stationstabelle();

    // Writes the empty database to pfad (replacing an older file) and opens it.
    bool anlegen(const QString& pfad, QString* fehler = nullptr);
    // Closes the file and deletes it.
    void entfernen();
    bool istOffen() const;
    QString pfad() const { return m_pfad; }

    // Closes and reopens the table and goes to its first row.
    void neuÖffnen();
    // Removes every archer (a new tournament header).
    void leeren();

    // Updates the row with this ID, or adds one.
    void speichere(int id, const QString& name, int gruppe, int parcours);
    // Deletes the row with this ID; false when there is none.
    bool lösche(int id);
    std::optional<StationsSchütze> mitId(int id);
    std::optional<StationsSchütze> mitName(const QString& name);
    // New group of an archer; without parcours the course stays as it is.
    void setzeGruppe(int id, int gruppe, std::optional<int> parcours);

    // Every archer in table order (by ID).
    QVector<StationsSchütze> alle();
    int anzahl();

    Cursor& cursor() { return *m_cursor; }
    // The open database (nullptr before anlegen), for transactions around bulk work.
    Datenbank* datenbank();

private:
    bool wähle(const QString& filter, const QVariantList& werte);
    StationsSchütze aktuelle() const;

    QString m_pfad;
    std::unique_ptr<Datenbank> m_db;
    // Prepared once: a burst of thousands of archers runs the same two statements.
    std::unique_ptr<QSqlQuery> m_ändern, m_einfügen;
    std::unique_ptr<Cursor> m_cursor;
};

// The embedded empty station database.
QByteArray stationsVorlage();
