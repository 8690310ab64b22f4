// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A manager that connects to a station on loopback and then never reads, with a tiny
// receive window: a laptop that dropped off the network without closing its connection.
class StillerManager
{
public:
    explicit StillerManager(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int klein = 2048;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &klein, sizeof klein);
        sockaddr_in ziel{};
        ziel.sin_family = AF_INET;
        ziel.sin_port = htons(port);
        ziel.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_verbunden = ::connect(m_fd, reinterpret_cast<sockaddr*>(&ziel), sizeof ziel) == 0;
    }
    ~StillerManager() { ::close(m_fd); }
    StillerManager(const StillerManager&) = delete;
    StillerManager& operator=(const StillerManager&) = delete;
    bool verbunden() const { return m_verbunden; }

private:
    int m_fd = -1;
    bool m_verbunden = false;
};
