// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ergebnisschnappschuss.h"

#include "evaluation/auswahl.h"
#include "web/ergebnisdaten.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisseiten.h"

#include <QJsonDocument>

#include <zlib.h>

namespace {
QByteArray kompakt(const QJsonObject& o)
{
    // Compact JSON, without indentation or line breaks.
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray takt(int sekunden)
{
    // Seconds become the script's milliseconds: takt(30) gives "var TAKT=30000;".
    return "var TAKT=" + QByteArray::number(sekunden * 1000) + ';';
}
} // namespace

QString Ergebnisschnappschuss::schlüssel(const QString& art, const QString& klasse, const QString& bogen)
{
    // The parts are joined by newlines, so "seite", "Alle", "Alle" gives "seite\nAlle\nAlle".
    return art + QLatin1Char('\n') + klasse + QLatin1Char('\n') + bogen;
}

QString Ergebnisschnappschuss::wähleKlasse(const QString& gewünscht) const
{
    // The same rule as Ergebnisquelle::klasse, checked against the set held in the snapshot.
    return klassen.contains(gewünscht) ? gewünscht : kAlle;
}

QString Ergebnisschnappschuss::wähleBogen(const QString& gewünscht) const
{
    return bogen.contains(gewünscht) ? gewünscht : kAlle;
}

const QByteArray* Ergebnisschnappschuss::antwort(const QString& s) const
{
    const auto it = antworten.constFind(s);
    // nullptr for a key that was not built; the pointer is valid as long as this snapshot lives.
    return it == antworten.cend() ? nullptr : &*it;
}

const QByteArray* Ergebnisschnappschuss::gepackteAntwort(const QString& s) const
{
    const auto it = gepackt.constFind(s);
    return it == gepackt.cend() ? nullptr : &*it;
}

QByteArray gzip(const QByteArray& roh)
{
    z_stream z{};
    // 15 window bits + 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound gives room for the worst case, so one Z_FINISH call must end the stream; any
    // other result yields an empty array.
    QByteArray aus(qsizetype(deflateBound(&z, uLong(roh.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(roh.constData()));
    z.avail_in = uInt(roh.size());
    z.next_out = reinterpret_cast<Bytef*>(aus.data());
    z.avail_out = uInt(aus.size());
    const int ergebnis = deflate(&z, Z_FINISH);
    const qsizetype länge = qsizetype(z.total_out);
    deflateEnd(&z);
    // An empty array means "not packed", and the caller then keeps only the raw answer.
    if (ergebnis != Z_STREAM_END)
        return {};
    aus.truncate(länge);
    return aus;
}

QByteArray Ergebnisschnappschuss::anzeigeSeite(int sekunden) const
{
    // The stored page was built with StandardTakt; any other cycle time is patched into a copy.
    QByteArray seite = antworten.value(schlüssel(QStringLiteral("anzeige")));
    if (sekunden == StandardTakt)
        return seite;
    // The page's script comes last: the cycle time is the last such text in it, whatever a
    // tournament's name holds.
    const QByteArray alt = takt(StandardTakt);
    const qsizetype stelle = seite.lastIndexOf(alt);
    if (stelle >= 0)
        seite.replace(stelle, alt.size(), takt(sekunden));
    return seite;
}

Schnappschuss baueSchnappschuss(Ergebnisquelle& q, quint64 generation, int tag)
{
    auto s = std::make_shared<Ergebnisschnappschuss>();
    s->generation = generation;
    s->tag = tag;
    // The stand comes first: it runs prüfeStand, so the reads below belong to the state it names.
    s->stand = q.stand();
    const Turnierkopf& k = q.kopf();
    s->klassen = QSet<QString>(k.klassen.begin(), k.klassen.end());
    s->bogen = QSet<QString>(k.bogen.begin(), k.bogen.end());
    auto& a = s->antworten;
    using S = Ergebnisschnappschuss;
    // One page and one JSON per class and bow, "Alle" included: 3 classes and 2 bows give 4 × 3 =
    // 12 pairs and 24 entries.
    for (const QString& klasse : QStringList{kAlle} + k.klassen) {
        for (const QString& bogen : QStringList{kAlle} + k.bogen) {
            a.insert(S::schlüssel(QStringLiteral("seite"), klasse, bogen), ranglistenSeite(q, klasse, bogen).toUtf8());
            a.insert(S::schlüssel(QStringLiteral("ergebnisse"), klasse, bogen), kompakt(ergebnisseJson(q, klasse, bogen)));
        }
    }
    a.insert(S::schlüssel(QStringLiteral("anzeige")), anzeigeSeite(q, S::StandardTakt).toUtf8());
    a.insert(S::schlüssel(QStringLiteral("gruppenseite")), gruppenSeite(q).toUtf8());
    a.insert(S::schlüssel(QStringLiteral("turnier")), kompakt(turnierJson(q)));
    a.insert(S::schlüssel(QStringLiteral("api-anzeige")), kompakt(anzeigeJson(q)));
    a.insert(S::schlüssel(QStringLiteral("gruppen")), kompakt(gruppenJson(q)));
    a.insert(S::schlüssel(QStringLiteral("stand")),
             kompakt(QJsonObject{{QStringLiteral("stand"), double(q.stand())}, {QStringLiteral("geaendert"), standText(q)}}));
    // Only answers of 4096 bytes or more get a gzip copy; smaller ones and failed packs are served
    // only raw.
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (it.value().size() >= 4096)
            if (QByteArray g = gzip(it.value()); !g.isEmpty())
                s->gepackt.insert(it.key(), g);
    return s;
}
