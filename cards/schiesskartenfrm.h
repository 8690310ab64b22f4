// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cards/kreportfrm.h"

#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class Cursor;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
#include "cards/druckenfrm.h"
#include "cards/uebersichtfrm.h"

class TMainFRM;

// The forms the score-card window drives; created once per main window and kept until it
// closes.
struct Kartenformulare
{
    QPointer<TKReportFRM> KReportFRM;
    QPointer<TÜbersichtFRM> ÜbersichtFRM;
    QPointer<TDruckenFRM> DruckenFRM;
    // Finds the forms of the main window, creating them the first time.
    static Kartenformulare von(TMainFRM& main);
};

// Score cards: choose archers by day, group or newly added, preview the card and print
// cards and the group overview.
class TSchießkartenFRM : public QWidget
{
    // No Q_OBJECT: moc cannot read the class name; the class needs no signals of its own.
public:
    explicit TSchießkartenFRM(TMainFRM& main, QWidget* parent = nullptr);
    ~TSchießkartenFRM() override;

    // Controls of the left panel (objectName = the names below).
    QFrame* sPanel1 = nullptr;
    QPushButton* Drucken = nullptr;
    QSpinBox* Exemplare = nullptr;
    QCheckBox* NoName = nullptr;
    QComboBox* Drucker = nullptr;
    QRadioButton *RB1 = nullptr, *RB2 = nullptr, *RB3 = nullptr, *RB4 = nullptr, *RB5 = nullptr;
    // "Noch nicht gedruckt": the day's archers with a group whose card was not printed yet.
    QRadioButton* RB6 = nullptr;
    QComboBox* Gruppen = nullptr;
    QLabel* TagLabel = nullptr;
    QComboBox* Tag = nullptr;
    QPushButton* PrintÜbersicht = nullptr;
    QPushButton* PrintZugangskarten = nullptr;
    QPushButton* NeueZugaenge = nullptr;
    QPushButton* Startliste = nullptr;
    QSpinBox* VorschauSeite = nullptr;
    QPrintPreviewWidget* Preview = nullptr;

    Cursor& Schütze() { return *m_schütze; }
    TKReportFRM& report() { return *m_formulare.KReportFRM; }
    TÜbersichtFRM& übersicht() { return *m_formulare.ÜbersichtFRM; }
    TDruckenFRM& druckDialog() { return *m_formulare.DruckenFRM; }
    const QStringList& ZielListe() const { return m_zielListe; }
    bool vorschauZeigtÜbersicht() const { return m_vorschauÜbersicht; }
    bool fensterAktiv() const { return FensterAktiv; }
    // Cells of a target (index as in the arrays: 1..ZieleGes, round 2 beyond).
    const KartenZelle* NrLabel(int t) const { return m_nr.value(t); }
    const KartenZelle* ZielLabel(int t) const { return m_ziel.value(t); }

    // Wait after a print run before the progress dialog closes, in ms.
    int nachlaufMs = 1000;
    // The PDF file of the last print to "PDF-Datei".
    QString letztePdfDatei() const { return m_letztePdf; }

    // --- the window's rules ---
    void CreateZieleListe();
    void CreateQRLabels();
    void DestroyQRLabels();
    void UpdateFilter(bool Filtered);
    void UpdateRBText();
    void UpdateZieleListe(int Gruppe);
    void RefreshPreview(int Gruppe);
    void TagChange();
    void GruppenDropDown();

    // --- handlers ---
    void DruckenClick();
    void NoNameClick();
    void DruckerChange();
    void RB1Click();
    void RB2Click();
    void RB3Click();
    void RB4Click();
    void RB6Click();
    void ZeigeNichtGedruckt();
    // Marks the cards of these archers printed for the chosen day.
    void merkeGedruckt(const QVector<int>& ids);
    void RB5Click();
    void GruppenChange();
    void PrintÜbersichtClick();
    // The phone links: cards per group of the chosen day, and replacing every link.
    void PrintZugangskartenClick();
    void NeueZugängeClick();
    // The day's groups with names, clubs and classes as CSV or PDF, for the assembly area.
    void StartlisteClick();
    void VorschauSeiteChange();
    void VorschauSeiteClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void baueOberfläche();
    void FormActivate();
    void SchützeAfterOpen();
    void SchützeAfterScroll();
    void verbindeSeitenwahl(bool an);
    void verbindeBlättern(bool an);
    void CreateZielZeile(int Nummer, KartenZelle*& Nr, KartenZelle*& Ziel, KartenZelle*& Pkt, KartenZelle*& PktG);
    void SetOptionen(KartenZelle* Nr, KartenZelle* Ziel, KartenZelle* Pkt, KartenZelle* PktG, bool Visible);
    void SetSize(KartenZelle* Nr, KartenZelle* Ziel, KartenZelle* Pkt, KartenZelle* PktG, double Höhe);
    void SetText(int Zeile, int ZielNr, const QString& Text);
    void MoveZeile(int ZeilenNr, int Zeile, int Spalte, double Höhe);
    void parkeAlle();
    void legeKarteAus(int gruppe);
    int aktuelleGruppe() const;
    int gewählterTag() const;
    void setzeRadioTexte(int anzahl);
    void zeichneVorschau(QPrinter* drucker);
    void zeigeKarteInVorschau();
    QString pdfDateiErfragen(const QString& vorschlag);
    void druckeLauf();

    TMainFRM& m_main;
    Kartenformulare m_formulare;
    std::unique_ptr<Cursor> m_schütze;
    std::unique_ptr<QPrinter> m_vorschauDrucker;
    std::vector<std::unique_ptr<KartenZelle>> m_zellen;
    QVector<KartenZelle*> m_nr, m_ziel, m_pkt, m_pktG;
    QStringList m_zielListe;
    bool LabelsFertig = false;
    int VorherGruppe = -1;
    QString VorherName;
    bool GleicheGruppe = false;
    bool GleicherName = false;
    bool FensterAktiv = false;
    bool m_vorschauÜbersicht = false;
    bool m_blätternAktiv = false;
    bool m_seitenwahlAktiv = false;
    bool m_imDruck = false;
    int Dauer = 1, ZieleGes = 0, Parcours = 1, ZieleP1 = 0, ZieleP2 = 0;
    QString m_letztePdf;
};
