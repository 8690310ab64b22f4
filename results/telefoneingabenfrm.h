// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/telefonprotokoll.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <QVector>

class Datenbank;
class OffenesTurnier;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;

// "Eingaben vom Telefon": every submission of the groups' phones, newest first: accepted
// ones, refused ones and conflicts (a phone sent other values than the file holds), with
// time, group, day, archer, sent and stored points, the reason and the phone's address. The
// detail below shows every target's values of the chosen row; for an open conflict
// "Telefonwert übernehmen" stores the phone's values after asking. A second page lists the
// counter-signed group sends (who signed, which archers were stored, which had not finished),
// and an accepted entry's detail names who signed its send. Both follow every change while
// the window is open.
class TTelefonEingabenFRM : public QDialog
{
    Q_OBJECT
public:
    // With the owner of the open tournament the list follows its announcements; without,
    // the phone's stores alone.
    explicit TTelefonEingabenFRM(Datenbank& db, QWidget* parent = nullptr, OffenesTurnier* besitzer = nullptr);

    enum Spalte { SpZeit, SpArt, SpGruppe, SpTag, SpName, SpGesendet, SpGespeichert, SpGrund, SpAdresse, AnzahlSpalten };
    enum ZeichnungSpalte { ZSpZeit, ZSpGruppe, ZSpTag, ZSpGegenzeichner, ZSpAdresse, ZSpGespeichert, ZSpNichtBeendet, ZAnzahlSpalten };

    QTableWidget* Liste() const { return m_liste; }
    QTextBrowser* Detail() const { return m_detail; }
    QTabWidget* Seiten() const { return m_seiten; }
    QTableWidget* Gegenzeichnungen() const { return m_zeichnungen; }
    QPushButton* Übernehmen() const { return m_übernehmen; }
    void aktualisiere();
    void UebernehmenClick();

    // One row of the list, from either log.
    struct Eintrag
    {
        enum class Art { Angenommen, Abgewiesen, Konflikt, Übernommen };
        Art art = Art::Angenommen;
        qint64 abweisung = 0; // number in the refused log, 0 for accepted entries
        QDateTime zeit;
        int gruppe = 0;
        int tag = 0;
        qint64 schützeId = 0;
        QString name;
        QVector<int> werte;
        qint64 gesendet = 0;
        qint64 gespeichert = 0;
        int kill = 0, körper = 0; // accepted entries
        QString grund;
        QString adresse;
        QString gegenzeichner; // accepted entries of a group send: who counter-signed it
    };
    const QVector<Eintrag>& einträge() const { return m_einträge; }

private:
    void zeigeGegenzeichnungen();
    void zeigeDetail();
    const Eintrag* gewählt() const;
    // The values the file holds per target for an archer's day, from its accepted phone entry.
    const Eintrag* angenommen(qint64 schützeId, int tag) const;
    QStringList zielNamen(int gruppe, int anzahl) const;

    Datenbank& m_db;
    OffenesTurnier* m_besitzer = nullptr;
    int m_dauer = 1;
    bool m_club = false, m_alt = false;
    QVector<Eintrag> m_einträge;
    QVector<Telefonprotokoll::Gegenzeichnung> m_gegenzeichnungen;
    QTabWidget* m_seiten = nullptr;
    QTableWidget* m_liste = nullptr;
    QTableWidget* m_zeichnungen = nullptr;
    QLabel* m_zeichnungenAnzahl = nullptr;
    QLabel* m_anzahl = nullptr;
    QTextBrowser* m_detail = nullptr;
    QPushButton* m_übernehmen = nullptr;
};
