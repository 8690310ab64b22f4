// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/rangliste.h"

#include <QDate>
#include <QDialog>
#include <QVariantMap>
#include <QVector>

class QComboBox;
class QDateEdit;
class QRadioButton;

// Asks what the result book holds and where it goes: every class with every bow class,
// or all bow classes (all classes) together, to a printer or "PDF-Datei".
class TErgebnisbuchFRM : public QDialog
{
    Q_OBJECT
public:
    // `tage`: the stored tournament date(s); none yet gives today (and the day after for a
    // two-day tournament).
    TErgebnisbuchFRM(const QStringList& drucker, const QString& vorgabe, QWidget* parent = nullptr, const QVector<QDate>& tage = {},
                     int dauer = 1);

    // {"art": int(Zusammenstellung), "drucker": name, "tage": list of QDate, one per day}
    QVariantMap wahl() const;

    // Shows the dialog through the prompt seam; an empty map means cancelled.
    static QVariantMap frage(QWidget* parent, const QStringList& drucker, const QString& vorgabe, const QVector<QDate>& tage = {},
                             int dauer = 1);

private:
    QRadioButton* m_einzeln = nullptr;
    QRadioButton* m_alleBogen = nullptr;
    QRadioButton* m_alleKlassen = nullptr;
    QComboBox* m_drucker = nullptr;
    QVector<QDateEdit*> m_tage;
};
