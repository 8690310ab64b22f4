// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Builds tournament, pool and older-format files for tests, straight from the templates.
namespace Testdaten {

struct Turnier
{
    QString name = QStringLiteral("Testturnier");
    QString veranstalter = QStringLiteral("SV Test");
    int dauer = 1;
    int parcours = 1;
    int zieleP1 = 28;
    bool qvx = false;
    bool import = false;
    QString nameP1 = QStringLiteral("Gelb");
    QString nameP2 = QStringLiteral("Rot");
    QStringList klassen = {QStringLiteral("Damen"), QStringLiteral("Herren"), QStringLiteral("Jugend")};
    QStringList bogen = {QStringLiteral("Blank"), QStringLiteral("Compound"), QStringLiteral("Langbogen")};
};

// A ".tm4" with the header and n archers "Schütze 0001" ... (club, class, bow cycle through
// the lists, AnwTage 12 or Dauer, groups 1..ZieleGes round robin, no points).
// Returns the path.
QString turnier(const QString& pfad, const Turnier& kopf = {}, int schützen = 0);

// A pool file with n entries "Pool 00001" ...
QString pool(const QString& pfad, int einträge);

// A file of the older format with n archers (IDs 101, 102, ...).
QString altesTurnier(const QString& pfad, int schützen, int anzZiele = 20, int dauer = 2);
} // namespace Testdaten

// A second program reading the file (a backup or a virus scanner): holds a read lock on
// it through a connection of its own until destroyed, so a commit of ours cannot get the
// file to itself and fails.
class Lesesperre
{
public:
    explicit Lesesperre(const QString& pfad);
    ~Lesesperre();
    Lesesperre(const Lesesperre&) = delete;
    Lesesperre& operator=(const Lesesperre&) = delete;
    bool hält() const { return m_hält; }

private:
    QString m_verbindung;
    bool m_hält = false;
};
