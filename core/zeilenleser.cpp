// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zeilenleser.h"

#include "core/datenbank.h"
#include "core/datenbankmeldung.h"

#include <QByteArray>

#include <sqlite3.h>

namespace {
// As Qt's driver binds: null stays NULL, texts go as UTF-16, anything else as its text.
int binde(sqlite3_stmt* st, int stelle, const QVariant& w)
{
    // An invalid QVariant, or a null value of any type, binds NULL.
    if (!w.isValid() || w.isNull())
        return sqlite3_bind_null(st, stelle);
    switch (w.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = w.toByteArray();
        // A null QByteArray binds NULL, an empty non-null one a zero-length blob; SQLITE_TRANSIENT
        // makes SQLite copy the bytes, since b dies on return.
        return b.isNull() ? sqlite3_bind_null(st, stelle) : sqlite3_bind_blob(st, stelle, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        // A bool binds as the integer 0 or 1.
        return sqlite3_bind_int(st, stelle, w.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, stelle, w.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // UInt is widened to 64 bits so values above the int range do not turn negative.
        return sqlite3_bind_int64(st, stelle, w.toLongLong());
    default: {
        // A null text binds NULL (SQLite takes a null pointer as NULL).
        const QString s = w.toString();
        // The length is in bytes, two per QChar; SQLite copies the text because s is local.
        return sqlite3_bind_text16(st, stelle, s.unicode(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}
} // namespace

int Zeilenleser::Zeile::anzahl() const
{
    return sqlite3_column_count(m_st);
}

QVariant Zeilenleser::Zeile::wert(int i) const
{
    sqlite3_stmt* st = m_st;
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        // Every integer comes back as qlonglong, whatever its size.
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: {
        // One shared null QString-typed value, matching how Qt's driver reports NULL.
        static const QVariant null(QMetaType::fromType<QString>());
        return null;
    }
    case SQLITE_BLOB: {
        const auto* daten = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(daten, sqlite3_column_bytes(st, i)));
    }
    default: {
        // UTF-8 as stored: SQLite's own conversion to UTF-16 costs more than Qt's.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        // sqlite3_column_text is called before sqlite3_column_bytes so the byte count is that of
        // the UTF-8 text just fetched.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(st, i)));
    }
    }
}

Zeilenleser::~Zeilenleser()
{
    // Every cached statement is finalized here; the connection must still be open.
    for (auto& [text, st] : m_anweisungen)
        sqlite3_finalize(st);
}

void Zeilenleser::wirf(int code) const
{
    // The message is taken from the connection at throw time, so wirf must be called right after
    // the failing call.
    throw DatenbankFehler(Datenbankmeldung::text(code, QString::fromUtf8(sqlite3_errmsg(m_handle))));
}

sqlite3_stmt* Zeilenleser::anweisung(const QString& text)
{
    // The cache is keyed by the exact SQL text; the same text reuses its prepared statement and
    // its bindings are reset after each read.
    auto it = m_anweisungen.find(text);
    if (it != m_anweisungen.end())
        return it->second;
    // Past 32 entries the whole cache is finalized and emptied instead of dropping one, so at most
    // 33 statements stay prepared.
    if (m_anweisungen.size() > 32) {
        for (auto& [t, st] : m_anweisungen)
            sqlite3_finalize(st);
        m_anweisungen.clear();
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_stmt* st = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused many times.
    const int code = sqlite3_prepare_v3(m_handle, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (code != SQLITE_OK) {
        // On failure st may be null; sqlite3_finalize on null does nothing.
        sqlite3_finalize(st);
        wirf(code);
    }
    m_anweisungen.emplace(text, st);
    return st;
}

void Zeilenleser::lies(const QString& text, const QVariantList& werte, const std::function<void(const Zeile&)>& zeile)
{
    sqlite3_stmt* st = anweisung(text);
    // Reset on every way out, so the statement never holds a read lock after the read.
    struct Zurücksetzen
    {
        sqlite3_stmt* st;
        ~Zurücksetzen()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } zurücksetzen{st};
    // Checked before binding: too few values would leave parameters NULL, too many would fail.
    if (sqlite3_bind_parameter_count(st) != werte.size())
        throw DatenbankFehler(Datenbankmeldung::text(0, QStringLiteral("Parameter count mismatch")));
    for (int i = 0; i < werte.size(); ++i)
        if (const int code = binde(st, i + 1, werte[i]); code != SQLITE_OK)
            wirf(code);
    // One Zeile serves every row and reads the statement's current row, so the callback must copy
    // out what it keeps before returning.
    const Zeile aktuell(st);
    for (;;) {
        const int code = sqlite3_step(st);
        if (code == SQLITE_DONE)
            return;
        // Any other code throws; the guard above still resets the statement, as it does when zeile
        // throws.
        if (code != SQLITE_ROW)
            wirf(code);
        zeile(aktuell);
    }
}
