// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/einzelinstanz.h"

#include "core/pfade.h"

Doppelstart::Doppelstart(const QString& name)
    : m_pfad(Pfade::tempOrdner() + name + QStringLiteral(".lock")), m_sperre(std::make_unique<QLockFile>(m_pfad))
{
    // 0: only a lock whose process no longer exists counts as stale.
    m_sperre->setStaleLockTime(0);
}

Doppelstart::~Doppelstart() = default;

bool Doppelstart::erwerben()
{
    if (m_sperre->isLocked())
        return true;
    if (m_sperre->tryLock(0))
        return true;
    // A lock of a process that is gone: tryLock() removes it itself when it can tell;
    // removeStaleLockFile() covers the case of a lock file it could not read.
    if (m_sperre->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString rechner, programm;
        if (!m_sperre->getLockInfo(&pid, &rechner, &programm) && m_sperre->removeStaleLockFile())
            return m_sperre->tryLock(0);
    }
    return false;
}

bool Doppelstart::gehalten() const
{
    return m_sperre->isLocked();
}
