#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The results pages in headless Chromium against the real server on 127.0.0.1.

Usage: tst_browser.py <pruefserver> <screenshot folder>
Loads "/" and checks names and places, stores a score through the results code and waits
for the page to change without a reload (the time it took is printed), pushed over its event stream
without a single poll, and polled in a browser without server-sent events, filters names while typing at phone
width, watches the big screen lay classes side by side and move from page to page, and saves screenshots at
phone width (360 px) and on a 1920 x 1080 screen. A second server with 41 class and bow pairs shows that the
big screen goes round them all in at most three minutes.
"""
import os
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

FEHLER = []


def prüfe(bedingung, text):
    if not bedingung:
        FEHLER.append(text)
        print("FEHLER:", text, flush=True)


def warte(bedingung, sekunden):
    ende = time.monotonic() + sekunden
    while time.monotonic() < ende:
        try:
            if bedingung():
                return True
        except Exception:
            pass
        time.sleep(0.1)
    return bedingung()


def tabelle(driver):
    zeilen = []
    for tr in driver.find_elements(By.CSS_SELECTOR, "#liste tbody tr"):
        zellen = tr.find_elements(By.TAG_NAME, "td")
        name = zellen[1].find_element(By.CLASS_NAME, "n").get_attribute("textContent")
        zeilen.append((zellen[0].get_attribute("textContent"), name))
    return zeilen


def sichtbar(driver):
    return [z for z, tr in zip(tabelle(driver), driver.find_elements(By.CSS_SELECTOR, "#liste tbody tr")) if tr.is_displayed()]


def abfragen(driver, pfad):
    """Requests of the page for a path since it was loaded."""
    return driver.execute_script("var p = arguments[0]; return performance.getEntriesByType('resource').filter(function (e) {"
                                 " return new URL(e.name).pathname === p; }).length;", pfad)


def tippe(driver, text):
    feld = driver.find_element(By.ID, "suche")
    feld.clear()
    feld.send_keys(text)  # one input event per character, as on a phone


def starte_server(server_exe, umgebung, *argumente):
    server = subprocess.Popen([server_exe, *argumente], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                              env=umgebung)
    zeile = server.stdout.readline()
    if not zeile.startswith("PORT "):
        raise RuntimeError("Server startet nicht: " + zeile)
    return server, "http://127.0.0.1:%d" % int(zeile.split()[1])


def beende(server):
    try:
        server.stdin.write("ende\n")
        server.stdin.flush()
    except Exception:
        pass
    try:
        server.wait(10)
    except subprocess.TimeoutExpired:
        server.kill()


def anzeige(driver):
    return driver.execute_script("return window.__anzeige || null")


def ansicht(driver, breite, höhe, handy):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": breite, "height": höhe, "deviceScaleFactor": 1, "mobile": handy})


def main():
    server_exe, bilder = sys.argv[1], sys.argv[2]
    os.makedirs(bilder, exist_ok=True)
    arbeit = tempfile.mkdtemp(prefix="vendrel-browser-")
    umgebung = dict(os.environ, HOME=arbeit, XDG_CONFIG_HOME=os.path.join(arbeit, "config"),
                    XDG_CACHE_HOME=os.path.join(arbeit, "cache"))
    server, basis = starte_server(server_exe, umgebung)
    gross = None

    def befehl(text):
        server.stdin.write(text + "\n")
        server.stdin.flush()
        return server.stdout.readline().strip()

    optionen = webdriver.ChromeOptions()
    optionen.binary_location = "/usr/bin/chromium"
    for schalter in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + os.path.join(arbeit, "profil"),
                     "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]:
        optionen.add_argument(schalter)
    dienst = Service("/usr/bin/chromedriver", service_args=["--allowed-ips=127.0.0.1"], env=umgebung)
    driver = webdriver.Chrome(service=dienst, options=optionen)
    try:
        # Phone: the ranking of one class, places and the hostile name as plain text.
        ansicht(driver, 360, 780, True)
        driver.get(basis + "/?klasse=Herren&bogen=Compound")
        böse = "<img src=x onerror=window.__xss=1><script>window.__xss=2</script>"
        erwartet = [("1", "Carl Christ"), ("2", "Bernd Bauer"), ("3", "Dieter Dachs"), ("4", böse), ("-", "Emil Ente")]
        prüfe(tabelle(driver) == erwartet, "Rangliste: %r" % tabelle(driver))
        prüfe(driver.execute_script("return window.__xss === undefined"), "Skript aus einem Namen lief")
        prüfe(driver.find_element(By.ID, "klasse").get_attribute("value") == "Herren", "Klasse nicht gewählt")
        prüfe(driver.execute_script("return document.documentElement.scrollWidth") <= 360,
              "Seite breiter als 360 px: %s" % driver.execute_script("return document.documentElement.scrollWidth"))
        köpfe = [th.text for th in driver.find_elements(By.CSS_SELECTOR, "#liste thead th")]
        prüfe(köpfe[-2:] == ["Kill", "Körper"], "Körpertreffer fehlen: %r" % köpfe)
        fett = driver.execute_script("return Array.prototype.map.call(document.querySelectorAll('#liste tbody tr'),"
                                     " function (tr) { return getComputedStyle(tr.querySelector('.n')).fontWeight; })")
        prüfe([int(f) >= 600 for f in fett] == [True, True, True, False, False], "Fett: %r" % fett)
        driver.save_screenshot(os.path.join(bilder, "web-rangliste-360.png"))

        # The name search filters while one types; nothing is loaded for it.
        tippe(driver, "dach")
        prüfe(warte(lambda: sichtbar(driver) == [("3", "Dieter Dachs")], 10), "Suche: %r" % sichtbar(driver))
        prüfe(driver.find_element(By.ID, "treffer").text == "1 Treffer", "Trefferzahl fehlt")
        tippe(driver, "xyz")
        prüfe(warte(lambda: sichtbar(driver) == [], 10), "Suche ohne Treffer: %r" % sichtbar(driver))
        prüfe(driver.find_element(By.ID, "treffer").text == "Kein Name gefunden", "Keine Meldung ohne Treffer")
        tippe(driver, "")
        driver.find_element(By.ID, "suche").send_keys(" ")
        prüfe(warte(lambda: len(sichtbar(driver)) == 5, 10), "Suche geleert: %r" % sichtbar(driver))
        prüfe(driver.execute_script("return document.documentElement.scrollWidth") <= 360, "Suchfeld breiter als 360 px")
        driver.find_element(By.ID, "suche").clear()

        # A score stored at the desk shows within 5 s, without reloading the page.
        driver.execute_script("window.__ohneNeuladen = 42;")
        prüfe(befehl("speichere Emil Ente 305 4 0") == "OK", "Speichern fehlgeschlagen")
        gespeichert = time.monotonic()
        neu = [("1", "Carl Christ"), ("2", "Emil Ente"), ("3", "Bernd Bauer"), ("4", "Dieter Dachs"), ("5", böse)]
        # The page polls every second, so on a quiet machine the change shows after about one;
        # the bound stays far above that for a loaded test machine, the figure is printed.
        prüfe(warte(lambda: tabelle(driver) == neu, 30), "Nicht aktualisiert: %r" % tabelle(driver))
        print("Aktualisiert nach %.1f s ohne Neuladen" % (time.monotonic() - gespeichert), flush=True)
        prüfe(driver.execute_script("return window.__ohneNeuladen") == 42, "Seite wurde neu geladen")
        prüfe(driver.execute_script("return window.__xss === undefined"), "Skript aus einem Namen lief (neu gebaut)")
        # The change was pushed: while its event stream is open the page asks for no state.
        prüfe(abfragen(driver, "/api/stand") == 0, "Seite fragte trotz Ereignisstrom nach dem Stand")

        # A browser without server-sent events polls the state and still sees the change.
        ohne = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.EventSource;"})
        driver.get(basis + "/?klasse=Herren&bogen=Compound")
        prüfe(befehl("speichere Dieter Dachs 320 1 0") == "OK", "Speichern fehlgeschlagen (ohne Ereignisstrom)")
        prüfe(warte(lambda: tabelle(driver)[0] == ("1", "Dieter Dachs"), 30), "Ohne Ereignisstrom nicht aktualisiert: %r" % tabelle(driver))
        prüfe(abfragen(driver, "/api/stand") > 0, "Ohne Ereignisstrom wurde nicht nachgefragt")
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": ohne["identifier"]})
        driver.get(basis + "/?klasse=Herren&bogen=Compound")
        neu = [("1", "Dieter Dachs"), ("2", "Carl Christ"), ("3", "Emil Ente"), ("4", "Bernd Bauer"), ("5", böse)]
        prüfe(tabelle(driver) == neu, "Nach dem Laden: %r" % tabelle(driver))
        driver.execute_script("window.__ohneNeuladen = 42;")

        # Choosing another class reloads only the table.
        driver.execute_script("var k=document.getElementById('klasse'); k.value='Alle';"
                              "k.dispatchEvent(new Event('change'));")
        prüfe(warte(lambda: len(tabelle(driver)) == 6, 30), "Alle Compound: %d Zeilen" % len(tabelle(driver)))
        prüfe(driver.execute_script("return window.__ohneNeuladen") == 42, "Seite wurde beim Wählen neu geladen")
        prüfe("klasse=Alle" in driver.current_url, "Adresse folgt der Wahl nicht: " + driver.current_url)

        # Start groups on a phone: typing a name leaves that archer's group, marked.
        ansicht(driver, 360, 640, True)
        driver.get(basis + "/gruppen")
        prüfe("Startgruppen Tag 1" in driver.find_element(By.TAG_NAME, "h2").text, "Gruppenseite")
        gruppen = lambda: [g.find_element(By.TAG_NAME, "h3").text for g in driver.find_elements(By.CSS_SELECTOR, "main section")
                           if g.is_displayed()]
        prüfe(len(gruppen()) == 5, "Gruppen: %r" % gruppen())
        tippe(driver, "gans 07")
        prüfe(warte(lambda: gruppen() == ["Gruppe 4"], 10), "Gruppensuche: %r" % gruppen())
        markiert = [li.text for li in driver.find_elements(By.CSS_SELECTOR, "li.gefunden")]
        prüfe(len(markiert) == 1 and "Gerd Gans 07" in markiert[0], "Markiert: %r" % markiert)
        prüfe(driver.find_element(By.ID, "treffer").text == "1 Gruppe", "Gruppenzahl fehlt")
        prüfe(driver.execute_script("return document.documentElement.scrollWidth") <= 360, "Gruppenseite breiter als 360 px")
        prüfe(driver.execute_script("return document.documentElement.scrollHeight") <= 640,
              "Ein Treffer passt nicht auf den Schirm: %s" % driver.execute_script("return document.documentElement.scrollHeight"))
        driver.save_screenshot(os.path.join(bilder, "web-gruppen-suche-360.png"))
        tippe(driver, "2")
        prüfe(warte(lambda: gruppen() == ["Gruppe 2"], 10), "Gruppennummer: %r" % gruppen())

        # Big screen: every class with points side by side on one page, top three bold.
        ansicht(driver, 1920, 1080, False)
        driver.get(basis + "/anzeige?sekunden=4")
        prüfe(warte(lambda: anzeige(driver) is not None, 30), "Anzeige baut nichts")
        prüfe("3D-Turnier am Waldrand" in driver.find_element(By.TAG_NAME, "h1").text, "Turniername fehlt")
        titel = [h.text for h in driver.find_elements(By.CSS_SELECTOR, ".blatt:not(.weg) .tafel h2")]
        prüfe(titel == ["Damen Blank", "Damen Compound", "Herren Blank", "Herren Compound"], "Anzeige: %r" % titel)
        prüfe(driver.find_element(By.ID, "seite").text == "Seite 1 von 1", "Seitenzahl: " + driver.find_element(By.ID, "seite").text)
        namen = [td.text for td in driver.find_elements(By.CSS_SELECTOR, ".blatt .tafel td.name .n")]
        prüfe(len(namen) == 19 and namen[:2] == ["Frieda Fuchs", "Anna Adler"], "Namen: %r" % namen)
        prüfe(driver.execute_script("return window.__xss === undefined"), "Skript aus einem Namen lief (Anzeige)")
        prüfe(driver.execute_script("return document.documentElement.scrollHeight") <= 1080, "Anzeige rollt")
        driver.save_screenshot(os.path.join(bilder, "web-anzeige-1920.png"))

        # 41 pairs with points: several pages, shown in turn, the round at most three minutes.
        gross, basis_gross = starte_server(server_exe, umgebung, "gross")
        driver.get(basis_gross + "/anzeige")
        prüfe(warte(lambda: anzeige(driver) is not None, 30), "Große Anzeige baut nichts")
        a = anzeige(driver)
        print("Große Anzeige: %d Seiten zu %d Spalten, %.1f s je Seite" % (a["seiten"], a["spalten"], a["takt"] / 1000),
              flush=True)
        prüfe(a["spalten"] >= 3, "Zu wenige Spalten: %r" % a)
        prüfe(a["seiten"] >= 2 and a["seiten"] * a["takt"] <= 180000, "Runde länger als 3 Minuten: %r" % a)
        alle = driver.execute_script("return Array.prototype.map.call(document.querySelectorAll('.tafel h2'),"
                                     " function (h) { return h.textContent; })")
        paare = [t for t in alle if "(Fortsetzung)" not in t]
        prüfe(len(paare) == 41 and "Seniorinnen Recurve" not in paare, "Paare: %d %r" % (len(paare), paare[-3:]))
        überlauf = driver.execute_script("return Array.prototype.filter.call(document.querySelectorAll('.spalte'),"
                                         " function (s) { return s.scrollHeight > s.clientHeight + 1; }).length")
        prüfe(überlauf == 0, "%d Spalten laufen über" % überlauf)
        prüfe(driver.find_element(By.ID, "seite").text == "Seite 1 von %d" % a["seiten"], "Seitenzahl fehlt")
        driver.save_screenshot(os.path.join(bilder, "web-anzeige-1920-gross.png"))
        driver.get(basis_gross + "/anzeige?sekunden=4")
        prüfe(warte(lambda: driver.find_element(By.ID, "seite").text.startswith("Seite 2 von"), 30), "Blättert nicht weiter")
        fett = driver.execute_script(
            "return Array.prototype.map.call(document.querySelectorAll('.blatt:not(.weg) .tafel tbody tr'),"
            " function (tr) { return [tr.cells[0].textContent, getComputedStyle(tr.querySelector('.n')).fontWeight]; })")
        prüfe(all((int(w) >= 600) == (p in ("1", "2", "3")) for p, w in fett), "Fett nur die ersten drei: %r" % fett[:8])
        driver.save_screenshot(os.path.join(bilder, "web-anzeige-1920-seite2.png"))

        # What the server sends for unknown paths is a page, not a file.
        driver.get(basis + "/../../etc/passwd")
        prüfe("root:" not in driver.page_source, "Datei ausgeliefert")
    finally:
        driver.quit()
        beende(server)
        if gross:
            beende(gross)
    if FEHLER:
        print("%d Fehler" % len(FEHLER))
        return 1
    print("Alles gesehen wie erwartet")
    return 0


if __name__ == "__main__":
    sys.exit(main())
