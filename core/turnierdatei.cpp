#include "core/turnierdatei.h"

#include "core/datenbank.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

namespace Turnierdatei {
bool beschreibbar(const QString& pfad, QString* fehler)
{
    auto melde = [&](const QString& text) {
        if (fehler)
            *fehler = text;
        return false;
    };
    const QFileInfo datei(pfad);
    if (!datei.isFile())
        return melde(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(pfad));
    if (!datei.isWritable() || !(datei.permissions() & QFileDevice::WriteOwner))
        return melde(
            QStringLiteral("Die Datei \"%1\" ist schreibgeschützt.\nEin Turnier kann nur aus einer beschreibbaren Datei geöffnet werden.")
                .arg(datei.fileName()));
    const QFileInfo ordner(datei.absolutePath());
    if (!ordner.isWritable())
        return melde(
            QStringLiteral(
                "Im Ordner \"%1\" fehlen die Schreibrechte.\nEin Turnier kann nur aus einem beschreibbaren Ordner geöffnet werden.")
                .arg(datei.absolutePath()));
    return true;
}

bool hatTurnierSchema(Datenbank& db, QString* fehler)
{
    static const std::pair<const char*, QStringList> pflicht[] = {
        {"Turnier",
         {QStringLiteral("Name"), QStringLiteral("Dauer"), QStringLiteral("Parcours"), QStringLiteral("ZieleGes"),
          QStringLiteral("ZieleP1"), QStringLiteral("ZieleP2"), QStringLiteral("QVX"), QStringLiteral("Import")}},
        {"Schütze",
         {QStringLiteral("ID"), QStringLiteral("Neu"), QStringLiteral("Name"), QStringLiteral("Parcours"), QStringLiteral("GruppeTag1"),
          QStringLiteral("Gruppe"), QStringLiteral("AnwTage"), QStringLiteral("Gedruckt1")}},
    };
    for (const auto& [tabelle, felder] : pflicht) {
        QSqlQuery q(db.sql());
        QStringList vorhanden;
        if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString::fromUtf8(tabelle))))
            while (q.next())
                vorhanden << q.value(1).toString();
        for (const QString& f : felder)
            if (!vorhanden.contains(f, Qt::CaseInsensitive)) {
                if (fehler)
                    *fehler = QStringLiteral("Die Datei ist keine Turnierdatei (Feld \"%1\" fehlt).").arg(f);
                return false;
            }
    }
    return true;
}

bool unbeschädigt(Datenbank& db, QString* fehler)
{
    QSqlQuery q(db.sql());
    QString ergebnis;
    if (q.exec(QStringLiteral("PRAGMA quick_check")) && q.next())
        ergebnis = q.value(0).toString();
    if (ergebnis == QLatin1String("ok"))
        return true;
    if (fehler)
        *fehler = QStringLiteral("Die Datei ist beschädigt.");
    return false;
}

bool istAltesFormat(const QString& pfad)
{
    return QFileInfo(pfad).suffix().toUpper() == QLatin1String("TM3");
}
} // namespace Turnierdatei
