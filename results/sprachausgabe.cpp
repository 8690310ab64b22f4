// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/sprachausgabe.h"

#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

QtSprachausgabe::QtSprachausgabe(const QString& engine)
{
    // Every early return leaves m_tts empty, so bereit() is false and sage() stays silent.
    if (QTextToSpeech::availableEngines().isEmpty())
        return;
    if (!engine.isEmpty() && !QTextToSpeech::availableEngines().contains(engine))
        return;
    // A named engine is created only after the check above found it among the available engines.
    m_tts = engine.isEmpty() ? std::make_unique<QTextToSpeech>() : std::make_unique<QTextToSpeech>(engine);
    if (m_tts->state() == QTextToSpeech::Error) {
        m_tts.reset();
        return;
    }
    for (const QLocale& l : m_tts->availableLocales())
        if (l.language() == QLocale::German) {
            m_tts->setLocale(l);
            const auto stimmen = m_tts->availableVoices();
            if (!stimmen.isEmpty())
                m_tts->setVoice(stimmen.first());
            break;
        }
    // 0.0 is the normal rate and 1.0 full volume.
    m_tts->setRate(0.0);
    m_tts->setVolume(1.0);
}

QtSprachausgabe::~QtSprachausgabe() = default;

bool QtSprachausgabe::bereit() const
{
    // Checked on each call, because the engine can enter the error state after construction.
    return m_tts && m_tts->state() != QTextToSpeech::Error;
}

void QtSprachausgabe::sage(const QString& text)
{
    if (bereit())
        m_tts->say(text);
}
