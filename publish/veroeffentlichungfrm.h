// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Veroeffentlichung;

// "Ergebnisse veröffentlichen": the club's web space as target, the interval, "Jetzt
// veröffentlichen" and the outcome of the last run. A server met for the first time (or
// with a changed key) is confirmed here, after the user saw its fingerprint.
class TVeroeffentlichungFRM : public QDialog
{
    Q_OBJECT
public:
    explicit TVeroeffentlichungFRM(Veroeffentlichung& v, QWidget* parent = nullptr);

    // Reads the target of the open tournament into the controls.
    void zeigeZiel();
    void zeigeZustand();

private:
    void übernehmen();
    void BT_JetztClick();
    void BT_SchluesselClick();
    void CB_ArtChange(int art);
    void laufBeendet();

    Veroeffentlichung& m_v;
    bool m_vomFenster = false; // the running run was started here: questions may follow
    QComboBox* m_art = nullptr;
    QLineEdit* m_rechner = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_ordner = nullptr;
    QLineEdit* m_benutzer = nullptr;
    QLineEdit* m_passwort = nullptr;
    QLineEdit* m_schlüssel = nullptr;
    QPushButton* m_durchsuchen = nullptr;
    QComboBox* m_intervall = nullptr;
    QPushButton* m_jetzt = nullptr;
    QLabel* m_ergebnis = nullptr;
};
