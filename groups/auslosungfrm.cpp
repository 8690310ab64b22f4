// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/auslosungfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace {
const char* const erklärung =
    "Vereine verteilen: Schützen eines Vereins kommen so weit wie möglich in verschiedene Gruppen.\n"
    "Bogenklassen zusammen: Schützen einer Bogenklasse gehen in möglichst wenigen Gruppen zusammen, "
    "denn eine Gruppe läuft gemeinsam, und eine Langbogengruppe ist langsamer.\n"
    "Schützen, die schon eine Gruppe haben, bleiben auf ihrem Parcours; die übrigen füllen beide Parcours gleichmäßig.";
} // namespace

// The rows and header are copied, so every redraw works on the same snapshot. The seed starts at
// the Losregeln default of 1, and the first draw runs before the dialog is shown, so the preview
// is never empty.
TAuslosungFRM::TAuslosungFRM(const QVector<Loszeile>& zeilen, const GruppenKopf& kopf, int dauer, QWidget* parent)
    : QDialog(parent), m_zeilen(zeilen), m_kopf(kopf)
{
    setObjectName(QStringLiteral("TAuslosungFRM"));
    setWindowTitle(QStringLiteral("Gruppen auslosen"));
    m_regeln.zieleGes = kopf.ZieleGes;
    m_regeln.zieleP1 = kopf.ZieleP1;
    // Only a Parcours value of 2 gives two courses; any other value draws on one course.
    m_regeln.zweiParcours = kopf.Parcours == 2;
    // baue must come before lose(), because lose() dereferences the widgets it creates without
    // checking them.
    baue(dauer);
    lose();
}

// Builds a left column with the choices and a right column with the preview and buttons. The day
// box exists only when dauer is 2; otherwise m_tag stays null, and lose() and the connections test
// for that.
void TAuslosungFRM::baue(int dauer)
{
    auto* haupt = new QHBoxLayout(this);
    auto* links = new QVBoxLayout;
    haupt->addLayout(links);

    auto* wer = new QGroupBox(QStringLiteral("Schützen"), this);
    auto* werLayout = new QVBoxLayout(wer);
    m_ohneGruppe = new QRadioButton(QStringLiteral("Nur Schützen ohne Gruppe"), wer);
    m_ohneGruppe->setObjectName(QStringLiteral("RB_OhneGruppe"));
    // By default only archers without a valid group are drawn, so existing groups stay as they
    // are.
    m_ohneGruppe->setChecked(true);
    m_alle = new QRadioButton(QStringLiteral("Alle anwesenden Schützen"), wer);
    m_alle->setObjectName(QStringLiteral("RB_Alle"));
    werLayout->addWidget(m_ohneGruppe);
    werLayout->addWidget(m_alle);
    links->addWidget(wer);

    auto* form = new QFormLayout;
    if (dauer == 2) {
        m_tag = new QComboBox(this);
        m_tag->setObjectName(QStringLiteral("CB_Tag"));
        m_tag->addItems({QStringLiteral("Tag 1"), QStringLiteral("Tag 2")});
        form->addRow(QStringLiteral("&Tag:"), m_tag);
    }
    m_jeGruppe = new QSpinBox(this);
    m_jeGruppe->setObjectName(QStringLiteral("SE_JeGruppe"));
    // The lowest value, 0, is shown as "gleichmäßig" and becomes jeGruppe 0, the even spread over
    // every target.
    m_jeGruppe->setRange(0, 30);
    m_jeGruppe->setSpecialValueText(QStringLiteral("gleichmäßig"));
    m_jeGruppe->setValue(0);
    form->addRow(QStringLiteral("Schützen &je Gruppe:"), m_jeGruppe);
    m_höchstens = new QSpinBox(this);
    m_höchstens->setObjectName(QStringLiteral("SE_Hoechstens"));
    m_höchstens->setRange(1, 30);
    // Same default as Losregeln::höchstens.
    m_höchstens->setValue(6);
    form->addRow(QStringLiteral("&Höchstens je Gruppe:"), m_höchstens);
    links->addLayout(form);

    m_vereine = new QCheckBox(QStringLiteral("&Vereine verteilen"), this);
    m_vereine->setObjectName(QStringLiteral("CB_Vereine"));
    m_vereine->setChecked(true);
    m_bogen = new QCheckBox(QStringLiteral("&Bogenklassen zusammen"), this);
    m_bogen->setObjectName(QStringLiteral("CB_Bogen"));
    m_bogen->setChecked(true);
    links->addWidget(m_vereine);
    links->addWidget(m_bogen);
    auto* text = new QLabel(QString::fromUtf8(erklärung), this);
    text->setObjectName(QStringLiteral("LB_Erklaerung"));
    text->setWordWrap(true);
    text->setMaximumWidth(320);
    links->addWidget(text);
    links->addStretch(1);

    auto* rechts = new QVBoxLayout;
    haupt->addLayout(rechts, 1);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("LB_Info"));
    m_info->setWordWrap(true);
    rechts->addWidget(m_info);
    m_vorschau = new QTreeWidget(this);
    m_vorschau->setObjectName(QStringLiteral("TV_Vorschau"));
    m_vorschau->setAccessibleName(QStringLiteral("Vorschau"));
    m_vorschau->setHeaderLabels(
        {QStringLiteral("Gruppe / Name"), QStringLiteral("Verein"), QStringLiteral("Klasse"), QStringLiteral("Bogen")});
    m_vorschau->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    rechts->addWidget(m_vorschau, 1);
    m_qualität = new QLabel(this);
    m_qualität->setObjectName(QStringLiteral("LB_Qualitaet"));
    QFont f = m_qualität->font();
    f.setBold(true);
    m_qualität->setFont(f);
    rechts->addWidget(m_qualität);

    auto* knöpfe = new QHBoxLayout;
    auto* neu = new QPushButton(QStringLiteral("&Neu auslosen"), this);
    neu->setObjectName(QStringLiteral("BT_NeuAuslosen"));
    m_übernehmen = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
    m_übernehmen->setObjectName(QStringLiteral("BT_Uebernehmen"));
    // The default button, so Enter accepts the preview.
    m_übernehmen->setDefault(true);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("BT_Abbrechen"));
    knöpfe->addStretch(1);
    knöpfe->addWidget(neu);
    knöpfe->addWidget(m_übernehmen);
    knöpfe->addWidget(abbrechen);
    rechts->addLayout(knöpfe);

    connect(neu, &QPushButton::clicked, this, &TAuslosungFRM::NeuAuslosenClick);
    // accept only closes the dialog and stores nothing itself; the caller takes the groups from
    // zuteilung().
    connect(m_übernehmen, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Every choice draws again at once with the same seed, so the preview always shows
    // what "Übernehmen" stores.
    connect(m_ohneGruppe, &QRadioButton::toggled, this, &TAuslosungFRM::lose);
    if (m_tag)
        connect(m_tag, &QComboBox::currentIndexChanged, this, &TAuslosungFRM::lose);
    // valueChanged passes the new value, but lose() takes no argument; Qt drops the extra
    // argument.
    connect(m_jeGruppe, &QSpinBox::valueChanged, this, &TAuslosungFRM::lose);
    connect(m_höchstens, &QSpinBox::valueChanged, this, &TAuslosungFRM::lose);
    connect(m_vereine, &QCheckBox::toggled, this, &TAuslosungFRM::lose);
    connect(m_bogen, &QCheckBox::toggled, this, &TAuslosungFRM::lose);
}

void TAuslosungFRM::NeuAuslosenClick()
{
    // Only the seed changes, so the same choices give a different but repeatable draw. The number
    // appears in the info line as "Los Nr.".
    ++m_regeln.seed;
    lose();
}

void TAuslosungFRM::lose()
{
    // Index 0 or 1 becomes day 1 or 2; a one-day event always draws for day 1.
    const int tag = m_tag ? m_tag->currentIndex() + 1 : 1;
    // The participants are rebuilt on every draw, because the radio choice and the day change who
    // is drawn.
    m_teilnehmer = losteilnehmer(m_zeilen, m_ohneGruppe->isChecked(), tag, m_kopf.ZieleGes);
    m_regeln.jeGruppe = m_jeGruppe->value();
    m_regeln.höchstens = m_höchstens->value();
    m_regeln.vereineVerteilen = m_vereine->isChecked();
    m_regeln.bogenZusammen = m_bogen->isChecked();
    // The :: selects the free draw function, which the member lose() would otherwise hide.
    m_ergebnis = ::lose(m_teilnehmer, m_regeln);
    zeigeVorschau();
}

// Only drawn archers get an entry, so archers who keep their group are not rewritten. Group 0
// yields an empty Gruppe through gruppenstand.
QVector<Gruppenstand> TAuslosungFRM::zuteilung() const
{
    QVector<Gruppenstand> z;
    if (!m_ergebnis.ok)
        return z;
    for (int i = 0; i < m_teilnehmer.size(); ++i)
        if (m_teilnehmer[i].auslosen)
            z << gruppenstand(m_teilnehmer[i].id, m_ergebnis.gruppe[i], m_kopf.ZieleP1);
    return z;
}

void TAuslosungFRM::zeigeVorschau()
{
    m_vorschau->clear();
    // A failed draw disables Übernehmen and shows only its German reason.
    m_übernehmen->setEnabled(m_ergebnis.ok);
    if (!m_ergebnis.ok) {
        m_info->setText(m_ergebnis.fehler);
        m_qualität->clear();
        return;
    }
    // gelost counts only the drawn archers, while the groups also hold archers who keep theirs.
    // std::map lists the groups in ascending number.
    int gelost = 0;
    std::map<int, QVector<int>> gruppen;
    for (int i = 0; i < m_teilnehmer.size(); ++i) {
        const int g = m_ergebnis.gruppe[i];
        if (m_teilnehmer[i].auslosen)
            ++gelost;
        // Archers without a valid group after the draw are left out of the preview.
        if (gültigeGruppe(g, m_kopf.ZieleGes))
            gruppen[g] << i;
    }
    // 1000 lies above any group size the spin boxes allow (at most 30), so the first group sets
    // both bounds.
    int kleinste = 1000, größte = 0;
    for (const auto& [g, mitglieder] : gruppen) {
        kleinste = std::min(kleinste, int(mitglieder.size()));
        größte = std::max(größte, int(mitglieder.size()));
        auto* kopf = new QTreeWidgetItem(
            m_vorschau, {tafelkopf(g, -1, m_kopf).text + QStringLiteral(" (") + QString::number(mitglieder.size()) + QLatin1Char(')')});
        QFont f = kopf->font(0);
        f.setBold(true);
        kopf->setFont(0, f);
        for (int i : mitglieder) {
            const Losteilnehmer& t = m_teilnehmer[i];
            auto* zeile = new QTreeWidgetItem(kopf, {t.name, t.verein, t.klasse, t.bogen});
            if (!t.auslosen) // keeps the group he had
                for (int s = 0; s < 4; ++s)
                    zeile->setForeground(s, palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    m_vorschau->expandAll();
    // Groups of 3 and 4 read "3 bis 4"; groups that all hold 4 read just "4".
    const QString größen =
        kleinste == größte ? QString::number(größte) : QString::number(kleinste) + QStringLiteral(" bis ") + QString::number(größte);
    m_info->setText(QString::number(gelost) + QStringLiteral(" Schützen werden ausgelost: ") + QString::number(gruppen.size()) +
                    QStringLiteral(" Gruppen mit ") + größen + QStringLiteral(" Schützen (Los Nr. ") + QString::number(m_regeln.seed) +
                    QStringLiteral(")."));
    m_qualität->setText(qualitätsText(m_ergebnis, m_regeln));
}
