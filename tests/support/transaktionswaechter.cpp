// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/transaktionswaechter.h"

#include "core/datenbank.h"
#include "desk/dialoge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaEnum>
#include <QMutex>

#include <atomic>
#include <cstdio>

namespace Transaktionswaechter {
namespace {
// Until the import and the place numbering hand their work to the event loop no longer,
// the guard reports; switching it to failing is this one line.
constexpr Modus Standard = Modus::Scheitern;

std::atomic<Modus> aktuell{Standard};
QMutex aufzeichnungSperre;
QStringList aufgezeichnet;
thread_local bool imWächter = false;

// Events that only the event loop delivers: anything from outside the running call.
bool vomEreignisLoop(const QEvent* e)
{
    // A widget's repaint() paints at once and marks its paint event spontaneous; every other
    // spontaneous event (input, activation, expose) comes from the window system by the loop.
    if (e->spontaneous())
        return e->type() != QEvent::Paint;
    switch (e->type()) {
    case QEvent::Timer:
    case QEvent::SockAct:
    case QEvent::SockClose:
    case QEvent::MetaCall:
    case QEvent::DeferredDelete:
    case QEvent::Quit:
        return true;
    default:
        return false;
    }
}

QString beschreibe(const QObject* empfänger)
{
    if (!empfänger)
        return QStringLiteral("(kein Empfänger)");
    QString text = QString::fromLatin1(empfänger->metaObject()->className());
    if (!empfänger->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(empfänger->objectName());
    return text;
}

void verstoß(const QString& was)
{
    const QString text = QStringLiteral("Ereignis während einer offenen Schreibtransaktion: %1").arg(was);
    switch (aktuell.load()) {
    case Modus::Aufzeichnen: {
        QMutexLocker sperre(&aufzeichnungSperre);
        aufgezeichnet << text;
        return;
    }
    case Modus::Melden:
        std::fprintf(stderr, "WARNUNG: %s\n", text.toLocal8Bit().constData());
        return;
    case Modus::Scheitern:
        std::fprintf(stderr, "FEHLER: %s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        std::abort();
    }
}

bool beiEreignis(void** daten)
{
    if (imWächter)
        return false;
    imWächter = true;
    const auto* empfänger = static_cast<QObject*>(daten[0]);
    const auto* e = static_cast<QEvent*>(daten[1]);
    if (e && Datenbank::offeneSchreibtransaktionen() > 0 && vomEreignisLoop(e)) {
        const char* typ = QMetaEnum::fromType<QEvent::Type>().valueToKey(e->type());
        verstoß(QStringLiteral("%1 an %2").arg(typ ? QString::fromLatin1(typ) : QString::number(e->type()), beschreibe(empfänger)));
    }
    imWächter = false;
    return false; // the event goes on as usual
}
} // namespace

Modus standardModus()
{
    return Standard;
}

void einrichten()
{
    static const bool eingerichtet = QInternal::registerCallback(QInternal::EventNotifyCallback, &beiEreignis);
    Q_UNUSED(eingerichtet);
    // Prompts answered by the test seam never reach the event loop; the real ones would.
    Dialoge::setzeTransaktionsprüfung([](const QString& was) { verstoß(QStringLiteral("modaler Dialog ") + was); });
}

void setzeModus(Modus m)
{
    aktuell = m;
}

Modus modus()
{
    return aktuell.load();
}

QStringList verstöße()
{
    QMutexLocker sperre(&aufzeichnungSperre);
    QStringList liste;
    liste.swap(aufgezeichnet);
    return liste;
}
} // namespace Transaktionswaechter
