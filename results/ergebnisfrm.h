// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ergebnisregeln.h"
#include "results/festgehalten.h"
#include "results/sprachausgabe.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>

class Cursor;
class Ergebnisgitter;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;
class SchuetzeModell;
class TMainFRM;

// "Ergebnisse": the results desk enters each archer's points per day, by scanning the
// score card's barcode or choosing the archer in the grid, typing the points or adding
// them up in the calculator.
class TErgebnisFRM : public QWidget
{
    Q_OBJECT
public:
    using StimmenFabrik = std::function<std::unique_ptr<Sprachausgabe>()>;
    // How the club-mode voice is made (tests put in a recording one); empty = the default.
    static void setzeStimmenFabrik(StimmenFabrik fabrik);

    explicit TErgebnisFRM(TMainFRM& main, QWidget* parent = nullptr);
    ~TErgebnisFRM() override;

    Cursor& schütze() const { return *m_schütze; }
    Ergebnisgitter* grid() const { return m_grid; }
    SchuetzeModell* modell() const { return m_modell; }
    QComboBox* Gruppen() const { return m_gruppen; }
    bool Kennungseingabe() const { return m_leser.aktiv(); }
    QString KennungsPuffer() const { return m_leser.puffer(); }
    bool AnsageOffen() const { return m_ansageOffen; }
    Sprachausgabe* Stimme() const { return m_stimme.get(); }

    // Views of the left panel.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void GruppenChange(int eintrag);

    void DBGrid1TitleClick(int spalte);
    // Every character typed while the grid (or its cell editor) has the focus; true when the
    // character is used up here.
    bool DBGrid1KeyPress(QChar c, bool enter);
    void PunkterechnerClick();
    // "Fehlende Karten...": the list of cards still out for the current day (not blocking).
    void BT_FehlendeKartenClick();
    // The day the desk works on: the main window's working day in two-day tournaments.
    int arbeitsTag() const;
    QComboBox* Arbeitstag() const { return m_arbeitstag; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void FormShow();
    void FormActivate();
    void FormClose();
    void SchützeBeforePost(Cursor& s);
    void SchützeAfterScroll();
    void DBGrid1ColEnter();
    bool tastenDruck(QKeyEvent* e);
    void aktuellGeändert(const QModelIndex& neu, const QModelIndex& alt);
    void nachDatenNeu();
    // Rows written outside the window (a phone's score): read the file again.
    void liesNeu();
    bool speichereTag(int zeile, const QString& feld, const QVariant& wert);
    // Yes/No through the prompt seam, for a value stored meanwhile from elsewhere.
    bool frageÜberschreiben(const QString& text);
    void beendeKennung(const Ergebnis::Kennungsleser::Ergebnis& e, const QString& gemerkterIndex);
    bool findeKennung(int id);
    void sucheBuchstabe(QChar c);
    void nächsteZeileNachEnter();
    void wähle(int spalte);
    int spalte() const;
    void zeigeZelle(bool nachKennung);
    void wendeAnsichtAn(const QString& titel, const Ergebnis::Filter& f, bool fokus);
    void zeigeGridNachAnzahl(bool fokus);
    void fokusGrid();
    void leseSpaltenbreiten();
    void schreibeSpaltenbreiten();
    QVector<int> versteckteSpalten() const;
    bool zweiTage() const;
    void zeigeOffeneKarten();
    // Archer rows were written (announcement): counter now, grid when no typing is lost.
    void nachÄnderung();
    void arbeitstagGewechselt(int tag);
    // Asks before a typed value replaces stored points above 0; true to go on.
    bool darfErsetzen(int zeile, const QString& feld, const QVariant& wert);
    Cursor& alleSchützen();

    TMainFRM& m_main;
    Cursor* m_schütze = nullptr;
    // All archers in stored order, whatever the view: group list and open cards. Kept open,
    // so each look brings only the rows written since the last one up to date.
    Cursor* m_alle = nullptr;
    SchuetzeModell* m_modell = nullptr;
    Ergebnisgitter* m_grid = nullptr;
    QWidget* m_panel2 = nullptr;
    QComboBox* m_gruppen = nullptr;
    QLabel* m_offeneKarten = nullptr;
    QComboBox* m_arbeitstag = nullptr;
    Ergebnis::Kennungsleser m_leser;
    QElapsedTimer m_uhr;
    bool m_ansageOffen = false;
    std::unique_ptr<Sprachausgabe> m_stimme;
    int m_dauer = 1;
    int m_spalte = Ergebnis::SpTag2;
    QVector<int> m_breiten;
    bool m_gezeigt = false;
    bool m_intern = false; // the window moves the grid itself: no reaction to it
    bool m_stumm = false;  // a background post: no row change reaction
    bool m_geschlossen = false;
    // Actions holding an archer (the calculator, its question): no re-read meanwhile.
    int m_halten = 0;
    bool m_speichert = false;
    // A re-read put off while the user works on a row; it runs once he is done.
    QTimer* m_nachholen = nullptr;
    Festhalten::Herkunftsbuch m_herkunft;
};
