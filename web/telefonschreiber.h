// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/erfassung.h"
#include "web/telefoneingabe.h"
#include "web/zugang.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <optional>

// Stores phones' scores on a thread of its own, through a read-write connection of that
// thread: the store's transaction, its checks and the commit with its wait for the disk
// never hold the desk's event loop. One store after the other, in the order they came.
class Telefonschreiber : public QObject
{
public:
    explicit Telefonschreiber(QObject* parent = nullptr);
    ~Telefonschreiber() override;

    // Runs Telefoneingabe::einreichen on the file at `pfad`; `fertig` gets its answer on
    // this object's thread once the commit returned, or nullopt when the file was busy or
    // failed (nothing was stored).
    using Fertig = std::function<void(std::optional<Telefoneingabe::Antwort>)>;
    void reiche(const QString& pfad, const Erfassung::Kopf& kopf, const Zugang::Eintrag& zugang, const Telefoneingabe::Eingabe& eingabe,
                Fertig fertig);
    // Closes the connection after the stores in flight (the server stopped).
    void schließen();

private:
    struct Arbeiter;
    QThread m_faden;
    Arbeiter* m_arbeiter = nullptr;
};
