// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

class Datenbank;
struct Ergebnisbuch;

// One file of the published site.
struct Webdatei
{
    QString name; // plain file name, no folders
    QByteArray inhalt;
};

// The static site built from one read of the tournament: results only, never the phone
// entry's links or tokens. Order matters: index.html comes last, so it is renamed into
// place after the files it links to.
struct Webseite
{
    QVector<Webdatei> dateien;

    const Webdatei* datei(const QString& name) const;
    QStringList namen() const;
};

// Draws the result book as PDF bytes (empty when it cannot); painting needs the windows
// library, so the caller brings it.
using Buchmaler = std::function<QByteArray(const Ergebnisbuch&)>;

// Builds the site from an open tournament (read through the caller's connection, which
// should be a read-only one of its own):
//   index.html            every class and bow class with archers, phone-fit, with a name
//                         index that works without script and a filter box with it
//   startliste-tag1.html  the start groups of each day (tag2 with two days)
//   ergebnisse.csv        the results as "Ergebnisse exportieren" writes them
//   ergebnisbuch.pdf      the result book (when there are results and a painter)
//   stand.json            time of the build, counts and the list of files
Webseite baueWebseite(Datenbank& db, const QDateTime& zeit, const Buchmaler& buch = {});
