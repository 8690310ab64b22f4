// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/konvertierung.h"

#include "core/cursor.h"
#include "core/datenbank.h"

#include <QFile>
#include <QFileInfo>

QString vorschlagNeueDatei(const QString& altPfad)
{
    const QFileInfo info(altPfad);
    // completeBaseName() drops only the last suffix: "/daten/Cup.alt.TM3" becomes
    // "/daten/Cup.alt.tm4".
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".tm4");
}

namespace {
bool dieselbeDatei(const QString& a, const QString& b)
{
    // Canonical paths resolve links and "..", but they exist only for files that exist; otherwise
    // the absolute paths are compared.
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return x.absoluteFilePath() == y.absoluteFilePath();
}

void übertrageKopf(Cursor& alt, Cursor& neu)
{
    // Only the first header row of the old file is taken over.
    alt.erster();
    neu.bearbeiten(); // creates the one header row of the empty file
    for (const char* f : {"Name", "Veranstalter", "Dauer", "Klassen", "Bogen"})
        neu.setze(QString::fromLatin1(f), alt.wert(QString::fromLatin1(f)));
    // The old single course becomes course 1; the second-course fields are cleared or set to 0,
    // and both ZieleP1 and ZieleGes take AnzZiele.
    neu.setze(QStringLiteral("Ziele1"), alt.wert(QStringLiteral("Ziele")));
    neu.setze(QStringLiteral("Ziele2"), QVariant());
    neu.setze(QStringLiteral("ZieleP2"), 0);
    neu.setze(QStringLiteral("Parcours"), 1);
    neu.setze(QStringLiteral("ZieleP1"), alt.wert(QStringLiteral("AnzZiele")));
    neu.setze(QStringLiteral("ZieleGes"), alt.wert(QStringLiteral("AnzZiele")));
    neu.setze(QStringLiteral("QVX"), true);
    neu.setze(QStringLiteral("Import"), true);
    neu.speichern();
}

void übertrageSchützen(Cursor& alt, Cursor& neu)
{
    // Gruppe is not in this list because it is written only when it is non-null, and it is written
    // twice.
    static const char* kopiert[] = {"ID",      "Name",    "Verein",    "Klasse", "Bogen",  "AnwTage", "Platz",
                                    "Punkte1", "Punkte2", "PunkteGes", "Kill",   "Körper", "Wertung"};
    for (alt.erster(); !alt.eof(); alt.nächster()) {
        neu.anhängen();
        for (const char* f : kopiert)
            neu.setze(QString::fromUtf8(f), alt.wert(QString::fromUtf8(f)));
        const QVariant gruppe = alt.wert(QStringLiteral("Gruppe"));
        if (!gruppe.isNull()) {
            neu.setze(QStringLiteral("Gruppe"), gruppe);
            neu.setze(QStringLiteral("GruppeTag1"), gruppe);
        }
        // AnwTage encodes the days: 1 is day 1, 2 is day 2, 12 is both days. Any other value
        // leaves the template's flags alone.
        switch (alt.zahl(QStringLiteral("AnwTage"))) {
        case 1:
            neu.setze(QStringLiteral("SZ_Druck1"), true);
            neu.setze(QStringLiteral("SZ_Druck2"), false);
            break;
        case 2:
            neu.setze(QStringLiteral("SZ_Druck1"), false);
            neu.setze(QStringLiteral("SZ_Druck2"), true);
            break;
        case 12:
            neu.setze(QStringLiteral("SZ_Druck1"), true);
            neu.setze(QStringLiteral("SZ_Druck2"), true);
            break;
        default:
            break;
        }
        neu.setze(QStringLiteral("Gedruckt1"), true);
        neu.setze(QStringLiteral("Gedruckt2"), true);
        neu.setze(QStringLiteral("Parcours"), 1);
        neu.setze(QStringLiteral("Neu"), false);
        neu.speichern();
    }
}
} // namespace

bool konvertiereAltesTurnier(const QString& altPfad, const QString& neuPfad, QString* fehler)
{
    // The lambda always returns false, so "return melde(...)" records the reason and fails in one
    // step.
    auto melde = [&](const QString& text) {
        if (fehler)
            *fehler = text;
        return false;
    };
    // This is checked before anything is written, because writing the template to neuPfad would
    // overwrite the file about to be read.
    if (dieselbeDatei(altPfad, neuPfad))
        return melde(QStringLiteral("Die neue Datei darf nicht die alte Turnierdatei sein."));

    // Read the old file first: a file that is no old tournament must not cost the user
    // the file he chose as target.
    Datenbank altDb(altPfad, Datenbank::Modus::NurLesen);
    QString grund;
    if (!altDb.öffnen({QStringLiteral("Turnier"), QStringLiteral("Schütze")}, &grund))
        return melde(QStringLiteral("Die alte Turnierdatei kann nicht gelesen werden: %1").arg(grund));

    bool neuGeschrieben = false;
    try {
        Cursor altKopf(altDb, QStringLiteral("Turnier"));
        Cursor altSchützen(altDb, QStringLiteral("Schütze"));
        altKopf.öffnen();
        altSchützen.öffnen();
        // Missing header fields are reported by name before any new file exists.
        for (const char* f : {"Name", "Veranstalter", "Dauer", "Klassen", "Bogen", "AnzZiele", "Ziele"})
            if (altKopf.feldNummer(QString::fromLatin1(f)) < 0)
                return melde(QStringLiteral("Die alte Turnierdatei hat kein Feld \"%1\".").arg(QString::fromLatin1(f)));
        // Every archer field that is taken over must be there, or the archers would arrive
        // without names, clubs or points.
        for (const char* f : {"ID", "Name", "Verein", "Klasse", "Bogen", "AnwTage", "Gruppe", "Platz", "Punkte1", "Punkte2", "PunkteGes",
                              "Kill", "Körper", "Wertung"})
            if (altSchützen.feldNummer(QString::fromUtf8(f)) < 0)
                return melde(
                    QStringLiteral("Die Tabelle \"Schütze\" der alten Turnierdatei hat kein Feld \"%1\".").arg(QString::fromUtf8(f)));
        if (altKopf.istLeer())
            return melde(QStringLiteral("Die alte Turnierdatei enthält keine Turnierdaten."));
        altKopf.erster();
        const qint64 ziele = altKopf.zahl(QStringLiteral("AnzZiele")), dauer = altKopf.zahl(QStringLiteral("Dauer"));
        // For example, AnzZiele 1 or Dauer 3 is refused here, so no target file is created.
        if (ziele < 2 || ziele > 50 || (dauer != 1 && dauer != 2))
            return melde(QStringLiteral("Die alte Turnierdatei hat ungültige Turnierdaten (%1 Tage, %2 Ziele).").arg(dauer).arg(ziele));

        // The new file starts as a copy of the empty tournament template.
        if (!schreibeVorlage(QStringLiteral("DATABASE"), neuPfad, &grund))
            return melde(grund);
        // The flag is set only after the template was written, so the catch block removes only a
        // file this call created.
        neuGeschrieben = true;
        Datenbank neuDb(neuPfad);
        if (!neuDb.öffnen({QStringLiteral("Turnier"), QStringLiteral("Schütze")}, &grund))
            throw DatenbankFehler(grund);
        Cursor neuKopf(neuDb, QStringLiteral("Turnier"));
        Cursor neuSchützen(neuDb, QStringLiteral("Schütze"));
        neuKopf.öffnen();
        neuSchützen.öffnen();
        // bestätigen() is reached only if both transfers finish without throwing.
        Transaktion tx(neuDb);
        übertrageKopf(altKopf, neuKopf);
        übertrageSchützen(altSchützen, neuSchützen);
        tx.bestätigen();
    } catch (const DatenbankFehler& e) {
        // Objects declared inside the try block, neuDb among them, are already destroyed when the
        // handler runs, so the file is closed before it is removed.
        if (neuGeschrieben)
            QFile::remove(neuPfad);
        return melde(QStringLiteral("Die Daten konnten nicht übernommen werden: %1").arg(e.meldung()));
    }
    return true;
}
