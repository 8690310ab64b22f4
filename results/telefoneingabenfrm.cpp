// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/telefoneingabenfrm.h"

#include "core/datenbank.h"
#include "core/offenesturnier.h"
#include "desk/dialoge.h"
#include "web/telefoneingabe.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QStringList Spalten = {QStringLiteral("Zeit"),   QStringLiteral("Gruppe"),  QStringLiteral("Tag"),
                             QStringLiteral("Name"),   QStringLiteral("Punkte"),  QStringLiteral("Kill"),
                             QStringLiteral("Körper"), QStringLiteral("Adresse"), QStringLiteral("Werte")};
}

TTelefonEingabenFRM::TTelefonEingabenFRM(OffenesTurnier& turnier, QWidget* parent) : QDialog(parent), m_db(*turnier.datenbank())
{
    setObjectName(QStringLiteral("TTelefonEingabenFRM"));
    setWindowTitle(QStringLiteral("Eingaben vom Telefon"));
    resize(900, 480);
    auto* layout = new QVBoxLayout(this);
    m_anzahl = new QLabel(this);
    m_anzahl->setObjectName(QStringLiteral("Anzahl"));
    layout->addWidget(m_anzahl);
    m_liste = new QTableWidget(0, int(Spalten.size()), this);
    m_liste->setObjectName(QStringLiteral("Liste"));
    m_liste->setAccessibleName(QStringLiteral("Eingaben vom Telefon"));
    m_liste->setHorizontalHeaderLabels(Spalten);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->verticalHeader()->hide();
    m_liste->horizontalHeader()->setStretchLastSection(true);
    m_anzahl->setBuddy(m_liste);
    layout->addWidget(m_liste, 1);
    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* neu = knöpfe->addButton(QStringLiteral("Aktualisieren"), QDialogButtonBox::ActionRole);
    neu->setObjectName(QStringLiteral("Aktualisieren"));
    connect(neu, &QPushButton::clicked, this, &TTelefonEingabenFRM::aktualisiere);
    connect(knöpfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(knöpfe);
    connect(&turnier, &OffenesTurnier::geaendert, this, [this](const Aenderung& a) {
        if (a.herkunft == Herkunft::Telefon)
            aktualisiere();
    });
    aktualisiere();
}

void TTelefonEingabenFRM::aktualisiere()
{
    QVector<Telefoneingabe::Protokollzeile> zeilen;
    try {
        zeilen = Telefoneingabe::protokoll(m_db);
    } catch (const DatenbankFehler& f) {
        Dialoge::fehler(this, f.meldung());
    }
    m_liste->setRowCount(int(zeilen.size()));
    for (int r = 0; r < zeilen.size(); ++r) {
        const auto& z = zeilen[r];
        const QStringList werte = {z.zeit.toString(QStringLiteral("dd.MM. HH:mm:ss")),
                                   QString::number(z.gruppe),
                                   QString::number(z.tag),
                                   z.name,
                                   QString::number(z.punkte),
                                   QString::number(z.kill),
                                   QString::number(z.körper),
                                   z.adresse,
                                   z.werte};
        for (int s = 0; s < werte.size(); ++s) {
            auto* item = new QTableWidgetItem(werte[s]);
            if (s != 3 && s != 8)
                item->setTextAlignment(Qt::AlignCenter);
            m_liste->setItem(r, s, item);
        }
    }
    m_liste->resizeColumnsToContents();
    m_anzahl->setText(zeilen.isEmpty() ? QStringLiteral("Noch keine Eingaben vom Telefon.")
                                       : QStringLiteral("%1 Eingaben vom Telefon (neueste oben):").arg(zeilen.size()));
}
