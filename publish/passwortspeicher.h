// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>

// Where passwords of publishing targets are kept between program runs: the desktop's
// secret store. Answers arrive later (the store may ask the user to unlock it); nullopt
// when there is no entry or no store.
class Passwortspeicher
{
public:
    virtual ~Passwortspeicher() = default;
    virtual void lies(const QString& kennung, std::function<void(std::optional<QString>)> antwort) = 0;
    virtual void schreib(const QString& kennung, const QString& passwort) = 0;
    virtual void lösche(const QString& kennung) = 0;
};
