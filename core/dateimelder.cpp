#include "core/dateimelder.h"

Dateimelder& Dateimelder::instanz()
{
    static Dateimelder melder;
    return melder;
}
