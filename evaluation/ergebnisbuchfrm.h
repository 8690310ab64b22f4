// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/rangliste.h"

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QRadioButton;

// Asks what the result book holds and where it goes: every class with every bow class,
// or all bow classes (all classes) together, to a printer or "PDF-Datei".
class TErgebnisbuchFRM : public QDialog
{
    Q_OBJECT
public:
    TErgebnisbuchFRM(const QStringList& drucker, const QString& vorgabe, QWidget* parent = nullptr);

    // {"art": int(Zusammenstellung), "drucker": name}
    QVariantMap wahl() const;

    // Shows the dialog through the prompt seam; an empty map means cancelled.
    static QVariantMap frage(QWidget* parent, const QStringList& drucker, const QString& vorgabe);

private:
    QRadioButton* m_einzeln = nullptr;
    QRadioButton* m_alleBogen = nullptr;
    QRadioButton* m_alleKlassen = nullptr;
    QComboBox* m_drucker = nullptr;
};
