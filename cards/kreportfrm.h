// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

class Cursor;
class Datenbank;
class QPainter;
class TMainFRM;

// One printable cell of the target band (number, name, points or running total of a
// target). Positions in mm inside the band; the band starts 5 mm from the page's left
// edge, directly below the title band.
struct KartenZelle
{
    QString name;
    QString text;
    QRectF mm;
    double punkte = 10;
    bool sichtbar = false;
    int ausrichtung = 0; // Qt alignment flags
};

// The score card: one A5 landscape page for the archer the report's table stands on.
// The score-card window fills the names, the barcodes and the target band; the print
// handlers below decide what is printed.
class TKReportFRM : public QObject
{
    Q_OBJECT
public:
    explicit TKReportFRM(TMainFRM& main, QObject* parent = nullptr);
    ~TKReportFRM() override;

    static QPageLayout seitenLayout();

    // ReportDB / Schützen: pointed at the open tournament file by the score-card window.
    void verbinde(Datenbank& db);
    void trenne();
    Cursor* Schützen() const { return m_schützen.get(); }
    // Takes over index, filter and record of the window's table, so the handlers read the
    // archer of the card. Re-reads only when the selection differs.
    void übernimm(const Cursor& quelle);

    QString titel = QStringLiteral("Schießkarten");
    QString drucker; // the printer chosen in the score-card window (cards and overview)
    QString NameLinks, NameRechts, BarCodeL, BarCodeR;
    QString GruppeText; // design text of the group label; GruppePrint replaces it
    QVector<const KartenZelle*> QRZiele;

    // Print handlers: each gets the text about to be printed and returns what is printed.
    QString TurniernamePrint() const;
    QString TagPrint() const;
    QString GruppePrint() const;
    QString NamePrint(const QString& text) const;

    // Draws the page with the painter's device as page (full page, no margins applied).
    void zeichne(QPainter& painter) const;

private:
    TMainFRM& m_main;
    std::unique_ptr<Cursor> m_schützen;
};
