#include "station/stationstabelle.h"

#include <QFile>
#include <QSaveFile>

static void initStationsVorlage()
{
    Q_INIT_RESOURCE(stationsvorlage);
}

namespace {
const QString Tabelle = QStringLiteral("Schütze");
}

QByteArray stationsVorlage()
{
    initStationsVorlage();
    QFile f(QStringLiteral(":/station/DATABASE"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

Stationstabelle::Stationstabelle() = default;

Stationstabelle::~Stationstabelle()
{
    m_cursor.reset();
    m_db.reset();
}

bool Stationstabelle::anlegen(const QString& pfad, QString* fehler)
{
    m_cursor.reset();
    m_db.reset();
    m_pfad = pfad;
    const QByteArray inhalt = stationsVorlage();
    QFile::remove(pfad);
    QSaveFile datei(pfad);
    datei.setDirectWriteFallback(true);
    if (inhalt.isEmpty() || !datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.commit()) {
        if (fehler)
            *fehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(pfad);
        return false;
    }
    if (!QFile::exists(pfad))
        return false;
    m_db = std::make_unique<Datenbank>(pfad);
    if (!m_db->öffnen({Tabelle}, fehler)) {
        m_db.reset();
        return false;
    }
    // A scratch copy that is thrown away at the end: no need to wait for the disk.
    m_db->ausführen(QStringLiteral("PRAGMA synchronous = OFF"));
    m_cursor = std::make_unique<Cursor>(*m_db, Tabelle);
    m_cursor->setzeIndex(QStringLiteral("ByID"));
    m_cursor->öffnen();
    return true;
}

void Stationstabelle::entfernen()
{
    m_cursor.reset();
    if (m_db)
        m_db->schließen();
    m_db.reset();
    if (!m_pfad.isEmpty())
        QFile::remove(m_pfad);
}

bool Stationstabelle::istOffen() const
{
    return m_cursor && m_cursor->istOffen();
}

void Stationstabelle::neuÖffnen()
{
    if (!m_cursor)
        return;
    m_cursor->schließen();
    m_cursor->setzeGefiltert(false);
    m_cursor->öffnen();
    m_cursor->erster();
}

void Stationstabelle::leeren()
{
    if (!m_db)
        return;
    m_cursor->schließen();
    m_db->ausführen(QStringLiteral("DELETE FROM %1").arg(sqlName(Tabelle)));
    m_cursor->setzeGefiltert(false);
    m_cursor->öffnen();
}

bool Stationstabelle::wähle(const QString& filter, const QVariantList& werte)
{
    if (!istOffen())
        return false;
    m_cursor->setzeFilter(filter, werte);
    m_cursor->setzeGefiltert(true);
    return !m_cursor->istLeer();
}

StationsSchütze Stationstabelle::aktuelle() const
{
    return {int(m_cursor->zahl(QStringLiteral("ID"))), m_cursor->text(QStringLiteral("Name")), int(m_cursor->zahl(QStringLiteral("Gruppe"))),
            int(m_cursor->zahl(QStringLiteral("Parcours")))};
}

void Stationstabelle::speichere(int id, const QString& name, int gruppe, int parcours)
{
    if (!istOffen())
        return;
    if (wähle(QStringLiteral("\"ID\" = ?"), {id}))
        m_cursor->bearbeiten();
    else
        m_cursor->anhängen();
    m_cursor->setze(QStringLiteral("ID"), id);
    m_cursor->setze(QStringLiteral("Name"), name);
    m_cursor->setze(QStringLiteral("Gruppe"), gruppe);
    m_cursor->setze(QStringLiteral("Parcours"), parcours);
    m_cursor->speichern();
}

bool Stationstabelle::lösche(int id)
{
    if (!wähle(QStringLiteral("\"ID\" = ?"), {id}))
        return false;
    while (!m_cursor->istLeer())
        m_cursor->löschen();
    return true;
}

std::optional<StationsSchütze> Stationstabelle::mitId(int id)
{
    if (!wähle(QStringLiteral("\"ID\" = ?"), {id}))
        return std::nullopt;
    return aktuelle();
}

std::optional<StationsSchütze> Stationstabelle::mitName(const QString& name)
{
    if (!wähle(QStringLiteral("\"Name\" = ?"), {name}))
        return std::nullopt;
    return aktuelle();
}

void Stationstabelle::setzeGruppe(int id, int gruppe, std::optional<int> parcours)
{
    if (!wähle(QStringLiteral("\"ID\" = ?"), {id}))
        return;
    m_cursor->bearbeiten();
    m_cursor->setze(QStringLiteral("Gruppe"), gruppe);
    if (parcours)
        m_cursor->setze(QStringLiteral("Parcours"), *parcours);
    m_cursor->speichern();
}

QVector<StationsSchütze> Stationstabelle::alle()
{
    QVector<StationsSchütze> aus;
    if (!istOffen())
        return aus;
    m_cursor->setzeGefiltert(false);
    m_cursor->erster();
    const int id = m_cursor->feldNummer(QStringLiteral("ID"));
    const int name = m_cursor->feldNummer(QStringLiteral("Name"));
    const int gruppe = m_cursor->feldNummer(QStringLiteral("Gruppe"));
    const int parcours = m_cursor->feldNummer(QStringLiteral("Parcours"));
    aus.reserve(m_cursor->anzahl());
    for (int i = 0; i < m_cursor->anzahl(); ++i)
        aus.append({m_cursor->wertIn(i, id).toInt(), m_cursor->wertIn(i, name).toString(), m_cursor->wertIn(i, gruppe).toInt(),
                    m_cursor->wertIn(i, parcours).toInt()});
    return aus;
}

int Stationstabelle::anzahl()
{
    if (!istOffen())
        return 0;
    m_cursor->setzeGefiltert(false);
    return m_cursor->anzahl();
}
