// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

// The printer for a list window's print: a system printer by name, or for "PDF-Datei" (or no
// choice) a PDF file the user names, proposed as `vorschlag`.pdf next to the tournament file.
// Returns nullptr when the user cancels the file dialog.
std::unique_ptr<QPrinter> listenDrucker(QWidget* eltern, const QString& ziel, const QString& vorschlag, const QString& turnierDatei);
