// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/inidatei.h"
#include "core/offenesturnier.h"
#include "core/stationslink.h"
#include "core/turnierzustand.h"
#include "core/zielmatrix.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class Statusfeld;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPaintEvent;
class QProgressBar;
class QPushButton;
class QWidget;
class QFrame;
class TLed;
class TTurnierTagFRM;

// The main window: the button column, the module area, the status bar, and the one open
// tournament with the state every module window reads.
class TMainFRM : public QMainWindow
{
    Q_OBJECT
public:
    // How long the splash window stays after the start's loading, in ms.
    static constexpr int Startpause = 500;

    explicit TMainFRM(QWidget* parent = nullptr);
    ~TMainFRM() override;

    // --- shared state ---
    Turnierzustand zustand;
    ZielMatrix zielMatrix;
    TKartenAufteilung Karte1, Karte2;
    // Names (in name order) and clubs of the pool, each once, for the registration window's
    // completion; see aktualisierePoolListen().
    QStringList PoolNamen, PoolVereine;
    QString LokaleIP;
    int SkinNr = 0;

    IniDatei& ini() { return *m_ini; }
    QString EinstellungsOrdner() const;

    // The open tournament: its connections, write transactions and change announcements.
    OffenesTurnier& offenesTurnier() const { return *m_offen; }
    // The desk's connection and cursors (nullptr / closed cursors when none is open).
    Datenbank* DBTurnier() const { return m_offen->datenbank(); }
    Cursor* Turnier() const { return m_turnier; }
    Cursor* Schütze() const { return m_schütze; }
    bool turnierOffen() const { return m_offen->istOffen(); }

    // The archer pool "3D-Vendrel.cfg". The file is open from the start; its cursor reads the
    // table the first time it is asked for (nullptr when the file could not be opened).
    Datenbank* PoolDB() const { return m_poolDb.get(); }
    Cursor* Pool() const;
    // Fills PoolNamen and PoolVereine again when the pool changed since they were filled
    // (registrations, imports, the pool editor) and then says so with poolListenGeaendert().
    // Switches the pool cursor's filter off when it is open. Returns whether the lists were
    // filled again. The start fills them right after the window is first on screen.
    bool aktualisierePoolListen();

    StationsLink& station() { return *m_station; }
    void setzeStationsLink(StationsLink* link); // not owned; nullptr = not connected

    // --- helpers used by the module windows ---
    void EnableButtons();
    void OpenLastWindow();
    bool InternetVerbunden() const;
    void SchließeAlleModulfenster();
    void setzeStatus(const QString& text); // status bar panel 1
    // Panel 1 with a path: a long path loses its middle, never the file name.
    void setzeStatusPfad(const QString& vorspann, const QString& pfad);
    void setzeNetzwerkStatus(const QString& text); // status bar panel 0
    QString status() const;                        // status bar panel 1
    QString netzwerkStatus() const;                // status bar panel 0
    QProgressBar* Fortschritt() const { return m_fortschritt; }
    void setzeTitel(const QString& text); // TopPanel caption
    QString titel() const;
    QLabel* LQVX() const { return m_lqvx; }
    TLed* Led() const { return m_led; } // network lamp, red and off at start
    // Shows a module window (or setup dialog) inside the frame, filling it, and remembers
    // it by kind; the reference is cleared when the window is destroyed.
    void zeigeModul(int art, QWidget* fenster);
    QWidget* modul(int art) const;
    void InitTurnier();
    void BerechneSchießKarte(int AnzahlScheiben);
    ZielKopf zielKopf() const;
    // Redraws the background picture of the module area (after size or skin changes).
    void zeichneHintergrund();

    // --- tournament lifecycle ---
    // Opens a tournament file (the common part of the open dialog, the command line and a
    // newly created file): the header cursor (with its after-open work) and the archer
    // cursor. Returns false with a German reason when the file is not a usable
    // tournament; then nothing is open.
    bool öffneTurnierDatei(const QString& pfad, QString* fehler = nullptr);
    void BT_TurnierOpenClick();
    bool OpenParamTurnier();
    void BT_TurnierCloseClick();
    void BT_TurnierNeuClick();
    void oeffneModulKnopf(int tag); // handlers of the module buttons
    // Converts the chosen older-format file (asks for the new file); returns the new
    // file's path, empty when cancelled or failed. Sets DatenImportOK and AltImport.
    QString DatenImport(const QString& altPfad);
    // The program's arguments without the program itself (default: the real ones);
    // the first one names the tournament OpenParamTurnier opens.
    void setzeBefehlszeile(const QStringList& argumente) { m_argumente = argumente; }
    // The day chooser, one for the program's run; built the first time it is asked for, or
    // right after the first picture.
    TTurnierTagFRM* TurnierTagFRM();
    // The working day (zustand.TurnierTag): the day the results desk enters points for and
    // the score-card window loads first. In two-day tournaments the status bar shows it and
    // switches it; setzeArbeitstag() announces a change with arbeitstagGeaendert().
    int arbeitstag() const { return zustand.TurnierTag == 2 ? 2 : 1; }
    void setzeArbeitstag(int tag);
    bool zweiTage() const;

    // --- skins ---
    QMenu* SkinMen() const { return m_skinMen; }
    void baueSkinMenü();
    void SkinClick(QAction* eintrag);
    // Applies a skin by name ("internal", "Dunkel.asz", ...) and remembers the name.
    void wendeSkinAn(const QString& name);
    QString aktiverSkin() const { return m_skin; }

    QPushButton* knopf(const QString& objectName) const;
    // Menu entries by their names ("ImportDaten", "HistoryEdit", "AlleAnwesend", "QVX_Import",
    // "Frühling", "Herbst", "N1", "SerchUpdate", "N6", "Netzwerk1", "Stoppen1", "N4",
    // "SkinMenü", "NetzwerkMenü", "InfoMenü", "HistoryMenü", ...).
    QAction* aktion(const QString& objectName) const;

    void setVisible(bool sichtbar) override;

    // Work the first picture does not need, such as building windows that stay hidden until
    // asked for: it runs right after the window is first on screen, in the order given (at
    // once when that has happened already), unless kontext is gone by then. Whoever needs
    // the result earlier must be able to build it on demand.
    void nachErstemBild(QObject* kontext, std::function<void()> arbeit);

Q_SIGNALS:
    // The first showing found an internet connection (right after the window is on screen):
    // time for the update check.
    void updatePruefungFaellig();
    // PoolNamen and PoolVereine were filled again.
    void poolListenGeaendert();
    // A tournament file is open (every cursor of the main window is), and one is about to
    // close: its connection is still usable.
    void turnierGeoeffnet(const QString& pfad);
    void turnierWirdGeschlossen();
    // The working day was switched (status bar, results window, score-card window).
    void arbeitstagGeaendert(int tag);

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void baueOberfläche();
    QWidget* baueKnopfleiste();
    void baueStatusleiste();
    void baueArbeitstag();
    void baueMenüs();
    QAction* neueAktion(QMenu* menü, const QString& name, const QString& text, bool aktiv = true, bool sichtbar = true);
    void merke(QAction* a);
    void splash(const QString& text, int prozent);
    void ladePool();
    void vorErsterAnzeige();
    void ersteAnzeige();
    void nachErsterAnzeige();
    void zeigeInternetZustand();
    void malHintergrund(QPaintEvent* e);
    void FormActivate();
    void speichereFenster();

    void TurnierAfterOpen();
    void TurnierBeforeClose();
    void SchützeAfterPost();
    void SchützeBeforeClose();
    void SchützeAfterClose();
    void übernehmeKopfZustand();
    void schließeTurnierDatenbank();
    void setzeKnöpfeGeschlossen();
    void setzeKnöpfeOffen();
    void kompaktiere(Datenbank& db);
    void zeigeArbeitstag();

    std::unique_ptr<IniDatei> m_ini;
    std::unique_ptr<OffenesTurnier> m_offen = std::make_unique<OffenesTurnier>();
    Cursor* m_turnier = nullptr;
    Cursor* m_schütze = nullptr;
    std::unique_ptr<Datenbank> m_poolDb;
    Cursor* m_pool = nullptr;
    bool m_poolListenGefüllt = false;
    Änderungsprotokoll::Stand m_poolListenStand; // of the pool file when the lists were filled
    qint64 m_poolListenLetzteZeile = -1;         // last pool entry the lists know, -1 unknown
    bool ergänzeAngehängte(const Änderungsprotokoll::Stand& stand);
    NichtVerbunden m_keineStation;
    StationsLink* m_station = &m_keineStation;
    QStringList m_argumente;
    // The command-line file that was refused, with its time stamp: activation asks again and
    // again, and the same refusal is shown once, not on every activation.
    QString m_abgewiesenePfad;
    QDateTime m_abgewiesenStand;
    std::unique_ptr<QObject> m_wächter; // context of callbacks that must end with the window
    QString m_skin;
    bool m_vorbereitet = false; // vorErsterAnzeige() ran
    bool m_ersteAnzeigeErledigt = false;
    bool m_wartetAufBild = false; // first showing done, the first picture not yet on screen
    bool m_nachgeholt = false;    // nachErsterAnzeige() ran
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_nachErstemBild;
    QPixmap m_hintergrund; // the picture scaled to the module area, made when painted
    bool m_geschlossen = false;
    bool m_schließeAlle = false; // closing all module windows: no activation meanwhile

    QMdiArea* m_mdi = nullptr;
    QFrame* m_panel1 = nullptr;
    QLabel* m_topPanel = nullptr;
    QLabel* m_lqvx = nullptr;
    QLabel* m_status0 = nullptr;
    Statusfeld* m_status1 = nullptr;
    QProgressBar* m_fortschritt = nullptr;
    QWidget* m_arbeitstagPanel = nullptr; // built with the first two-day tournament
    QComboBox* m_arbeitstag = nullptr;
    TLed* m_led = nullptr;
    TTurnierTagFRM* m_turnierTag = nullptr;
    QMenu* m_skinMen = nullptr;
    std::map<QString, QPointer<QAction>> m_aktionen;
    std::map<int, QPointer<QWidget>> m_module;
};
