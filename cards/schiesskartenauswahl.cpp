// SPDX-License-Identifier: GPL-3.0-or-later
// The selections of the score-card window: day, radio choices, group list, page.
#include "cards/schiesskartenfrm.h"

#include "cards/kartentexte.h"
#include "cards/tageswechsel.h"
#include "core/cursor.h"
#include "desk/mainfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {
// Suspends the after-scroll handler of the window's table for a scope.
class BlätternAus
{
public:
    // The constructor saves and clears the handler, and the destructor puts it back, so every
    // return path restores it. A nested use, as in the recursive UpdateFilter, saves null and
    // restores null, and the outer one restores the original.
    explicit BlätternAus(Cursor& c) : m_c(c), m_gemerkt(c.reaktionen.nachBlättern) { m_c.reaktionen.nachBlättern = nullptr; }
    ~BlätternAus() { m_c.reaktionen.nachBlättern = m_gemerkt; }
    BlätternAus(const BlätternAus&) = delete;
    BlätternAus& operator=(const BlätternAus&) = delete;

private:
    Cursor& m_c;
    std::function<void(Cursor&)> m_gemerkt;
};
} // namespace

// Rebuilds the selection from the chosen radio button on a refreshed, unfiltered table and writes
// the count into that button's caption. It then sets the page box, and redraws the preview only
// once the after-scroll handler is back.
void TSchießkartenFRM::UpdateFilter(bool Filtered)
{
    Cursor& s = *m_schütze;
    {
        BlätternAus still(s);
        s.aktualisieren();
        s.setzeFilter(QString());
        s.setzeGefiltert(false);
        // In single-day mode the day combo is forced to its first entry before the day filter is
        // built.
        if (m_main.zustand.QVXEinTag)
            Tag->setCurrentIndex(0);
        const QString basis = Kartentexte::tagesFilter(gewählterTag());
        bool gewählt = true;
        // The fewest cards for which the page box is enabled: two, or three for new archers.
        int mindestens = 2;
        // With nothing to choose only "Aktuelle Seite" is left, disabled; the table then keeps
        // the (empty) selection of the day's groups, so a print gives the blank card.
        const bool ohneAuswahl = RB2->isChecked() && !RB2->isEnabled();
        if (ohneAuswahl) {
            s.setzeFilter(basis + QStringLiteral(" and (Gruppe>0)"));
            s.setzeGefiltert(Filtered);
        } else if (RB5->isChecked()) {
            s.setzeIndex(QStringLiteral("byName"));
            RB5->setText(QStringLiteral("Alle (") + QString::number(s.anzahl()) + QLatin1Char(')'));
        } else if (RB1->isChecked()) {
            s.setzeFilter(basis + QStringLiteral(" and (Gruppe>0)"));
            s.setzeGefiltert(Filtered);
            RB1->setText(QStringLiteral("Alle Gruppen (") + QString::number(s.anzahl()) + QLatin1Char(')'));
        } else if (RB3->isChecked()) {
            s.setzeIndex(QStringLiteral("byGruppe"));
            s.setzeFilter(basis + QStringLiteral(" and (Gruppe=?)"), {Gruppen->currentText().toInt()});
            s.setzeGefiltert(Filtered);
            RB3->setText(QStringLiteral("Gruppe:               (") + QString::number(s.anzahl()) + QLatin1Char(')'));
        } else if (RB4->isChecked()) {
            s.setzeFilter(basis + QStringLiteral(" and (((Neu=1) and  (Gruppe>0)))"));
            s.setzeGefiltert(Filtered);
            RB4->setText(QStringLiteral("Neu hinzugefügte (") + QString::number(s.anzahl()) + QLatin1Char(')'));
            mindestens = 3;
            // With no new archers the choice is disabled and all groups are selected. The
            // recursive call rebuilds the filter and also does the page and preview work that this
            // return skips.
            if (s.istLeer()) {
                RB4->setEnabled(false);
                RB1->setChecked(true);
                UpdateFilter(Filtered);
                return;
            }
        } else {
            gewählt = false; // "Aktuelle Seite": the table stays unfiltered
        }
        if (gewählt) {
            const int anzahl = s.anzahl();
            VorschauSeite->blockSignals(true);
            // Signals are blocked so setting range and value doesn't run VorschauSeiteChange. The
            // maximum is at least 1 even with no cards; one card gives maximum 1 and a disabled
            // box.
            VorschauSeite->setMaximum(std::max(1, anzahl));
            VorschauSeite->setEnabled(anzahl >= mindestens);
            if (anzahl >= mindestens)
                VorschauSeite->setValue(1);
            VorschauSeite->blockSignals(false);
            // Clamping to the count keeps an earlier, larger page from running past the last card.
            if (FensterAktiv && !s.istLeer())
                s.gehezu(std::clamp(VorschauSeite->value(), 1, anzahl));
            if (RB5->isChecked())
                s.setzeIndex(QStringLiteral("byGruppe"));
        }
        GleicheGruppe = false;
        GleicherName = false;
    }
    if (FensterAktiv)
        RefreshPreview(aktuelleGruppe());
}

// The unfiltered table decides whether any archer exists. With none, everything but the disabled
// current-page choice is switched off and names are turned off in the state directly; the blocker
// keeps NoNameClick from running.
void TSchießkartenFRM::UpdateRBText()
{
    Cursor& s = *m_schütze;
    BlätternAus still(s);
    s.setzeGefiltert(false);
    TagChange();
    const bool leer = s.istLeer();
    for (QWidget* w : std::initializer_list<QWidget*>{PrintÜbersicht, RB1, RB3, RB4, RB5, TagLabel, Tag, Gruppen})
        w->setEnabled(!leer);
    if (leer) {
        // Nothing to choose: a print gives the blank card.
        RB2->setChecked(true);
        RB2->setEnabled(false);
        {
            const QSignalBlocker still(NoName);
            NoName->setChecked(true);
        }
        NoName->setEnabled(false);
        m_main.zustand.OhneNamen = true;
        return;
    }
    // Leaving the forced empty state returns to all groups rather than the current page.
    if (RB2->isChecked() && !RB2->isEnabled())
        RB1->setChecked(true);
    RB2->setEnabled(true);
    NoName->setEnabled(true);
    TagLabel->setEnabled(Dauer == 2);
    Tag->setEnabled(Dauer == 2);
    RB4->setEnabled(true);
    UpdateFilter(true);
    GruppenDropDown();
}

// Sets the working day and lets wechsleTag swap the groups of two-course tournaments under the
// ByName index. It then restores index, filter and values and goes to the first record.
void TSchießkartenFRM::TagChange()
{
    Cursor& s = *m_schütze;
    Tag->setEnabled(false);
    m_main.setzeArbeitstag(gewählterTag());
    {
        BlätternAus still(s);
        const QString index = s.index();
        const QString filter = s.filter();
        const QVariantList werte = s.filterWerte();
        const bool gefiltert = s.gefiltert();
        s.setzeIndex(QStringLiteral("ByName"));
        if (Parcours == 2)
            wechsleTag(s, m_main.zustand.TurnierTag, ZieleP1);
        s.setzeFilter(filter, werte);
        s.setzeGefiltert(gefiltert);
        s.setzeIndex(index);
        s.erster();
    }
    GruppenDropDown();
    UpdateFilter(true);
    UpdateZieleListe(aktuelleGruppe());
    // Enabled again only for two-day tournaments outside single-day mode, and only while archers
    // exist, which UpdateRBText shows by enabling RB1.
    Tag->setEnabled(Dauer == 2 && !m_main.zustand.QVXEinTag && RB1->isEnabled());
}

// Collects the distinct non-zero groups of the chosen day, or of the whole table in single-day
// mode, under a temporary filter, then restores filter and row. A previous group no longer present
// falls back to the first entry, because findText gives -1.
void TSchießkartenFRM::GruppenDropDown()
{
    Cursor& s = *m_schütze;
    BlätternAus still(s);
    const QString filter = s.filter();
    const QVariantList werte = s.filterWerte();
    const bool gefiltert = s.gefiltert();
    const qint64 zeile = s.rowid();
    if (m_main.zustand.QVXEinTag) {
        s.setzeGefiltert(false);
    } else {
        s.setzeFilter(Kartentexte::gruppenlistenFilter(gewählterTag()));
        s.setzeGefiltert(true);
    }
    QList<int> gruppen;
    for (int i = 0; i < s.anzahl(); ++i) {
        const int g = s.wertIn(i, QStringLiteral("Gruppe")).toInt();
        if (g != 0 && !gruppen.contains(g))
            gruppen << g;
    }
    std::sort(gruppen.begin(), gruppen.end());
    s.setzeFilter(filter, werte);
    s.setzeGefiltert(gefiltert);
    s.findeZeile(zeile);
    const QString vorher = Gruppen->currentText();
    Gruppen->clear();
    for (int g : gruppen)
        Gruppen->addItem(QString::number(g));
    const bool leer = gruppen.isEmpty();
    Gruppen->setEnabled(!leer);
    RB3->setEnabled(!leer);
    if (!leer)
        Gruppen->setCurrentIndex(std::max(0, Gruppen->findText(vorher)));
}

void TSchießkartenFRM::RB1Click()
{
    UpdateFilter(true);
}

// The current page keeps whatever selection the table has.
void TSchießkartenFRM::RB2Click() {}

void TSchießkartenFRM::RB3Click()
{
    UpdateFilter(true);
    if (m_schütze->istLeer())
        RefreshPreview(1);
}

void TSchießkartenFRM::RB4Click()
{
    UpdateFilter(true);
}

void TSchießkartenFRM::RB5Click()
{
    UpdateFilter(true);
    // Goes to the first record with the handler off, so the preview below is drawn once.
    BlätternAus still(*m_schütze);
    m_schütze->erster();
    GleicheGruppe = GleicherName = false;
    RefreshPreview(aktuelleGruppe());
}

void TSchießkartenFRM::GruppenChange()
{
    // Picking a group selects the group choice, and the combo stays disabled while the filter is
    // rebuilt.
    Gruppen->setEnabled(false);
    RB3->setChecked(true);
    UpdateFilter(true);
    Gruppen->setEnabled(true);
}

void TSchießkartenFRM::VorschauSeiteClick()
{
    verbindeSeitenwahl(true);
}

void TSchießkartenFRM::VorschauSeiteChange()
{
    VorschauSeite->setEnabled(false);
    Cursor& s = *m_schütze;
    // With at most one card the box is reset to 1 without signals, which would otherwise call this
    // method again. Otherwise the cursor goes to the chosen page, clamped to the box's range.
    if (s.anzahl() <= 1) {
        VorschauSeite->blockSignals(true);
        VorschauSeite->setMaximum(1);
        VorschauSeite->setValue(1);
        VorschauSeite->blockSignals(false);
    } else {
        const int seite = std::clamp(VorschauSeite->value(), 1, VorschauSeite->maximum());
        s.gehezu(seite);
    }
    RefreshPreview(aktuelleGruppe());
    VorschauSeite->setEnabled(true);
}

void TSchießkartenFRM::NoNameClick()
{
    m_main.zustand.OhneNamen = NoName->isChecked();
    GleicheGruppe = GleicherName = false;
    RefreshPreview(aktuelleGruppe());
}

void TSchießkartenFRM::DruckerChange()
{
    // Kept on the report, which uses one printer for cards and overview.
    report().drucker = Drucker->currentText();
}
