// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/webseite.h"

#include "cards/startliste.h"
#include "core/datenbank.h"
#include "evaluation/auswahl.h"
#include "evaluation/ergebnisbuch.h"
#include "evaluation/ergebnisexport.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisseiten.h"
#include "web/html.h"
#include "web/seitenskripte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace {
// Without script every list is open and the name index links to them; with it, a filter
// box hides the rows (and lists) that do not match.
const char* const kSuchstil = R"CSS(
nav.dateien{display:flex;flex-wrap:wrap;gap:.4em 1em;padding:.5em .75em}
section{margin:.5em 0}
summary{cursor:pointer;padding:.4em .75em;background:#e6efe8;font-weight:bold}
table.liste{margin-bottom:.5em}
#suche{display:none;padding:.5em .75em}
#suche input{font-size:1em;padding:.3em;width:100%;max-width:24em}
.register{columns:16em;padding:.4em .75em;margin:0;list-style:none}
.register li{break-inside:avoid}
.leer{display:none}
)CSS";

// Shows the search box, which the style hides when no script runs. On each input it hides every
// table row whose text does not contain the trimmed term, ignoring case. A class with no hits gets
// "leer" and vanishes, and one with hits is opened. An empty term shows all rows again.
const char* const kSuchskript = R"JS(
(function () {
  var feld = document.getElementById('suchfeld');
  document.getElementById('suche').style.display = 'block';
  feld.addEventListener('input', function () {
    var t = feld.value.trim().toLowerCase();
    document.querySelectorAll('section.klasse').forEach(function (s) {
      var treffer = 0;
      s.querySelectorAll('tbody tr').forEach(function (z) {
        var passt = !t || z.textContent.toLowerCase().indexOf(t) >= 0;
        z.style.display = passt ? '' : 'none';
        if (passt) treffer++;
      });
      s.classList.toggle('leer', treffer === 0);
      if (t && treffer) s.querySelector('details').open = true;
    });
  });
})();
)JS";

QString standZeile(const QDateTime& zeit)
{
    // Day.month.year and hours:minutes, shared by the page headers and the CSV export.
    return QStringLiteral("Stand: ") + zeit.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString kopf(const Turnierkopf& k, const QDateTime& zeit)
{
    // The line of days is left out entirely when the tournament has none.
    const QString tage = k.tage.isEmpty() ? QString() : QStringLiteral("<p class=\"tage\">") % html(k.tage) % QStringLiteral("</p>");
    return QStringLiteral("<header><h1>") % html(k.name) % QStringLiteral("</h1>") % tage % QStringLiteral("<p class=\"stand\">") %
           html(standZeile(zeit)) % QStringLiteral("</p></header>");
}

// One class and bow combination with its ranking rows; only combinations with at least one row are
// kept.
struct Klassenliste
{
    QString klasse, bogen;
    QVector<Ranglistenzeile> zeilen;
};

QString startlistenName(int tag)
{
    // Used for both the file names and the links, so they always match; day 1 gives
    // "startliste-tag1.html".
    return QStringLiteral("startliste-tag%1.html").arg(tag);
}

QString indexSeite(Ergebnisquelle& q, const Turnierkopf& k, const QVector<Klassenliste>& listen, const QDateTime& zeit, bool buch)
{
    QString s = kopf(k, zeit) % QStringLiteral("<nav class=\"dateien\">");
    // A day label is added only for two-day tournaments; a single day links as plain "Startliste".
    for (int tag = 1; tag <= k.dauer; ++tag)
        s += QStringLiteral("<a href=\"%1\">Startliste%2</a>")
                 .arg(startlistenName(tag), k.dauer == 2 ? QStringLiteral(" Tag %1").arg(tag) : QString());
    s += QStringLiteral("<a href=\"ergebnisse.csv\">Ergebnisse als CSV</a>");
    if (buch)
        s += QStringLiteral("<a href=\"ergebnisbuch.pdf\">Ergebnisbuch (PDF)</a>");
    s += QStringLiteral("</nav><div id=\"suche\"><label for=\"suchfeld\">Suche nach Name oder Verein</label><br>"
                        "<input id=\"suchfeld\" type=\"search\" autocomplete=\"off\"></div>");
    if (listen.isEmpty())
        s += QStringLiteral("<p>Es sind noch keine Schützen angemeldet.</p>");

    // Name index: every archer with a link to the list they stand in.
    struct Eintrag
    {
        QString name, verein;
        int liste;
    };
    QVector<Eintrag> register_;
    // Each archer points at the position of their list. The anchor k(i+1) matches the section id
    // written below, e.g. the third list is #k3.
    for (int i = 0; i < listen.size(); ++i)
        for (const Ranglistenzeile& z : listen[i].zeilen)
            register_.append({z.name, z.verein, i});
    // The sort is stable, so archers with the same name stay in list order; names are compared by
    // the locale.
    std::stable_sort(register_.begin(), register_.end(),
                     [&](const Eintrag& a, const Eintrag& b) { return QString::localeAwareCompare(a.name, b.name) < 0; });
    if (!register_.isEmpty()) {
        s += QStringLiteral("<section><details><summary>Schützen von A bis Z (%1)</summary><ul class=\"register\">").arg(register_.size());
        for (const Eintrag& e : register_) {
            const Klassenliste& l = listen[e.liste];
            s += QStringLiteral("<li><a href=\"#k%1\">").arg(e.liste + 1) % html(e.name) % QStringLiteral("</a> ") % html(e.verein) %
                 QStringLiteral(" – ") % html(klassenZeile(l.klasse, l.bogen)) % QStringLiteral("</li>");
        }
        s += QStringLiteral("</ul></details></section>");
    }
    for (int i = 0; i < listen.size(); ++i) {
        const Klassenliste& l = listen[i];
        QString tabelle = ergebnisTabelle(q, l.klasse, l.bogen);
        // The table arrives with id "liste". Several tables on one page cannot share an id, so the
        // id becomes the class the style targets.
        tabelle.replace(QStringLiteral("<table id=\"liste\">"), QStringLiteral("<table class=\"liste\">"));
        s += QStringLiteral("<section class=\"klasse\" id=\"k%1\"><details open><summary>").arg(i + 1) %
             html(klassenZeile(l.klasse, l.bogen)) % QStringLiteral(" (%1)</summary>").arg(l.zeilen.size()) % tabelle %
             QStringLiteral("</details></section>");
    }
    // Only the index page gets the search script.
    return htmlSeite(QStringLiteral("Ergebnisse ") + k.name, ranglistenStil() + QString::fromUtf8(kSuchstil), s,
                     QString::fromUtf8(kSuchskript));
}

QString startlistenSeite(const Turnierkopf& k, const QVector<Startlistenzeile>& zeilen, int tag, const QDateTime& zeit)
{
    QString s = kopf(k, zeit) % QStringLiteral("<nav class=\"dateien\"><a href=\"index.html\">Ergebnisse</a></nav><h2>Startliste");
    if (k.dauer == 2)
        s += QStringLiteral(" Tag %1").arg(tag);
    s += QStringLiteral("</h2>");
    if (zeilen.isEmpty()) {
        s += QStringLiteral("<p>Es sind noch keine Gruppen eingeteilt.</p>");
    } else {
        s += QStringLiteral("<table class=\"liste\"><thead><tr><th>Gruppe</th><th>Name</th><th class=\"sv\">Verein</th>"
                            "<th>Klasse</th></tr></thead><tbody>");
        // The club is written twice, under the name and in its own column of class sv, and the
        // style chooses which shows. Group text is simplified to one line.
        for (const Startlistenzeile& z : zeilen)
            s += QStringLiteral("<tr><td>") % html(z.gruppenText.simplified()) % QStringLiteral("</td><td><div class=\"n\">") %
                 html(z.name) % QStringLiteral("</div><div class=\"v\">") % html(z.verein) % QStringLiteral("</div></td><td class=\"sv\">") %
                 html(z.verein) % QStringLiteral("</td><td>") % html(klassenZeile(z.klasse, z.bogen)) % QStringLiteral("</td></tr>");
        s += QStringLiteral("</tbody></table>");
    }
    return htmlSeite(QStringLiteral("Startliste ") + k.name, ranglistenStil() + QString::fromUtf8(kSuchstil), s);
}
} // namespace

const Webdatei* Webseite::datei(const QString& name) const
{
    // A linear search that returns the first file with that name, or nullptr.
    for (const Webdatei& d : dateien)
        if (d.name == name)
            return &d;
    return nullptr;
}

QStringList Webseite::namen() const
{
    QStringList n;
    for (const Webdatei& d : dateien)
        n << d.name;
    return n;
}

Webseite baueWebseite(Datenbank& db, const QDateTime& zeit, const Buchmaler& buchmaler)
{
    Ergebnisquelle q([&db] { return &db; }, [] { return 1; });

    // Everything is read in one read transaction, so the site shows one state of the file;
    // the lock is given back before the pages and the book are made, and a desk commit
    // waits only for the reading.
    QSqlQuery(db.sql()).exec(QStringLiteral("BEGIN"));
    const Turnierkopf k = q.kopf();
    QVector<Klassenliste> listen;
    int schützen = 0, mitPunkten = 0;
    // Every class is tried with every bow, e.g. 3 classes and 2 bows ask for 6 rankings. Empty
    // ones are skipped, and the counts cover only the rest.
    for (const QString& klasse : k.klassen)
        for (const QString& bogen : k.bogen) {
            Klassenliste l{klasse, bogen, q.rangliste(klasse, bogen)};
            if (l.zeilen.isEmpty())
                continue;
            schützen += l.zeilen.size();
            for (const Ranglistenzeile& z : l.zeilen)
                mitPunkten += z.mitPunkten() ? 1 : 0;
            listen.append(l);
        }
    const Kartentexte::Parcoursnamen parcours{k.parcours, k.zieleP1, k.nameP1, k.nameP2};
    QVector<QVector<Startlistenzeile>> starts;
    for (int tag = 1; tag <= k.dauer; ++tag)
        starts.append(startliste(db, tag, parcours));
    const QVector<Rangliste> ranglisten_ = ranglisten(db, k.klassen, k.bogen, Zusammenstellung::Einzeln);
    // Class counts are read only when a book will be drawn, and still inside the same transaction.
    const QVector<Klassenzahl> zahlen = buchmaler && !ranglisten_.isEmpty() ? schützenJeKlasse(db, k.klassen) : QVector<Klassenzahl>{};
    QSqlQuery(db.sql()).exec(QStringLiteral("COMMIT"));

    Webseite seite;
    for (int tag = 1; tag <= k.dauer; ++tag)
        seite.dateien.append({startlistenName(tag), startlistenSeite(k, starts[tag - 1], tag, zeit).toUtf8()});

    Exportkopf export_;
    export_.turnier = k.name;
    export_.veranstalter = k.veranstalter;
    export_.tage = k.tage;
    export_.stand = standZeile(zeit);
    export_.dauer = k.dauer;
    seite.dateien.append({QStringLiteral("ergebnisse.csv"), ergebnisseAlsCsv(ranglisten_, export_)});

    bool buch = false;
    if (buchmaler && !ranglisten_.isEmpty()) {
        // An empty result from the painter means no book, so there is neither a file nor a link.
        const QByteArray pdf = buchmaler(planeErgebnisbuch(ranglisten_, export_, zahlen));
        if (!pdf.isEmpty()) {
            seite.dateien.append({QStringLiteral("ergebnisbuch.pdf"), pdf});
            buch = true;
        }
    }

    QStringList namen = seite.namen();
    // The two files made after this point are named in advance, so stand.json lists the whole
    // site, itself included.
    namen << QStringLiteral("stand.json") << QStringLiteral("index.html");
    const QJsonObject stand{{QStringLiteral("turnier"), k.name},
                            {QStringLiteral("tage"), k.tage},
                            {QStringLiteral("stand"), zeit.toString(Qt::ISODate)},
                            {QStringLiteral("schuetzen"), schützen},
                            {QStringLiteral("mitPunkten"), mitPunkten},
                            {QStringLiteral("dateien"), QJsonArray::fromStringList(namen)}};
    seite.dateien.append({QStringLiteral("stand.json"), QJsonDocument(stand).toJson(QJsonDocument::Indented)});
    // The tables come from the rankings read above (kept by the source), not from the file.
    seite.dateien.append({QStringLiteral("index.html"), indexSeite(q, k, listen, zeit, buch).toUtf8()});
    return seite;
}
