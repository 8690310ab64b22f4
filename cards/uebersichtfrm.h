// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cards/qrcode.h"

#include <QObject>
#include <QPageLayout>
#include <QString>
#include <QVector>

#include <memory>

class Cursor;
class Datenbank;
class QPainter;
class TMainFRM;

// The group overview: A4 portrait, the archers of one day with a group, ordered by
// course, group and name; each group named once above a separating line.
class TÜbersichtFRM : public QObject
{
    // No Q_OBJECT: moc cannot read the class name; the class needs no signals of its own.
public:
    explicit TÜbersichtFRM(TMainFRM& main, QObject* parent = nullptr);
    ~TÜbersichtFRM() override;

    static QPageLayout seitenLayout();

    void verbinde(Datenbank& db);
    void trenne();
    Cursor* Schützen() const { return m_schützen.get(); }

    int Tag = 1; // the day chosen in the score-card window
    QString Überschrift = QStringLiteral("Gruppenübersicht");
    QString titel = QStringLiteral("Grupenübersicht");
    bool ÜbersichtErsteZeile = true;

    // One printed row as the band's handlers leave it.
    struct Zeile
    {
        QString gruppe; // empty except on the first row of a group
        bool fett = false;
        bool linieOben = false;
        bool linieUnten = false;
        QString name;
        int gruppenNummer = 0;
        // First row of a group whose phone link exists: the link and its QR code, drawn at
        // the right over the group's rows (the group gets blank rows up to the code's height).
        QString link;
        QrModule qr;
    };
    static constexpr int QrZeilen = 4;

    // Runs the report: the before-print handler, then every row through the band's
    // handlers, split into pages.
    void vorbereiten();
    const QVector<Zeile>& zeilen() const { return m_zeilen; }
    int seiten() const { return m_seitenAnfang.size(); }
    QString TagLabelPrint() const;
    QString SchAnzPrint() const { return m_schAnz; }
    QString StandPrint() const;

    void zeichneSeite(QPainter& painter, int seite) const;

private:
    void ÜbersichtRepBeforePrint();
    void setzeLinks();
    QString zähleSchützen();

    TMainFRM& m_main;
    std::unique_ptr<Cursor> m_schützen;
    QString m_letzterName;
    QString m_schAnz;
    QVector<Zeile> m_zeilen;
    QVector<int> m_seitenAnfang;
};
