// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/modulfenster.h"

namespace Modulfenster {
namespace {
std::map<int, Fabrik>& fabriken()
{
    static std::map<int, Fabrik> f;
    return f;
}
} // namespace

void registriere(int art, Fabrik fabrik)
{
    if (fabrik)
        fabriken()[art] = std::move(fabrik);
    else
        fabriken().erase(art); // an empty factory takes the kind back out
}

bool hat(int art)
{
    return fabriken().count(art) > 0;
}

QWidget* erzeuge(int art, TMainFRM& main)
{
    const auto it = fabriken().find(art);
    return it == fabriken().end() ? nullptr : it->second(main);
}
} // namespace Modulfenster
