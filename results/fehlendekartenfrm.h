// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/fehlendekarten.h"

#include <QDialog>

class Cursor;
class QComboBox;
class QLabel;
class QTreeWidget;
class TMainFRM;

// "Fehlende Karten": the archers of a day whose points are not entered yet, by group, so
// the results desk knows which cards are still out. Printable like the other lists.
class TFehlendeKartenFRM : public QDialog
{
    Q_OBJECT
public:
    TFehlendeKartenFRM(TMainFRM& main, int tag, QWidget* parent = nullptr);

    // Reads the list again for the chosen day.
    void aktualisieren();
    int tag() const;
    const FehlendeKarten& karten() const { return m_karten; }
    // Prints to the chosen printer, or asks for a file for "PDF-Datei".
    void DruckenClick();
    // The list as HTML, as it is printed.
    QString html() const;

private:
    TMainFRM& m_main;
    Cursor* m_schütze = nullptr;
    Zielnamen m_ziele;
    bool m_zweiTage = false;
    int m_tag = 1;
    FehlendeKarten m_karten;
    QComboBox* m_tagWahl = nullptr;
    QLabel* m_titel = nullptr;
    QTreeWidget* m_liste = nullptr;
    QComboBox* m_drucker = nullptr;
};
