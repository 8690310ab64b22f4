// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/fehlendekartenfrm.h"

#include "core/cursor.h"
#include "core/listenfeld.h"
#include "core/offenesturnier.h"
#include "desk/dialoge.h"
#include "desk/listendrucker.h"
#include "desk/mainfrm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Last entry of the printer box. It is chosen when there is no default printer, and it is passed
// to listenDrucker as the target like a printer name.
const QString kPdf = QStringLiteral("PDF-Datei");
}

TFehlendeKartenFRM::TFehlendeKartenFRM(TMainFRM& main, int tag, QWidget* parent) : QDialog(parent), m_main(main), m_tag(tag)
{
    setObjectName(QStringLiteral("TFehlendeKartenFRM"));
    setWindowTitle(QStringLiteral("Fehlende Karten"));
    if (Cursor* t = m_main.Turnier()) {
        // Only Dauer 2 makes a two-day tournament; otherwise the requested day is forced to 1
        // below and no day box is built.
        m_zweiTage = t->zahl(QStringLiteral("Dauer")) == 2;
        m_ziele.zieleP1 = int(t->zahl(QStringLiteral("ZieleP1")));
        m_ziele.zieleGes = int(t->zahl(QStringLiteral("ZieleGes")));
        m_ziele.ziele1 = textZuListe(t->text(QStringLiteral("Ziele1")));
        m_ziele.ziele2 = textZuListe(t->text(QStringLiteral("Ziele2")));
    }
    if (!m_zweiTage)
        m_tag = 1;
    if (m_main.DBTurnier()) {
        // The dialog has a cursor of its own, owned by it, for fehlendeKarten to unfilter and
        // reread. Without an open tournament database it stays null and the list stays empty.
        m_schütze = new Cursor(*m_main.DBTurnier(), QStringLiteral("Schütze"), this);
        m_schütze->öffnen();
    }

    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    if (m_zweiTage) {
        auto* label = new QLabel(QStringLiteral("&Tag:"), this);
        m_tagWahl = new QComboBox(this);
        m_tagWahl->setObjectName(QStringLiteral("CB_Tag"));
        m_tagWahl->addItems({QStringLiteral("Tag 1"), QStringLiteral("Tag 2")});
        // This is set before currentIndexChanged is connected, so it triggers no read; the call at
        // the end of the constructor does the first one.
        m_tagWahl->setCurrentIndex(m_tag == 2 ? 1 : 0);
        label->setBuddy(m_tagWahl);
        oben->addWidget(label);
        oben->addWidget(m_tagWahl);
        connect(m_tagWahl, &QComboBox::currentIndexChanged, this, &TFehlendeKartenFRM::aktualisieren);
    }
    m_titel = new QLabel(this);
    m_titel->setObjectName(QStringLiteral("LB_Titel"));
    QFont f = m_titel->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    m_titel->setFont(f);
    oben->addWidget(m_titel, 1);
    haupt->addLayout(oben);

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("TV_Karten"));
    m_liste->setAccessibleName(QStringLiteral("Fehlende Karten"));
    m_liste->setHeaderLabels({QStringLiteral("Gruppe / Name"), QStringLiteral("Scheibe")});
    m_liste->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    haupt->addWidget(m_liste, 1);

    auto* unten = new QHBoxLayout;
    auto* druckerLabel = new QLabel(QStringLiteral("&Drucker:"), this);
    m_drucker = new QComboBox(this);
    m_drucker->setObjectName(QStringLiteral("CB_Drucker"));
    m_drucker->addItems(QPrinterInfo::availablePrinterNames());
    m_drucker->addItem(kPdf);
    const QString vorgabe = QPrinterInfo::defaultPrinterName();
    // Falls back to the PDF entry when there is no default printer. A default name missing from
    // the box leaves the first entry selected.
    m_drucker->setCurrentText(vorgabe.isEmpty() ? kPdf : vorgabe);
    druckerLabel->setBuddy(m_drucker);
    auto* drucken = new QPushButton(QStringLiteral("&Drucken"), this);
    drucken->setObjectName(QStringLiteral("BT_Drucken"));
    auto* schließen = new QPushButton(QStringLiteral("&Schließen"), this);
    schließen->setObjectName(QStringLiteral("BT_Schliessen"));
    unten->addWidget(druckerLabel);
    unten->addWidget(m_drucker, 1);
    unten->addWidget(drucken);
    unten->addWidget(schließen);
    haupt->addLayout(unten);
    connect(drucken, &QPushButton::clicked, this, &TFehlendeKartenFRM::DruckenClick);
    connect(schließen, &QPushButton::clicked, this, &QDialog::close);

    // The list follows every change of the archers and the working day.
    connect(&m_main.offenesTurnier(), &OffenesTurnier::geaendert, this, [this](const Aenderung& a) {
        // Only changes to the Schütze table reread the list; other tables leave it alone.
        if (a.betrifftTabelle(QStringLiteral("Schütze")))
            aktualisieren();
    });
    connect(&m_main, &TMainFRM::arbeitstagGeaendert, this, [this](int t) {
        // One-day tournaments have no day box, so changes of the working day are ignored. Day 1 or
        // 2 maps to index 0 or 1.
        if (m_tagWahl)
            m_tagWahl->setCurrentIndex(t - 1); // reads the list again
    });

    resize(560, 600);
    aktualisieren();
}

int TFehlendeKartenFRM::tag() const
{
    // Box index 0 or 1 stands for day 1 or 2.
    return m_tagWahl ? m_tagWahl->currentIndex() + 1 : m_tag;
}

void TFehlendeKartenFRM::aktualisieren()
{
    // Cleared first, so without a cursor the list is empty rather than stale; the title keeps its
    // last text then.
    m_liste->clear();
    if (!m_schütze)
        return;
    m_karten = fehlendeKarten(*m_schütze, tag(), m_ziele);
    m_titel->setText(fehlendeKartenTitel(m_karten, m_zweiTage));
    setWindowTitle(m_titel->text());
    for (const FehlendeGruppe& g : std::as_const(m_karten.gruppen)) {
        // Each group heads with its count and its target, e.g. "Gruppe 3 (4)"; group 0 reads "Ohne
        // Gruppe".
        const QString kopf = g.gruppe > 0 ? QStringLiteral("Gruppe ") + QString::number(g.gruppe) : QStringLiteral("Ohne Gruppe");
        auto* item =
            new QTreeWidgetItem(m_liste, {kopf + QStringLiteral(" (") + QString::number(g.namen.size()) + QLatin1Char(')'), g.ziel});
        QFont f = item->font(0);
        f.setBold(true);
        item->setFont(0, f);
        for (const QString& name : g.namen)
            new QTreeWidgetItem(item, {name});
    }
    m_liste->expandAll();
}

QString TFehlendeKartenFRM::html() const
{
    QString h = QStringLiteral("<h2>") + fehlendeKartenTitel(m_karten, m_zweiTage).toHtmlEscaped() + QStringLiteral("</h2>");
    h += QStringLiteral("<table cellpadding=\"3\" cellspacing=\"0\" border=\"1\" width=\"100%\">"
                        "<tr><th align=\"left\">Gruppe</th><th align=\"left\">Scheibe</th><th align=\"left\">Name</th></tr>");
    for (const FehlendeGruppe& g : m_karten.gruppen) {
        // Names are joined with "<br>" and escaped as a whole, then the escaped separators are
        // turned back into tags, so markup in a name shows as text while each name gets its own
        // line.
        const QString nr = g.gruppe > 0 ? QString::number(g.gruppe) : QStringLiteral("ohne");
        h += QStringLiteral("<tr><td valign=\"top\"><b>") + nr + QStringLiteral("</b></td><td valign=\"top\">") + g.ziel.toHtmlEscaped() +
             QStringLiteral("</td><td>") +
             g.namen.join(QStringLiteral("<br>")).toHtmlEscaped().replace(QStringLiteral("&lt;br&gt;"), QStringLiteral("<br>")) +
             QStringLiteral("</td></tr>");
    }
    h += QStringLiteral("</table>");
    return h;
}

void TFehlendeKartenFRM::DruckenClick()
{
    const QString ziel = m_drucker->currentText();
    QString vorschlag = m_titel->text();
    // The colon is dropped from the suggested name: "Fehlende Karten Tag 1: 12" becomes "Fehlende
    // Karten Tag 1 12".
    vorschlag.replace(QLatin1Char(':'), QString());
    std::unique_ptr<QPrinter> drucker = listenDrucker(this, ziel, vorschlag, m_main.zustand.TurnierDatei);
    // Without a printer nothing is printed. The print shows m_karten as last read; it does not
    // read the file again.
    if (!drucker)
        return;
    drucker->setPageSize(QPageSize(QPageSize::A4));
    drucker->setDocName(m_titel->text());
    drucker->setCreator(QStringLiteral("3D-Vendrel"));
    QTextDocument dokument;
    dokument.setHtml(html());
    dokument.print(drucker.get());
}
