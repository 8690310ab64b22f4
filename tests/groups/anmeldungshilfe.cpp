// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/groups/anmeldungshilfe.h"

#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "desk/modulfenster.h"
#include "registration/anmeldungfrm.h"
#include "registration/installation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>

namespace Anmeldungshilfe {
namespace {
// Looks up the module window registered for Modulfenster::Anmeldung and casts it, so the result is
// null both when no such window exists and when it is of another class.
TAnmeldungFRM* fenster(TMainFRM& main)
{
    return qobject_cast<TAnmeldungFRM*>(main.modul(Modulfenster::Anmeldung));
}
} // namespace

void installiere(TMainFRM& main)
{
    installiereAnmeldung(main);
}

bool öffne(TMainFRM& main)
{
    // Opens the window the way the module button does; success is judged only by whether the
    // window can be found afterwards.
    main.oeffneModulKnopf(Modulfenster::Anmeldung);
    return fenster(main) != nullptr;
}

// Expects the window to be open already, because f is dereferenced unchecked. Class and bow are
// picked by exact item text, and day 1 is ticked before saving.
void erfasse(TMainFRM& main, const QString& name, const QString& verein, const QString& klasse, const QString& bogen)
{
    TAnmeldungFRM* f = fenster(main);
    f->findChild<QComboBox*>(QStringLiteral("Name"))->setEditText(name);
    f->findChild<QComboBox*>(QStringLiteral("Verein"))->setEditText(verein);
    auto* k = f->findChild<QComboBox*>(QStringLiteral("Klasse"));
    k->setCurrentIndex(k->findText(klasse));
    auto* b = f->findChild<QComboBox*>(QStringLiteral("Bogen"));
    b->setCurrentIndex(b->findText(bogen));
    f->findChild<QCheckBox*>(QStringLiteral("Tag1"))->setChecked(true);
    f->SpeichernClick();
}

bool lösche(TMainFRM& main, const QString& name)
{
    TAnmeldungFRM* f = fenster(main);
    // Returns false without touching the window when no archer of that name is found.
    if (!f->schütze().finde(QStringLiteral("Name"), name))
        return false;
    // The yes answer is queued before the click so the confirmation dialog that LoeschenClick
    // raises answers itself.
    Dialoge::setzeNächsteAntwort(int(QMessageBox::Yes));
    f->LoeschenClick();
    return true;
}
} // namespace Anmeldungshilfe
