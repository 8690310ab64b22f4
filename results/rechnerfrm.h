// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/punkterechner.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TRechnerFRM;

// A test answer for TRechnerFRM::rechne(): instead of a finished result, a test may queue
// a RechnerBedienung; the real calculator is then shown and this function operates it.
using RechnerBedienung = std::function<void(TRechnerFRM&)>;
Q_DECLARE_METATYPE(RechnerBedienung)

// "Punkterechner": adds up a score card target by target and counts kill and body hits.
// One instance lives for the whole run and is shown modally again and again.
class TRechnerFRM : public QDialog
{
    Q_OBJECT
public:
    // The program's calculator, created on first use and freed when the application ends.
    static TRechnerFRM& instanz();

    // Shows the calculator modally, centred over besitzer; in club mode without the middle
    // column. Returns the hand-off values (all three −9999 unless left with "Fertig"/"OK").
    // Goes through the prompt seam ("Punkterechner"): a test answers with Rechnerwerte or a
    // RechnerBedienung; no answer counts as cancelled.
    static Rechnerwerte rechne(QWidget* besitzer, bool qvxModus);

    // The values handed over by the last closing.
    static Rechnerwerte letzteWerte();

    explicit TRechnerFRM(QWidget* parent = nullptr);

    // Prepares the next showing (FormShow): new calculation, middle column by club mode.
    void vorbereiten(bool qvxModus);

    const Punkterechner& rechner() const { return m_rechner; }
    // A point button by its value (20, -16, ...), "0" for 0; nullptr when there is none.
    QPushButton* punktKnopf(int wert) const;

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Plus20Click(int wert);
    void OKClick();
    void zeigeStand();

    Punkterechner m_rechner;
    QLineEdit* m_erg = nullptr;
    QLabel* m_calculation = nullptr;
    QList<QPushButton*> m_mitte;
};
