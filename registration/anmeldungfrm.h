// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursor.h"

#include <QWidget>

#include <memory>

// Forward declarations suffice because the class holds these types only through pointers and a
// reference; Cursor comes from the include above.
class CursorModell;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TMainFRM;

// The registration window: enters, corrects and removes the archers of the open
// tournament through its own cursor on "Schütze".
class TAnmeldungFRM : public QWidget
{
    Q_OBJECT
public:
    // The window keeps a reference to main, so the main form must outlive this window.
    explicit TAnmeldungFRM(TMainFRM& main, QWidget* parent = nullptr);
    ~TAnmeldungFRM() override;

    void SpeichernClick();
    void AbbrechenClick();
    void LoeschenClick();
    void NameExit();
    void AnmeldeGridDblClick(); // also "Bearbeiten"
    void AnmeldeGridTitleClick(int spalte);
    void H1Click();
    void UpdatePool();
    void SchützeAfterOpen();

    // Plain read-only getters over the state fields below; they do no checks of their own.
    int BearbeitungsSatz() const { return m_bearbeitungsSatz; }
    bool EingabeSperre() const { return m_eingabeSperre; }
    // Dereferences m_schütze without a check, so it is valid only while the window holds a cursor.
    Cursor& schütze() { return *m_schütze; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void FormShow();
    void FormResize();
    void ladeKlassen();
    void übernehmePoolListen();
    void setzeEinTag();
    void zurücksetzen(bool alsAbbruch);
    void zeigeAnzahl(const QString& titel);
    void PopupMenu1Popup();
    void folgeCursor(int zeile);
    void zeigeStatus();
    bool einTag() const;
    int zieleGes() const;

    TMainFRM& m_main;
    // Owned solely by this window and destroyed with it.
    std::unique_ptr<Cursor> m_schütze;
    CursorModell* m_modell = nullptr;
    QFrame* m_eingabe = nullptr;
    // The empty braces set all five label pointers to nullptr.
    QLabel* m_label[5] = {};
    QComboBox* m_name = nullptr;
    QComboBox* m_verein = nullptr;
    QComboBox* m_klasse = nullptr;
    QComboBox* m_bogen = nullptr;
    QCheckBox* m_tag1 = nullptr;
    QCheckBox* m_tag2 = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_loeschen = nullptr;
    QPushButton* m_abbrechen = nullptr;
    QTableView* m_grid = nullptr;
    QMenu* m_menü = nullptr;
    QAction* m_bearbeiten1 = nullptr;
    QAction* m_l1 = nullptr;
    QAction* m_h1 = nullptr;
    // Both edit markers start at -1 until set elsewhere.
    int m_bearbeitungsSatz = -1;
    // qint64 is wide enough for any 64-bit rowid.
    qint64 m_bearbeitet = -1; // rowid of the registration being edited
    bool m_eingabeSperre = false;
    bool m_gezeigt = false;
    bool m_folgt = false;
    bool m_altlastNamen = false; // the name list comes from the settings file's legacy section
    bool m_altlastVereine = false;
};
