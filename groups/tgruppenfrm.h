// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "groups/auslosungsdaten.h"
#include "groups/gruppenregeln.h"
#include "groups/gruppenverlauf.h"

#include <QLabel>
#include <QListWidget>
#include <QVector>
#include <QWidget>

#include <functional>

class Cursor;
class QComboBox;
class QPushButton;
class QScrollArea;
class TMainFRM;

// A list of archer names that takes part in the window's drag and drop: names are dragged
// out as text and a drop is handed to the window, which rebuilds every list from the table.
// Several names can be selected and moved at once. From the keyboard, digits typed in the
// list followed by Enter move the selected names to that group (0 = without group).
class GruppenListe : public QListWidget
{
    Q_OBJECT
public:
    using Ablage = std::function<void(GruppenListe* ziel, QObject* quelle)>;
    using Zielnummer = std::function<void(GruppenListe* quelle, const QString& eingabe, bool fertig)>;
    GruppenListe(const QString& name, Ablage ablage, Zielnummer zielnummer = {}, QWidget* parent = nullptr);

    // Accepts a drag unless it started in this very list.
    bool nimmtAn(QObject* quelle) const;
    QString zielEingabe() const { return m_eingabe; }

protected:
    void startDrag(Qt::DropActions erlaubt) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    Ablage m_ablage;
    Zielnummer m_zielnummer;
    QString m_eingabe;
};

// The caption of a board. Light caption colours (yellow on sky blue) get a thin dark rim
// around the letters, so a full board stays readable.
class TafelLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The group assignment window ("Kolventa"): one board per group and the list of archers
// without a group; names are moved by drag and drop.
class TGruppenFRM : public QWidget
{
    Q_OBJECT
public:
    explicit TGruppenFRM(TMainFRM& main, QWidget* parent = nullptr);
    ~TGruppenFRM() override;

    // Rebuilds the list without group, every board and caption from the table.
    void UpdateGruppen();
    // Drop of the selected names of quelle onto ziel: all of them in one transaction, one
    // station record each.
    void ListeDragDrop(QWidget* ziel, QObject* quelle);
    bool ListeDragOver(QWidget* ziel, QObject* quelle) const;
    // The keyboard's drop: the selected names of quelle go to group `gruppe` (0 = without
    // group), exactly as if dropped onto that list.
    void NachGruppe(QListWidget* quelle, int gruppe);

    // "Gruppen auslosen...": opens the draw dialog (not blocking).
    void BT_AuslosenClick();
    // Stores a draw: every changed archer in one transaction, one record each to the station.
    void übernehmeAuslosung(const QVector<Gruppenstand>& neu);
    // "Rückgängig" (Strg+Z): takes back the last draw or move; "Wiederholen"
    // (Strg+Umschalt+Z) takes it again. Each sends its records to the station as a drop does.
    void BT_RueckgaengigClick();
    void BT_WiederholenClick();

    QListWidget* Liste() const { return m_liste; }
    QComboBox* Sortierung() const { return m_sortierung; }
    QListWidget* box(int n) const { return n >= 1 && n <= m_boxen.size() ? m_boxen[n - 1] : nullptr; }
    QLabel* kopf(int n) const { return n >= 1 && n <= m_labels.size() ? m_labels[n - 1] : nullptr; }
    QScrollArea* ScrollBox1() const { return m_scrollBox; }
    Cursor* Schützen() const { return m_schützen; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();
    void beobachte(QWidget* w);
    void zeigeKopf(int n, int anzahl);
    void zielEingabe(GruppenListe* quelle, const QString& eingabe, bool fertig);
    void sende(const QVector<TNetzwerkRecord>& records);
    void zeigeVerlauf();

    TMainFRM& m_main;
    GruppenKopf m_kopf;
    Cursor* m_schützen = nullptr;
    QLabel* m_label1 = nullptr;
    GruppenListe* m_liste = nullptr;
    QScrollArea* m_scrollBox = nullptr;
    QWidget* m_inhalt = nullptr;
    QVector<GruppenListe*> m_boxen;
    QVector<QLabel*> m_labels;
    QComboBox* m_sortierung = nullptr;
    QPushButton* m_auslosen = nullptr;
    QPushButton* m_rückgängig = nullptr;
    QPushButton* m_wiederholen = nullptr;
    Gruppenverlauf m_verlauf;
    bool m_gezeigt = false;
    bool m_geschlossen = false;
};
