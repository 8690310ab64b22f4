// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "groups/auslosung.h"
#include "groups/auslosungsdaten.h"
#include "groups/gruppenregeln.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

// "Gruppen auslosen": chooses the archers and the rules, shows the draw before anything is
// stored and hands the new groups to the group window on "Übernehmen".
class TAuslosungFRM : public QDialog
{
    Q_OBJECT
public:
    TAuslosungFRM(const QVector<Loszeile>& zeilen, const GruppenKopf& kopf, int dauer, QWidget* parent = nullptr);

    // Draws again with the current choices and seed and shows the preview.
    void lose();
    // "Neu auslosen": the next seed.
    void NeuAuslosenClick();
    std::uint32_t seed() const { return m_regeln.seed; }
    const Losergebnis& ergebnis() const { return m_ergebnis; }
    // The fields to store for every drawn archer (empty when the draw failed).
    QVector<Gruppenstand> zuteilung() const;

private:
    void baue(int dauer);
    void zeigeVorschau();

    QVector<Loszeile> m_zeilen;
    GruppenKopf m_kopf;
    QVector<Losteilnehmer> m_teilnehmer;
    Losregeln m_regeln;
    Losergebnis m_ergebnis;

    QRadioButton* m_ohneGruppe = nullptr;
    QRadioButton* m_alle = nullptr;
    QComboBox* m_tag = nullptr;
    QSpinBox* m_jeGruppe = nullptr;
    QSpinBox* m_höchstens = nullptr;
    QCheckBox* m_vereine = nullptr;
    QCheckBox* m_bogen = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_qualität = nullptr;
    QTreeWidget* m_vorschau = nullptr;
    QPushButton* m_übernehmen = nullptr;
};
