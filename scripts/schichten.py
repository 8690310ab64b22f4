# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the layering against the allow-list scripts/schichten.txt.

- Every folder on the list exists, and every top-level folder holding C++ sources is on it.
- Includes (.h/.hpp/.cpp) name only headers of the file's own folder and of the folders its
  line allows; no include climbs out with "..".
- The CMake link graph: a library or program links project libraries of its own folder and
  of allowed folders only; a rules library (every library whose name does not end in "_ui",
  outside the folders listed under "Fensterordner") links neither Qt Widgets nor a windows
  library, and its files include no Qt Widgets header; rules libraries link no cycle.
- Every source file starts with an SPDX licence line.

Usage: schichten.py <source root> [allow-list]   Prints every finding, exits 1 on any.
"""
import os
import re
import sys

QUELLEN = ('.h', '.hpp', '.cpp')
SKRIPTE = ('.sh', '.py', '.cmake')
WIDGETS_LINKS = {'Qt6::Widgets', 'Qt::Widgets', 'Qt6::PrintSupport', 'Qt::PrintSupport'}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
SPDX = re.compile(r'^(//|#) SPDX-License-Identifier: GPL-3\.0-or-later$')
AUFRUF = re.compile(r'\b(vendrel_add_library|vendrel_add_test|add_library|add_executable|target_link_libraries)\s*\(([^()]*)\)',
                    re.S | re.I)
SCHLUESSEL = {'SOURCES', 'LIBS', 'TIMEOUT', 'PUBLIC', 'PRIVATE', 'INTERFACE', 'STATIC', 'SHARED', 'OBJECT',
              'MODULE', 'EXCLUDE_FROM_ALL', 'IMPORTED', 'GLOBAL', 'ALIAS', 'WIN32', 'MACOSX_BUNDLE'}
UEBERSPRUNGEN = {'build', 'docs', 'scripts', 'packaging', 'cmake'}


def lies_liste(pfad):
    erlaubt, fensterordner = {}, set()
    with open(pfad, encoding='utf-8') as f:
        for nr, zeile in enumerate(f, 1):
            zeile = zeile.split('#', 1)[0].strip()
            if not zeile:
                continue
            if ':' not in zeile:
                raise SystemExit(f'{pfad}:{nr}: Zeile ohne ":"')
            name, rest = zeile.split(':', 1)
            name = name.strip()
            if name == 'Fensterordner':
                fensterordner.update(rest.split())
            else:
                erlaubt[name] = set(rest.split())
    return erlaubt, fensterordner


def quelldateien(wurzel, ordner):
    for basis, dirs, dateien in os.walk(os.path.join(wurzel, ordner)):
        dirs[:] = [d for d in dirs if not d.startswith('.')]
        for d in dateien:
            if d.endswith(QUELLEN):
                yield os.path.join(basis, d)


def cmake_ziele(wurzel, ordner):
    """Targets defined under the folder: {name: (sources, links, file, is a program)}."""
    ziele = {}
    for basis, dirs, dateien in os.walk(os.path.join(wurzel, ordner)):
        dirs[:] = [d for d in dirs if not d.startswith('.')]
        if 'CMakeLists.txt' not in dateien:
            continue
        datei = os.path.join(basis, 'CMakeLists.txt')
        with open(datei, encoding='utf-8') as f:
            text = re.sub(r'#[^\n]*', '', f.read())
        for befehl, argumente in AUFRUF.findall(text):
            teile = argumente.split()
            if not teile or '${' in teile[0]:
                continue
            name, befehl = teile[0], befehl.lower()
            programm = befehl in ('add_executable', 'vendrel_add_test')
            ziel = ziele.setdefault(name, (set(), set(), datei, programm))
            if befehl == 'target_link_libraries':
                ziel[1].update(t for t in teile[1:] if t not in SCHLUESSEL)
                continue
            abschnitt = 'SOURCES' if befehl in ('add_library', 'add_executable') else None
            for t in teile[1:]:
                if t in ('SOURCES', 'LIBS', 'TIMEOUT'):
                    abschnitt = t
                elif t not in SCHLUESSEL and abschnitt:
                    (ziel[0] if abschnitt == 'SOURCES' else ziel[1]).add(
                        os.path.normpath(os.path.join(basis, t)) if abschnitt == 'SOURCES' else t)
    return ziele


def main():
    wurzel = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    liste = sys.argv[2] if len(sys.argv) > 2 else os.path.join(wurzel, 'scripts', 'schichten.txt')
    if not os.path.isfile(liste):
        print(f'Erlaubnisliste {liste} fehlt')
        return 1
    erlaubt, fensterordner = lies_liste(liste)
    fehler = []

    vorhanden = sorted(d for d in os.listdir(wurzel)
                       if os.path.isdir(os.path.join(wurzel, d)) and not d.startswith('.') and not d.startswith('build'))
    for ordner in sorted(erlaubt):
        if ordner not in vorhanden:
            fehler.append(f'Ordner {ordner}/ steht in {os.path.basename(liste)}, fehlt aber im Baum')
    for ordner in sorted(fensterordner - set(erlaubt)):
        fehler.append(f'Fensterordner {ordner}/ hat keine eigene Zeile in {os.path.basename(liste)}')
    if not erlaubt:
        fehler.append(f'{os.path.basename(liste)} nennt keinen Ordner')

    widgets_header = set()
    for qt in ('/usr/include/x86_64-linux-gnu/qt6/QtWidgets', '/usr/include/qt6/QtWidgets'):
        if os.path.isdir(qt):
            widgets_header.update(os.listdir(qt))
    widgets_header.update({'QWidget', 'QDialog', 'QMainWindow', 'QLabel', 'QPushButton', 'QApplication'})

    def ist_widgets_header(pfad):
        return pfad.startswith('QtWidgets/') or pfad in widgets_header or pfad.startswith('QtPrintSupport/')

    # Includes, SPDX lines.
    inhalte, bindet_ein = {}, {}
    for ordner in vorhanden:
        dateien = list(quelldateien(wurzel, ordner))
        if not dateien or ordner in UEBERSPRUNGEN:
            continue
        bindet_ein[ordner] = set()
        for datei in dateien:
            with open(datei, encoding='utf-8', errors='replace') as f:
                text = f.read()
            inhalte[datei] = text
            rel = os.path.relpath(datei, wurzel)
            for pfad in INCLUDE.findall(text):
                kopf = pfad.split('/', 1)[0]
                if kopf == '..':
                    fehler.append(f'Schichtfehler: {rel}: #include "{pfad}" klettert aus dem Ordner')
                elif '/' in pfad and kopf in vorhanden and kopf != ordner:
                    bindet_ein[ordner].add(kopf)
                    if ordner in erlaubt and kopf not in erlaubt[ordner]:
                        fehler.append(f'Schichtfehler: {rel}: #include "{pfad}" ({ordner}/ darf {kopf}/ nicht einbinden)')
    for ordner in sorted(bindet_ein):
        if ordner not in erlaubt:
            vorschlag = ' '.join(sorted(bindet_ein[ordner])) or '<Ordner, die er einbinden und linken darf>'
            nutzer = sorted(o for o, ziele in bindet_ein.items() if ordner in ziele and o in erlaubt)
            dazu = f' und "{ordner}" in den Zeilen von {", ".join(nutzer)}' if nutzer else ''
            fehler.append(f'Ordner {ordner}/ enthält Quellen, steht aber nicht in {os.path.basename(liste)}: '
                          f'fügen Sie die Zeile "{ordner}: {vorschlag}" hinzu{dazu}')

    # Licence lines: C++ sources start with one, scripts and CMake files carry it in their
    # first two lines (after a "#!" line).
    for basis, dirs, dateien in os.walk(wurzel):
        dirs[:] = [d for d in dirs if d not in ('.git', '.cache') and not d.startswith('build')]
        for d in sorted(dateien):
            datei = os.path.join(basis, d)
            rel = os.path.relpath(datei, wurzel)
            if d.endswith(QUELLEN):
                zeilen = 1
            elif d.endswith(SKRIPTE) or d == 'CMakeLists.txt' or rel.startswith('.ci' + os.sep):
                zeilen = 2
            else:
                continue
            with open(datei, encoding='utf-8', errors='replace') as f:
                kopf = [f.readline().rstrip('\n') for _ in range(zeilen)]
            if not any(SPDX.match(z) for z in kopf):
                fehler.append(f'{rel}:1: keine Zeile "SPDX-License-Identifier: GPL-3.0-or-later"')

    # CMake link graph.
    ziele, ordner_von = {}, {}
    for ordner in vorhanden:
        if ordner in UEBERSPRUNGEN:
            continue
        for name, ziel in cmake_ziele(wurzel, ordner).items():
            ziele[name] = ziel
            ordner_von[name] = ordner

    def ist_fenster(name):
        # Programs and the tests' own targets may hold windows; they sit on top.
        return (name.endswith('_ui') or ordner_von.get(name) in fensterordner or ziele[name][3]
                or ordner_von.get(name) in ('tests', 'bench'))

    regel_kanten, widget_funde = {}, {}
    for name, (quellen, links, datei, _) in sorted(ziele.items()):
        ordner = ordner_von[name]
        rel = os.path.relpath(datei, wurzel)
        for link in sorted(links):
            if link in ordner_von:
                ziel_ordner = ordner_von[link]
                if ziel_ordner != ordner and ordner in erlaubt and ziel_ordner not in erlaubt[ordner]:
                    fehler.append(f'Linkfehler: {rel}: {name} linkt {link} ({ordner}/ darf {ziel_ordner}/ nicht linken)')
                if not ist_fenster(name) and ist_fenster(link):
                    fehler.append(f'Linkfehler: {rel}: Regelbibliothek {name} linkt die Fensterbibliothek {link}')
                if not ist_fenster(name) and not ist_fenster(link):
                    regel_kanten.setdefault(name, set()).add(link)
            elif link in WIDGETS_LINKS and not ist_fenster(name):
                fehler.append(f'Linkfehler: {rel}: Regelbibliothek {name} linkt {link}')
        if ist_fenster(name):
            continue
        # A rules library's files and the headers beside them hold no widget.
        dateien = set(quellen)
        dateien.update(os.path.splitext(q)[0] + '.h' for q in quellen)
        for datei in sorted(dateien):
            for pfad in INCLUDE.findall(inhalte.get(datei, '')):
                if ist_widgets_header(pfad):
                    widget_funde[(datei, pfad)] = f'in der Regelbibliothek {name}'


    # Folders without a windows library (core/, shared/, ...) hold no widget in any file.
    for ordner in sorted(bindet_ein):
        if ordner in ('tests', 'bench') or ordner in fensterordner:
            continue
        if any(ist_fenster(n) for n, o in ordner_von.items() if o == ordner):
            continue
        for datei in sorted(quelldateien(wurzel, ordner)):
            for pfad in INCLUDE.findall(inhalte.get(datei, '')):
                if ist_widgets_header(pfad):
                    widget_funde.setdefault((datei, pfad), f'in {ordner}/, der keine Fensterbibliothek hat')
    for (datei, pfad), wo in sorted(widget_funde.items()):
        fehler.append(f'Widgetfehler: {os.path.relpath(datei, wurzel)}: #include <{pfad}> {wo}')

    # No cycle among rules libraries.
    besucht, stapel = set(), []

    def suche(knoten):
        if knoten in stapel:
            kreis = stapel[stapel.index(knoten):] + [knoten]
            fehler.append('Linkfehler: Kreis zwischen Regelbibliotheken: ' + ' -> '.join(kreis))
            return
        if knoten in besucht:
            return
        besucht.add(knoten)
        stapel.append(knoten)
        for n in sorted(regel_kanten.get(knoten, ())):
            suche(n)
        stapel.pop()

    for knoten in sorted(regel_kanten):
        suche(knoten)

    for f in fehler:
        print(f)
    return 1 if fehler else 0


if __name__ == '__main__':
    sys.exit(main())
