// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/seitenskripte.h"

namespace {
// Shared by the ranking page and the big screen: rebuilds the table body from /api/ergebnisse.
const char* const kTabelle = R"JS(
function zeile(z, tage) {
  var tr = document.createElement('tr');
  if (z.oben) tr.className = 'oben';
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
  if (window.nachTabelle) window.nachTabelle();
}
function holeErgebnisse(klasse, bogen) {
  return fetch('/api/ergebnisse?klasse=' + encodeURIComponent(klasse) + '&bogen=' + encodeURIComponent(bogen), {cache: 'no-store'})
    .then(function (r) { if (!r.ok) throw new Error(r.status); return r.json(); });
}
)JS";

// readyState 2 is CLOSED, where EventSource ends up when the server answers with a status other
// than 200, such as 503; 0 is CONNECTING, which after an earlier onopen means the browser is
// reconnecting. The answer is returned as a function rather than a flag, so each timer tick asks
// afresh and polling stops again once the stream is open (readyState 1).
const char* const kStrom = R"JS(
// Follows the state the server pushes (/api/ereignisse): neu(stand) runs for each one. The
// returned function tells whether the page must poll instead: no stream in this browser,
// the server had no room for it (503), it is reconnecting or did not open within 5 s.
function folge(neu) {
  var q = null, offen = false, beginn = Date.now();
  if (window.EventSource) {
    q = new EventSource('/api/ereignisse');
    q.onopen = function () { offen = true; };
    q.onmessage = function (e) { neu(Number(e.data)); };
  }
  return function () {
    return !q || q.readyState === 2 || (q.readyState === 0 && (offen || Date.now() - beginn > 5000));
  };
}
)JS";

// Filters while one types: lower case, umlauts kept, several words must all occur.
const char* const kSuche = R"JS(
function suchWoerter(text) { return text.toLowerCase().split(/\s+/).filter(function (w) { return w.length > 0; }); }
function passt(woerter, text) {
  text = text.toLowerCase();
  for (var i = 0; i < woerter.length; i++) if (text.indexOf(woerter[i]) < 0) return false;
  return true;
}
)JS";

// Base sheet put in front of every page's own rules, so those later rules win at equal
// specificity, as the big screen's dark header and th colours do. The !important on [hidden] keeps
// rows and groups hidden by the search filters even where another rule sets display.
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
tr.oben .p,tr.oben .n{font-weight:bold}
[hidden]{display:none!important}
input[type=search]{font-size:1em;padding:.3em;min-width:0;width:14em;max-width:100%}
.treffer{margin:0 .75em;min-height:1.2em;font-size:.9em;color:#1d4f2a}
.v{font-size:.85em;color:#444}
.n,.v,.sv{overflow-wrap:anywhere;word-break:break-word}
nav{padding:.75em}
nav a{margin-right:1em}
)CSS";
} // namespace

// Ranking page: base sheet plus the selection bar; at 700 px and wider the club line under the
// name (.v) is hidden and the club column (.sv) shown, below 700 px the reverse, with tighter
// cells.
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

// Puts the shared table, stream and search code ahead of the page's own function, because that
// function calls holeErgebnisse, zeigeTabelle, folge, suchWoerter and passt, which those pieces
// define as globals.
QString ranglistenSkript()
{
    // stand starts from STAND, so a push or poll reloads only when the data moved after the page
    // was built. A selection change rewrites the address with replaceState, adding no history
    // entry, and reloads. zeigeTabelle swaps in a fresh tbody and then calls window.nachTabelle,
    // which is filtere, so the search survives each reload. filtere matches the words against name
    // plus club: 'anna ver' keeps a row only when both occur. Every second the stream check
    // decides whether /api/stand is polled; failed fetches are dropped and the next tick tries
    // again.
    return QString::fromUtf8(kTabelle) + QString::fromUtf8(kStrom) + QString::fromUtf8(kSuche) + QStringLiteral(R"JS(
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
  var suche = document.getElementById('suche'), treffer = document.getElementById('treffer');
  function filtere() {
    var w = suchWoerter(suche.value), n = 0, zeilen = document.querySelectorAll('#liste tbody tr');
    for (var i = 0; i < zeilen.length; i++) {
      var ja = passt(w, zeilen[i].querySelector('.n').textContent + ' ' + zeilen[i].querySelector('.sv').textContent);
      zeilen[i].hidden = !ja;
      if (ja) n++;
    }
    treffer.textContent = w.length === 0 ? '' : (n === 0 ? 'Kein Name gefunden' : n === 1 ? '1 Treffer' : n + ' Treffer');
  }
  window.nachTabelle = filtere;
  suche.addEventListener('input', filtere);
  document.getElementById('wahl').addEventListener('submit', function (e) { e.preventDefault(); });
  filtere();
  var ohneStrom = folge(function (s) { if (s !== stand) lade(true); });
  setInterval(function () { if (ohneStrom()) pruefe(); }, 1000);
})();
)JS");
}

// Big screen: the page fills the viewport without scrolling and its font follows the viewport
// height, from 14 to 40 px. Every .blatt lies absolutely over the same area of main, so only the
// visible one shows; .weg hides a page with visibility, which keeps its layout. The fixed table
// layout with col widths keeps the columns equal from table to table.
QString anzeigeStil()
{
    return QString::fromUtf8(kGrundstil) + QStringLiteral(R"CSS(
html,body{height:100%;overflow:hidden}
body{display:flex;flex-direction:column;font-size:clamp(14px,2.1vh,40px);background:#0d2414;color:#fff}
header{flex:none;display:flex;justify-content:space-between;align-items:baseline;background:#1d4f2a}
header h1{font-size:1.5em}
main{flex:1 1 auto;min-height:0;position:relative}
.blatt{position:absolute;inset:0;display:grid;gap:0 1.2em;padding:.3em .6em}
.blatt.weg{visibility:hidden}
.spalte{min-width:0;min-height:0;height:100%;overflow:hidden}
.tafel h2{margin:.35em 0 .1em;font-size:1.15em;color:#ffd54a;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
table{table-layout:fixed}
th{background:#1d4f2a;color:#fff;font-size:.75em;font-style:normal}
th,td{border-bottom:1px solid #2e5a3a;padding:.15em .3em}
td.name{white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
td.name .v{margin-left:.5em;font-size:.8em;color:#cfd8cf}
col.p{width:2.6em}col.z{width:3.3em}col.k{width:2.7em}
.leer{padding:1em;font-size:1.5em}
)CSS");
}

// Only the stream helper is shared here; the big screen builds its own tables, with a colgroup and
// a header per class, and uses neither kTabelle nor the search.
QString anzeigeSkript()
{
    // baue divides the width into columns of 560 px with two days or 430 px, at least one: 1920 px
    // for one day gives 4. Rows go in one by one and the last is taken out when the column
    // overflows. A class fitting fewer than three rows in a used column moves to a new column,
    // which is empty, so it cannot move twice; one row is forced where none fits. Page time: 10
    // pages give 18000 ms, capped at TAKT and never under 4000. Resizes rebuild after 300 ms;
    // polling runs every 3 s only without stream.
    return QString::fromUtf8(kStrom) + QStringLiteral(R"JS(
(function () {
  var main = document.getElementById('seiten'), seiteText = document.getElementById('seite');
  var daten = null, stand = -1, blaetter = [], nr = 0, gezeigt = Date.now(), takt = TAKT;
  function el(tag, art, text) {
    var e = document.createElement(tag);
    if (art) e.className = art;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function tabelle(tage) {
    var t = el('table'), cg = el('colgroup');
    var spalten = ['p', ''].concat(tage ? ['z', 'z'] : []).concat(['z', 'k', 'z']);
    spalten.forEach(function (a) { cg.appendChild(el('col', a)); });
    t.appendChild(cg);
    var kopf = el('thead'), tr = el('tr');
    ['Platz', 'Name'].concat(tage ? ['1. Tag', '2. Tag'] : []).concat(['Punkte', 'Kill', 'Körper']).forEach(function (h, i) {
      tr.appendChild(el('th', i === 1 ? '' : 'z', h));
    });
    kopf.appendChild(tr);
    t.appendChild(kopf);
    t.appendChild(el('tbody'));
    return t;
  }
  function zeile(z, tage) {
    var tr = el('tr', z.oben ? 'oben' : '');
    tr.appendChild(el('td', 'p', z.platz));
    var n = el('td', 'name');
    n.appendChild(el('span', 'n', z.name));
    n.appendChild(el('span', 'v', z.verein));
    tr.appendChild(n);
    (tage ? [z.tag1, z.tag2] : []).concat([z.punkte, z.kill, z.koerper]).forEach(function (w) { tr.appendChild(el('td', 'z', w)); });
    return tr;
  }
  // Fills columns top to bottom and pages left to right; a class longer than a column goes
  // on in the next one.
  function baue() {
    main.textContent = '';
    blaetter = [];
    var tafeln = daten ? daten.tafeln : [];
    if (tafeln.length === 0) {
      main.appendChild(el('p', 'leer', 'Noch keine Ergebnisse.'));
      seiteText.textContent = '';
      window.__anzeige = {seiten: 0, takt: takt, spalten: 0};
      return;
    }
    var tage = daten.dauer == 2;
    var n = Math.max(1, Math.floor(main.clientWidth / (tage ? 560 : 430)));
    var blatt = null, spalte = null, spalten = 0;
    function neueSpalte() {
      if (!blatt || spalten === n) {
        blatt = el('div', 'blatt');
        blatt.style.gridTemplateColumns = 'repeat(' + n + ', minmax(0, 1fr))';
        main.appendChild(blatt);
        blaetter.push(blatt);
        spalten = 0;
      }
      spalte = el('div', 'spalte');
      blatt.appendChild(spalte);
      spalten++;
    }
    function voll() { return spalte.scrollHeight > spalte.clientHeight + 1; }
    neueSpalte();
    tafeln.forEach(function (t) {
      var i = 0;
      while (i < t.zeilen.length) {
        var block = el('section', 'tafel');
        block.appendChild(el('h2', '', (t.klasse + ' ' + t.bogen).trim() + (i > 0 ? ' (Fortsetzung)' : '')));
        var tab = tabelle(tage), tb = tab.querySelector('tbody');
        block.appendChild(tab);
        var leer = spalte.childNodes.length === 0;
        spalte.appendChild(block);
        var anfang = i;
        while (i < t.zeilen.length) {
          var tr = zeile(t.zeilen[i], tage);
          tb.appendChild(tr);
          if (voll()) { tb.removeChild(tr); break; }
          i++;
        }
        // Too little room left: the class starts in the next column instead.
        if (!leer && i < t.zeilen.length && i - anfang < 3) {
          spalte.removeChild(block);
          i = anfang;
          neueSpalte();
          continue;
        }
        if (i === anfang) { tb.appendChild(zeile(t.zeilen[i], tage)); i++; } // a row taller than the screen
        if (i < t.zeilen.length) neueSpalte();
      }
    });
    // Every page in turn, a whole round in at most three minutes.
    takt = Math.min(TAKT, Math.max(4000, Math.floor(180000 / blaetter.length)));
    window.__anzeige = {seiten: blaetter.length, takt: takt, spalten: n};
    if (nr >= blaetter.length) nr = 0;
    zeige();
  }
  function zeige() {
    for (var i = 0; i < blaetter.length; i++) blaetter[i].classList.toggle('weg', i !== nr);
    seiteText.textContent = 'Seite ' + (nr + 1) + ' von ' + blaetter.length;
  }
  function lade() {
    return fetch('/api/anzeige', {cache: 'no-store'}).then(function (r) { if (!r.ok) throw new Error(r.status); return r.json(); })
      .then(function (a) { daten = a; stand = a.stand; document.getElementById('stand').textContent = a.geaendert; baue(); });
  }
  function pruefe() {
    fetch('/api/stand', {cache: 'no-store'}).then(function (r) { return r.json(); })
      .then(function (s) { if (s.stand !== stand) return lade(); }).catch(function () {});
  }
  function weiter() {
    if (blaetter.length > 1 && Date.now() - gezeigt >= takt) {
      nr = (nr + 1) % blaetter.length;
      gezeigt = Date.now();
      zeige();
    }
  }
  var warten = null;
  window.addEventListener('resize', function () { clearTimeout(warten); warten = setTimeout(baue, 300); });
  lade().catch(function () {});
  var ohneStrom = folge(function (s) { if (s !== stand) lade().catch(function () {}); });
  setInterval(function () { if (ohneStrom()) pruefe(); }, 3000);
  setInterval(weiter, 250);
})();
)JS");
}

// Group page: the sections fill an automatic grid of columns at least 16em wide; li.gefunden marks
// a matched name.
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
li.gefunden{background:#fff3b0}
#wahl{padding:0 .75em .3em;display:flex;flex-wrap:wrap;gap:.3em .6em;align-items:center}
label{font-weight:bold}
)CSS");
}

// Only the search helpers are shared; the group list arrives as HTML from /gruppen and is filtered
// in place.
QString gruppenSkript()
{
    // A single all-digit word is compared numerically with data-gruppe, so '07' finds group 7, and
    // then no name is marked; an empty search shows every group. The refresh parses the fetched
    // page and swaps only its main for an imported copy, so the search field and its text stay and
    // filtere runs again on the new list; a failed fetch, or a page without main, keeps the old
    // list.
    return QString::fromUtf8(kSuche) + QStringLiteral(R"JS(
(function () {
  var suche = document.getElementById('suche'), treffer = document.getElementById('treffer');
  // A group shows when a name or club in it matches; a number alone finds that group.
  function filtere() {
    var w = suchWoerter(suche.value), n = 0, gruppen = document.querySelectorAll('main section');
    var nummer = w.length === 1 && /^[0-9]+$/.test(w[0]);
    for (var i = 0; i < gruppen.length; i++) {
      var g = gruppen[i], namen = g.querySelectorAll('li'), ja = w.length === 0 || (nummer && +w[0] === +g.dataset.gruppe);
      for (var j = 0; j < namen.length; j++) {
        var hier = w.length > 0 && !nummer && passt(w, namen[j].textContent);
        namen[j].classList.toggle('gefunden', hier);
        ja = ja || hier;
      }
      g.hidden = !ja;
      if (ja) n++;
    }
    treffer.textContent = w.length === 0 ? '' : (n === 0 ? 'Keine Gruppe gefunden' : n === 1 ? '1 Gruppe' : n + ' Gruppen');
  }
  suche.addEventListener('input', filtere);
  document.getElementById('wahl').addEventListener('submit', function (e) { e.preventDefault(); });
  filtere();
  // Groups change rarely: every 30 seconds the list is fetched again, the search stays.
  setInterval(function () {
    fetch('/gruppen', {cache: 'no-store'}).then(function (r) { if (!r.ok) throw new Error(r.status); return r.text(); })
      .then(function (t) {
        var neu = new DOMParser().parseFromString(t, 'text/html').querySelector('main'), alt = document.querySelector('main');
        if (neu && alt) { alt.parentNode.replaceChild(document.importNode(neu, true), alt); filtere(); }
      }).catch(function () {});
  }, 30000);
})();
)JS");
}
