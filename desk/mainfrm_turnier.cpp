// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, converting and closing the tournament file of the main window.
#include "desk/mainfrm.h"

#include "core/konvertierung.h"
#include "core/pfade.h"
#include "core/turnierdatei.h"
#include "desk/dialoge.h"
#include "desk/led.h"
#include "desk/modulfenster.h"
#include "desk/turniertagfrm.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

#include <exception>

namespace {
// Swaps the suffix for .tm4 and keeps every dot before the last: "/daten/Cup.alt.tm3" gives
// "/daten/Cup.alt.tm4". A bare "Cup.tm3" gives "./Cup.tm4", since path() of a name without a
// folder is ".".
QString mitEndungTm4(const QString& pfad)
{
    const QFileInfo info(pfad);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".tm4");
}
} // namespace

// Any open tournament is closed first, even if the new file then fails. The checks run in order
// and stop at the first failure, leaving its reason in fehler, which may be null. Once the
// connection is open, a failed check closes it again. zustand.TurnierDatei changes only when both
// cursors are open.
bool TMainFRM::öffneTurnierDatei(const QString& pfad, QString* fehler)
{
    schließeTurnierDatenbank();
    if (!Turnierdatei::beschreibbar(pfad, fehler))
        return false;
    if (!m_offen->öffnen(pfad, {QStringLiteral("Turnier"), QStringLiteral("Schütze")}, fehler))
        return false;
    Datenbank& db = *m_offen->datenbank();
    if (!Turnierdatei::hatTurnierSchema(db, fehler) || !Turnierdatei::unbeschädigt(db, fehler) || !Turnierdatei::kopfGültig(db, fehler)) {
        m_offen->schließen();
        return false;
    }
    m_turnier = new Cursor(db, QStringLiteral("Turnier"), this);
    // The reactions are attached before the cursors open, so the ones tied to opening can already
    // run inside öffnen().
    m_turnier->reaktionen.nachÖffnen = [this](Cursor&) { TurnierAfterOpen(); };
    m_turnier->reaktionen.nachSpeichern = [this](Cursor&) { InitTurnier(); };
    m_turnier->reaktionen.vorSchließen = [this](Cursor&) { TurnierBeforeClose(); };
    m_schütze = new Cursor(db, QStringLiteral("Schütze"), this);
    // All five Schütze reactions lead to SchützeAfterPost, which keeps BT_Kolventa enabled only
    // while there is at least one archer.
    for (auto* r : {&m_schütze->reaktionen.nachÖffnen, &m_schütze->reaktionen.nachEinfügen, &m_schütze->reaktionen.nachBearbeiten,
                    &m_schütze->reaktionen.nachSpeichern, &m_schütze->reaktionen.nachLöschen})
        *r = [this](Cursor&) { SchützeAfterPost(); };
    m_schütze->reaktionen.vorSchließen = [this](Cursor&) { SchützeBeforeClose(); };
    m_schütze->reaktionen.nachSchließen = [this](Cursor&) { SchützeAfterClose(); };
    try {
        m_turnier->öffnen();
        m_schütze->öffnen();
    } catch (const DatenbankFehler& e) {
        if (fehler)
            *fehler = e.meldung();
        // Errors from the cleanup are dropped, so fehler keeps the message of the first failure.
        try {
            schließeTurnierDatenbank();
        } catch (const DatenbankFehler&) {
        }
        return false;
    }
    zustand.TurnierDatei = pfad;
    zeigeArbeitstag();
    Q_EMIT turnierGeoeffnet(pfad);
    return true;
}

// Reads the tournament header into zustand and the QVX label. The skin menu stays disabled until
// BT_TurnierCloseClick enables it again.
void TMainFRM::TurnierAfterOpen()
{
    Cursor& t = *m_turnier;
    aktion(QStringLiteral("Stoppen1"))->setEnabled(m_station->timerLäuft());
    aktion(QStringLiteral("SkinMenü"))->setEnabled(false);
    zustand.QVXEinTag = t.wahr(QStringLiteral("QVX")) && t.zahl(QStringLiteral("Dauer")) == 1;
    // Two courses over two days: the day is asked for, and QVX is switched off both in the file
    // and in zustand.
    if (t.zahl(QStringLiteral("Parcours")) == 2 && t.zahl(QStringLiteral("Dauer")) == 2) {
        zustand.TurnierTag = TurnierTagFRM()->frageTag();
        t.bearbeiten();
        t.setze(QStringLiteral("QVX"), false);
        t.speichern();
        t.aktualisieren();
        zustand.QVXModus = false;
        zustand.QVXEinTag = false;
    }
    // ZieleGesamt starts from ZieleP1 and takes ZieleP1 once more below when there is more than
    // one course: ZieleP1 = 28 and Parcours = 2 give 56.
    zustand.ZieleGesamt = int(t.zahl(QStringLiteral("ZieleP1")));
    if (t.wahr(QStringLiteral("Import"))) {
        m_lqvx->setText(QStringLiteral("Old"));
        zustand.AltImport = true;
    }
    if (t.wahr(QStringLiteral("QVX"))) {
        m_lqvx->setText(QStringLiteral("QVX"));
        m_lqvx->setToolTip(QStringLiteral("QVX = TRUE"));
        zustand.QVXModus = true;
        // Only with QVX also set in the Programm section: the season entries get the current year,
        // and the submenu is disabled when the pool is not open and shown when there is internet.
        if (m_ini->leseWahr(QStringLiteral("Programm"), QStringLiteral("QVX"))) {
            const QString jahr = QString::number(QDate::currentDate().year());
            aktion(QStringLiteral("Frühling"))->setText(QStringLiteral("Frühlingsturnier ") + jahr);
            aktion(QStringLiteral("Herbst"))->setText(QStringLiteral("Herbstturnier ") + jahr);
            QAction* qvxImport = aktion(QStringLiteral("QVX_Import"));
            if (!m_poolDb || !m_poolDb->istOffen())
                qvxImport->setEnabled(false);
            if (InternetVerbunden())
                qvxImport->setVisible(true);
            aktion(QStringLiteral("N4"))->setVisible(true);
        }
    }
    // More than one course turns QVXModus and AltImport off.
    if (t.zahl(QStringLiteral("Parcours")) > 1) {
        zustand.ZieleGesamt += int(t.zahl(QStringLiteral("ZieleP1")));
        zustand.QVXModus = false;
        zustand.AltImport = false;
    }
    // ZieleGes = 29 gives true, 28 gives false.
    zustand.ZieleUngerade = t.zahl(QStringLiteral("ZieleGes")) % 2 == 1;
    // The pool file is opened with the first tournament and kept afterwards; its indexes are
    // rebuilt on every opening.
    if (!m_pool)
        ladePool();
    if (m_poolDb && m_poolDb->istOffen())
        m_poolDb->ausführen(QStringLiteral("REINDEX"));
    zustand.ParcoursName1 = t.text(QStringLiteral("NameP1"));
    zustand.ParcoursName2 = t.text(QStringLiteral("NameP2"));
    // The station timer runs while a tournament is open; TurnierBeforeClose stops it.
    m_station->setzeTimer(true);
    InitTurnier();
}

void TMainFRM::TurnierBeforeClose()
{
    setWindowTitle(QStringLiteral("3D-Vendel"));
    m_station->setzeTimer(false);
}

void TMainFRM::SchützeAfterPost()
{
    knopf(QStringLiteral("BT_Kolventa"))->setEnabled(m_schütze && m_schütze->anzahl() > 0);
}

void TMainFRM::SchützeAfterClose()
{
    knopf(QStringLiteral("BT_Kolventa"))->setEnabled(false);
    m_fortschritt->setMaximum(100);
}

void TMainFRM::SchützeBeforeClose()
{
    // Put back the day-1 groups (the score-card window moves them for day 2) for every
    // archer, filter or not: a group above the first course's targets lies on course 2,
    // one from 1 to ZieleP1 on course 1, no day-1 group leaves the course as it is and
    // empties the group. One statement in one transaction.
    aktion(QStringLiteral("QVX_Import"))->setVisible(false);
    // The guard still is held for the rest of the method, across lifting the filter and the
    // update.
    Cursor& s = *m_schütze;
    ReaktionenAussetzen still(s);
    s.setzeGefiltert(false);
    // Without a tournament cursor p1 is 0, so every day-1 group above 0 lands on course 2. With p1
    // = 28, group 30 gives course 2, group 5 gives course 1, and group 0 keeps its course.
    const qint64 p1 = m_turnier ? m_turnier->zahl(QStringLiteral("ZieleP1")) : 0;
    Transaktion tx(*m_offen->datenbank());
    m_offen->datenbank()->ausführen(
        QStringLiteral("UPDATE \"Schütze\" SET "
                       "\"Parcours\" = CASE WHEN \"GruppeTag1\" > ? THEN 2 WHEN \"GruppeTag1\" > 0 THEN 1 ELSE \"Parcours\" END, "
                       "\"Gruppe\" = \"GruppeTag1\""),
        {p1});
    // If the update throws, bestätigen is skipped and the error leaves the method before
    // AlleAnwesend is disabled. schließeTurnierDatenbank passes it on once everything is closed.
    tx.bestätigen();
    aktion(QStringLiteral("AlleAnwesend"))->setEnabled(false);
}

// Takes the QVX and old-import state from the open header. QVX wins the label over Old, and the
// tooltip is set only for QVX.
void TMainFRM::übernehmeKopfZustand()
{
    zustand.QVXModus = m_turnier->wahr(QStringLiteral("QVX"));
    zustand.AltImport = m_turnier->wahr(QStringLiteral("Import"));
    if (zustand.QVXModus) {
        m_lqvx->setText(QStringLiteral("QVX"));
        m_lqvx->setToolTip(QStringLiteral("QVX = TRUE"));
    } else {
        m_lqvx->setText(zustand.AltImport ? QStringLiteral("Old") : QString());
    }
    zustand.ZieleUngerade = m_turnier->zahl(QStringLiteral("ZieleGes")) % 2 == 1;
}

void TMainFRM::schließeTurnierDatenbank()
{
    // Both cursors and the connection are closed on every path; an error while putting
    // back the groups is passed on afterwards (its transaction has been rolled back).
    if (m_offen->datenbank())
        Q_EMIT turnierWirdGeschlossen();
    // The signal goes out only while a connection is open, before any cursor closes. Only the
    // first error is kept, so one from closing Schütze takes precedence over one from Turnier.
    std::exception_ptr fehler;
    if (m_schütze) {
        try {
            m_schütze->schließen();
        } catch (...) {
            fehler = std::current_exception();
        }
    }
    if (m_turnier) {
        try {
            m_turnier->schließen();
        } catch (...) {
            if (!fehler)
                fehler = std::current_exception();
        }
    }
    // Cursors are deleted and reset on every path, so later checks of m_schütze and m_turnier see
    // no tournament.
    delete m_schütze;
    delete m_turnier;
    m_schütze = nullptr;
    m_turnier = nullptr;
    m_offen->schließen();
    zeigeArbeitstag();
    // The error is rethrown only after the cursors, the connection and the work-day display are
    // reset, so callers see the closed state even on error.
    if (fehler)
        std::rethrow_exception(fehler);
}

void TMainFRM::setzeKnöpfeOffen()
{
    knopf(QStringLiteral("BT_TurnierOpen"))->setEnabled(false);
    knopf(QStringLiteral("BT_TurnierClose"))->setEnabled(true);
    knopf(QStringLiteral("BT_Anmeldung"))->setEnabled(true);
    knopf(QStringLiteral("BT_SchiessKarten"))->setEnabled(true);
    // These three buttons need at least one archer; the others need only an open file.
    const bool schützen = m_schütze && m_schütze->anzahl() > 0;
    knopf(QStringLiteral("BT_Kolventa"))->setEnabled(schützen);
    knopf(QStringLiteral("BT_Ergebnisse"))->setEnabled(schützen);
    knopf(QStringLiteral("BT_Auswertung"))->setEnabled(schützen);
}

void TMainFRM::setzeKnöpfeGeschlossen()
{
    knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Neues Turnier"));
    knopf(QStringLiteral("BT_TurnierOpen"))->setEnabled(true);
    for (const char* n : {"BT_TurnierClose", "BT_Anmeldung", "BT_Kolventa", "BT_SchiessKarten", "BT_Ergebnisse", "BT_Auswertung"})
        knopf(QString::fromLatin1(n))->setEnabled(false);
    knopf(QStringLiteral("BT_TurnierNeu"))->setFocus();
}

// The current tournament is closed before the file dialog opens, so cancelling leaves none open.
void TMainFRM::BT_TurnierOpenClick()
{
    zeichneHintergrund();
    zustand.LetztesFenster = -1;
    BT_TurnierCloseClick();
    zustand.DatenImportOK = false;
    QString pfad = Dialoge::dateiÖffnen(this, QStringLiteral("Turnier öffnen"), QString(),
                                        QStringLiteral("3D-Vendrel Dateien (*.tm4 *.tm3 *.TM4 *.TM3)"));
    if (pfad.isEmpty())
        return;
    m_station->setzeTimer(false);

    // Old-format files skip the write check and go to the import path once opening fails. For
    // other files this check reports the exact reason, while a later opening failure is reported
    // only as an unsupported format.
    const bool altesFormat = Turnierdatei::istAltesFormat(pfad);
    QString grund;
    if (!altesFormat && QFileInfo(pfad).isFile() && !Turnierdatei::beschreibbar(pfad, &grund)) {
        Dialoge::fehler(this, grund);
        return;
    }
    if (!öffneTurnierDatei(pfad, &grund)) {
        if (!altesFormat) {
            Dialoge::fehler(this, QStringLiteral("Datenformat wird nicht unterstützt"));
            return;
        }
        if (!Dialoge::frage(this, QStringLiteral("Veraltetes Datenformat\r Versuchen die Daten zu Importieren? "),
                            QStringLiteral("Altes Datenformat"), QMessageBox::Warning))
            return;
        // An empty path comes back on cancel or failure, with DatenImportOK left false.
        const QString neu = DatenImport(pfad);
        if (!zustand.DatenImportOK)
            return;
        if (!öffneTurnierDatei(neu, &grund)) {
            Dialoge::fehler(this, QStringLiteral("Die neue Turnierdatei kann nicht geöffnet werden.\n%1").arg(grund));
            return;
        }
        pfad = neu;
    }
    übernehmeKopfZustand();
    // The path is stored with the suffix .tm4: "/daten/Cup.TM4" becomes "/daten/Cup.tm4".
    zustand.TurnierDatei = mitEndungTm4(pfad);
    SchließeAlleModulfenster();
    knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Turniereinstellungen"));
    // Every opening from the dialog leads to the settings window, which sets the caption
    // when it closes; until then (or without it) the caption already names the tournament.
    setWindowTitle(QStringLiteral("3D-Vendel - ") + m_turnier->text(QStringLiteral("Name")));
    // An existing settings window is raised instead of a second one being made.
    if (QWidget* w = modul(Modulfenster::Einstellungen))
        w->raise();
    else if (QWidget* neu = Modulfenster::erzeuge(Modulfenster::Einstellungen, *this))
        zeigeModul(Modulfenster::Einstellungen, neu);
    setzeKnöpfeOffen();
}

QString TMainFRM::DatenImport(const QString& altPfad)
{
    zustand.AltImport = false;
    zustand.DatenImportOK = false;
    // Offers a name from vorschlagNeueDatei; both flags stay false until the conversion succeeds.
    const QString neu = Dialoge::dateiSpeichern(this, QStringLiteral("Daten speichern"), vorschlagNeueDatei(altPfad),
                                                QStringLiteral("3D-Vendrel (*.tm4)"), QStringLiteral(".tm4"), true);
    if (neu.isEmpty())
        return {};
    QString grund;
    if (!konvertiereAltesTurnier(altPfad, neu, &grund)) {
        Dialoge::fehler(this, QStringLiteral("Die Daten konnten nicht importiert werden.\n%1").arg(grund));
        return {};
    }
    m_lqvx->setText(QStringLiteral("Old"));
    zustand.AltImport = true;
    zustand.DatenImportOK = true;
    return neu;
}

// Uses only the first command-line argument, which must exist and end in tm4 exactly as written,
// so "Cup.TM4" is passed over. It is called from the first showing and on every activation; once
// the file is open it returns true at once.
bool TMainFRM::OpenParamTurnier()
{
    if (m_argumente.isEmpty())
        return false;
    const QString pfad = m_argumente.first();
    const QFileInfo info(pfad);
    if (!info.exists() || info.suffix() != QLatin1String("tm4"))
        return false;
    // QFileInfo equality is used here, not a string comparison of the two paths.
    const bool schonOffen = turnierOffen() && QFileInfo(zustand.TurnierDatei) == QFileInfo(pfad);
    // Another tournament opened from the dialog stays open: the command line never
    // replaces it.
    if (turnierOffen() && !schonOffen)
        return false;
    // Activation asks again and again: the open file stays as it is, and so do the module
    // buttons and the station timer (a print run may have paused it).
    if (schonOffen)
        return true;
    QString grund;
    if (!info.isFile())
        grund = QStringLiteral("Das ist ein Ordner, keine Datei.");
    if (!grund.isEmpty() || !öffneTurnierDatei(pfad, &grund)) {
        // Double-clicking a file that cannot be used must not end in an empty window.
        if (m_abgewiesenePfad != info.absoluteFilePath() || m_abgewiesenStand != info.lastModified()) {
            m_abgewiesenePfad = info.absoluteFilePath();
            m_abgewiesenStand = info.lastModified();
            Dialoge::fehler(this,
                            QStringLiteral("Datenformat wird nicht unterstützt\n\n%1\n%2").arg(QDir::toNativeSeparators(pfad), grund));
        }
        return false;
    }
    zustand.TurnierDatei = pfad;
    übernehmeKopfZustand();
    // Taken from ZieleGes here, not from ZieleP1 as in TurnierAfterOpen.
    zustand.ZieleGesamt = int(m_turnier->zahl(QStringLiteral("ZieleGes")));
    setzeKnöpfeOffen();
    BerechneSchießKarte(zustand.ZieleGesamt);
    setzeStatus(QString());
    setWindowTitle(QStringLiteral("3D-Vendel - ") + m_turnier->text(QStringLiteral("Name")));
    m_station->setzeTimer(true);
    return true;
}

// Timer, station link and module windows are shut before the database, and the buttons switch to
// the closed state before it too. The window therefore ends up closed even when putting back the
// groups fails, and that error is shown only after the rest is reset.
void TMainFRM::BT_TurnierCloseClick()
{
    zeichneHintergrund();
    zustand.LetztesFenster = -1;
    m_station->setzeTimer(false);
    aktion(QStringLiteral("ImportDaten"))->setEnabled(false);
    m_station->trennen();
    aktion(QStringLiteral("Netzwerk1"))->setEnabled(false);
    SchließeAlleModulfenster();
    if (m_schütze)
        m_schütze->reaktionen.nachSpeichern = {}; // the cursor goes with the connection
    setzeKnöpfeGeschlossen();
    QString fehler;
    try {
        schließeTurnierDatenbank();
    } catch (const DatenbankFehler& e) {
        // A failure here rolls back every open transaction; the message is kept for the end.
        Datenbank::alleZurückrollen();
        fehler = e.meldung();
    }
    m_led->setzeBlinken(false);
    m_led->setzeFarbe(TLed::Farbe::Rot);
    m_led->setzeAn(false);
    setzeNetzwerkStatus(QStringLiteral("Netzwerk: Nicht verbunden"));
    m_fortschritt->setValue(0);
    m_topPanel->clear();
    m_lqvx->clear();
    aktion(QStringLiteral("SkinMenü"))->setEnabled(true);
    if (!fehler.isEmpty())
        Dialoge::fehler(this, QStringLiteral("Die Gruppen des ersten Tages konnten nicht zurückgeschrieben werden.\n%1").arg(fehler));
}

void TMainFRM::BT_TurnierNeuClick()
{
    SchließeAlleModulfenster();
    // The button's caption decides the mode: "Turniereinstellungen" means the settings window,
    // anything else means a new tournament.
    const bool offen = knopf(QStringLiteral("BT_TurnierNeu"))->text() == QLatin1String("Turniereinstellungen");
    const int art = offen ? Modulfenster::Einstellungen : Modulfenster::NeuesTurnier;
    QWidget* fenster = modul(art);
    if (fenster) {
        fenster->raise();
    } else {
        // Reopens the last file when the settings are wanted while it is closed; the result of the
        // call is not used.
        if (offen && !turnierOffen() && !zustand.TurnierDatei.isEmpty())
            öffneTurnierDatei(zustand.TurnierDatei);
        m_station->setzeTimer(false);
        fenster = Modulfenster::erzeuge(art, *this);
        if (fenster)
            zeigeModul(art, fenster);
    }
    // Without a dialog to enable them again the buttons stay as they are.
    if (fenster) {
        knopf(QStringLiteral("BT_TurnierNeu"))->setEnabled(false);
        knopf(QStringLiteral("BT_TurnierOpen"))->setEnabled(false);
    }
    knopf(QStringLiteral("BT_Kolventa"))->setEnabled(m_schütze && m_schütze->anzahl() > 0);
    zustand.LetztesFenster = -1;
    zeichneHintergrund();
}

ZielKopf TMainFRM::zielKopf() const
{
    ZielKopf k;
    // With no tournament open, the default ZielKopf is returned.
    if (!m_turnier)
        return k;
    k.ZieleGes = int(m_turnier->zahl(QStringLiteral("ZieleGes")));
    k.ZieleP1 = int(m_turnier->zahl(QStringLiteral("ZieleP1")));
    k.ZieleP2 = int(m_turnier->zahl(QStringLiteral("ZieleP2")));
    k.Parcours = int(m_turnier->zahl(QStringLiteral("Parcours")));
    k.Dauer = int(m_turnier->zahl(QStringLiteral("Dauer")));
    return k;
}

void TMainFRM::InitTurnier()
{
    // Cards are built in the QVX or old-import layout when either flag is set.
    InitKarten(zielKopf(), zustand.QVXModus || zustand.AltImport, zielMatrix, Karte1, Karte2);
}

// Passes on to the free function of the same name, with the same mode flag as InitTurnier.
void TMainFRM::BerechneSchießKarte(int AnzahlScheiben)
{
    ::BerechneSchießKarte(AnzahlScheiben, zielKopf(), zustand.QVXModus || zustand.AltImport, Karte1, Karte2);
}
