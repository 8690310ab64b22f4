// SPDX-License-Identifier: GPL-3.0-or-later
// Title-bar menus and skins of the main window.
#include "desk/mainfrm.h"

#include "desk/bilder.h"
#include "core/pfade.h"
#include "core/skinliste.h"
#include "desk/titelleiste.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

// Later lookups by name go through m_aktionen, so the object name must be set before this call. An
// entry with the same name replaces the earlier one, and an action renamed afterwards stays under
// its old key.
void TMainFRM::merke(QAction* a)
{
    m_aktionen[a->objectName()] = a;
}

// Name, state and visibility are set before the action is registered, so it can be found by this
// name at once.
QAction* TMainFRM::neueAktion(QMenu* menü, const QString& name, const QString& text, bool aktiv, bool sichtbar)
{
    auto* a = menü->addAction(text);
    a->setObjectName(name);
    a->setEnabled(aktiv);
    a->setVisible(sichtbar);
    merke(a);
    return a;
}

// Each menu's title action is registered under a name of its own ending in "Menü", separate from
// the menu's object name. Other code can then disable a whole menu by name, as the tournament code
// does with SkinMenü while a file is open.
void TMainFRM::baueMenüs()
{
    QMenuBar* leiste = menuBar();
    leiste->setObjectName(QStringLiteral("sTitleBar1"));
    // Left empty here; baueSkinMenü fills it from the skin folder.
    m_skinMen = leiste->addMenu(QStringLiteral("Skin"));
    m_skinMen->setObjectName(QStringLiteral("SkinMen"));
    m_skinMen->menuAction()->setObjectName(QStringLiteral("SkinMenü"));
    merke(m_skinMen->menuAction());

    QMenu* netz = leiste->addMenu(QStringLiteral("Netzwerk"));
    netz->setObjectName(QStringLiteral("Netzwerk"));
    netz->menuAction()->setObjectName(QStringLiteral("NetzwerkMenü"));
    merke(netz->menuAction());
    // Both start disabled; Stoppen1 later follows whether the station timer runs.
    neueAktion(netz, QStringLiteral("Netzwerk1"), QStringLiteral("Neu Starten"), false);
    neueAktion(netz, QStringLiteral("Stoppen1"), QStringLiteral("Stoppen"), false);

    // "Info" and "Datei" sit at the right end of the same bar.
    Titelleiste::rechtsBeginnen(leiste);
    QMenu* info = leiste->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("InfoMenu"));
    info->menuAction()->setObjectName(QStringLiteral("InfoMenü"));
    merke(info->menuAction());
    neueAktion(info, QStringLiteral("N1"), QStringLiteral("über 3D-Vendrel"));
    info->addSeparator();
    neueAktion(info, QStringLiteral("SerchUpdate"), QStringLiteral("Nach Updates suchen..."), false);
    neueAktion(info, QStringLiteral("N6"), QStringLiteral("Änderungen in Version"), true, false);

    QMenu* datei = leiste->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("DateiMen"));
    datei->menuAction()->setObjectName(QStringLiteral("HistoryMenü"));
    merke(datei->menuAction());
    neueAktion(datei, QStringLiteral("ImportDaten"), QStringLiteral("Daten importieren"), false);
    datei->addSeparator();
    // baueSkinMenü copies this icon onto every skin entry, so the bar must be built before the
    // skin menu.
    QAction* historyEdit = neueAktion(datei, QStringLiteral("HistoryEdit"), QStringLiteral("History bearbeiten"));
    historyEdit->setIcon(Bilder::symbol(QStringLiteral(":/bilder/history.png")));
    datei->addSeparator();
    neueAktion(datei, QStringLiteral("AlleAnwesend"), QStringLiteral("Alle Schützen Anwesend"), false);
    // Hidden separator, registered as N4 so the tournament code can show it together with the QVX
    // submenu.
    QAction* n4 = datei->addSeparator();
    n4->setObjectName(QStringLiteral("N4"));
    n4->setVisible(false);
    merke(n4);
    QMenu* qvx = datei->addMenu(QStringLiteral("QVX-Daten Importieren"));
    qvx->setObjectName(QStringLiteral("QVX_ImportMenu"));
    qvx->menuAction()->setObjectName(QStringLiteral("QVX_Import"));
    // The submenu is shown only for a QVX tournament with an internet connection, and
    // zeigeInternetZustand switches its text when there is none.
    qvx->menuAction()->setVisible(false);
    merke(qvx->menuAction());
    neueAktion(qvx, QStringLiteral("Frühling"), QStringLiteral("Frühlingsturnier"));
    neueAktion(qvx, QStringLiteral("Herbst"), QStringLiteral("Herbstturnier"));
    // F10 walks the bar from its first menu, as on the desktops our users come from.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, leiste, [leiste] { Titelleiste::öffneErstesMenü(leiste); });
}

// The loop runs over the list that actions() returns by value, so removing entries does not
// disturb it. Each old entry also leaves m_aktionen before it is deleted.
void TMainFRM::baueSkinMenü()
{
    for (QAction* a : m_skinMen->actions()) {
        m_aktionen.erase(a->objectName());
        m_skinMen->removeAction(a);
        delete a;
    }
    const QStringList namen = Skins::menüNamen(Pfade::skinOrdner());
    const QIcon bild = aktion(QStringLiteral("HistoryEdit"))->icon();
    for (int i = 0; i < namen.size(); ++i) {
        auto* a = new QAction(namen[i].trimmed(), m_skinMen);
        // Names are Skin0, Skin1 and so on by position in the list, so the name that belongs to a
        // given skin follows the folder's order.
        a->setObjectName(QStringLiteral("Skin%1").arg(i));
        a->setCheckable(true);
        a->setIcon(bild);
        connect(a, &QAction::triggered, this, [this, a] { SkinClick(a); });
        m_skinMen->addAction(a);
        merke(a);
    }
}

// Checks are kept exclusive by hand: all entries are cleared, then only the clicked one is set.
void TMainFRM::SkinClick(QAction* eintrag)
{
    for (QAction* a : m_skinMen->actions())
        a->setChecked(false);
    eintrag->setChecked(true);
    wendeSkinAn(Skins::nameAusMenü(eintrag->text()));
}

// speichereFenster writes m_skin back when the window closes; the style sheet applies to the whole
// application.
void TMainFRM::wendeSkinAn(const QString& name)
{
    m_skin = name;
    qApp->setStyleSheet(Skins::stilvorlage(name, Pfade::skinOrdner()));
    zeichneHintergrund();
}
