// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "setup/turnierkopf.h"
#include "setup/vorgaben.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TMainFRM;
class TRadioGruppe;
class TUpDown;

// What the new-tournament dialog and the settings dialog have in common: the controls,
// the reactions of the day, course and count choices, the list editing of the four
// lists, drag and drop between the target lists, and the width layout of the groups.
// The two dialogs differ only in the hooks below.
class TTurnierFormular : public QWidget
{
    Q_OBJECT
public:
    enum class Art { NeuesTurnier, Einstellungen };

    // One of the four list groups: class, bow, course 1 and course 2 targets.
    struct Listengruppe
    {
        QGroupBox* box = nullptr;
        QLineEdit* edit = nullptr;
        QPushButton* plus = nullptr;
        QPushButton* minus = nullptr;
        QListWidget* liste = nullptr;
        int parcours = 0; // 1 or 2 for the target groups, 0 for the sorted class lists
    };

    TTurnierFormular(TMainFRM& main, Art art, QWidget* parent = nullptr);
    ~TTurnierFormular() override;

    // Stores the entries as presets for the next new tournament.
    void WriteIni();

    // Drop of a dragged target: the selected entry of quelle moves into ziel, before the
    // entry that lies at pos (viewport coordinates of ziel) once the entry has left
    // quelle, or to the end when no entry lies there.
    void ZielListeDragDrop(QListWidget* quelle, QListWidget* ziel, const QPoint& pos);

    // Places the four list groups for the current width and number of courses.
    void FormResize();

protected:
    TMainFRM& m_main;
    const Art m_art;

    QLineEdit* m_turnierName = nullptr; // TurnierName / NameTurnier
    QLineEdit* Veranstalter = nullptr;
    QPushButton* BT_Speichern = nullptr;
    QPushButton* BT_Abbrechen = nullptr;
    QCheckBox* Vorgabe = nullptr;
    TRadioGruppe* Tage = nullptr;
    TRadioGruppe* Parcours = nullptr;
    QGroupBox* ParcoursBox = nullptr;
    QLineEdit* AnzZiele = nullptr;
    TUpDown* AnzahlZiele = nullptr;
    QLabel* LGes = nullptr;
    QLabel* m_lName1 = nullptr; // LPName1 / LNameP1
    QLabel* m_lName2 = nullptr;
    QLineEdit* NameP1 = nullptr;
    QLineEdit* NameP2 = nullptr;
    Listengruppe m_klassen, m_bogen, m_ziele1, m_ziele2;
    QWidget* m_gruppen = nullptr; // holds the four list groups

    // The button that Enter presses (nullptr while a list's name edit has the focus).
    QPushButton* m_standardKnopf = nullptr;
    // Closing was asked for by the dialog itself (its buttons), not by the main window.
    bool m_selbstGeschlossen = false;

    int anzahlZiele() const;
    bool zweiParcours() const;
    QStringList einträge(const Listengruppe& g) const;
    void füllen(Listengruppe& g, const QStringList& einträge);
    Turniervorgaben vorgabenAusFeldern() const;
    Turnierkopf kopfAusFeldern() const;
    void schließeFenster();

    void TageClick();
    void ParcoursClick();
    void AnzZieleChange();
    void setzeZielTitel(const Listengruppe& g, const QString& titel);
    QList<Listengruppe*> zielGruppen() { return {&m_ziele1, &m_ziele2}; }

    // Hooks of the two dialogs.
    virtual void BT_SpeichernClick() = 0;
    virtual void BT_AbbrechenClick() = 0;
    virtual void beimSchließen() = 0;
    virtual void nachPlus(Listengruppe& g) = 0;
    virtual void nachMinus(Listengruppe& g) = 0;

    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void baueOberfläche();
    void baueListengruppe(Listengruppe& g, const QString& box, const QString& titel, const QString& edit, const QString& plus,
                          const QString& minus, const QString& liste, int parcours);
    void plusClick(Listengruppe& g);
    void minusClick(Listengruppe& g);
    void doppelklick(Listengruppe& g);
    bool m_geschlossen = false;
};
