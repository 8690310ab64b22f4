// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "setup/turnierformular.h"

// The new-tournament dialog: starts from the presets, writes a new tournament file and
// makes it the main window's open tournament.
class TNeuesTurnierFrm : public TTurnierFormular
{
    Q_OBJECT
public:
    explicit TNeuesTurnierFrm(TMainFRM& main, QWidget* parent = nullptr);

    // The file dialog of the last "Speichern" was confirmed.
    bool NeuGespeichert = false;

    void BT_SpeichernClick() override;
    void BT_AbbrechenClick() override;

protected:
    void beimSchließen() override;
    void nachPlus(Listengruppe& g) override;
    void nachMinus(Listengruppe& g) override;
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
};
