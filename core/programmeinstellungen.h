// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class IniDatei;

// Section "Programm" of the settings file: window placement, skin and club mode.
struct Programmwerte
{
    int WindowState = 0; // 2 = maximised
    int Width = 1000;
    int Height = 740;
    int Left = 0;
    int Top = 0;
    int SkinNo = 0;
    QString Skin = QStringLiteral("internal");
    bool QVX = false;

    bool maximiert() const { return WindowState == 2; }
};

// Missing keys give the defaults above.
Programmwerte leseProgrammwerte(const IniDatei& ini);

// At close: a maximised window writes only "WindowState" and "Skin"; otherwise the size,
// position and "SkinNo" as well. "QVX" is never written here.
bool schreibeProgrammwerte(IniDatei& ini, const Programmwerte& werte);
