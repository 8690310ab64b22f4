#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Time from a phone's store to the new points on the open results page "/" ("Alle", 2,000
archers) in headless Chromium, against `bench_netzlast dienst` on 127.0.0.1.

Usage: bench_push.py <bench_netzlast> [stores = 30]
Prints every latency and "TABELLE|figure|median|anchor|ratio" for scripts/bench.sh.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# Marks the moment the row of the archer asked for shows its day-2 points; Date.now() shares
# the clock with time.time() here.
BEOBACHTER = """
window.__ziel = null; window.__gesehen = null;
new MutationObserver(function () {
  if (!window.__ziel || window.__gesehen) return;
  var zeilen = document.querySelectorAll('#liste tbody tr');
  for (var i = 0; i < zeilen.length; i++) {
    if (zeilen[i].querySelector('.n').textContent === window.__ziel.name) {
      if (zeilen[i].cells[4].textContent === window.__ziel.punkte) window.__gesehen = Date.now();
      return;
    }
  }
}).observe(document.getElementById('liste'), {childList: true, subtree: true});
"""


def main():
    exe = sys.argv[1]
    anzahl = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    arbeit = tempfile.mkdtemp(prefix="vendrel-push-")
    umgebung = dict(os.environ, HOME=arbeit, XDG_CONFIG_HOME=os.path.join(arbeit, "config"),
                    XDG_CACHE_HOME=os.path.join(arbeit, "cache"), QT_QPA_PLATFORM="offscreen")
    server = subprocess.Popen([exe, "dienst"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=umgebung)
    port, telefone = None, []
    for zeile in server.stdout:
        teile = zeile.split()
        if teile[0] == "PORT":
            port = int(teile[1])
        elif teile[0] == "TELEFON":
            telefone.append((int(teile[1]), " ".join(teile[2:-1]), teile[-1]))
        elif teile[0] == "BEREIT":
            break
    basis = "http://127.0.0.1:%d" % port

    optionen = webdriver.ChromeOptions()
    optionen.binary_location = "/usr/bin/chromium"
    for schalter in ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + os.path.join(arbeit, "profil"), "--window-size=1366,768",
                     "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]:
        optionen.add_argument(schalter)
    dienst = Service("/usr/bin/chromedriver", service_args=["--allowed-ips=127.0.0.1"], env=umgebung)
    driver = webdriver.Chrome(service=dienst, options=optionen)
    zeiten = []
    try:
        driver.get(basis + "/")
        driver.execute_script(BEOBACHTER)
        time.sleep(1)  # the page settles and its stream is open
        for nr, (id_, name, token) in enumerate(telefone[:anzahl]):
            driver.execute_script("window.__gesehen = null; window.__ziel = {name: arguments[0], punkte: '280'};", name)
            körper = json.dumps({"id": id_, "werte": [10] * 28, "einreichung": "push-%d-abcdef" % id_}).encode()
            anfrage = urllib.request.Request(basis + "/erfassen/" + token, data=körper, method="POST",
                                             headers={"Content-Type": "application/json"})
            start = time.time() * 1000
            with urllib.request.urlopen(anfrage, timeout=10) as antwort:
                if antwort.status != 200:
                    print("Speichern %d: Status %d" % (id_, antwort.status))
                    continue
            ende = time.monotonic() + 10
            gesehen = None
            while time.monotonic() < ende and gesehen is None:
                gesehen = driver.execute_script("return window.__gesehen;")
                if gesehen is None:
                    time.sleep(0.01)
            if gesehen is None:
                print("Speichern %d: nach 10 s nicht sichtbar" % id_)
                continue
            zeiten.append(gesehen - start)
            print("Speichern %d -> sichtbar nach %.0f ms" % (id_, gesehen - start), flush=True)
            time.sleep(0.5 + (nr % 5) * 0.1)  # stores a few hundred ms apart, not in step with anything
    finally:
        driver.quit()
        server.stdin.close()
        server.wait(10)
    if zeiten:
        median = statistics.median(zeiten)
        print("Median %.0f ms, kürzeste %.0f ms, längste %.0f ms über %d Speicherungen" % (median, min(zeiten), max(zeiten), len(zeiten)))
        print("TABELLE|Seiten: Telefon speichert -> sichtbar auf \"/\" im offenen Browser (Median, %d Speicherungen, 2000 Schützen)|"
              "%.0f ms|300 ms (Ziel)|%.2f" % (len(zeiten), median, median / 300))
    return 0 if zeiten else 1


if __name__ == "__main__":
    sys.exit(main())
