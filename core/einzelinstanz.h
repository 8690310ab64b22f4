// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Keeps a second copy of a program from starting: a lock file "<name>.lock" in the temp
// folder, held for the life of this object. A lock left behind by a crashed copy (its
// process is gone) is taken over; a running copy's lock never ages out.
class Doppelstart
{
public:
    explicit Doppelstart(const QString& name);
    ~Doppelstart();
    Doppelstart(const Doppelstart&) = delete;
    Doppelstart& operator=(const Doppelstart&) = delete;

    // True when this is the only running copy (the lock is now ours).
    bool erwerben();
    bool gehalten() const;
    QString pfad() const { return m_pfad; }

private:
    QString m_pfad;
    std::unique_ptr<QLockFile> m_sperre;
};
