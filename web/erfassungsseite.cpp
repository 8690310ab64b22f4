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

// The page: the data block is read by the script, which builds one section per archer.
// Entered values stay in the browser's local storage until the desk confirms them; a
// pending submission is sent again after a dropped connection or a reload.
const char* const Vorlage = R"html(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer">
<title>@TITEL@</title>
<style>
*{box-sizing:border-box}
body{margin:0;font-family:system-ui,sans-serif;background:#f2f4f3;color:#111}
header{background:#00695c;color:#fff;padding:10px 12px}
header h1{margin:0;font-size:1.25rem}
header p{margin:2px 0 0;font-size:.9rem}
main{padding:8px}
section{background:#fff;border-radius:8px;padding:10px;margin:0 0 12px;box-shadow:0 1px 3px rgba(0,0,0,.2)}
h2{margin:0;font-size:1.2rem}
.verein{color:#555;font-size:.85rem;margin-bottom:6px}
.ziele{display:grid;grid-template-columns:repeat(7,1fr);gap:3px;list-style:none;margin:6px 0;padding:0}
.ziele button{width:100%;min-height:40px;padding:2px 0;border:1px solid #bbb;border-radius:4px;background:#fafafa;font-size:.7rem;line-height:1.1;color:#444}
.ziele button b{display:block;font-size:1rem;color:#111}
.ziele button.dran{border:2px solid #00695c;background:#e0f2f1}
.ziele button.leer b{color:#bbb}
.summe{font-size:1.1rem;font-weight:bold;margin:6px 0}
.pad{display:grid;grid-template-columns:repeat(5,1fr);gap:6px}
.pad button{min-height:52px;font-size:1.35rem;font-weight:bold;border:0;border-radius:6px;background:#263238;color:#fff}
.pad button.null{background:#78909c}
.pad button.zurueck{grid-column:span 5;font-size:1.1rem;background:#b0bec5;color:#111;min-height:44px}
.pad button:disabled,.absenden:disabled{opacity:.4}
.fehlt{color:#8a3b00;font-size:.9rem;margin:6px 0}
.absenden{width:100%;min-height:50px;font-size:1.2rem;font-weight:bold;border:0;border-radius:6px;background:#00695c;color:#fff}
.status{margin:6px 0 0;font-weight:bold}
.status.ok{color:#1b5e20}.status.warten{color:#8a3b00}.status.fehler{color:#b71c1c}
.belegt{background:#fff3e0;border:2px solid #e65100;border-radius:8px;margin:8px;padding:10px}
.belegt p{margin:0 0 8px;font-weight:bold}
.belegt button{width:100%;min-height:48px;font-size:1.1rem;font-weight:bold;border:0;border-radius:6px;background:#e65100;color:#fff}
[hidden]{display:none!important}
</style>
</head>
<body>
<header><h1 id="titel"></h1><p id="turnier"></p></header>
<div id="belegt" class="belegt" role="alert" hidden><p id="belegt-text"></p><button type="button" id="uebernehmen">Hier weiter erfassen</button></div>
<main id="schuetzen"></main>
<script type="application/json" id="daten">@DATEN@</script>
<script>
"use strict";
(function () {
  const daten = JSON.parse(document.getElementById("daten").textContent);
  const ablage = "vendrel-erfassen:" + location.pathname;
  let stand = {};
  try { stand = JSON.parse(localStorage.getItem(ablage) || "{}") || {}; } catch (e) { stand = {}; }
  const sichern = () => { try { localStorage.setItem(ablage, JSON.stringify(stand)); } catch (e) {} };
  const zielText = (z) => (z.runde === 2 ? z.nummer + " (2. Runde)" : String(z.nummer));
  const n = daten.ziele.length;
  let wartezeit = 2000, wiederholung = null;
  // This phone's id, kept across reloads: one phone holds a group at a time.
  let geraet = null;
  try { geraet = localStorage.getItem("vendrel-geraet"); } catch (e) { geraet = null; }
  if (!geraet || !/^[A-Za-z0-9-]{8,64}$/.test(geraet)) {
    geraet = neueKennung();
    try { localStorage.setItem("vendrel-geraet", geraet); } catch (e) {}
  }
  let fremd = false, meldeTimer = null;

  document.getElementById("titel").textContent = daten.titel + " · Tag " + daten.tag;
  document.getElementById("turnier").textContent = daten.turnier;
  document.title = daten.titel + " · Tag " + daten.tag;

  function eintrag(id) {
    let e = stand[id];
    if (!e || !Array.isArray(e.werte) || e.werte.length !== n)
      e = stand[id] = { werte: new Array(n).fill(null), verlauf: [], offen: false, fertig: false, meldung: "", art: "" };
    return e;
  }

  function zeichne(s, teile) {
    const e = eintrag(s.id);
    const gesperrt = e.fertig || e.offen || s.gespeichert > 0 || fremd;
    let summe = 0, kill = 0, koerper = 0;
    const fehlt = [];
    e.werte.forEach((v, i) => {
      const b = teile.ziele[i];
      b.querySelector("b").textContent = v === null ? "–" : String(v);
      b.classList.toggle("leer", v === null);
      b.classList.toggle("dran", !gesperrt && i === naechstes(e));
      b.disabled = gesperrt;
      if (v === null) fehlt.push(zielText(daten.ziele[i]));
      else { summe += v; if (v > 17) kill++; else if (v === 16) koerper++; }
    });
    teile.summe.textContent = "Summe: " + summe + " · Kill " + kill + " · Körper " + koerper;
    teile.pad.forEach((b) => { b.disabled = gesperrt; });
    teile.zurueck.disabled = gesperrt || e.verlauf.length === 0;
    teile.fehlt.textContent = gesperrt || fehlt.length === 0 ? "" : "Noch offen: Ziel " + fehlt.join(", ");
    teile.absenden.disabled = gesperrt || fehlt.length > 0;
    let text = e.meldung, art = e.art;
    if (s.gespeichert > 0 && !e.fertig && !e.offen) { text = "Bereits erfasst: " + s.gespeichert + " — Korrekturen am Auswertungstisch"; art = "fehler"; }
    teile.status.textContent = text || "";
    teile.status.className = "status " + (art || "");
  }

  // The id of one submission: sent again after a lost answer, the desk knows it and says
  // "Gespeichert" again. crypto.getRandomValues works on plain http in the club network.
  function neueKennung() {
    const b = new Uint8Array(16);
    if (window.crypto && crypto.getRandomValues) crypto.getRandomValues(b);
    else for (let i = 0; i < b.length; i++) b[i] = Math.floor(Math.random() * 256);
    return Array.from(b, (x) => x.toString(16).padStart(2, "0")).join("");
  }

  function naechstes(e) {
    if (e.auswahl !== undefined && e.auswahl !== null) return e.auswahl;
    return e.werte.indexOf(null);
  }

  const ansichten = {};

  function zeichneAlle() { for (const id in ansichten) zeichne(ansichten[id].s, ansichten[id].teile); }

  // The furthest target with a value on this phone, as the other phones are told.
  function erreicht() {
    let weiteste = -1;
    for (const s of daten.schuetzen) eintrag(s.id).werte.forEach((v, i) => { if (v !== null && i > weiteste) weiteste = i; });
    return weiteste < 0 ? 0 : daten.ziele[weiteste].nummer;
  }

  function zeigeFremd(text) {
    fremd = !!text;
    document.getElementById("belegt").hidden = !fremd;
    document.getElementById("belegt-text").textContent = text || "";
    zeichneAlle();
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
      if (a.ok && uebernehmen) alleOffenen();
    } catch (x) {}
  }

  function melden() {
    clearTimeout(meldeTimer);
    meldeTimer = setTimeout(() => belegen(false), 1500);
  }
  document.getElementById("uebernehmen").addEventListener("click", () => belegen(true));

  function knopf(klasse, text, aktion) {
    const b = document.createElement("button");
    b.type = "button";
    if (klasse) b.className = klasse;
    b.textContent = text;
    b.addEventListener("click", aktion);
    return b;
  }

  function baue(s) {
    const sec = document.createElement("section");
    sec.className = "schuetze";
    sec.dataset.id = String(s.id);
    const h = document.createElement("h2");
    h.id = "name-" + s.id;
    h.textContent = s.name;
    sec.setAttribute("aria-labelledby", h.id);
    sec.appendChild(h);
    const v = document.createElement("div");
    v.className = "verein";
    v.textContent = s.verein;
    sec.appendChild(v);

    const liste = document.createElement("div");
    liste.className = "ziele";
    liste.setAttribute("role", "group");
    liste.setAttribute("aria-label", "Ziele von " + s.name);
    const teile = { ziele: [], pad: [] };
    daten.ziele.forEach((z, i) => {
      const b = document.createElement("button");
      b.type = "button";
      b.className = "ziel";
      b.setAttribute("aria-label", "Ziel " + zielText(z) + (z.name ? " " + z.name : ""));
      b.title = z.name || "";
      b.appendChild(document.createTextNode(z.runde === 2 ? z.nummer + "/2" : String(z.nummer)));
      b.appendChild(document.createElement("b"));
      b.addEventListener("click", () => { eintrag(s.id).auswahl = i; sichern(); zeichne(s, teile); });
      liste.appendChild(b);
      teile.ziele.push(b);
    });
    sec.appendChild(liste);

    teile.summe = document.createElement("div");
    teile.summe.className = "summe";
    teile.summe.setAttribute("aria-live", "polite");
    sec.appendChild(teile.summe);

    const pad = document.createElement("div");
    pad.className = "pad";
    pad.setAttribute("role", "group");
    pad.setAttribute("aria-label", "Wertung für " + s.name);
    daten.werte.forEach((w) => {
      const b = knopf(w === 0 ? "null" : "", String(w), () => {
        const e = eintrag(s.id);
        const i = naechstes(e);
        if (i < 0 || e.fertig || e.offen) return;
        e.werte[i] = w;
        e.verlauf.push(i);
        e.auswahl = null;
        e.meldung = ""; e.art = "";
        sichern();
        zeichne(s, teile);
        melden();
      });
      b.dataset.wert = String(w);
      pad.appendChild(b);
      teile.pad.push(b);
    });
    teile.zurueck = knopf("zurueck", "Zurück", () => {
      const e = eintrag(s.id);
      if (e.verlauf.length === 0) return;
      e.werte[e.verlauf.pop()] = null;
      e.auswahl = null;
      sichern();
      zeichne(s, teile);
    });
    pad.appendChild(teile.zurueck);
    sec.appendChild(pad);

    teile.fehlt = document.createElement("p");
    teile.fehlt.className = "fehlt";
    sec.appendChild(teile.fehlt);
    teile.absenden = knopf("absenden", "Absenden", () => {
      const e = eintrag(s.id);
      if (e.werte.indexOf(null) >= 0) return;
      e.offen = true;
      e.kennung = neueKennung();
      e.meldung = "Wird gesendet …"; e.art = "warten";
      sichern();
      zeichne(s, teile);
      sende(s);
    });
    sec.appendChild(teile.absenden);
    teile.status = document.createElement("p");
    teile.status.className = "status";
    teile.status.setAttribute("role", "status");
    sec.appendChild(teile.status);

    document.getElementById("schuetzen").appendChild(sec);
    ansichten[s.id] = { s: s, teile: teile, sec: sec };
    zeichne(s, teile);
  }

  function spaeter() {
    if (wiederholung) return;
    wiederholung = setTimeout(() => { wiederholung = null; alleOffenen(); }, wartezeit);
    wartezeit = Math.min(wartezeit * 2, 15000);
  }

  async function sende(s) {
    const a = ansichten[s.id];
    const e = eintrag(s.id);
    // The section's archer is sent: what the page shows is what is stored.
    const id = Number(a.sec.dataset.id);
    if (!e.kennung) { e.kennung = neueKennung(); sichern(); }
    let antwort;
    try {
      antwort = await fetch(location.pathname, {
        method: "POST", cache: "no-store", headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ id: id, werte: e.werte, einreichung: e.kennung, geraet: geraet })
      });
    } catch (fehler) {
      e.meldung = "Keine Verbindung – wird automatisch erneut gesendet"; e.art = "warten";
      sichern(); zeichne(s, a.teile); spaeter();
      return;
    }
    let inhalt = {};
    try { inhalt = await antwort.json(); } catch (x) { inhalt = {}; }
    if (antwort.status === 200) {
      e.offen = false; e.fertig = true;
      e.meldung = inhalt.meldung || "Gespeichert"; e.art = "ok";
      wartezeit = 2000;
    } else if (antwort.status === 409) {
      e.offen = false; e.fertig = true;
      e.meldung = inhalt.meldung || "Bereits erfasst"; e.art = "fehler";
    } else if (antwort.status === 423) {
      // Another phone took the group over: the values stay here, nothing was stored.
      e.offen = false;
      e.meldung = inhalt.meldung || "Diese Gruppe wird auf einem anderen Telefon erfasst"; e.art = "fehler";
      sichern();
      zeigeFremd(e.meldung);
      return;
    } else if (antwort.status === 403 || antwort.status === 422 || antwort.status === 400 || antwort.status === 404) {
      e.offen = false;
      e.meldung = inhalt.meldung || (antwort.status === 404 ? "Dieser Link gilt nicht mehr." : "Abgelehnt"); e.art = "fehler";
    } else {
      e.meldung = "Nicht angekommen – wird automatisch erneut gesendet"; e.art = "warten";
      sichern(); zeichne(s, a.teile); spaeter();
      return;
    }
    sichern();
    zeichne(s, a.teile);
  }

  async function alleOffenen() {
    for (const s of daten.schuetzen)
      if (eintrag(s.id).offen) await sende(s);
  }

  daten.schuetzen.forEach(baue);
  if (daten.schuetzen.length === 0) {
    const p = document.createElement("p");
    p.textContent = "Dieser Gruppe sind für diesen Tag keine Schützen zugeteilt.";
    document.getElementById("schuetzen").appendChild(p);
  }
  window.addEventListener("online", () => { wartezeit = 2000; alleOffenen(); });
  belegen(false).then(() => { if (!fremd) alleOffenen(); });
})();
</script>
</body>
</html>
)html";

QJsonObject alsJson(const Erfassung::Bogen& b, const QString& turnier)
{
    QJsonArray ziele;
    for (const Erfassung::Ziel& z : b.ziele)
        ziele.append(
            QJsonObject{{QStringLiteral("nummer"), z.nummer}, {QStringLiteral("name"), z.name}, {QStringLiteral("runde"), z.runde}});
    QJsonArray werte;
    for (int w : b.werte)
        werte.append(w);
    QJsonArray schützen;
    for (const Erfassung::Schütze& s : b.schützen)
        schützen.append(QJsonObject{{QStringLiteral("id"), s.id},
                                    {QStringLiteral("name"), s.name},
                                    {QStringLiteral("verein"), s.verein},
                                    {QStringLiteral("gespeichert"), s.gespeichert}});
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

QByteArray seite(const Erfassung::Bogen& bogen, const QString& turnier)
{
    QByteArray html(Vorlage);
    const QString titel = bogen.titel + QStringLiteral(" · Tag ") + QString::number(bogen.tag);
    html.replace("@TITEL@", titel.toHtmlEscaped().toUtf8());
    html.replace("@DATEN@", daten(bogen, turnier));
    return html;
}

std::optional<Telefoneingabe::Eingabe> leseEingabe(const QByteArray& body, QString* fehler)
{
    auto abgelehnt = [&](const QString& text) -> std::optional<Telefoneingabe::Eingabe> {
        if (fehler)
            *fehler = text;
        return std::nullopt;
    };
    if (body.size() > HöchsteLänge)
        return abgelehnt(QStringLiteral("Die Eingabe ist zu groß."));
    QJsonParseError p;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &p);
    if (p.error != QJsonParseError::NoError || !doc.isObject())
        return abgelehnt(QStringLiteral("Die Eingabe ist nicht lesbar."));
    const QJsonObject o = doc.object();
    const QJsonValue id = o.value(QStringLiteral("id"));
    const QJsonValue werte = o.value(QStringLiteral("werte"));
    // The range is checked before any conversion: a double outside the target type's range
    // (1e300) has no integer value at all.
    const double idWert = id.toDouble();
    if (!id.isDouble() || !(idWert >= 1 && idWert <= GrößteId) || idWert != std::floor(idWert) || !werte.isArray())
        return abgelehnt(QStringLiteral("Die Eingabe ist nicht lesbar."));
    Telefoneingabe::Eingabe e;
    e.schützeId = qint64(idWert);
    for (const QJsonValue& w : werte.toArray()) {
        // Only whole numbers in the range of the pad's values; anything else is not a score.
        const double wert = w.toDouble();
        if (!w.isDouble() || !(wert >= -100 && wert <= 100) || wert != std::floor(wert))
            return abgelehnt(QStringLiteral("Ein Wert ist keine Zahl der Wertung."));
        e.werte.append(int(wert));
    }
    const QJsonValue gerät = o.value(QStringLiteral("geraet"));
    if (!gerät.isUndefined()) {
        if (!gerät.isString() || !Telefonsitzung::istGerätForm(gerät.toString()))
            return abgelehnt(QStringLiteral("Die Eingabe ist nicht lesbar."));
        e.gerät = gerät.toString();
    }
    const QJsonValue einreichung = o.value(QStringLiteral("einreichung"));
    if (!einreichung.isUndefined()) {
        if (!einreichung.isString() || !Telefoneingabe::istEinreichungsForm(einreichung.toString()))
            return abgelehnt(QStringLiteral("Die Eingabe ist nicht lesbar."));
        e.einreichung = einreichung.toString();
    }
    return e;
}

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
    case Telefoneingabe::Antwort::Art::Ungültig:
        break;
    }
    return 422;
}

bool istBelegung(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() && doc.object().value(QStringLiteral("aktion")).toString() == QLatin1String("belegen");
}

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
    const double z = ziel.toDouble();
    if (!gerät.isString() || !Telefonsitzung::istGerätForm(gerät.toString()) || !ziel.isDouble() || !(z >= 0 && z <= 999) ||
        z != std::floor(z))
        return std::nullopt;
    return Belegung{gerät.toString(), int(z), o.value(QStringLiteral("uebernehmen")).toBool()};
}

QByteArray fehlerAntwort(const QString& meldung)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("meldung"), meldung}}).toJson(QJsonDocument::Compact);
}
} // namespace Erfassungsseite
