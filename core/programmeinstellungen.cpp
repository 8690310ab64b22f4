// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/programmeinstellungen.h"

#include "core/inidatei.h"

namespace {
// The one section every key below is read from and written to.
const QString abschnitt = QStringLiteral("Programm");
}

Programmwerte leseProgrammwerte(const IniDatei& ini)
{
    // Starting from the struct's defaults and passing each as the fallback keeps a missing key at
    // its default value.
    Programmwerte w;
    w.WindowState = ini.leseZahl(abschnitt, QStringLiteral("WindowState"), w.WindowState);
    w.Width = ini.leseZahl(abschnitt, QStringLiteral("Width"), w.Width);
    w.Height = ini.leseZahl(abschnitt, QStringLiteral("Height"), w.Height);
    w.Left = ini.leseZahl(abschnitt, QStringLiteral("Left"), w.Left);
    w.Top = ini.leseZahl(abschnitt, QStringLiteral("Top"), w.Top);
    w.SkinNo = ini.leseZahl(abschnitt, QStringLiteral("SkinNo"), w.SkinNo);
    w.Skin = ini.leseText(abschnitt, QStringLiteral("Skin"), w.Skin);
    // QVX is read here but never written back by schreibeProgrammwerte, so whatever value the file
    // holds stays untouched.
    w.QVX = ini.leseWahr(abschnitt, QStringLiteral("QVX"), w.QVX);
    return w;
}

bool schreibeProgrammwerte(IniDatei& ini, const Programmwerte& w)
{
    // The writes between beginneStapel and beendeStapel form one batch, and the result of ending
    // it is what the caller gets.
    ini.beginneStapel();
    // Only 2 or 0 is written: any WindowState other than 2 is saved as 0.
    ini.schreibeZahl(abschnitt, QStringLiteral("WindowState"), w.maximiert() ? 2 : 0);
    // Skipping size, position and SkinNo while maximised leaves whatever the file held for them,
    // so the last normal placement is read back on the next start.
    if (!w.maximiert()) {
        ini.schreibeZahl(abschnitt, QStringLiteral("Width"), w.Width);
        ini.schreibeZahl(abschnitt, QStringLiteral("Height"), w.Height);
        ini.schreibeZahl(abschnitt, QStringLiteral("Left"), w.Left);
        ini.schreibeZahl(abschnitt, QStringLiteral("Top"), w.Top);
        ini.schreibeZahl(abschnitt, QStringLiteral("SkinNo"), w.SkinNo);
    }
    ini.schreibeText(abschnitt, QStringLiteral("Skin"), w.Skin);
    return ini.beendeStapel();
}
