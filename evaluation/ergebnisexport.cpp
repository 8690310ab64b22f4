// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ergebnisexport.h"

#include "core/csvtext.h"
#include "evaluation/auswahl.h"

namespace {
// A NULL value stays empty instead of printing 0; any other value prints as an integer.
QString zahl(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString html(const QString& text)
{
    // toHtmlEscaped replaces <, >, & and the double quote, so names cannot break the markup or the
    // attribute values.
    return text.toHtmlEscaped();
}

// Day and kill values stay empty without points, as on the printed list.
struct Werte
{
    QString tag1, tag2, gesamt, kill, körper;
};

Werte werte(const Ranglistenzeile& z, int dauer)
{
    // An archer without points gets all five fields empty, kill and Körper included.
    if (!z.mitPunkten())
        return {};
    // Day 2 stays empty unless the tournament lasts two days. The CSV keeps that column; the HTML
    // leaves it out.
    return {zahl(z.punkte1), dauer == 2 ? zahl(z.punkte2) : QString(), zahl(z.punkteGes), QString::number(z.kill),
            QString::number(z.körper)};
}

// Under a 40rem viewport width the day and Körper columns are hidden and the cells are padded
// less, so the table fits a phone. Rows of class vorn are enlarged, with place, name and total in
// bold.
const char* const kStil = R"(
body{font-family:Arial,Helvetica,sans-serif;margin:0 auto;padding:0.5rem;max-width:60rem;color:#000;background:#fff}
h1{font-size:1.5rem;margin:0.5rem 0}
h2{font-size:1.2rem;margin:1.5rem 0 0.4rem;border-bottom:2px solid #000}
p.kopf{margin:0.2rem 0}
nav a{display:inline-block;margin:0.15rem 0.6rem 0.15rem 0}
.tabelle{overflow-x:auto}
table{border-collapse:collapse;width:100%}
th,td{border:1px solid #888;padding:0.3rem 0.4rem;text-align:center}
th{background:#eee;font-style:italic}
th.name,th.verein,td.name,td.verein{text-align:left}
tr.vorn td{font-size:1.1em}
tr.vorn td.platz,tr.vorn td.name,tr.vorn td.gesamt{font-weight:bold}
tbody tr:nth-child(even){background:#f3f3f3}
@media (max-width:40rem){
 body{padding:0.3rem;font-size:0.95rem}
 th.tag,td.tag,th.koerper,td.koerper{display:none}
 th,td{padding:0.25rem 0.2rem}
}
)";
} // namespace

QString platzText(const Ranglistenzeile& z)
{
    return z.mitPunkten() ? QString::number(z.platz) : QStringLiteral("-");
}

QByteArray ergebnisseAlsCsv(const QVector<Rangliste>& listen, const Exportkopf& kopf)
{
    QVector<QStringList> zeilen;
    // The heading row always has both day columns, so every row has ten fields whatever the
    // tournament's length.
    zeilen.append({QStringLiteral("Klasse"), QStringLiteral("Bogen"), QStringLiteral("Platz"), QStringLiteral("Name"),
                   QStringLiteral("Verein"), QStringLiteral("Punkte Tag 1"), QStringLiteral("Punkte Tag 2"), QStringLiteral("Gesamt"),
                   QStringLiteral("Kill"), QStringLiteral("Körper")});
    for (const Rangliste& l : listen) {
        for (const Ranglistenzeile& z : l.zeilen) {
            const Werte w = werte(z, kopf.dauer);
            // Class and bow repeat on every row, so the file stays one flat table across all
            // lists.
            zeilen.append({l.klasse, l.bogen, platzText(z), z.name, z.verein, w.tag1, w.tag2, w.gesamt, w.kill, w.körper});
        }
    }
    return csvText(zeilen);
}

QByteArray ergebnisseAlsHtml(const QVector<Rangliste>& listen, const Exportkopf& kopf)
{
    const QString titel = QStringLiteral("Ergebnis ") + kopf.turnier;
    QString t;
    // fromLatin1 decodes the style exactly because it is plain ASCII.
    t += QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>") +
         html(titel) + QStringLiteral("</title>\n<style>") + QString::fromLatin1(kStil) + QStringLiteral("</style>\n</head>\n<body>\n");
    t += QStringLiteral("<header>\n<h1>") + html(titel) + QStringLiteral("</h1>\n");
    // The organiser and date lines are left out when empty rather than written as empty
    // paragraphs.
    if (!kopf.veranstalter.isEmpty())
        t += QStringLiteral("<p class=\"kopf\">") + html(kopf.veranstalter) + QStringLiteral("</p>\n");
    if (!kopf.stand.isEmpty())
        t += QStringLiteral("<p class=\"kopf\">") + html(kopf.stand) + QStringLiteral("</p>\n");
    t += QStringLiteral("</header>\n");
    // The message comes before the nav, which is still written, empty.
    if (listen.isEmpty())
        t += QStringLiteral("<p>Noch keine Ergebnisse.</p>\n");

    t += QStringLiteral("<nav>\n");
    // Anchors count from 1 and match the section ids written below: liste1 belongs to listen[0].
    for (int i = 0; i < listen.size(); ++i)
        t += QStringLiteral("<a href=\"#liste%1\">").arg(i + 1) + html(klassenZeile(listen[i].klasse, listen[i].bogen)) +
             QStringLiteral("</a>\n");
    t += QStringLiteral("</nav>\n");

    const bool zweiTage = kopf.dauer == 2;
    for (int i = 0; i < listen.size(); ++i) {
        const Rangliste& l = listen[i];
        t += QStringLiteral("<section id=\"liste%1\">\n<h2>").arg(i + 1) + html(klassenZeile(l.klasse, l.bogen)) +
             QStringLiteral("</h2>\n<div class=\"tabelle\">\n<table>\n<thead><tr><th>Platz</th><th class=\"name\">Name</th><th "
                            "class=\"verein\">Verein</th>");
        // Day headings and day cells use the same zweiTage test, so the columns stay aligned.
        if (zweiTage)
            t += QStringLiteral("<th class=\"tag\">Tag 1</th><th class=\"tag\">Tag 2</th>");
        t += QStringLiteral("<th>Punkte</th><th>Kill</th><th class=\"koerper\">Körper</th></tr></thead>\n<tbody>\n");
        for (const Ranglistenzeile& z : l.zeilen) {
            const Werte w = werte(z, kopf.dauer);
            // Places 1 to 3 with points get the vorn class; archers without points never do.
            t += z.mitPunkten() && z.platz <= 3 ? QStringLiteral("<tr class=\"vorn\">") : QStringLiteral("<tr>");
            t += QStringLiteral("<td class=\"platz\">") + platzText(z) + QStringLiteral("</td><td class=\"name\">") + html(z.name) +
                 QStringLiteral("</td><td class=\"verein\">") + html(z.verein) + QStringLiteral("</td>");
            if (zweiTage)
                t += QStringLiteral("<td class=\"tag\">") + w.tag1 + QStringLiteral("</td><td class=\"tag\">") + w.tag2 +
                     QStringLiteral("</td>");
            // Number fields go in unescaped; they hold only number text or nothing, as werte
            // produces them.
            t += QStringLiteral("<td class=\"gesamt\">") + w.gesamt + QStringLiteral("</td><td>") + w.kill +
                 QStringLiteral("</td><td class=\"koerper\">") + w.körper + QStringLiteral("</td></tr>\n");
        }
        t += QStringLiteral("</tbody>\n</table>\n</div>\n</section>\n");
    }
    t += QStringLiteral("</body>\n</html>\n");
    // Encoded as UTF-8 to match the meta charset in the head.
    return t.toUtf8();
}
