// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/seitenskripte.h"

namespace {
// Shared by the ranking page and the big screen: rebuilds the table body from /api/ergebnisse.
const char* const kTabelle = R"JS(
function zeile(z, tage) {
  var tr = document.createElement('tr');
  function td(text, art) { var c = document.createElement('td'); if (art) c.className = art; c.textContent = text; tr.appendChild(c); return c; }
  td(z.platz, 'p');
  var n = td('', '');
  var d1 = document.createElement('div'); d1.className = 'n'; d1.textContent = z.name; n.appendChild(d1);
  var d2 = document.createElement('div'); d2.className = 'v'; d2.textContent = z.verein; n.appendChild(d2);
  td(z.verein, 'sv');
  if (tage) { td(z.tag1, 'z'); td(z.tag2, 'z'); }
  td(z.punkte, 'z'); td(z.kill, 'z'); td(z.koerper, 'z');
  return tr;
}
function zeigeTabelle(d) {
  var alt = document.querySelector('#liste tbody');
  var neu = document.createElement('tbody');
  for (var i = 0; i < d.zeilen.length; i++) neu.appendChild(zeile(d.zeilen[i], d.dauer == 2));
  alt.parentNode.replaceChild(neu, alt);
  document.getElementById('stand').textContent = d.geaendert;
}
function holeErgebnisse(klasse, bogen) {
  return fetch('/api/ergebnisse?klasse=' + encodeURIComponent(klasse) + '&bogen=' + encodeURIComponent(bogen), {cache: 'no-store'})
    .then(function (r) { if (!r.ok) throw new Error(r.status); return r.json(); });
}
)JS";

const char* const kGrundstil = R"CSS(
*{box-sizing:border-box}
body{margin:0;font-family:"DejaVu Sans","Liberation Sans",Arial,sans-serif;color:#111;background:#fff}
header{background:#1d4f2a;color:#fff;padding:.5em .75em}
header h1{margin:0;font-size:1.3em}
.stand{margin:.2em 0 0;font-size:.9em}
table{border-collapse:collapse;width:100%}
th,td{padding:.35em .4em;border-bottom:1px solid #ccc;text-align:left;vertical-align:top}
th{background:#eee;font-style:italic}
.p,.z{text-align:center;white-space:nowrap}
tbody tr:nth-child(-n+3) .p,tbody tr:nth-child(-n+3) .n{font-weight:bold}
.v{font-size:.85em;color:#444}
.n,.v,.sv{overflow-wrap:anywhere;word-break:break-word}
nav{padding:.75em}
nav a{margin-right:1em}
)CSS";
} // namespace

QString ranglistenStil()
{
    return QString::fromUtf8(kGrundstil) + QStringLiteral(R"CSS(
form{display:flex;flex-wrap:wrap;gap:.4em .75em;padding:.6em .75em;align-items:center}
label{font-weight:bold}
select{font-size:1em;padding:.3em;min-width:9em}
@media (min-width:700px){.v{display:none}body{font-size:17px}}
@media (max-width:699px){.sv{display:none}body{font-size:15px}th,td{padding:.3em .2em}th{font-size:.8em}}
)CSS");
}

QString ranglistenSkript()
{
    return QString::fromUtf8(kTabelle) + QStringLiteral(R"JS(
(function () {
  var klasse = document.getElementById('klasse'), bogen = document.getElementById('bogen');
  var stand = STAND;
  function lade(immer) {
    holeErgebnisse(klasse.value, bogen.value).then(function (d) { stand = d.stand; zeigeTabelle(d); }).catch(function () {});
  }
  // Only the stand is polled; the table is fetched when it changed.
  function pruefe() {
    fetch('/api/stand', {cache: 'no-store'}).then(function (r) { return r.json(); })
      .then(function (s) { if (s.stand !== stand) lade(true); }).catch(function () {});
  }
  function gewählt() {
    history.replaceState(null, '', '/?klasse=' + encodeURIComponent(klasse.value) + '&bogen=' + encodeURIComponent(bogen.value));
    lade(true);
  }
  klasse.addEventListener('change', gewählt);
  bogen.addEventListener('change', gewählt);
  setInterval(pruefe, 1000);
})();
)JS");
}

QString anzeigeStil()
{
    return QString::fromUtf8(kGrundstil) + QStringLiteral(R"CSS(
html,body{height:100%;overflow:hidden}
body{font-size:clamp(16px,2.6vh,48px);background:#0d2414;color:#fff}
header{display:flex;justify-content:space-between;align-items:baseline;background:#1d4f2a}
header h1{font-size:1.6em}
h2{margin:.3em .5em;font-size:1.5em;color:#ffd54a}
th{background:#1d4f2a;color:#fff}
th,td{border-bottom:1px solid #2e5a3a;padding:.2em .5em}
td .v{display:none}
.n{font-weight:normal}
@media (max-width:699px){.sv{display:none}td .v{display:block;color:#cfd8cf}}
)CSS");
}

QString anzeigeSkript()
{
    return QString::fromUtf8(kTabelle) + QStringLiteral(R"JS(
(function () {
  var titel = document.getElementById('wahl');
  var aktuell = {klasse: titel.dataset.klasse, bogen: titel.dataset.bogen};
  var gewechselt = Date.now(), stand = -1;
  function zeige(k) {
    return holeErgebnisse(k.klasse, k.bogen).then(function (d) {
      aktuell = k;
      titel.dataset.klasse = k.klasse; titel.dataset.bogen = k.bogen;
      titel.textContent = (k.klasse + '    ' + k.bogen).trim();
      zeigeTabelle(d);
    });
  }
  function schritt() {
    var weiter = Date.now() - gewechselt >= TAKT;
    fetch('/api/anzeige', {cache: 'no-store'}).then(function (r) { return r.json(); }).then(function (a) {
      var liste = a.kombinationen, k = aktuell, neu = a.stand !== stand;
      if (weiter && liste.length > 0) {
        var i = 0;
        for (var j = 0; j < liste.length; j++)
          if (liste[j].klasse === aktuell.klasse && liste[j].bogen === aktuell.bogen) { i = j + 1; break; }
        k = liste[i % liste.length];
        gewechselt = Date.now();
        neu = true;
      }
      stand = a.stand;
      if (neu) return zeige(k);
    }).catch(function () {});
  }
  setInterval(schritt, Math.min(TAKT, 3000));
})();
)JS");
}

QString gruppenStil()
{
    return QString::fromUtf8(kGrundstil) + QStringLiteral(R"CSS(
h2{margin:.5em .75em;font-size:1.2em}
main{display:grid;grid-template-columns:repeat(auto-fill,minmax(16em,1fr));gap:.6em;padding:0 .75em}
section{border:1px solid #ccc;border-radius:4px;padding:.4em .6em}
section h3{margin:0;font-size:1.1em}
.ziel{margin:.1em 0 .3em;color:#1d4f2a}
ul{margin:0;padding-left:1.1em}
li .v{display:block}
)CSS");
}

QString gruppenSkript()
{
    // Groups change rarely; a quiet reload every 30 seconds keeps the board current.
    return QStringLiteral("setTimeout(function () { location.reload(); }, 30000);");
}
