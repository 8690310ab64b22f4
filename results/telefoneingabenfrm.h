// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Datenbank;
class OffenesTurnier;
class QLabel;
class QTableWidget;

// "Eingaben vom Telefon": every score a group's phone stored, newest first, with time,
// group, day, archer, points, kill and body hits and the values per target. The list follows
// new entries while it is open.
class TTelefonEingabenFRM : public QDialog
{
    Q_OBJECT
public:
    // Lists the entries of the open tournament and follows the phones' stores as announced.
    explicit TTelefonEingabenFRM(OffenesTurnier& turnier, QWidget* parent = nullptr);

    QTableWidget* Liste() const { return m_liste; }
    void aktualisiere();

private:
    Datenbank& m_db;
    QTableWidget* m_liste = nullptr;
    QLabel* m_anzahl = nullptr;
};
