// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>
#include <QtGlobal>

// What the points calculator hands to the window that opened it. All three are −9999 when
// the calculator was closed any other way than with "Fertig" or "OK".
struct Rechnerwerte
{
    static constexpr int Abgebrochen = -9999;
    int RechnerPunkte = Abgebrochen;
    int RechnerKill = Abgebrochen;
    int RechnerKoerper = Abgebrochen;

    bool abgebrochen() const { return RechnerPunkte == Abgebrochen && RechnerKill == Abgebrochen && RechnerKoerper == Abgebrochen; }
    bool operator==(const Rechnerwerte&) const = default;
};
Q_DECLARE_METATYPE(Rechnerwerte)

// The arithmetic behind the points calculator: point buttons with kill and body counting,
// and the small keypad that adds or subtracts typed numbers. No window in here.
class Punkterechner
{
public:
    // The values of the point buttons, largest first: 20, 18, 16 ... 4; in club mode the
    // middle column (18, 12, 6) is hidden, leaving 20, 16, 14, 10, 8, 4.
    static QVector<int> punktwerte(bool clubModus);

    // Start of a new calculation (each time the calculator is shown).
    void neu();

    // A point button with value v ("+20" = 20, "-16" = −16, background = 0).
    void punkt(int v);

    // Keypad: a digit, "+" or "-", "=". An entry that does not read as an integer leaves
    // the total and the display unchanged.
    void ziffer(int d);
    void rechenzeichen(QChar zeichen);
    void istGleich();

    // "Fertig"/"OK" sets the flag; schließen() hands over and resets the counts.
    void übernehmen() { m_uebernehmen = true; }
    Rechnerwerte schließen();

    int Summe() const { return m_summe; }
    int Kills() const { return m_kills; }
    int Koerper() const { return m_koerper; }
    int Operand1() const { return m_operand1; }
    bool Addieren() const { return m_addieren; }
    bool Uebernehmen() const { return m_uebernehmen; }
    QString Calculation() const { return m_calculation; }
    // Text of the result field.
    QString Erg() const { return m_erg; }
    // Window caption: "Punkterechner" until the first point button, then "kills / body" of
    // the last press (kept across calculations).
    QString Titel() const { return m_titel; }
    // The values of the last closing.
    Rechnerwerte übergabe() const { return m_übergabe; }

private:
    // Summe = Operand1 ± n, when the result fits; false leaves everything as it was.
    bool verrechne(qint64 n);

    int m_summe = 0;
    int m_kills = 0;
    int m_koerper = 0;
    bool m_uebernehmen = false;
    bool m_addieren = true;
    int m_operand1 = 0;
    QString m_calculation;
    QString m_erg = QStringLiteral("0");
    QString m_titel = QStringLiteral("Punkterechner");
    Rechnerwerte m_übergabe;
};
