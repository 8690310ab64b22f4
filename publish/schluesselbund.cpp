// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/schluesselbund.h"

#include <qt6keychain/keychain.h>

namespace {
// Every entry is stored under this one service name; kennung is the key inside it, so one target's
// password cannot overwrite another's.
const QString kDienst = QStringLiteral("3D-Vendrel Veröffentlichen");
}

void Schlüsselbund::lies(const QString& kennung, std::function<void(std::optional<QString>)> antwort)
{
    auto* job = new QKeychain::ReadPasswordJob(kDienst);
    // The job deletes itself after it finishes, so nothing here has to own it.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(kennung);
    // Any error, a missing entry included, answers nullopt, so the caller cannot tell "no entry"
    // from "no store".
    QObject::connect(job, &QKeychain::Job::finished, job, [antwort = std::move(antwort)](QKeychain::Job* j) {
        auto* r = static_cast<QKeychain::ReadPasswordJob*>(j);
        antwort(r->error() == QKeychain::NoError ? std::optional<QString>(r->textData()) : std::nullopt);
    });
    job->start();
}

// The job is not watched: a failed write is not reported.
void Schlüsselbund::schreib(const QString& kennung, const QString& passwort)
{
    auto* job = new QKeychain::WritePasswordJob(kDienst);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(kennung);
    job->setTextData(passwort);
    job->start();
}

void Schlüsselbund::lösche(const QString& kennung)
{
    auto* job = new QKeychain::DeletePasswordJob(kDienst);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(kennung);
    job->start();
}
