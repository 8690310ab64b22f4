// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/brettregeln.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <array>

class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QScrollArea;
class QWidget;
class Stationstabelle;
class StationsServer;
class TGruppenListe;
struct StationsSchütze;

// The group boards in the board area: one caption and one list of names per group, and
// the list G of archers without group. Built from the station table and rebuilt after
// every change of it; a drop moves an archer and sends the group change.
class TGruppenBrett : public QObject
{
    Q_OBJECT
public:
    TGruppenBrett(Stationstabelle& tabelle, StationsServer& server, QScrollArea* scrollBox, TGruppenListe* g, QProgressBar* fortschritt,
                  QObject* parent = nullptr);
    ~TGruppenBrett() override;

    // Frees all slots and builds the boards of the last header (at most 200), lays them
    // out and fills them.
    void GruppenCreate();
    // Rebuilds contents, captions and fonts of every board and the list G from the table.
    void UpdateGruppen();
    // Rebuilds once records pause, however often it is asked (see aktualisierungPlanen in
    // the source for the timing).
    void aktualisierungPlanen();
    // The same for creating the boards after a header: a stream of headers builds the
    // boards once, for the last of them. Clear cancels a planned creation.
    void erstellungPlanen();
    // Frees the boards and empties G.
    void Clear();
    // Puts the board colours back (a new theme resets the palettes of the widgets).
    void färbeAlle();
    // Places the boards for the current width of the board area.
    void ordneAn();

    // A drag runs an event loop of its own, in which a new header or a leaving manager may
    // arrive. The lists are not freed under the running drag: creating or clearing the
    // boards waits until it has ended.
    void ziehen(bool läuft);

    bool DrgOver(TGruppenListe* ziel, QObject* quelle) const;
    void DrgDrop(TGruppenListe* ziel, QObject* quelle);

    // The context menu's entries work on the list it was opened on.
    void Gruppesperren1Click();
    void Gruppefreigeben1Click();
    void zeigeMenü(TGruppenListe* liste, const QPoint& wo);
    QMenu* GruppeMenu() const { return m_menü; }

    TGruppenListe* box(int gruppe) const;
    QLabel* label(int gruppe) const;
    TGruppenListe* G() const { return m_g; }
    bool istGesperrt(int gruppe) const;
    int anzahlBretter() const;
    // How many rebuilds ran (to keep bursts of records from rebuilding once per archer).
    int aktualisierungen() const { return m_aktualisierungen; }
    // A rebuild or clearing waits for the running drag to end.
    bool umbauAufgeschoben() const { return m_aufgeschoben != Aufgeschoben::Nichts; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void färbe(int slot);
    void setzeLabelFarben(int slot, const QColor& hintergrund, const QColor& schrift);
    void verbinde(TGruppenListe* liste);
    void fülle(TGruppenListe* liste, const QVector<const StationsSchütze*>& schützen);

    QCollator m_sortierung;
    Stationstabelle& m_tabelle;
    StationsServer& m_server;
    QScrollArea* m_scrollBox;
    QWidget* m_inhalt;
    TGruppenListe* m_g;
    QProgressBar* m_fortschritt;
    QMenu* m_menü;
    TGruppenListe* m_menüListe = nullptr;
    std::array<TGruppenListe*, Brettregeln::MaxBretter> GruppenBoxen{};
    std::array<QLabel*, Brettregeln::MaxBretter> GruppenLabels{};
    std::array<bool, Brettregeln::MaxBretter> m_gesperrt{};
    enum class Aufgeschoben { Nichts, Erstellen, Leeren };
    bool m_zieht = false;
    bool m_neuErstellen = false;
    Aufgeschoben m_aufgeschoben = Aufgeschoben::Nichts;
    QTimer m_aktualisierung;
    QElapsedTimer m_geplantSeit;
    int m_aktualisierungen = 0;
};
