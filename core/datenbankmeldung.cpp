// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbankmeldung.h"

#include <QSqlError>

#include <sqlite3.h>

namespace Datenbankmeldung {
// Every sentence is chosen by the primary result code alone, so all extended codes of one family
// share the sentence of that family.
QString grund(int sqliteCode)
{
    // Keeping the low byte reduces an extended code to its primary code: SQLITE_IOERR_WRITE is
    // 778, 778 & 0xFF is 10, which is SQLITE_IOERR.
    switch (sqliteCode & 0xFF) {
    case SQLITE_FULL:
        return QStringLiteral("Der Datenträger ist voll.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Die Datei wird von einem anderen Programm benutzt.");
    case SQLITE_READONLY:
        return QStringLiteral("Die Datei ist schreibgeschützt.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Der Zugriff auf die Datei wurde verweigert.");
    case SQLITE_IOERR:
        return QStringLiteral("Die Datei konnte nicht gelesen oder geschrieben werden (Ein-/Ausgabefehler des Datenträgers).");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Die Datei ist beschädigt.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Die Datei kann nicht geöffnet werden.");
    case SQLITE_NOMEM:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Ein Wert ist zu groß für die Datei.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Ein Wert verstößt gegen eine Regel der Datei.");
    case SQLITE_SCHEMA:
        return QStringLiteral("Der Aufbau der Datei wurde währenddessen geändert.");
    // This also catches 0 (SQLITE_OK), which code() returns when the driver gave no usable number.
    default:
        return QStringLiteral("Die Datenbank meldet einen Fehler.");
    }
}

int code(const QSqlError& fehler)
{
    bool ok = false;
    // The driver reports the native code as a string; an empty or non-numeric string makes toInt
    // fail, and 0 leads grund() to the general sentence.
    const int c = fehler.nativeErrorCode().toInt(&ok);
    return ok ? c : 0;
}

QString text(int sqliteCode, const QString& sqliteText)
{
    const QString detail = sqliteText.trimmed();
    // A blank or whitespace-only detail adds nothing, so no empty "(SQLite: )" is appended.
    if (detail.isEmpty())
        return grund(sqliteCode);
    return grund(sqliteCode) + QStringLiteral("\n(SQLite: ") + detail + QLatin1Char(')');
}

QString text(const QSqlError& fehler)
{
    // The driver's own message is preferred; text() is the fallback when the driver gave none.
    return text(code(fehler), fehler.databaseText().isEmpty() ? fehler.text() : fehler.databaseText());
}
} // namespace Datenbankmeldung
