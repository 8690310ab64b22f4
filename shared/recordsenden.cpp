// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/recordsenden.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>

// Encodes the record and hands the bytes to the byte overload, so both overloads follow the same
// deadline and failure rules.
bool sendeVollständig(QAbstractSocket* socket, const TNetzwerkRecord& record, int wartezeitMs)
{
    return sendeVollständig(socket, record.kodieren(), wartezeitMs);
}

bool sendeVollständig(QAbstractSocket* socket, const QByteArray& daten, int wartezeitMs)
{
    // Guarded pointer: the nested event loops below may destroy the socket, and then s turns null
    // so the loop ends without touching it.
    QPointer<QAbstractSocket> s(socket);
    if (!s || s->state() != QAbstractSocket::ConnectedState)
        return false;
    qsizetype geschrieben = 0;
    while (geschrieben < daten.size()) {
        const qint64 n = s->write(daten.constData() + geschrieben, daten.size() - geschrieben);
        // A short write is continued from where it stopped; only a write of 0 or less ends the
        // attempt.
        if (n <= 0)
            return false;
        geschrieben += n;
    }
    s->flush();

    const QDeadlineTimer frist(wartezeitMs);
    while (s && s->bytesToWrite() > 0) {
        if (s->state() != QAbstractSocket::ConnectedState || frist.hasExpired())
            return false;
        QEventLoop warten;
        QObject::connect(s, &QAbstractSocket::bytesWritten, &warten, &QEventLoop::quit);
        QObject::connect(s, &QAbstractSocket::disconnected, &warten, &QEventLoop::quit);
        QObject::connect(s, &QAbstractSocket::errorOccurred, &warten, &QEventLoop::quit);
        QObject::connect(s, &QObject::destroyed, &warten, &QEventLoop::quit);
        // Each wait lasts at most 50 ms and at least 1 ms, so the state and deadline are checked
        // again even when no signal comes: with 3000 ms left it waits 50 ms, with 20 ms left it
        // waits 20 ms.
        QTimer::singleShot(std::chrono::milliseconds(std::clamp<qint64>(frist.remainingTime(), 1, 50)), &warten, &QEventLoop::quit);
        warten.exec();
    }
    // The bytes may be out while the link dropped during the last wait, so success also needs the
    // socket to still be connected.
    return s && s->state() == QAbstractSocket::ConnectedState;
}
