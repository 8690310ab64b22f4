// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/netzwerkrecord.h"

// The main window's link to the group station, as the other windows see it. Until the
// link client is built in, NichtVerbunden stands in: nothing is connected, nothing sent.
class StationsLink
{
public:
    virtual ~StationsLink() = default;

    virtual bool verbunden() const = 0;
    // Sends one record completely; false when not connected or the link broke.
    virtual bool sende(const TNetzwerkRecord& record) = 0;

    // Discovery timer (Timer1): print runs and place numbering pause it and put back the
    // state they found.
    virtual bool timerLäuft() const = 0;
    virtual void setzeTimer(bool an) = 0;

    // The settings dialog restarts the link when it is connected.
    virtual void neuStarten() = 0;

    // Closes the connection to the station, if there is one (closing a tournament).
    virtual void trennen() {}
};

class NichtVerbunden : public StationsLink
{
public:
    bool verbunden() const override { return false; }
    bool sende(const TNetzwerkRecord&) override { return false; }
    bool timerLäuft() const override { return m_timer; }
    void setzeTimer(bool an) override { m_timer = an; }
    void neuStarten() override {}

private:
    bool m_timer = false;
};

// Pauses the discovery timer for a scope and restores its earlier state on every way out.
class StationsTimerPause
{
public:
    explicit StationsTimerPause(StationsLink& link) : m_link(link), m_vorher(link.timerLäuft()) { m_link.setzeTimer(false); }
    ~StationsTimerPause() { m_link.setzeTimer(m_vorher); }
    StationsTimerPause(const StationsTimerPause&) = delete;
    StationsTimerPause& operator=(const StationsTimerPause&) = delete;

private:
    StationsLink& m_link;
    bool m_vorher;
};
