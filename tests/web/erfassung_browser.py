#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Phone entry in a real browser (headless Chromium, Selenium), only on 127.0.0.1.

Starts erfassungsdienst (the desk's server with a fresh tournament), opens a group's link,
taps the scores of two archers, submits, and checks the file, the ranking JSON and the live
page; then a second submission, a dropped connection, a wrong token, another group's archer,
escaping, a second phone taking a group over, the body limit and the rate limit. Usage: erfassung_browser.py <erfassungsdienst>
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


def starte(neu):
    args = [DIENST, DATEI, str(PORT)] + (["--neu"] if neu else [])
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


def feld(id_, name):
    with sqlite3.connect(DATEI) as db:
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
              "--user-data-dir=" + os.path.join(ORDNER, profil), "--window-size=360,2400"]:
        o.add_argument(f)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)


def abschnitt(d, id_):
    return d.find_element(By.CSS_SELECTOR, 'section[data-id="%d"]' % id_)


def tippe(d, id_, werte):
    s = abschnitt(d, id_)
    for w in werte:
        s.find_element(By.CSS_SELECTOR, '.pad button[data-wert="%d"]' % w).click()


def sitzung(gruppe):
    with sqlite3.connect(DATEI) as db:
        return db.execute('SELECT "Gerät", "Ziel" FROM "Telefonsitzung" WHERE "Gruppe" = ? AND "Tag" = 1', (gruppe,)).fetchone()


def status(d, id_):
    return abschnitt(d, id_).find_element(By.CSS_SELECTOR, ".status").text


def warte_status(d, id_, anfang, sekunden=40):
    WebDriverWait(d, sekunden, 0.2).until(lambda _: status(d, id_).startswith(anfang))
    return status(d, id_)


dienst, tokens = starte(neu=True)
d = browser()
try:
    # 6 targets, 12 archers: group 1 holds archers 1 and 7, group 2 archers 2 and 8.
    d.get(BASIS + "/erfassen/" + tokens[(1, 1)])
    namen = [e.text for e in d.find_elements(By.CSS_SELECTOR, "section h2")]
    prüfe(namen == ["Schütze 0001", "Schütze 0007"], "Gruppe 1 zeigt ihre beiden Schützen: %s" % namen)
    knöpfe = [b.text for b in abschnitt(d, 1).find_elements(By.CSS_SELECTOR, ".pad button")]
    prüfe(knöpfe == ["20", "18", "16", "14", "12", "10", "8", "6", "4", "0", "Zurück"], "Tasten des Rechners: %s" % knöpfe)

    tippe(d, 1, [20, 18, 16, 14])
    s1 = abschnitt(d, 1)
    prüfe(not s1.find_element(By.CSS_SELECTOR, ".absenden").is_enabled(), "Absenden gesperrt, solange Ziele fehlen")
    prüfe(s1.find_element(By.CSS_SELECTOR, ".fehlt").text == "Noch offen: Ziel 5, 6", "fehlende Ziele genannt")
    tippe(d, 1, [4])
    s1.find_element(By.CSS_SELECTOR, ".zurueck").click()  # takes the 4 back
    tippe(d, 1, [10, 0])
    prüfe(s1.find_element(By.CSS_SELECTOR, ".summe").text == "Summe: 78 · Kill 2 · Körper 1", "laufende Summe wie der Rechner")
    prüfe(s1.find_element(By.CSS_SELECTOR, ".absenden").is_enabled(), "Absenden frei, wenn jedes Ziel einen Wert hat (0 zählt)")
    tippe(d, 7, [20] * 6)
    d.set_window_size(360, 1400)
    d.save_screenshot(os.path.join(BILDER, "telefon_erfassung_360.png"))
    d.set_window_size(360, 2400)

    for id_ in (1, 7):
        abschnitt(d, id_).find_element(By.CSS_SELECTOR, ".absenden").click()
    prüfe(warte_status(d, 1, "Gespeichert") == "Gespeichert: 78 Punkte", "Schütze 1 bestätigt")
    prüfe(warte_status(d, 7, "Gespeichert") == "Gespeichert: 120 Punkte", "Schütze 7 bestätigt")
    prüfe((feld(1, "Punkte1"), feld(1, "Kill"), feld(1, "Körper"), feld(1, "Wertung")) == (78, 2, 1, 78.0201),
          "Datei: 78 Punkte, 2 Kill, 1 Körper, Wertung 78.0201")
    prüfe(feld(7, "PunkteGes") == 120, "Datei: Gesamt 120")
    prüfe(protokoll() == [(1, 78, 1, 1), (7, 120, 1, 1)], "beide Eingaben protokolliert")

    # Ranking and live page.
    code, text = anfrage("/api/ergebnisse?klasse=Alle&bogen=Alle")
    zeilen = json.loads(text)["zeilen"]
    prüfe(code == 200 and zeilen[0]["name"] == "Schütze 0007" and zeilen[0]["platz"] == "1" and zeilen[1]["punkte"] == "78",
          "Rangliste: 7 vor 1 (%s)" % zeilen[:2])
    d.get(BASIS + "/")
    WebDriverWait(d, 20, 0.2).until(lambda _: "Schütze 0007" in d.find_element(By.TAG_NAME, "body").text)
    prüfe("120" in d.find_element(By.TAG_NAME, "body").text, "Live-Seite zeigt die Punkte")

    # Again: refused with the stored value, also after a reload of the page.
    d.get(BASIS + "/erfassen/" + tokens[(1, 1)])
    prüfe(status(d, 1) == "Gespeichert: 78 Punkte", "nach Neuladen bleibt die Bestätigung")
    d.execute_script("localStorage.clear()")
    d.refresh()
    prüfe(status(d, 1) == "Bereits erfasst: 78 — Korrekturen am Auswertungstisch", "gespeicherter Wert gezeigt, Block gesperrt")
    prüfe(not abschnitt(d, 1).find_element(By.CSS_SELECTOR, ".pad button").is_enabled(), "Tasten gesperrt")
    code, text = anfrage("/erfassen/" + tokens[(1, 1)], json.dumps({"id": 1, "werte": [20] * 6}).encode())
    prüfe(code == 409 and json.loads(text)["meldung"] == "Bereits erfasst: 78 — Korrekturen am Auswertungstisch",
          "zweite Einreichung abgelehnt: %d" % code)
    prüfe(feld(1, "Punkte1") == 78 and len(protokoll()) == 2, "Datei unverändert")

    # Values stay through a reload; a dropped connection delivers them after reconnect.
    d.get(BASIS + "/erfassen/" + tokens[(2, 1)])
    tippe(d, 2, [20, 20, 20])
    d.refresh()
    werte = [b.text for b in abschnitt(d, 2).find_elements(By.CSS_SELECTOR, ".ziele button b")]
    prüfe(werte == ["20", "20", "20", "–", "–", "–"], "Neuladen verliert nichts: %s" % werte)
    stoppe(dienst)
    tippe(d, 2, [8, 8, 8])
    abschnitt(d, 2).find_element(By.CSS_SELECTOR, ".absenden").click()
    prüfe(warte_status(d, 2, "Keine Verbindung").startswith("Keine Verbindung"), "ohne Server: wartet auf Wiederholung")
    prüfe(feld(2, "Punkte1") is None, "noch nichts in der Datei")
    dienst, _ = starte(neu=False)
    prüfe(warte_status(d, 2, "Gespeichert") == "Gespeichert: 84 Punkte", "nach dem Neustart angekommen")
    prüfe(feld(2, "Punkte1") == 84, "Datei: 84 Punkte")

    # Another group's archer put into the form: refused, nothing written.
    d.execute_script('document.querySelector(\'section[data-id="8"]\').dataset.id = "4"')
    tippe(d, 4, [20] * 6)
    abschnitt(d, 4).find_element(By.CSS_SELECTOR, ".absenden").click()
    prüfe(warte_status(d, 4, "Dieser") == "Dieser Schütze gehört nicht zu dieser Gruppe.", "fremder Schütze abgelehnt")
    prüfe(feld(4, "Punkte1") is None and feld(8, "Punkte1") is None, "Datei unverändert")

    # The answer to the first send is lost on the way back: the page sends the same
    # submission again and hears "Gespeichert", not "Bereits erfasst".
    d.get(BASIS + "/erfassen/" + tokens[(6, 1)])
    d.execute_script("""
        const echt = window.fetch; let erstes = true;
        window.fetch = async (...a) => {
            const r = await echt(...a);
            if (erstes) { erstes = false; throw new TypeError("Antwort verloren"); }
            return r;
        };""")
    tippe(d, 6, [10] * 6)
    abschnitt(d, 6).find_element(By.CSS_SELECTOR, ".absenden").click()
    prüfe(warte_status(d, 6, "Keine Verbindung").startswith("Keine Verbindung"), "Antwort verloren: wartet auf Wiederholung")
    prüfe(feld(6, "Punkte1") == 60, "der erste Versand ist gespeichert")
    prüfe(warte_status(d, 6, "Gespeichert") == "Gespeichert: 60 Punkte", "Wiederholung: Gespeichert (%s)" % status(d, 6))
    prüfe(len([z for z in protokoll() if z[0] == 6]) == 1, "einmal protokolliert")

    # A name with markup is shown as text.
    d.get(BASIS + "/erfassen/" + tokens[(3, 1)])
    prüfe(abschnitt(d, 3).find_element(By.TAG_NAME, "h2").text == '<img src=x onerror="window.boese=1"> Maier',
          "Name als Text")
    prüfe(d.execute_script("return window.boese === undefined && document.querySelectorAll('section img').length === 0"),
          "kein Markup aus dem Namen")

    # One phone per group: the first fills archer 4 of group 4 and tells the desk how far it got.
    d.get(BASIS + "/erfassen/" + tokens[(4, 1)])
    tippe(d, 4, [20] * 6)
    # Group 4 starts at target 4: after six targets it stands at target 3.
    WebDriverWait(d, 30, 0.2).until(lambda _: (sitzung(4) or (None, 0))[1] == 3)
    erstes = sitzung(4)[0]
    d2 = browser("profil-zwei")
    try:
        d2.set_window_size(360, 640)
        d2.get(BASIS + "/erfassen/" + tokens[(4, 1)])
        banner = d2.find_element(By.ID, "belegt")
        WebDriverWait(d2, 20, 0.2).until(lambda _: banner.is_displayed())
        text = d2.find_element(By.ID, "belegt-text").text
        prüfe(re.fullmatch(r"Diese Gruppe wird auf einem anderen Telefon erfasst \(seit \d\d:\d\d, Ziel 3\)", text),
              "zweites Telefon sieht: " + text)
        prüfe(not abschnitt(d2, 10).find_element(By.CSS_SELECTOR, ".pad button").is_enabled(), "zweites Telefon gesperrt")
        d2.save_screenshot(os.path.join(BILDER, "telefon_belegt_360.png"))
        d2.find_element(By.ID, "uebernehmen").click()
        WebDriverWait(d2, 20, 0.2).until(lambda _: not banner.is_displayed())
        prüfe(sitzung(4)[0] != erstes, "Gruppe übernommen")
        tippe(d2, 10, [10] * 6)
        abschnitt(d2, 10).find_element(By.CSS_SELECTOR, ".absenden").click()
        prüfe(warte_status(d2, 10, "Gespeichert") == "Gespeichert: 60 Punkte", "übernehmendes Telefon speichert")
    finally:
        d2.quit()
    # The first phone learns it when it sends; its values stay on it, nothing is stored.
    abschnitt(d, 4).find_element(By.CSS_SELECTOR, ".absenden").click()
    prüfe(warte_status(d, 4, "Diese Gruppe").startswith("Diese Gruppe wird auf einem anderen Telefon erfasst (seit "),
          "erstes Telefon beim Senden abgewiesen: " + status(d, 4))
    prüfe(d.find_element(By.ID, "belegt").is_displayed(), "erstes Telefon kann zurückholen")
    prüfe(feld(4, "Punkte1") is None, "nichts gespeichert")
    d.refresh()
    werte = [b.text for b in abschnitt(d, 4).find_elements(By.CSS_SELECTOR, ".ziele button b")]
    prüfe(werte == ["20"] * 6, "Entwurf bleibt auf dem Telefon: %s" % werte)
    with sqlite3.connect(DATEI) as db:
        grund = db.execute('SELECT "Grund" FROM "Telefonabweisung" WHERE "SchützeID" = 4 ORDER BY "Nr" DESC').fetchone()[0]
    prüfe(grund.startswith("Diese Gruppe wird auf einem anderen Telefon erfasst"), "Abweisung im Protokoll des Tisches")

    # Wrong tokens: the same 404 as any unknown path.
    fremd = anfrage("/gibt-es-nicht")
    for pfad in ["/erfassen/" + "0" * 32, "/erfassen/" + tokens[(1, 1)][:-1] + ("0" if tokens[(1, 1)][-1] != "0" else "1"),
                 "/erfassen/" + tokens[(1, 1)].upper()]:
        prüfe(anfrage(pfad) == fremd and fremd[0] == 404, "404 ohne Hinweis: " + pfad[:20])
    prüfe(anfrage("/erfassen/" + "0" * 32, b'{"id":1,"werte":[20,20,20,20,20,20]}')[0] == 404, "POST mit falschem Token: 404")

    # Body limit and rate limit.
    code, _ = anfrage("/erfassen/" + tokens[(4, 1)], b'{"id":4,"werte":[' + b"0," * 9000 + b'0]}')
    prüfe(code == 413, "Körper über 16 KB abgelehnt: %d" % code)
    codes = [anfrage("/erfassen/" + tokens[(5, 1)])[0] for _ in range(70)]
    prüfe(codes[0] == 200 and codes[-1] == 429, "Ratenbegrenzung je Token greift: %s" % sorted(set(codes)))
    print("alles gut")
finally:
    d.quit()
    if dienst.poll() is None:
        stoppe(dienst)
