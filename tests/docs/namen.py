# SPDX-License-Identifier: GPL-3.0-or-later
"""Every name the user guide quotes must be a text of the program.

Checks each „quoted“ text and each part of a bold menu path (**Datei → Daten importieren**)
against the string literals of the sources (accelerator "&" removed). A "…" inside a quote
stands for a value and splits it into parts that are checked one by one.

Usage: namen.py <guide> <source root> [NAME=FOLDER ...]
A NAME=FOLDER pair accepts NAME while FOLDER does not exist yet (a feature that lands
with that folder); once the folder is there, NAME must be found like any other.
"""
import os
import re
import sys

anleitung, wurzel = sys.argv[1], sys.argv[2]
ausstehend = dict(a.split('=', 1) for a in sys.argv[3:])
ordner = [d for d in os.listdir(wurzel)
          if os.path.isdir(os.path.join(wurzel, d)) and d not in ('tests', 'bench', 'docs', 'build') and not d.startswith(('.', 'build'))]
texte = []
for d in ordner:
    for basis, _, dateien in os.walk(os.path.join(wurzel, d)):
        for f in dateien:
            if f.endswith(('.cpp', '.h')):
                with open(os.path.join(basis, f), encoding='utf-8', errors='replace') as q:
                    texte.append(q.read().replace('&', ''))
korpus = '\n'.join(texte)

with open(anleitung, encoding='utf-8') as f:
    text = re.sub(r'\s+', ' ', f.read())
namen = set(re.findall(r'„([^“]+)“', text))
for fett in re.findall(r'\*\*([^*]+)\*\*', text):
    if '→' in fett:
        namen.update(teil.strip() for teil in fett.split('→'))

fehlt = []
for name in sorted(namen):
    for teil in (t.strip() for t in name.split('…')):
        if not teil or teil in korpus:
            continue
        if name in ausstehend and not os.path.isdir(os.path.join(wurzel, ausstehend[name])):
            continue
        fehlt.append(teil)
for teil in fehlt:
    print(f'Die Anleitung nennt „{teil}“, das Programm kennt diesen Text nicht')
print(f'{len(namen)} Namen geprüft')
sys.exit(1 if fehlt else 0)
