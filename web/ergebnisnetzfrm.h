// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class ErgebnisNetz;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Ergebnisse im Netz": switches the results pages on and off and shows the address to type
// in, with a QR code of it for phones.
class TErgebnisNetzFRM : public QDialog
{
    Q_OBJECT
public:
    explicit TErgebnisNetzFRM(ErgebnisNetz& netz, QWidget* parent = nullptr);

    // Reads the state of the server into the controls.
    void zeigeZustand();

private:
    void CB_NetzAnzeigenClick(bool an);

    ErgebnisNetz& m_netz;
    QCheckBox* m_anzeigen = nullptr;
    QLineEdit* m_adresse = nullptr;
    QLabel* m_qr = nullptr;
    QLabel* m_meldung = nullptr;
};
