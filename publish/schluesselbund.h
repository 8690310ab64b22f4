// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "publish/passwortspeicher.h"

// The desktop's secret store through QtKeychain (Secret Service, KWallet). Never falls
// back to a file: without a store, reads answer nullopt and writes are dropped, and the
// program asks for the password once per run instead.
class Schlüsselbund : public Passwortspeicher
{
public:
    void lies(const QString& kennung, std::function<void(std::optional<QString>)> antwort) override;
    void schreib(const QString& kennung, const QString& passwort) override;
    void lösche(const QString& kennung) override;
};
