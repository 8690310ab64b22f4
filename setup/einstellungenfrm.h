// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "setup/turnierformular.h"

// The settings dialog: edits the header of the open tournament in the main window's
// Turnier row. Also holds the hidden switch for the program-wide club mode.
class TEinstellungenFRM : public TTurnierFormular
{
    Q_OBJECT
public:
    explicit TEinstellungenFRM(TMainFRM& main, QWidget* parent = nullptr);

    void BT_SpeichernClick() override;
    void BT_AbbrechenClick() override;

protected:
    void beimSchließen() override;
    void nachPlus(Listengruppe& g) override;
    void nachMinus(Listengruppe& g) override;
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void schalteKlubmodus(bool an);
    void zieleTitelMitAnzahl();

    // Days and courses as read at creation: a change clears QVX and Import.
    int m_alteDauer = 1;
    int m_alterParcours = 1;
};
