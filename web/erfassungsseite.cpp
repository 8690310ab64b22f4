// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/erfassungsseite.h"

#include "web/telefonsitzung.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace Erfassungsseite {
namespace {
// Archer ids are SQLite row ids; a JSON number is exact up to 2^53 - 1.
constexpr double GrößteId = 9007199254740991.0;

// The page, target by target: one screen per target with every archer of the group and a
// value pad each; a value moves the active pad to the next archer, the last one of a target
// to the next target. A review (archers × targets, totals, kill and body hits) takes the
// counter-signer and sends the whole group at once. Entered values stay in the browser's
// local storage; a pending submission is sent again, unchanged, after a dropped connection
// or a reload.
const char* const Vorlage = R"html(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer">
<title>@TITEL@</title>
<style>
*{box-sizing:border-box}
html,body{margin:0;font-family:system-ui,sans-serif;background:#f2f4f3;color:#111}
header{background:#00695c;color:#fff;padding:6px 10px}
header h1{margin:0;font-size:1.05rem;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
header p{margin:0;font-size:.8rem;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
main{padding:6px 8px}
button{font:inherit;cursor:pointer}
button:focus-visible,input:focus-visible{outline:3px solid #ffab00;outline-offset:1px}
.zielnav{display:flex;align-items:center;gap:6px;margin-bottom:6px}
.zielnav button{min-width:52px;min-height:44px;font-size:1.4rem;font-weight:bold;border:0;border-radius:6px;background:#263238;color:#fff}
.zielnav h2{flex:1;margin:0;font-size:1.15rem;text-align:center;line-height:1.15}
.zielnav h2 small{display:block;font-size:.78rem;font-weight:normal;color:#444;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.reihe{background:#fff;border:2px solid transparent;border-radius:8px;padding:4px 6px 6px;margin-bottom:6px;box-shadow:0 1px 2px rgba(0,0,0,.2)}
.reihe.dran{border-color:#00695c;background:#e0f2f1}
.reihe .kopf{display:flex;gap:6px;font-size:.95rem;margin-bottom:3px}
.reihe .kopf .name{flex:1;font-weight:bold;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.reihe .kopf .stand{white-space:nowrap;color:#333}
.pad{display:flex;gap:3px}
.pad button{flex:1;min-width:0;min-height:44px;padding:0;font-size:1.1rem;font-weight:bold;border:0;border-radius:5px;background:#263238;color:#fff}
.pad button.null{background:#78909c}
.pad button[aria-pressed="true"]{background:#ffab00;color:#111}
.pad button:disabled,#absenden:disabled{opacity:.35}
.reihe.aus .pad{display:none}
.eng .reihe{padding:2px 6px 4px;margin-bottom:4px}
.eng .reihe .kopf{font-size:.85rem;margin-bottom:2px}
.eng .pad button{min-height:36px}
.leiste{display:flex;gap:6px}
.leiste button{flex:1;min-height:46px;font-size:1.05rem;font-weight:bold;border:0;border-radius:6px;background:#b0bec5;color:#111}
#absenden{background:#00695c;color:#fff}
table{border-collapse:collapse;width:100%;background:#fff;font-size:.78rem;margin-bottom:6px;table-layout:fixed}
th,td{border:1px solid #ccc;padding:1px 0;text-align:center;overflow:hidden;white-space:nowrap}
th.n,td.n{width:86px;text-align:left;padding-left:2px;text-overflow:ellipsis;font-size:.7rem}
td.leer{background:#fff3e0}
table.summen{font-size:.9rem}
table.summen td,table.summen th{padding:3px 2px}
table.summen th{width:56px;font-size:.8rem}
table.summen th.kill{width:34px}
table.summen th.n{width:auto}
table.summen th.sp{width:98px}
table.summen td.n{font-size:.85rem}
table.summen label{display:flex;align-items:center;justify-content:center;gap:2px;min-height:26px;font-size:.72rem}
table.summen input{width:22px;height:22px;margin:0}
.meldung{font-size:.75rem;white-space:normal}
fieldset{border:0;margin:0 0 6px;padding:0}
legend{font-weight:bold;font-size:.9rem;margin-bottom:3px}
.zeichner{display:grid;grid-template-columns:1fr 1fr;gap:4px}
.zeichner button{min-height:40px;border:1px solid #90a4ae;border-radius:6px;background:#fff;font-size:.9rem;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
.zeichner button[aria-pressed="true"]{background:#00695c;color:#fff;border-color:#00695c}
.offen{color:#8a3b00;font-size:.85rem;margin:4px 0}
.status{margin:4px 0 0;font-weight:bold}
.status.ok{color:#1b5e20}.status.warten{color:#8a3b00}.status.fehler{color:#b71c1c}
.belegt{background:#fff3e0;border:2px solid #e65100;border-radius:8px;margin:6px 8px 0;padding:8px}
.belegt p{margin:0 0 6px;font-weight:bold}
.belegt button{width:100%;min-height:46px;font-size:1.1rem;font-weight:bold;border:0;border-radius:6px;background:#e65100;color:#fff}
[hidden]{display:none!important}
</style>
</head>
<body>
<header><h1 id="titel"></h1><p id="turnier"></p></header>
<div id="belegt" class="belegt" role="alert" hidden><p id="belegt-text"></p><button type="button" id="uebernehmen">Hier weiter erfassen</button></div>
<main>
<section id="zielansicht" aria-labelledby="zielkopf">
<div class="zielnav"><button type="button" id="ziel-zurueck" aria-label="Vorheriges Ziel">←</button><h2 id="zielkopf" aria-live="polite"></h2><button type="button" id="ziel-weiter" aria-label="Nächstes Ziel">→</button></div>
<div id="reihen"></div>
<div class="leiste"><button type="button" id="zur-uebersicht">Übersicht</button></div>
</section>
<section id="uebersicht" aria-label="Übersicht vor dem Absenden" hidden>
<div id="raster"></div>
<table class="summen" id="summen"><thead><tr><th class="n">Schütze</th><th>Summe</th><th class="kill">Kill</th><th>Körper</th><th class="sp">Status</th></tr></thead><tbody></tbody></table>
<fieldset id="gegenzeichnung"><legend>Gegenzeichnung durch</legend><div class="zeichner" id="zeichner"></div></fieldset>
<p id="offen" class="offen"></p>
<div class="leiste"><button type="button" id="zu-zielen">Zu den Zielen</button><button type="button" id="absenden">Absenden</button></div>
<p id="status" class="status" role="status"></p>
</section>
</main>
<script type="application/json" id="daten">@DATEN@</script>
<script>
"use strict";
(function () {
  const daten = JSON.parse(document.getElementById("daten").textContent);
  const n = daten.ziele.length;
  const schuetzen = daten.schuetzen;
  const $ = (id) => document.getElementById(id);
  const ablage = "vendrel-ziele:" + location.pathname;
  let stand = null;
  try { stand = JSON.parse(localStorage.getItem(ablage) || "null"); } catch (e) { stand = null; }
  if (!stand || typeof stand !== "object" || typeof stand.werte !== "object") {
    stand = { werte: {}, nb: {}, pos: 0, ansicht: "ziel", gegen: null, offen: false, fertig: false, ergebnis: null, meldung: "", art: "" };
    // A draft of the earlier page, archer by archer, is taken over.
    try {
      const alt = JSON.parse(localStorage.getItem("vendrel-erfassen:" + location.pathname) || "{}") || {};
      for (const id in alt) if (alt[id] && Array.isArray(alt[id].werte) && alt[id].werte.length === n) stand.werte[id] = alt[id].werte;
    } catch (e) {}
  }
  const sichern = () => { try { localStorage.setItem(ablage, JSON.stringify(stand)); } catch (e) {} };
  const werte = (s) => {
    let w = stand.werte[s.id];
    if (!Array.isArray(w) || w.length !== n) w = stand.werte[s.id] = new Array(n).fill(null);
    return w;
  };
  const zielText = (z) => (z.runde === 2 ? z.nummer + " (2. Runde)" : String(z.nummer));
  // Archers this phone scores: not stored at the desk before the page was opened.
  const offeneSchuetzen = () => schuetzen.filter((s) => !(s.gespeichert > 0));
  const erfasst = (s) => !stand.nb[s.id] && !(s.gespeichert > 0);
  let wartezeit = 2000, wiederholung = null, fremd = false, meldeTimer = null;
  let geraet = null;
  try { geraet = localStorage.getItem("vendrel-geraet"); } catch (e) { geraet = null; }
  if (!geraet || !/^[A-Za-z0-9-]{8,64}$/.test(geraet)) {
    geraet = neueKennung();
    try { localStorage.setItem("vendrel-geraet", geraet); } catch (e) {}
  }
  let dran = 0; // index into schuetzen of the active pad

  $("titel").textContent = daten.titel + " · Tag " + daten.tag;
  $("turnier").textContent = daten.turnier;
  document.title = daten.titel + " · Tag " + daten.tag;

  // The id of one submission: sent again after a lost answer, the desk knows it and says
  // "Gespeichert" again. crypto.getRandomValues works on plain http in the club network.
  function neueKennung() {
    const b = new Uint8Array(16);
    if (window.crypto && crypto.getRandomValues) crypto.getRandomValues(b);
    else for (let i = 0; i < b.length; i++) b[i] = Math.floor(Math.random() * 256);
    return Array.from(b, (x) => x.toString(16).padStart(2, "0")).join("");
  }

  const gesperrt = () => fremd || stand.offen || stand.fertig;

  function summen(s) {
    let summe = 0, kill = 0, koerper = 0;
    for (const v of werte(s)) if (v !== null) { summe += v; if (v > 17) kill++; else if (v === 16) koerper++; }
    return { summe: summe, kill: kill, koerper: koerper };
  }

  // Which archer's pad is active at a target: the first one after `nach` still without a value.
  function naechster(pos, nach) {
    for (let k = 1; k <= schuetzen.length; k++) {
      const i = (nach + k) % schuetzen.length;
      if (erfasst(schuetzen[i]) && werte(schuetzen[i])[pos] === null) return i;
    }
    return -1;
  }
  const zielFertig = (pos) => naechster(pos, -1) < 0;
  const alleFertig = () => daten.ziele.every((_, i) => zielFertig(i));

  // --- target screen -------------------------------------------------------------------
  const reihen = {};
  function baueReihe(s, index) {
    const r = document.createElement("div");
    r.className = "reihe";
    r.dataset.id = String(s.id);
    const kopf = document.createElement("div");
    kopf.className = "kopf";
    const name = document.createElement("span");
    name.className = "name";
    name.id = "name-" + s.id;
    name.textContent = s.name;
    const st = document.createElement("span");
    st.className = "stand";
    kopf.append(name, st);
    const pad = document.createElement("div");
    pad.className = "pad";
    pad.setAttribute("role", "group");
    pad.setAttribute("aria-labelledby", name.id);
    const knoepfe = daten.werte.map((w) => {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = String(w);
      b.dataset.wert = String(w);
      if (w === 0) b.className = "null";
      b.setAttribute("aria-label", w + " für " + s.name);
      b.addEventListener("click", () => tippe(index, w));
      pad.appendChild(b);
      return b;
    });
    r.append(kopf, pad);
    $("reihen").appendChild(r);
    reihen[s.id] = { r: r, st: st, knoepfe: knoepfe };
  }

  function tippe(index, w) {
    const s = schuetzen[index];
    if (gesperrt() || !erfasst(s)) return;
    const pos = stand.pos;
    const warLeer = werte(s)[pos] === null;
    werte(s)[pos] = w;
    dran = naechster(pos, index);
    // The value that completed a target walks the group on to the next one.
    if (warLeer && dran < 0) {
      if (alleFertig()) stand.ansicht = "uebersicht";
      else if (pos + 1 < n) { stand.pos = pos + 1; dran = naechster(stand.pos, -1); }
    }
    sichern();
    zeichne();
    melden();
  }

  function zeichneZiel() {
    const pos = stand.pos, z = daten.ziele[pos];
    const kopf = $("zielkopf");
    kopf.textContent = "Ziel " + zielText(z);
    const klein = document.createElement("small");
    klein.textContent = (pos + 1) + " von " + n + (z.name ? " · " + z.name : "");
    kopf.appendChild(klein);
    $("ziel-zurueck").disabled = pos === 0;
    $("ziel-weiter").disabled = pos === n - 1;
    if (dran < 0 || !erfasst(schuetzen[dran]) || werte(schuetzen[dran])[pos] !== null) dran = naechster(pos, -1);
    schuetzen.forEach((s, i) => {
      const t = reihen[s.id], v = werte(s)[pos], sum = summen(s);
      t.r.classList.toggle("dran", i === dran && !gesperrt());
      t.r.classList.toggle("aus", !erfasst(s));
      if (s.gespeichert > 0) t.st.textContent = "Bereits erfasst: " + s.gespeichert;
      else if (stand.nb[s.id]) t.st.textContent = "nicht beendet";
      else t.st.textContent = (v === null ? "–" : v) + " · Σ " + sum.summe;
      t.knoepfe.forEach((b) => {
        b.disabled = gesperrt() || !erfasst(s);
        b.setAttribute("aria-pressed", String(v !== null && Number(b.dataset.wert) === v));
      });
    });
  }

  // --- review ----------------------------------------------------------------------------
  function zelle(tag, text, klasse) {
    const c = document.createElement(tag);
    c.textContent = text;
    if (klasse) c.className = klasse;
    return c;
  }

  // Built once, then brought up to date in place: a tap or the focus never lands on a row
  // that was just replaced.
  let ueb = null;
  function baueUebersicht() {
    ueb = { zellen: {}, summe: {}, kill: {}, koerper: {}, wahl: {}, nb: {}, meldung: {}, zeichner: {} };
    const bloecke = Math.max(1, Math.ceil(n / 14)), breite = Math.ceil(n / bloecke);
    for (const s of offeneSchuetzen()) ueb.zellen[s.id] = [];
    for (let a = 0; a < n; a += breite) {
      const t = document.createElement("table");
      t.className = "werte";
      const kopf = document.createElement("tr");
      kopf.appendChild(zelle("th", "Ziel", "n"));
      for (let i = a; i < Math.min(n, a + breite); i++) kopf.appendChild(zelle("th", daten.ziele[i].runde === 2 ? daten.ziele[i].nummer + "/2" : String(daten.ziele[i].nummer)));
      t.appendChild(kopf);
      for (const s of offeneSchuetzen()) {
        const tr = document.createElement("tr");
        tr.appendChild(zelle("td", s.name, "n"));
        for (let i = a; i < Math.min(n, a + breite); i++) ueb.zellen[s.id].push(tr.appendChild(zelle("td", "")));
        t.appendChild(tr);
      }
      $("raster").appendChild(t);
    }
    const body = $("summen").tBodies[0];
    for (const s of schuetzen) {
      const tr = document.createElement("tr");
      tr.dataset.id = String(s.id);
      tr.appendChild(zelle("td", s.name, "n"));
      ueb.summe[s.id] = tr.appendChild(zelle("td", ""));
      ueb.kill[s.id] = tr.appendChild(zelle("td", ""));
      ueb.koerper[s.id] = tr.appendChild(zelle("td", ""));
      const sp = tr.appendChild(zelle("td", "", "sp"));
      ueb.meldung[s.id] = sp.appendChild(zelle("span", "", "meldung"));
      if (!(s.gespeichert > 0)) {
        const l = document.createElement("label");
        const c = document.createElement("input");
        c.type = "checkbox";
        c.className = "nb";
        c.setAttribute("aria-label", s.name + " nicht beendet");
        c.addEventListener("change", () => { if (c.checked) stand.nb[s.id] = true; else delete stand.nb[s.id]; sichern(); zeichne(); });
        l.append(c, document.createTextNode("nicht beendet"));
        sp.appendChild(l);
        ueb.wahl[s.id] = l;
        ueb.nb[s.id] = c;
      }
      body.appendChild(tr);
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = s.name;
      b.dataset.id = String(s.id);
      b.addEventListener("click", () => { stand.gegen = s.id; sichern(); zeichne(); });
      $("zeichner").appendChild(b);
      ueb.zeichner[s.id] = b;
    }
  }

  function zeichneUebersicht() {
    if (!ueb) baueUebersicht();
    const offen = [];
    const ergebnis = {};
    for (const x of stand.ergebnis || []) ergebnis[x.id] = x;
    for (const s of schuetzen) {
      const vorher = s.gespeichert > 0, sum = summen(s);
      (ueb.zellen[s.id] || []).forEach((c, i) => {
        const v = werte(s)[i];
        c.textContent = v === null ? "–" : String(v);
        c.className = v === null && !stand.nb[s.id] ? "leer" : "";
      });
      ueb.summe[s.id].textContent = vorher ? String(s.gespeichert) : String(sum.summe);
      ueb.kill[s.id].textContent = vorher ? "" : String(sum.kill);
      ueb.koerper[s.id].textContent = vorher ? "" : String(sum.koerper);
      ueb.meldung[s.id].textContent = ergebnis[s.id] ? ergebnis[s.id].meldung : vorher ? "Bereits erfasst" : "";
      if (ueb.nb[s.id]) {
        ueb.wahl[s.id].hidden = !!ergebnis[s.id];
        ueb.nb[s.id].checked = !!stand.nb[s.id];
        ueb.nb[s.id].disabled = gesperrt();
        const fehlt = [];
        werte(s).forEach((v, i) => { if (v === null) fehlt.push(zielText(daten.ziele[i])); });
        if (!stand.nb[s.id] && fehlt.length) offen.push(s.name + ": Ziel " + fehlt.join(", "));
      }
      ueb.zeichner[s.id].setAttribute("aria-pressed", String(stand.gegen === s.id));
      ueb.zeichner[s.id].disabled = gesperrt();
    }
    const nichts = offeneSchuetzen().length === 0;
    $("offen").textContent = nichts ? "Alle Schützen dieser Gruppe sind bereits erfasst."
      : offen.length ? "Noch offen – " + offen.join("; ")
      : stand.gegen === null && !stand.fertig ? "Bitte wählen, wer gegenzeichnet." : "";
    $("absenden").disabled = gesperrt() || nichts || offen.length > 0 || stand.gegen === null;
    $("zu-zielen").disabled = stand.offen;
    $("status").textContent = stand.meldung || "";
    $("status").className = "status " + (stand.art || "");
  }

  function zeichne() {
    const uebersicht = stand.ansicht === "uebersicht";
    $("zielansicht").hidden = uebersicht;
    $("uebersicht").hidden = !uebersicht;
    if (uebersicht) zeichneUebersicht(); else zeichneZiel();
  }

  function gehe(pos) {
    stand.pos = Math.max(0, Math.min(n - 1, pos));
    stand.ansicht = "ziel";
    dran = naechster(stand.pos, -1);
    sichern();
    zeichne();
  }
  $("ziel-zurueck").addEventListener("click", () => gehe(stand.pos - 1));
  $("ziel-weiter").addEventListener("click", () => gehe(stand.pos + 1));
  $("zur-uebersicht").addEventListener("click", () => { stand.ansicht = "uebersicht"; sichern(); zeichne(); });
  $("zu-zielen").addEventListener("click", () => gehe(stand.pos));

  // --- one phone per group ---------------------------------------------------------------
  // The furthest target with a value on this phone, as the other phones are told.
  function erreicht() {
    let weiteste = -1;
    for (const s of schuetzen) werte(s).forEach((v, i) => { if (v !== null && i > weiteste) weiteste = i; });
    return weiteste < 0 ? 0 : daten.ziele[weiteste].nummer;
  }

  function zeigeFremd(text) {
    fremd = !!text;
    $("belegt").hidden = !fremd;
    $("belegt-text").textContent = text || "";
    zeichne();
  }

  // Claims the group for this phone (or takes it over); drafts stay on the phone either way.
  async function belegen(uebernehmen) {
    try {
      const r = await fetch(location.pathname, {
        method: "POST", cache: "no-store", headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ aktion: "belegen", geraet: geraet, ziel: erreicht(), uebernehmen: uebernehmen })
      });
      if (r.status !== 200) return;
      const a = await r.json();
      zeigeFremd(a.ok ? "" : a.meldung);
      if (a.ok && uebernehmen && stand.offen) sende();
    } catch (x) {}
  }

  function melden() {
    clearTimeout(meldeTimer);
    meldeTimer = setTimeout(() => belegen(false), 1500);
  }
  $("uebernehmen").addEventListener("click", () => belegen(true));

  // --- sending ---------------------------------------------------------------------------
  $("absenden").addEventListener("click", () => {
    if ($("absenden").disabled) return;
    stand.kennung = neueKennung();
    stand.sendung = {
      aktion: "absenden", einreichung: stand.kennung, geraet: geraet, gegenzeichner: stand.gegen,
      schuetzen: offeneSchuetzen().map((s) => (stand.nb[s.id] ? { id: s.id, nichtBeendet: true } : { id: s.id, werte: werte(s).slice() }))
    };
    stand.offen = true;
    stand.meldung = "Wird gesendet …"; stand.art = "warten";
    sichern();
    zeichne();
    sende();
  });

  function spaeter() {
    if (wiederholung) return;
    wiederholung = setTimeout(() => { wiederholung = null; if (stand.offen) sende(); }, wartezeit);
    wartezeit = Math.min(wartezeit * 2, 15000);
  }

  let sendetGerade = false;
  async function sende() {
    if (sendetGerade || !stand.offen || !stand.sendung) return;
    sendetGerade = true;
    let antwort;
    try {
      // The very submission frozen at "Absenden" is sent, also again after a reload.
      antwort = await fetch(location.pathname, {
        method: "POST", cache: "no-store", headers: { "Content-Type": "application/json" },
        body: JSON.stringify(stand.sendung)
      });
    } catch (fehler) {
      sendetGerade = false;
      stand.meldung = "Keine Verbindung – wird automatisch erneut gesendet"; stand.art = "warten";
      sichern(); zeichne(); spaeter();
      return;
    }
    sendetGerade = false;
    let inhalt = {};
    try { inhalt = await antwort.json(); } catch (x) { inhalt = {}; }
    if (antwort.status === 200) {
      stand.offen = false; stand.fertig = true;
      stand.ergebnis = Array.isArray(inhalt.schuetzen) ? inhalt.schuetzen : [];
      stand.meldung = inhalt.meldung || "Gespeichert"; stand.art = "ok";
      wartezeit = 2000;
    } else if (antwort.status === 423) {
      // Another phone took the group over: the values stay here, nothing was stored.
      stand.offen = false;
      stand.meldung = inhalt.meldung || "Diese Gruppe wird auf einem anderen Telefon erfasst"; stand.art = "fehler";
      sichern();
      zeigeFremd(stand.meldung);
      return;
    } else if (antwort.status >= 400 && antwort.status < 500 && antwort.status !== 429) {
      stand.offen = false;
      stand.meldung = inhalt.meldung || (antwort.status === 404 ? "Dieser Link gilt nicht mehr." : "Abgelehnt"); stand.art = "fehler";
    } else {
      stand.meldung = "Nicht angekommen – wird automatisch erneut gesendet"; stand.art = "warten";
      sichern(); zeichne(); spaeter();
      return;
    }
    sichern();
    zeichne();
  }

  schuetzen.forEach(baueReihe);
  // Five or six archers still fit on one screen with lower pads.
  $("reihen").classList.toggle("eng", schuetzen.length > 4);
  if (schuetzen.length === 0) {
    $("zielansicht").hidden = true;
    const p = document.createElement("p");
    p.textContent = "Dieser Gruppe sind für diesen Tag keine Schützen zugeteilt.";
    document.querySelector("main").appendChild(p);
    return;
  }
  if (!(stand.pos >= 0 && stand.pos < n)) stand.pos = 0;
  dran = naechster(stand.pos, -1);
  zeichne();
  window.addEventListener("online", () => { wartezeit = 2000; sende(); });
  belegen(false).then(() => { if (!fremd) sende(); });
})();
</script>
</body>
</html>
)html";

// A whole number in [von, bis]; the range is checked before any conversion: a double outside
// the target type's range (1e300) has no integer value at all.
std::optional<qint64> ganzeZahl(const QJsonValue& v, double von, double bis)
{
    const double d = v.toDouble();
    // The range test is negated so that a value comparing false in both directions is refused too.
    // The floor test rejects fractions: 2.5 fails, and so does 1e300 against a bound of 100
    // because it is out of range.
    if (!v.isDouble() || !(d >= von && d <= bis) || d != std::floor(d))
        return std::nullopt;
    // This is reached only with a whole number inside [von, bis]. Every bound used in this file
    // (±100, 1 to GrößteId) fits a qint64, so the cast is exact.
    return qint64(d);
}

// The values of a score: whole numbers in the range of the pad's values.
std::optional<QVector<int>> leseWerte(const QJsonValue& werte)
{
    // A missing key reads as undefined, which is not an array, so a score without "werte" is
    // refused here.
    if (!werte.isArray())
        return std::nullopt;
    // One entry is kept per element, in order. An empty array gives an empty vector; this function
    // does not compare the count with the number of targets.
    QVector<int> w;
    for (const QJsonValue& x : werte.toArray()) {
        // The bound here is a fixed ±100; this function does not check whether the value is one of
        // the pad's buttons.
        const auto wert = ganzeZahl(x, -100, 100);
        // The first bad element rejects the whole list. This includes the null the page stores for
        // a target without a value.
        if (!wert)
            return std::nullopt;
        w.append(int(*wert));
    }
    return w;
}

// The keys are exactly those the script reads: "ziele" drives the target screens and review
// columns, "werte" the pad buttons, "schuetzen" the rows, and "titel", "tag" and "turnier" the
// header.
QJsonObject alsJson(const Erfassung::Bogen& b, const QString& turnier)
{
    QJsonArray ziele;
    // A target whose "runde" is 2 is shown by the page as "5 (2. Runde)" on the target screen and
    // as "5/2" in the review grid.
    for (const Erfassung::Ziel& z : b.ziele)
        ziele.append(
            QJsonObject{{QStringLiteral("nummer"), z.nummer}, {QStringLiteral("name"), z.name}, {QStringLiteral("runde"), z.runde}});
    QJsonArray werte;
    // The array order is the button order from left to right; a 0 gets the grey "null" style.
    for (int w : b.werte)
        werte.append(w);
    QJsonArray schützen;
    // The archer order is kept; the active pad moves through the archers in this order and wraps
    // from the last to the first.
    for (const Erfassung::Schütze& s : b.schützen)
        schützen.append(QJsonObject{{QStringLiteral("id"), s.id},
                                    {QStringLiteral("name"), s.name},
                                    {QStringLiteral("verein"), s.verein},
                                    {QStringLiteral("gespeichert"), s.gespeichert}});
    // "gespeichert" above 0 marks an archer already stored at the desk. The page hides that
    // archer's pad, shows "Bereits erfasst", and leaves the archer out of the submission.
    return {{QStringLiteral("titel"), b.titel}, {QStringLiteral("tag"), b.tag},   {QStringLiteral("turnier"), turnier},
            {QStringLiteral("ziele"), ziele},   {QStringLiteral("werte"), werte}, {QStringLiteral("schuetzen"), schützen}};
}
} // namespace

QByteArray daten(const Erfassung::Bogen& bogen, const QString& turnier)
{
    QByteArray json = QJsonDocument(alsJson(bogen, turnier)).toJson(QJsonDocument::Compact);
    // Inside a script element nothing may close it or open a comment.
    json.replace('<', "\\u003c").replace('>', "\\u003e").replace('&', "\\u0026");
    return json;
}

// Each placeholder appears once in the template: @TITEL@ inside the title element and @DATEN@
// inside the application/json script element. The two are escaped differently because they are
// read in those different contexts.
QByteArray seite(const Erfassung::Bogen& bogen, const QString& turnier)
{
    QByteArray html(Vorlage);
    // For example, "Gruppe 5" on day 1 becomes "Gruppe 5 · Tag 1"; the script builds the same text
    // again from the data for the header and document.title.
    const QString titel = bogen.titel + QStringLiteral(" · Tag ") + QString::number(bogen.tag);
    // The title element holds HTML text, so characters such as `<` or `&` in a group title are
    // escaped as entities before the UTF-8 bytes are inserted.
    html.replace("@TITEL@", titel.toHtmlEscaped().toUtf8());
    html.replace("@DATEN@", daten(bogen, turnier));
    return html;
}

// The checks run in order, and each failure sets `*fehler` (when given) and returns nullopt; the
// route sends that text with status 400. Only structure and ranges are checked here; whether the
// archer belongs to the group is decided when storing.
std::optional<Telefoneingabe::Eingabe> leseEingabe(const QByteArray& body, QString* fehler)
{
    auto abgelehnt = [&](const QString& text) -> std::optional<Telefoneingabe::Eingabe> {
        if (fehler)
            *fehler = text;
        return std::nullopt;
    };
    // The size is checked here too, so the parser holds the same 16 KB limit when called without
    // the route's check.
    if (body.size() > HöchsteLänge)
        return abgelehnt(QStringLiteral("Die Eingabe ist zu groß."));
    QJsonParseError p;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &p);
    // A top-level array or scalar is valid JSON but is refused like broken JSON.
    if (p.error != QJsonParseError::NoError || !doc.isObject())
        return abgelehnt(QStringLiteral("Die Eingabe ist nicht lesbar."));
    const QJsonObject o = doc.object();
    // Ids from 1 to 2^53 - 1 are accepted, so 0, negatives, fractions and strings are refused.
    const auto id = ganzeZahl(o.value(QStringLiteral("id")), 1, GrößteId);
    // Checking that "werte" is an array here gives a missing list the generic message, while the
    // check below gives a bad element the more specific one.
    if (!id || !o.value(QStringLiteral("werte")).isArray())
        return abgelehnt(QStringLiteral("Die Eingabe ist nicht lesbar."));
    Telefoneingabe::Eingabe e;
    e.schützeId = *id;
    const auto werte = leseWerte(o.value(QStringLiteral("werte")));
    if (!werte)
        return abgelehnt(QStringLiteral("Ein Wert ist keine Zahl der Wertung."));
    e.werte = *werte;
    // The device key is optional (undefined means absent), but once present it must be a string of
    // the device form; null or a number is refused.
    const QJsonValue gerät = o.value(QStringLiteral("geraet"));
    if (!gerät.isUndefined()) {
        if (!gerät.isString() || !Telefonsitzung::istGerätForm(gerät.toString()))
            return abgelehnt(QStringLiteral("Die Eingabe ist nicht lesbar."));
        e.gerät = gerät.toString();
    }
    // The submission id follows the same rule: it may be left out, but a present value must have
    // the submission form.
    const QJsonValue einreichung = o.value(QStringLiteral("einreichung"));
    if (!einreichung.isUndefined()) {
        if (!einreichung.isString() || !Telefoneingabe::istEinreichungsForm(einreichung.toString()))
            return abgelehnt(QStringLiteral("Die Eingabe ist nicht lesbar."));
        e.einreichung = einreichung.toString();
    }
    return e;
}

// "ok" is true only for a fresh store. "belegt" marks another phone holding the group; "punkte" is
// sent for a fresh store and for one already stored, and "kill" and "koerper" only for a fresh
// store.
QByteArray antwort(const Telefoneingabe::Antwort& a)
{
    using Art = Telefoneingabe::Antwort::Art;
    QJsonObject o{{QStringLiteral("ok"), a.art == Art::Gespeichert}, {QStringLiteral("meldung"), a.meldung}};
    if (a.art == Art::AnderesTelefon)
        o.insert(QStringLiteral("belegt"), true);
    if (a.art == Art::Gespeichert || a.art == Art::BereitsErfasst)
        o.insert(QStringLiteral("punkte"), a.punkte);
    if (a.art == Art::Gespeichert) {
        o.insert(QStringLiteral("kill"), a.kill);
        o.insert(QStringLiteral("koerper"), a.körper);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The page uses these codes: on 200 it marks the submission as sent and stops; on 423 it shows the
// take-over banner and keeps the values; on any other 4xx except 429 it stops with the message; on
// anything else it resends later.
int status(const Telefoneingabe::Antwort& a)
{
    switch (a.art) {
    case Telefoneingabe::Antwort::Art::Gespeichert:
        return 200;
    case Telefoneingabe::Antwort::Art::BereitsErfasst:
        return 409;
    case Telefoneingabe::Antwort::Art::Fremd:
        return 403;
    case Telefoneingabe::Antwort::Art::AnderesTelefon:
        return 423;
    // Ungültig, like any value not listed, ends at 422, so the page stops resending.
    case Telefoneingabe::Antwort::Art::Ungültig:
        break;
    }
    return 422;
}

// A claim is recognised only by the exact "aktion" string. A non-object body, or a non-string
// "aktion", reads as an empty string and gives false.
bool istBelegung(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() && doc.object().value(QStringLiteral("aktion")).toString() == QLatin1String("belegen");
}

// There is no error text here; the route answers nullopt with the generic "nicht lesbar" and 400.
std::optional<Belegung> leseBelegung(const QByteArray& body)
{
    if (body.size() > HöchsteLänge)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue gerät = o.value(QStringLiteral("geraet"));
    const QJsonValue ziel = o.value(QStringLiteral("ziel"));
    // "ziel" must be a whole number from 0 to 999. The page sends 0 while nothing is entered, and
    // otherwise the printed number of the furthest target that has a value on that phone.
    const double z = ziel.toDouble();
    if (!gerät.isString() || !Telefonsitzung::istGerätForm(gerät.toString()) || !ziel.isDouble() || !(z >= 0 && z <= 999) ||
        z != std::floor(z))
        return std::nullopt;
    // A missing or non-boolean "uebernehmen" counts as false, so the request only claims the group
    // and never takes it over from another phone.
    return Belegung{gerät.toString(), int(z), o.value(QStringLiteral("uebernehmen")).toBool()};
}

// This is matched after the claim test in the route; "absenden" is the action the page puts into
// its frozen submission.
bool istGruppe(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() && doc.object().value(QStringLiteral("aktion")).toString() == QLatin1String("absenden");
}

// Here the submission id, the device and the counter-signer are required, unlike in the
// single-archer parser; any failure sets `*fehler` and returns nullopt.
std::optional<Telefongruppe::Eingabe> leseGruppe(const QByteArray& body, QString* fehler)
{
    auto abgelehnt = [&](const QString& text) -> std::optional<Telefongruppe::Eingabe> {
        if (fehler)
            *fehler = text;
        return std::nullopt;
    };
    // All structural failures share one text, so the phone cannot tell which field was wrong.
    const QString unlesbar = QStringLiteral("Die Eingabe ist nicht lesbar.");
    if (body.size() > HöchsteLänge)
        return abgelehnt(QStringLiteral("Die Eingabe ist zu groß."));
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return abgelehnt(unlesbar);
    const QJsonObject o = doc.object();
    Telefongruppe::Eingabe e;
    const QJsonValue einreichung = o.value(QStringLiteral("einreichung"));
    const QJsonValue gerät = o.value(QStringLiteral("geraet"));
    // The signer is parsed first but reported only after the structural checks. A malformed body
    // therefore says "nicht lesbar", while a well-formed one without a signer gets the same prompt
    // the page shows.
    const auto zeichner = ganzeZahl(o.value(QStringLiteral("gegenzeichner")), 1, GrößteId);
    // The submission id also has an upper length bound here; a non-string, a wrong form or a
    // missing "schuetzen" list all end in the generic text.
    if (!einreichung.isString() || !Telefoneingabe::istEinreichungsForm(einreichung.toString()) ||
        einreichung.toString().size() > Telefongruppe::LängsteEinreichung || !gerät.isString() ||
        !Telefonsitzung::istGerätForm(gerät.toString()) || !o.value(QStringLiteral("schuetzen")).isArray())
        return abgelehnt(unlesbar);
    if (!zeichner)
        return abgelehnt(QStringLiteral("Bitte wählen, wer gegenzeichnet."));
    e.einreichung = einreichung.toString();
    e.gerät = gerät.toString();
    e.gegenzeichner = *zeichner;
    // The entries are taken as sent and in that order; this parser does not merge repeated ids.
    for (const QJsonValue& v : o.value(QStringLiteral("schuetzen")).toArray()) {
        // A non-object element becomes an empty object, so its missing id rejects the whole
        // submission.
        const QJsonObject s = v.toObject();
        const auto id = ganzeZahl(s.value(QStringLiteral("id")), 1, GrößteId);
        if (!id)
            return abgelehnt(unlesbar);
        Telefongruppe::Schützenwerte w;
        w.id = *id;
        // Only a JSON true counts; anything else means finished, and "werte" is then required.
        w.nichtBeendet = s.value(QStringLiteral("nichtBeendet")).toBool();
        // For an archer marked not finished, "werte" is ignored even when present. The page sends
        // only the id and "nichtBeendet" for such an archer.
        if (!w.nichtBeendet) {
            const auto werte = leseWerte(s.value(QStringLiteral("werte")));
            if (!werte)
                return abgelehnt(QStringLiteral("Ein Wert ist keine Zahl der Wertung."));
            w.werte = *werte;
        }
        e.schützen.append(w);
    }
    // A submission without archers is refused. The page also disables "Absenden" when no archer is
    // left open.
    if (e.schützen.isEmpty())
        return abgelehnt(unlesbar);
    return e;
}

// For each archer, the page shows "meldung" in the review's status column and hides that archer's
// "nicht beendet" box.
QByteArray gruppenAntwort(const Telefongruppe::Antwort& a)
{
    using Art = Telefongruppe::Einzeln::Art;
    QJsonObject o{{QStringLiteral("ok"), a.art == Telefongruppe::Antwort::Art::Gespeichert}, {QStringLiteral("meldung"), a.meldung}};
    if (a.art == Telefongruppe::Antwort::Art::AnderesTelefon)
        o.insert(QStringLiteral("belegt"), true);
    QJsonArray schützen;
    for (const Telefongruppe::Einzeln& x : a.schützen) {
        QJsonObject s{{QStringLiteral("id"), x.id}, {QStringLiteral("meldung"), x.meldung}};
        // Every kind other than a fresh store or an earlier one maps to "nichtBeendet".
        s.insert(QStringLiteral("art"), x.art == Art::Gespeichert       ? QStringLiteral("gespeichert")
                                        : x.art == Art::BereitsErfasst ? QStringLiteral("bereits")
                                                                       : QStringLiteral("nichtBeendet"));
        // An archer marked not finished has no points, so "punkte" is left out for that archer.
        if (x.art != Art::NichtBeendet)
            s.insert(QStringLiteral("punkte"), x.punkte);
        if (x.art == Art::Gespeichert) {
            s.insert(QStringLiteral("kill"), x.kill);
            s.insert(QStringLiteral("koerper"), x.körper);
        }
        schützen.append(s);
    }
    // The "schuetzen" key is left out when the list is empty; the page then falls back to an empty
    // result.
    if (!schützen.isEmpty())
        o.insert(QStringLiteral("schuetzen"), schützen);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The group's kind is copied into a single-archer answer, so both endpoints give the same codes
// for the same outcome.
int status(const Telefongruppe::Antwort& a)
{
    Telefoneingabe::Antwort x;
    x.art = a.art;
    return status(x);
}

// The shape matches the other answers ("ok" false plus "meldung"), so the page reads its message
// from the same key.
QByteArray fehlerAntwort(const QString& meldung)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("meldung"), meldung}}).toJson(QJsonDocument::Compact);
}
} // namespace Erfassungsseite
