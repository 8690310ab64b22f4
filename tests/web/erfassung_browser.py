#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Phone entry in a real browser (headless Chromium, Selenium), only on 127.0.0.1.

Starts erfassungsdienst (the desk's server with a fresh tournament) and drives a phone of
360x640 CSS pixels: target by target for a group, the review, the counter-signature and one
"Absenden" for the group, checked in the file, the ranking JSON and the live page; then an
archer "nicht beendet", a dropped connection, the same submission sent again after a lost
answer, escaping, a second phone taking a group over, wrong tokens, the per-archer store of
older pages, the body and rate limits; last a group of 4 on 28 targets with every tap and
scroll event counted. Usage: erfassung_browser.py <erfassungsdienst>
"""
import json
import os
import re
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

DIENST = sys.argv[1]
ORDNER = tempfile.mkdtemp(prefix="erfassung-")
DATEI = os.path.join(ORDNER, "turnier.tm4")
BILDER = os.environ.get("VENDREL_SCREENSHOT_DIR") or ORDNER
os.makedirs(BILDER, exist_ok=True)


def freier_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


PORT = freier_port()
BASIS = "http://127.0.0.1:%d" % PORT


def starte(neu, datei=None, gross=False):
    args = [DIENST, datei or DATEI, str(PORT)] + (["--neu"] if neu else []) + (["--gross"] if gross else [])
    p = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
    tokens = {}
    for zeile in p.stdout:
        teile = zeile.split()
        if teile and teile[0] == "TOKEN":
            tokens[(int(teile[1]), int(teile[2]))] = teile[3]
        if zeile.strip() == "BEREIT":
            return p, tokens
    raise SystemExit("Dienst nicht bereit")


def stoppe(p):
    p.terminate()
    p.wait(30)


def feld(id_, name, datei=None):
    with sqlite3.connect(datei or DATEI) as db:
        return db.execute('SELECT "%s" FROM "Schütze" WHERE "ID" = ?' % name, (id_,)).fetchone()[0]


def protokoll():
    with sqlite3.connect(DATEI) as db:
        return db.execute('SELECT "SchützeID", "Punkte", "Gruppe", "Tag" FROM "Telefoneingabe" ORDER BY "Nr"').fetchall()


def anfrage(pfad, daten=None, methode=None):
    r = urllib.request.Request(BASIS + pfad, data=daten, method=methode,
                               headers={"Content-Type": "application/json"} if daten is not None else {})
    try:
        with urllib.request.urlopen(r, timeout=10) as a:
            return a.status, a.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


def prüfe(bedingung, text):
    if not bedingung:
        raise AssertionError(text)
    print("ok:", text)


def browser(profil="profil"):
    o = Options()
    o.binary_location = "/usr/bin/chromium"
    for f in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--user-data-dir=" + os.path.join(ORDNER, profil), "--window-size=360,640"]:
        o.add_argument(f)
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    # A phone's screen: 360x640 CSS pixels, the page's viewport meta in effect.
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": 360, "height": 640, "deviceScaleFactor": 1, "mobile": True})
    return d


def link(gruppe):
    return BASIS + "/erfassen/" + TOKENS[(gruppe, 1)]


def reihe(d, id_):
    return d.find_element(By.CSS_SELECTOR, '.reihe[data-id="%d"]' % id_)


def tippe(d, id_, wert):
    reihe(d, id_).find_element(By.CSS_SELECTOR, '.pad button[data-wert="%d"]' % wert).click()


def fülle(d, werte):
    """werte: {archer: [value per target]}; taps target by target in the order of the rows."""
    ids = [int(r.get_attribute("data-id")) for r in d.find_elements(By.CSS_SELECTOR, ".reihe")]
    for i in range(len(next(iter(werte.values())))):
        for id_ in ids:
            if id_ in werte and werte[id_][i] is not None:
                tippe(d, id_, werte[id_][i])


def zielkopf(d):
    return d.find_element(By.ID, "zielkopf").text.split("\n")[0]


def aktiv(d):
    r = d.find_elements(By.CSS_SELECTOR, ".reihe.dran")
    return int(r[0].get_attribute("data-id")) if r else None


def klick(d, id_):
    d.find_element(By.ID, id_).click()


def zeichner(d, id_):
    d.find_element(By.CSS_SELECTOR, '#zeichner button[data-id="%d"]' % id_).click()


def summen(d, id_):
    return [c.text for c in d.find_elements(By.CSS_SELECTOR, '#summen tr[data-id="%d"] td' % id_)]


def status(d):
    return d.find_element(By.ID, "status").text


def warte_status(d, anfang, sekunden=40):
    WebDriverWait(d, sekunden, 0.2).until(lambda _: status(d).startswith(anfang))
    return status(d)


def sitzung(gruppe):
    with sqlite3.connect(DATEI) as db:
        return db.execute('SELECT "Gerät", "Ziel" FROM "Telefonsitzung" WHERE "Gruppe" = ? AND "Tag" = 1', (gruppe,)).fetchone()


def gegenzeichnungen(datei=None, gruppe=None):
    with sqlite3.connect(datei or DATEI) as db:
        return db.execute('SELECT "Gruppe", "Tag", "SchützeID", "Name", "Gespeichert", "NichtBeendet" FROM "Gegenzeichnung" '
                          'WHERE ? IS NULL OR "Gruppe" = ? ORDER BY rowid', (gruppe, gruppe)).fetchall()


def passt(d):
    """The page fits the screen: nothing to scroll."""
    return d.execute_script("const e = document.scrollingElement; return e.scrollHeight <= window.innerHeight && "
                            "e.scrollWidth <= window.innerWidth && window.scrollY === 0")


dienst, TOKENS = starte(neu=True)
d = browser()
try:
    # 6 targets, 12 archers: group g holds archers g and g + 6.
    d.get(link(1))
    prüfe(d.execute_script("return [innerWidth, innerHeight]") == [360, 640], "Telefon: 360x640")
    namen = [e.text for e in d.find_elements(By.CSS_SELECTOR, ".reihe .name")]
    prüfe(namen == ["Schütze 0001", "Schütze 0007"], "Gruppe 1 zeigt ihre beiden Schützen: %s" % namen)
    knöpfe = [b.text for b in reihe(d, 1).find_elements(By.CSS_SELECTOR, ".pad button")]
    prüfe(knöpfe == ["20", "18", "16", "14", "12", "10", "8", "6", "4", "0"], "Tasten des Rechners und 0: %s" % knöpfe)
    prüfe(zielkopf(d) == "Ziel 1" and aktiv(d) == 1, "Ziel 1, der erste Schütze ist dran")
    tippe(d, 1, 20)
    prüfe(aktiv(d) == 7 and zielkopf(d) == "Ziel 1", "nach einem Wert ist der nächste Schütze dran")
    tippe(d, 7, 16)
    prüfe(zielkopf(d) == "Ziel 2" and aktiv(d) == 1, "der letzte Wert eines Ziels führt zum nächsten Ziel")
    klick(d, "ziel-zurueck")
    gedrückt = reihe(d, 1).find_element(By.CSS_SELECTOR, '.pad button[aria-pressed="true"]').text
    prüfe(zielkopf(d) == "Ziel 1" and gedrückt == "20", "Ziel 1 ← zeigt den Wert wieder")
    tippe(d, 1, 18)  # a correction stays on the target
    prüfe(zielkopf(d) == "Ziel 1", "Korrektur bleibt auf dem Ziel")
    klick(d, "ziel-weiter")
    prüfe(zielkopf(d) == "Ziel 2", "→ zum nächsten Ziel")
    fülle(d, {1: [None, 16, 12, 0, 20, 8], 7: [None, 20, 20, 20, 20, 20]})
    prüfe(d.find_element(By.ID, "uebersicht").is_displayed(), "nach dem letzten Ziel die Übersicht")
    raster = [[c.text for c in z.find_elements(By.CSS_SELECTOR, "td, th")] for z in d.find_elements(By.CSS_SELECTOR, "#raster tr")]
    prüfe(raster == [["Ziel", "1", "2", "3", "4", "5", "6"], ["Schütze 0001", "18", "16", "12", "0", "20", "8"],
                     ["Schütze 0007", "16", "20", "20", "20", "20", "20"]], "Übersicht Schützen × Ziele: %s" % raster)
    prüfe(summen(d, 1)[:4] == ["Schütze 0001", "74", "2", "1"] and summen(d, 7)[:4] == ["Schütze 0007", "116", "5", "1"],
          "Summe, Kill, Körper wie der Rechner: %s %s" % (summen(d, 1), summen(d, 7)))
    prüfe(not d.find_element(By.ID, "absenden").is_enabled() and
          d.find_element(By.ID, "offen").text == "Bitte wählen, wer gegenzeichnet.", "Absenden erst mit Gegenzeichnung")
    zeichner(d, 7)
    klick(d, "absenden")
    prüfe(warte_status(d, "Gespeichert") == "Gespeichert: 2 Schützen", "Gruppe mit einem Absenden gespeichert")
    prüfe(summen(d, 1)[4] == "Gespeichert: 74 Punkte", "je Schütze bestätigt: %s" % summen(d, 1))
    prüfe((feld(1, "Punkte1"), feld(1, "Kill"), feld(1, "Körper"), feld(1, "Wertung")) == (74, 2, 1, 74.0201),
          "Datei: 74 Punkte, 2 Kill, 1 Körper, Wertung 74.0201")
    prüfe(feld(7, "PunkteGes") == 116, "Datei: Gesamt 116")
    prüfe(protokoll() == [(1, 74, 1, 1), (7, 116, 1, 1)], "beide im Protokoll")
    prüfe(gegenzeichnungen() == [(1, 1, 7, "Schütze 0007", "1,7", "")], "Gegenzeichnung in der Datei: %s" % gegenzeichnungen())

    code, text = anfrage("/api/ergebnisse?klasse=Alle&bogen=Alle")
    zeilen = json.loads(text)["zeilen"]
    prüfe(code == 200 and zeilen[0]["name"] == "Schütze 0007" and zeilen[1]["punkte"] == "74", "Rangliste: 7 vor 1")
    d.refresh()
    prüfe(status(d) == "Gespeichert: 2 Schützen" and not d.find_element(By.ID, "absenden").is_enabled(),
          "nach Neuladen bleibt die Bestätigung")
    # Older pages store archer by archer; that keeps working, also for a re-send.
    code, text = anfrage("/erfassen/" + TOKENS[(1, 1)], json.dumps({"id": 1, "werte": [20] * 6}).encode())
    prüfe(code == 409 and json.loads(text)["meldung"] == "Bereits erfasst: 74 — Korrekturen am Auswertungstisch",
          "einzelne Einreichung: schon erfasst (%d)" % code)
    einzeln = json.dumps({"id": 5, "werte": [10] * 6, "einreichung": "alte-seite-0001"}).encode()
    prüfe([anfrage("/erfassen/" + TOKENS[(5, 1)], einzeln)[0] for _ in range(2)] == [200, 200] and feld(5, "Punkte1") == 60,
          "einzelne Einreichung der älteren Seite gespeichert, erneut 200")

    # An archer who gave up: marked "nicht beendet", the rest of the group is stored.
    d.get(link(2))
    fülle(d, {2: [10, 10, 10], 8: [10, 10, 10]})
    tippe(d, 2, 10)
    prüfe(aktiv(d) == 8 and zielkopf(d) == "Ziel 5", "Gruppe 2 beginnt an Ziel 2; ohne den Wert des zweiten bleibt das Ziel (%s, %s)" % (aktiv(d), zielkopf(d)))
    for _ in range(2):
        klick(d, "ziel-weiter")
        tippe(d, 2, 10)
    klick(d, "zur-uebersicht")
    prüfe(d.find_element(By.ID, "offen").text == "Noch offen – Schütze 0008: Ziel 5, 6, 1", "fehlende Ziele genannt")
    d.find_element(By.CSS_SELECTOR, '#summen tr[data-id="8"] input.nb').click()
    zeichner(d, 8)
    prüfe(d.find_element(By.ID, "absenden").is_enabled(), "nicht beendet: Absenden frei")
    klick(d, "absenden")
    prüfe(warte_status(d, "Gespeichert") == "Gespeichert: 1 Schütze", "Teil der Gruppe gespeichert")
    prüfe(summen(d, 8)[4] == "Nicht beendet – nicht gespeichert", "nicht beendet gemeldet: %s" % summen(d, 8))
    prüfe(feld(2, "Punkte1") == 60 and feld(8, "Punkte1") is None, "Datei: 2 gespeichert, 8 nicht")
    prüfe(gegenzeichnungen(gruppe=2) == [(2, 1, 8, "Schütze 0008", "2", "8")], "Gegenzeichnung mit nicht beendet")

    # Names are text; a dropped connection delivers the group after reconnect.
    d.get(link(3))
    prüfe(reihe(d, 3).find_element(By.CSS_SELECTOR, ".name").text == '<img src=x onerror="window.boese=1"> Maier', "Name als Text")
    prüfe(d.execute_script("return window.boese === undefined && document.querySelectorAll('main img').length === 0"),
          "kein Markup aus dem Namen")
    fülle(d, {3: [8] * 6, 9: [6] * 6})
    d.refresh()
    prüfe(d.find_element(By.ID, "uebersicht").is_displayed() and summen(d, 3)[1] == "48", "Neuladen verliert nichts")
    stoppe(dienst)
    zeichner(d, 3)
    klick(d, "absenden")
    prüfe(warte_status(d, "Keine Verbindung").startswith("Keine Verbindung"), "ohne Server: wartet auf Wiederholung")
    prüfe(feld(3, "Punkte1") is None, "noch nichts in der Datei")
    dienst, _ = starte(neu=False)
    prüfe(warte_status(d, "Gespeichert") == "Gespeichert: 2 Schützen", "nach dem Neustart angekommen")
    prüfe((feld(3, "Punkte1"), feld(9, "Punkte1")) == (48, 36), "Datei: 48 und 36")

    # The answer to the first send is lost on the way back: the page sends the same
    # submission again and hears "Gespeichert"; the file holds it once.
    d.get(link(6))
    d.execute_script("""
        const echt = window.fetch; let erstes = true;
        window.fetch = async (pfad, o) => {
            const r = await echt(pfad, o);
            if (erstes && o && String(o.body).includes('"aktion":"absenden"')) { erstes = false; throw new TypeError("Antwort verloren"); }
            return r;
        };""")
    fülle(d, {6: [10] * 6, 12: [12] * 6})
    zeichner(d, 12)
    klick(d, "absenden")
    prüfe(warte_status(d, "Keine Verbindung").startswith("Keine Verbindung"), "Antwort verloren: wartet auf Wiederholung")
    prüfe(feld(6, "Punkte1") == 60, "der erste Versand ist gespeichert")
    prüfe(warte_status(d, "Gespeichert") == "Gespeichert: 2 Schützen", "Wiederholung: Gespeichert (%s)" % status(d))
    prüfe(summen(d, 12)[4] == "Gespeichert: 72 Punkte", "je Schütze wie beim ersten Mal")
    prüfe(len([z for z in protokoll() if z[0] in (6, 12)]) == 2 and len(gegenzeichnungen(gruppe=6)) == 1, "einmal gespeichert")

    # One phone per group: the first fills target 4 of group 4 and tells the desk how far it got.
    d.get(link(4))
    prüfe(zielkopf(d) == "Ziel 4", "Gruppe 4 beginnt an Ziel 4")
    fülle(d, {4: [20], 10: [20]})
    WebDriverWait(d, 30, 0.2).until(lambda _: (sitzung(4) or (None, 0))[1] == 4)
    erstes = sitzung(4)[0]
    d2 = browser("profil-zwei")
    try:
        d2.get(link(4))
        banner = d2.find_element(By.ID, "belegt")
        WebDriverWait(d2, 20, 0.2).until(lambda _: banner.is_displayed())
        text = d2.find_element(By.ID, "belegt-text").text
        prüfe(re.fullmatch(r"Diese Gruppe wird auf einem anderen Telefon erfasst \(seit \d\d:\d\d, Ziel 4\)", text),
              "zweites Telefon sieht: " + text)
        prüfe(not reihe(d2, 10).find_element(By.CSS_SELECTOR, ".pad button").is_enabled(), "zweites Telefon gesperrt")
        d2.save_screenshot(os.path.join(BILDER, "telefon_belegt_360.png"))
        klick(d2, "uebernehmen")
        WebDriverWait(d2, 20, 0.2).until(lambda _: not banner.is_displayed())
        prüfe(sitzung(4)[0] != erstes, "Gruppe übernommen")
        fülle(d2, {4: [10] * 6, 10: [10] * 6})
        zeichner(d2, 10)
        klick(d2, "absenden")
        prüfe(warte_status(d2, "Gespeichert") == "Gespeichert: 2 Schützen", "übernehmendes Telefon speichert")
    finally:
        d2.quit()
    # The first phone learns it when it sends; its values stay on it, nothing of it is stored.
    fülle(d, {4: [None] + [20] * 5, 10: [None] + [20] * 5})
    zeichner(d, 4)
    klick(d, "absenden")
    prüfe(warte_status(d, "Diese Gruppe").startswith("Diese Gruppe wird auf einem anderen Telefon erfasst (seit "),
          "erstes Telefon beim Senden abgewiesen: " + status(d))
    prüfe(d.find_element(By.ID, "belegt").is_displayed(), "erstes Telefon kann zurückholen")
    prüfe((feld(4, "Punkte1"), feld(10, "Punkte1")) == (60, 60), "der Wert des übernehmenden Telefons bleibt")
    d.refresh()
    entwurf = d.execute_script('return JSON.parse(localStorage.getItem("vendrel-ziele:" + location.pathname)).werte["4"]')
    prüfe(entwurf == [20] * 6, "Entwurf bleibt auf dem Telefon: %s" % entwurf)
    with sqlite3.connect(DATEI) as db:
        grund = db.execute('SELECT "Grund" FROM "Telefonabweisung" WHERE "SchützeID" = 4 ORDER BY "Nr" DESC').fetchone()[0]
    prüfe(grund.startswith("Diese Gruppe wird auf einem anderen Telefon erfasst"), "Abweisung im Protokoll des Tisches")

    # Wrong tokens: the same 404 as any unknown path.
    fremd = anfrage("/gibt-es-nicht")
    t11 = TOKENS[(1, 1)]
    for pfad in ["/erfassen/" + "0" * 32, "/erfassen/" + t11[:-1] + ("0" if t11[-1] != "0" else "1"), "/erfassen/" + t11.upper()]:
        prüfe(anfrage(pfad) == fremd and fremd[0] == 404, "404 ohne Hinweis: " + pfad[:20])
    prüfe(anfrage("/erfassen/" + "0" * 32, b'{"id":1,"werte":[20,20,20,20,20,20]}')[0] == 404, "POST mit falschem Token: 404")

    # Body limit and rate limit.
    code, _ = anfrage("/erfassen/" + TOKENS[(4, 1)], b'{"id":4,"werte":[' + b"0," * 9000 + b'0]}')
    prüfe(code == 413, "Körper über 16 KB abgelehnt: %d" % code)
    codes = [anfrage("/erfassen/" + TOKENS[(5, 1)])[0] for _ in range(70)]
    prüfe(codes[0] == 200 and codes[-1] == 429, "Ratenbegrenzung je Token greift: %s" % sorted(set(codes)))
finally:
    d.quit()
    if dienst.poll() is None:
        stoppe(dienst)

# A group of 4 on 28 targets, every tap and scroll event counted: no scrolling, at most
# 4 x 28 + 30 taps from opening the link to "Gespeichert".
DATEI = os.path.join(ORDNER, "gross.tm4")
dienst, TOKENS = starte(neu=True, gross=True)
d = browser("profil-gross")
try:
    d.get(link(1))
    d.execute_script("""
        window.taps = 0; window.rollen = 0;
        document.addEventListener("click", () => { window.taps++; }, true);
        window.addEventListener("scroll", () => { window.rollen++; }, true);
        document.addEventListener("scroll", () => { window.rollen++; }, true);""")
    taps = 1  # opening the link
    ids = [1, 29, 57, 85]
    werte = [20, 18, 16, 14, 12, 10, 8, 6, 4, 0]
    karten = {id_: [werte[(i * 3 + k) % 10] for i in range(28)] for k, id_ in enumerate(ids)}
    prüfe([e.text for e in d.find_elements(By.CSS_SELECTOR, ".reihe .name")] == ["Schütze %04d" % i for i in ids],
          "Gruppe 1 mit 4 Schützen")
    immer_passend = True
    for i in range(28):
        for k, id_ in enumerate(ids):
            if aktiv(d) != id_ or zielkopf(d) != "Ziel %d" % (i + 1):
                raise AssertionError("Ziel %d: %s ist dran statt %d (%s)" % (i + 1, aktiv(d), id_, zielkopf(d)))
            if i == 4 and k == 2:
                d.save_screenshot(os.path.join(BILDER, "telefon_ziel_360.png"))
            immer_passend = immer_passend and passt(d)
            tippe(d, id_, karten[id_][i])
            taps += 1
    prüfe(immer_passend, "jedes Zielbild passt auf 360x640")
    prüfe(d.find_element(By.ID, "uebersicht").is_displayed(), "Übersicht nach Ziel 28")
    zeichner(d, 29)
    taps += 1
    prüfe(passt(d), "die Übersicht passt auf 360x640")
    d.save_screenshot(os.path.join(BILDER, "telefon_uebersicht_360.png"))
    for id_ in ids:
        s = summen(d, id_)
        erwartet = [str(sum(karten[id_])), str(sum(v > 17 for v in karten[id_])), str(sum(v == 16 for v in karten[id_]))]
        prüfe(s[1:4] == erwartet, "Übersicht %d: Summe, Kill, Körper %s" % (id_, s[1:4]))
    klick(d, "absenden")
    taps += 1
    prüfe(warte_status(d, "Gespeichert") == "Gespeichert: 4 Schützen", "die ganze Gruppe gespeichert")
    gezählt, rollen = d.execute_script("return [window.taps, window.rollen]")
    prüfe(gezählt == taps - 1, "die Seite zählte %d Tipps" % gezählt)
    prüfe(rollen == 0 and passt(d), "kein Rollen: %d Scroll-Ereignisse" % rollen)
    prüfe(taps <= 4 * 28 + 30, "%d Tipps für 4 Schützen auf 28 Zielen (höchstens %d)" % (taps, 4 * 28 + 30))
    prüfe([feld(i, "Punkte1", DATEI) for i in ids] == [sum(karten[i]) for i in ids], "Datei: die vier Summen")
    prüfe(gegenzeichnungen(DATEI) == [(1, 1, 29, "Schütze 0029", "1,29,57,85", "")], "Gegenzeichnung in der Datei")
    print("alles gut")
finally:
    d.quit()
    if dienst.poll() is None:
        stoppe(dienst)
