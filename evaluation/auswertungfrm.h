// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/ergebnisexport.h"
#include "evaluation/platzierung.h"
#include "evaluation/rangliste.h"
#include "results/festgehalten.h"

#include <QPersistentModelIndex>
#include <QWidget>

#include <array>
#include <memory>

class Cursor;
class KorrekturDelegate;
class QComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QSpinBox;
class QTableView;
class QTimer;
class SchuetzenModell;
class TAuswertungRPT;
class TMainFRM;

// The evaluation window: the archers in a grid, places for one class and bow class, the
// points overview, the target-saver list, preview and printing of the result list, and
// corrections of day points and kill hits.
class TAuswertungFRM : public QWidget
{
    Q_OBJECT
public:
    explicit TAuswertungFRM(TMainFRM& main, QWidget* parent = nullptr);
    ~TAuswertungFRM() override;

    void UpdateRecords();
    // Draws the report into the preview when the preview is shown (else when it comes up).
    void UpdatePreview();

    void FormActivate();
    void AuswertungChange();
    void PunkteübersichtClick();
    void ScheibenschonerClick();
    void VorschauClick();
    void DruckenClick();
    // All result lists in one book, and the rankings as CSV or web page.
    void AlleListenClick();
    void ExportierenClick();
    // Pop-up entries: the column to correct (SchuetzenModell::Kill, Tag1 or Tag2).
    void korrigiere(int spalte);
    void RechnerClick();
    void EingabeEnde();

    Cursor& Schütze() { return *m_schütze; }
    TAuswertungRPT& AuswertungRPT() { return *m_rpt; }
    QTableView* Grid() const { return m_grid; }
    SchuetzenModell* Modell() const { return m_modell; }
    QMenu* Popup() const { return m_popup; }
    bool vorschauSichtbar() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void nummeriere(Plätze plätze);
    void baueOberfläche();
    void setzeSpaltenbreiten();
    void speichereSpaltenbreiten();
    void zurZeilenwahl();
    // Rows written outside the window (a phone's score): read again unless a correction is open.
    void liesNeu();
    bool speichereKorrektur(int zeile, const QString& feld, const QVariant& wert);
    bool frageÜberschreiben(const QString& text);
    void zeigePopup(const QPoint& globalPos);
    void zeigeArcherInStatus();
    void setzeTitel(const QString& inhalt);
    void zeichneVorschau();
    void gleicheBerichtAn();
    void liesBericht();
    bool schoner() const { return m_schonerListe; }
    int dauer() const;
    QString turnierName() const;
    Exportkopf exportkopf() const;
    QString vorschlag(const QString& name) const;
    QVector<Rangliste> alleRanglisten(Zusammenstellung art) const;

    TMainFRM& m_main;
    std::unique_ptr<Cursor> m_schütze;
    std::unique_ptr<TAuswertungRPT> m_rpt;
    std::unique_ptr<QPrinter> m_vorschauDrucker;
    SchuetzenModell* m_modell = nullptr;
    KorrekturDelegate* m_delegate = nullptr;

    QTableView* m_grid = nullptr;
    QPrintPreviewWidget* m_preview = nullptr;
    QComboBox* m_klasse = nullptr;
    QComboBox* m_bogen = nullptr;
    QComboBox* m_drucker = nullptr;
    QPushButton* m_vorschau = nullptr;
    QSpinBox* m_seite = nullptr;
    QLabel* m_seiteLabel = nullptr;
    QLabel* m_vonLabel = nullptr;
    QMenu* m_popup = nullptr;

    QPersistentModelIndex m_editor;
    // The archer and field of the open correction, with the value the grid showed.
    Festgehalten m_korrektur;
    int m_halten = 0; // the calculator or a question of a correction is open
    bool m_speichert = false;
    // A re-read put off while a correction is open; it runs once the correction ends.
    QTimer* m_nachholen = nullptr;
    std::array<int, 11> m_breiten{};
    QString m_titel;
    bool m_schonerListe = false;
    bool m_aktiviert = false;
};
