// SPDX-License-Identifier: GPL-3.0-or-later
// Start, activation and end of the main window; section "Programm" of the settings file.
#include "desk/mainfrm.h"

#include "core/pfade.h"
#include "core/poollisten.h"
#include "core/programmeinstellungen.h"
#include "desk/dialoge.h"
#include "desk/led.h"
#include "desk/splashfrm.h"
#include "desk/statusfeld.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <utility>

void TMainFRM::ladePool()
{
    const QString pfad = Pfade::poolDatei();
    QString fehler;
    if (!QFileInfo::exists(pfad) && !schreibeVorlage(QStringLiteral("HISTORY"), pfad, &fehler)) {
        Dialoge::warnung(this, QStringLiteral("Die Schützen-History kann nicht angelegt werden.\n%1").arg(fehler));
        return;
    }
    m_poolDb = std::make_unique<Datenbank>(pfad);
    if (!m_poolDb->öffnen({QStringLiteral("Pool")}, &fehler)) {
        Dialoge::warnung(this, QStringLiteral("Die Schützen-History kann nicht geöffnet werden.\n%1").arg(fehler));
        return;
    }
    // Neither the cursor's rows nor the lists are needed for the first picture: the cursor
    // reads when first asked for (Pool()), the lists follow the first showing.
    m_pool = new Cursor(*m_poolDb, QStringLiteral("Pool"), this);
    m_pool->setzeIndex(QStringLiteral("ByName"));
}

Cursor* TMainFRM::Pool() const
{
    if (m_pool && !m_pool->istOffen() && !m_geschlossen && m_poolDb && m_poolDb->istOffen())
        m_pool->öffnen();
    return m_pool;
}

bool TMainFRM::aktualisierePoolListen()
{
    if (!m_pool || !m_poolDb || !m_poolDb->istOffen())
        return false;
    const Änderungsprotokoll::Stand stand = m_poolDb->stand();
    if (m_poolListenGefüllt && stand.epoche == m_poolListenStand.epoche && stand.nummer == m_poolListenStand.nummer)
        return false;
    // An open pool cursor catches up by the rows changed since its last read, and then holds
    // all the lists need; before its first use only the two columns are read.
    const bool ausCursor = m_pool->istOffen();
    if (ausCursor) {
        if (m_pool->gefiltert())
            m_pool->setzeGefiltert(false);
        else
            m_pool->aktualisieren();
    }
    if (!(m_poolListenGefüllt && ergänzeAngehängte(stand))) {
        PoolListen listen = ausCursor && m_pool->index() == QStringLiteral("ByName") ? poolListenAus(*m_pool) : lesePoolListen(*m_poolDb);
        PoolNamen = std::move(listen.namen);
        PoolVereine = std::move(listen.vereine);
        m_poolListenLetzteZeile = -1;
        m_poolDb->liesZeilen(QStringLiteral("SELECT MAX(rowid) FROM \"Pool\""), {},
                             [this](const Zeilenleser::Zeile& z) { m_poolListenLetzteZeile = z.wert(0).toLongLong(); });
    }
    m_poolListenStand = m_poolDb->stand();
    m_poolListenGefüllt = true;
    Q_EMIT poolListenGeaendert();
    return true;
}

bool TMainFRM::ergänzeAngehängte(const Änderungsprotokoll::Stand& stand)
{
    // Only entries appended since (a save in the registration window): they go into their
    // places. An edited or deleted entry may take a value out of the lists: read afresh.
    QVector<qint64> zeilen;
    if (m_poolListenLetzteZeile < 0 || stand.epoche != m_poolListenStand.epoche ||
        !m_poolDb->protokoll().seit(m_poolListenStand, m_pool->tabelle(), 64, zeilen))
        return false;
    std::sort(zeilen.begin(), zeilen.end());
    if (!zeilen.isEmpty() && zeilen.first() <= m_poolListenLetzteZeile)
        return false;
    QList<QPair<QString, QString>> einträge;
    for (const qint64 zeile : std::as_const(zeilen))
        m_poolDb->liesZeilen(QStringLiteral("SELECT \"Name\", \"Verein\" FROM \"Pool\" WHERE rowid = ?"), {zeile},
                             [&einträge](const Zeilenleser::Zeile& z) {
                                 einträge.append({z.wert(0).toString(), z.wert(1).toString()});
                             });
    PoolListen listen{std::move(PoolNamen), std::move(PoolVereine)};
    ergänzePoolListen(listen, einträge);
    PoolNamen = std::move(listen.namen);
    PoolVereine = std::move(listen.vereine);
    if (!zeilen.isEmpty())
        m_poolListenLetzteZeile = zeilen.last();
    return true;
}

void TMainFRM::setVisible(bool sichtbar)
{
    // Skin, stored size and skin menu are in place before the window is polished and laid
    // out for the first time; set afterwards, every widget would be styled and laid out twice.
    if (sichtbar && !m_vorbereitet) {
        m_vorbereitet = true;
        vorErsterAnzeige();
    }
    QMainWindow::setVisible(sichtbar);
}

void TMainFRM::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_ersteAnzeigeErledigt) {
        m_ersteAnzeigeErledigt = true;
        if (QWindow* fenster = windowHandle()) {
            m_wartetAufBild = true;
            fenster->installEventFilter(this);
        }
        // A window that is not exposed soon (started minimised) catches up all the same.
        QTimer::singleShot(2000, this, [this] { nachErsterAnzeige(); });
        ersteAnzeige();
    }
}

void TMainFRM::nachErsterAnzeige()
{
    if (m_nachgeholt || m_geschlossen)
        return;
    m_nachgeholt = true;
    // The windows built here get styled and laid out now instead of before the first picture.
    const auto arbeiten = std::exchange(m_nachErstemBild, {});
    for (const auto& [kontext, arbeit] : arbeiten)
        if (kontext && !m_geschlossen)
            arbeit();
    zeigeInternetZustand();
    if (m_poolListenGefüllt)
        return;
    setzeStatus(QStringLiteral("Lade History..."));
    m_status1->repaint();
    try {
        // The pool's rows are read now, while the new window is looked at, rather than when
        // the registration window first opens; the lists then come from them.
        Pool();
        aktualisierePoolListen();
    } catch (...) {
        setzeStatus(QString());
        throw;
    }
    setzeStatus(QString());
}

void TMainFRM::nachErstemBild(QObject* kontext, std::function<void()> arbeit)
{
    if (m_nachgeholt)
        arbeit();
    else
        m_nachErstemBild.emplace_back(kontext, std::move(arbeit));
}

void TMainFRM::zeigeInternetZustand()
{
    QAction* qvxImport = aktion(QStringLiteral("QVX_Import"));
    if (InternetVerbunden()) {
        qvxImport->setText(QStringLiteral("QVX-Daten Importieren"));
        aktion(QStringLiteral("SerchUpdate"))->setEnabled(true);
        Q_EMIT updatePruefungFaellig();
    } else {
        aktion(QStringLiteral("Frühling"))->setEnabled(false);
        aktion(QStringLiteral("Herbst"))->setEnabled(false);
        qvxImport->setVisible(false);
        aktion(QStringLiteral("SerchUpdate"))->setEnabled(false);
        qvxImport->setText(QStringLiteral("Keine Internetverbindung"));
    }
}

void TMainFRM::vorErsterAnzeige()
{
    // The internet state (network information, then the update check) and the pool's lists
    // wait until the window is on screen: nachErsterAnzeige().
    baueSkinMenü();

    const Programmwerte werte = leseProgrammwerte(*m_ini);
    SkinNr = werte.SkinNo;
    zustand.QVXModus = werte.QVX;
    if (zustand.QVXModus) {
        m_lqvx->setText(QStringLiteral("QVX"));
        m_lqvx->setToolTip(QStringLiteral("QVX = TRUE"));
    } else {
        m_lqvx->clear();
        m_lqvx->setToolTip(QStringLiteral("QVX = FALSE"));
    }
    if (werte.maximiert()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        move(werte.Left, werte.Top);
        resize(werte.Width, werte.Height);
    }
    if (TSplashFRM* s = TSplashFRM::aktiv()) {
        s->schritt(QStringLiteral("Fertig."), 100);
        delete s;
    }
    // The skin last, once the splash window is gone: a new style sheet restyles every widget
    // there is, that window's as well.
    wendeSkinAn(werte.Skin);
}

void TMainFRM::ersteAnzeige()
{
    zeichneHintergrund();
    // The activation that follows the first showing sets the button caption; without a
    // window manager there may be none, so it is set here as well.
    if (!m_argumente.isEmpty() && OpenParamTurnier())
        knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Turniereinstellungen"));
}

void TMainFRM::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_ersteAnzeigeErledigt && !m_geschlossen)
        FormActivate();
}

void TMainFRM::FormActivate()
{
    zeigeArbeitstag();
    if (OpenParamTurnier())
        knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Turniereinstellungen"));
    aktion(QStringLiteral("Stoppen1"))->setEnabled(m_station->timerLäuft());
}

void TMainFRM::speichereFenster()
{
    Programmwerte werte = leseProgrammwerte(*m_ini);
    werte.WindowState = isMaximized() ? 2 : 0;
    werte.Width = width();
    werte.Height = height();
    werte.Left = x();
    werte.Top = y();
    werte.SkinNo = SkinNr;
    werte.Skin = m_skin.isEmpty() ? werte.Skin : m_skin;
    schreibeProgrammwerte(*m_ini, werte);
}

void TMainFRM::kompaktiere(Datenbank& db)
{
    db.kompaktieren([this](int prozent) {
        m_fortschritt->setMaximum(100);
        m_fortschritt->setValue(prozent);
        if (m_fortschritt->isVisible())
            m_fortschritt->repaint(); // no event loop runs while the file is rebuilt
    });
}

void TMainFRM::closeEvent(QCloseEvent* e)
{
    if (m_geschlossen) {
        e->accept();
        return;
    }
    m_geschlossen = true;
    m_station->setzeTimer(false);
    speichereFenster();
    PoolNamen.clear();
    PoolVereine.clear();
    for (QAction* a : m_skinMen->actions())
        m_aktionen.erase(a->objectName());
    m_skinMen->clear();

    // A failure while putting back groups or compacting must not keep the program from
    // ending: the error is shown, the transaction is rolled back, the rest goes on.
    auto schritt = [this](const std::function<void()>& arbeit) {
        try {
            arbeit();
        } catch (const DatenbankFehler& f) {
            Datenbank::alleZurückrollen();
            Dialoge::fehler(this, f.meldung());
        }
    };
    if (m_schütze)
        schritt([this] { m_schütze->schließen(); });
    if (m_pool)
        schritt([this] {
            m_pool->schließen();
            kompaktiere(*m_poolDb);
        });
    zielMatrix.freigeben();
    SchließeAlleModulfenster();
    if (m_offen->datenbank())
        schritt([this] {
            if (m_turnier)
                m_turnier->schließen();
            kompaktiere(*m_offen->datenbank());
        });
    schritt([this] { schließeTurnierDatenbank(); });
    e->accept();
}
