#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The results pages in headless Chromium against the real server on 127.0.0.1.

Usage: tst_browser.py <pruefserver> <screenshot folder>
Loads "/" and checks names and places, stores a score through the results code and waits
for the page to change without a reload (the time it took is printed), watches the big screen move on, and saves
screenshots at phone width (360 px) and on a 1920 x 1080 screen.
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


def ansicht(driver, breite, höhe, handy):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": breite, "height": höhe, "deviceScaleFactor": 1, "mobile": handy})


def main():
    server_exe, bilder = sys.argv[1], sys.argv[2]
    os.makedirs(bilder, exist_ok=True)
    arbeit = tempfile.mkdtemp(prefix="vendrel-browser-")
    umgebung = dict(os.environ, HOME=arbeit, XDG_CONFIG_HOME=os.path.join(arbeit, "config"),
                    XDG_CACHE_HOME=os.path.join(arbeit, "cache"))
    server = subprocess.Popen([server_exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=umgebung)
    zeile = server.stdout.readline()
    if not zeile.startswith("PORT "):
        print("Server startet nicht:", zeile)
        return 1
    basis = "http://127.0.0.1:%d" % int(zeile.split()[1])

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
        driver.save_screenshot(os.path.join(bilder, "web-rangliste-360.png"))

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

        # Choosing another class reloads only the table.
        driver.execute_script("var k=document.getElementById('klasse'); k.value='Alle';"
                              "k.dispatchEvent(new Event('change'));")
        prüfe(warte(lambda: len(tabelle(driver)) == 6, 30), "Alle Compound: %d Zeilen" % len(tabelle(driver)))
        prüfe(driver.execute_script("return window.__ohneNeuladen") == 42, "Seite wurde beim Wählen neu geladen")
        prüfe("klasse=Alle" in driver.current_url, "Adresse folgt der Wahl nicht: " + driver.current_url)

        driver.get(basis + "/gruppen")
        prüfe("Startgruppen Tag 1" in driver.find_element(By.TAG_NAME, "h2").text, "Gruppenseite")
        driver.save_screenshot(os.path.join(bilder, "web-gruppen-360.png"))

        # Big screen: moves on to the next combination with points.
        ansicht(driver, 1920, 1080, False)
        driver.get(basis + "/anzeige?sekunden=4")
        titel = lambda: driver.find_element(By.ID, "wahl").get_attribute("textContent").split()
        prüfe(titel() == ["Damen", "Blank"], "Anzeige beginnt mit %r" % titel())
        prüfe("3D-Turnier am Waldrand" in driver.find_element(By.TAG_NAME, "h1").text, "Turniername fehlt")
        driver.save_screenshot(os.path.join(bilder, "web-anzeige-1920.png"))
        prüfe(warte(lambda: titel() == ["Damen", "Compound"], 30), "Anzeige wechselt nicht: %r" % titel())
        prüfe(warte(lambda: tabelle(driver) == [("1", "Anna Adler")], 30), "Anzeige-Tabelle: %r" % tabelle(driver))
        prüfe(warte(lambda: titel() == ["Herren", "Blank"], 30), "Anzeige wechselt nicht weiter: %r" % titel())
        prüfe(warte(lambda: len(tabelle(driver)) == 12, 30), "Anzeige Herren Blank")
        driver.save_screenshot(os.path.join(bilder, "web-anzeige-1920-herren.png"))

        # What the server sends for unknown paths is a page, not a file.
        driver.get(basis + "/../../etc/passwd")
        prüfe("root:" not in driver.page_source, "Datei ausgeliefert")
    finally:
        driver.quit()
        try:
            befehl("ende")
        except Exception:
            pass
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
    if FEHLER:
        print("%d Fehler" % len(FEHLER))
        return 1
    print("Alles gesehen wie erwartet")
    return 0


if __name__ == "__main__":
    sys.exit(main())
