// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QTextToSpeech;

// Spoken announcements of entered points (club mode).
class Sprachausgabe
{
public:
    virtual ~Sprachausgabe() = default;
    // Speaks text without waiting for the end; does nothing when no voice is available.
    virtual void sage(const QString& text) = 0;
};

// The system's text-to-speech at normal rate and full volume, with a German voice where one
// is installed. Without a usable speech engine it stays silent.
class QtSprachausgabe : public Sprachausgabe
{
public:
    // engine: a Qt speech engine name, empty for the default one.
    explicit QtSprachausgabe(const QString& engine = {});
    ~QtSprachausgabe() override;
    void sage(const QString& text) override;
    bool bereit() const;

private:
    std::unique_ptr<QTextToSpeech> m_tts;
};
