#!/usr/bin/env python3
"""Writes large projects, to measure what opening a project costs in memory.

usage: large_project.py PROJECT.vireo OUT.vireo MEGABYTES [NAME_PADDING] [--kind KIND]
       large_project.py --measure VIREO PROJECT.vireo FOLDER [MEGABYTES ...] [--kinds KIND,...]

PROJECT is a plain (uncompressed) project with a solid zone, e.g. examples/anchor.vireo.

The first form writes OUT: PROJECT with markup of one kind added until the file is MEGABYTES
(MiB) large. The kinds:
  loads         loads of no force on the first solid zone, four elements each: real objects; the
                file solves as PROJECT does
  elements      empty elements of a name no reader knows
  attributes    such elements with 20 attributes each
  names         such elements with 4 attributes each, every attribute with a name of its own
  text          such elements with a character of text each
  mixed         text between comments, beside the elements of the project's "support" element
  comments      empty comments
  instructions  empty processing instructions
  cdata         empty CDATA sections
The markup goes where a reader passes over it; only the loads are read as objects. Each kind is
written as densely as it can be; where that would break the element or attribute limit, each
unit is padded (a load's name, an attribute's name, white space in a tag) until the file keeps both. NAME_PADDING
pads each unit by that many characters more.

The second form writes each kind (or those named) at each size (default 1, 8 and 31.9 MiB) into
FOLDER, opens it with `VIREO -x -ns -nr -nl`, and prints, for each, the peak resident memory and
the memory per MB of the file: (peak - peak for PROJECT) / (size - size of PROJECT). The table is
also written to FOLDER/memory.csv. One file is measured at a time; the measure takes a few
minutes.
"""
import csv
import os
import re
import subprocess
import sys
import time

# The limits of a project file (kfx::Project), kept here with a margin for PROJECT's own markup.
MAX_BYTES = 32 * 1024 * 1024
MAX_ELEMENTS = 250000
MAX_ATTRIBUTES = 1000000

KINDS = ['loads', 'elements', 'attributes', 'names', 'text', 'mixed', 'comments', 'instructions', 'cdata']
NAMES = [chr(c) for c in range(ord('a'), ord('u'))]


def unit(kind, padding, i, where):
    """One unit of the kind (i counts the units): its text and its elements and attributes."""
    pad = ' ' * padding
    if kind == 'loads':
        zone, facet, key = where
        load = ('\n<eng_AttachedLoad affectedZone="%s"><eng_Load loadCategory="Permanent Load">'
                '<kfx_BaseLoad type="1" useLocalCoordSys="true" MX="0" adequacy="false" MY="0" MZ="0" '
                'FX="0" FY="0" FZ="0" direction="2" loadedObject="%s">'
                '<kfx_Object k="%d" P="%s" C="Generated load %d%s"/></kfx_BaseLoad></eng_Load>'
                '</eng_AttachedLoad>' % (zone, facet, key + i, zone, i, ' ' + 'x' * padding if padding else ''))
        return load, 4, 13
    if kind == 'elements':
        return '<j%s/>' % pad, 1, 0
    if kind == 'attributes':
        return '<j %s%s/>' % (' '.join('%s=""' % n for n in NAMES), pad), 1, len(NAMES)
    if kind == 'names':
        return '<j %s/>' % ' '.join('n%07d_%d%s="1"' % (i, k, 'q' * (20 + padding)) for k in range(4)), 1, 4
    if kind == 'text':
        return '<j>a</j%s>' % pad, 1, 0
    if kind == 'mixed':
        return 'a<!--%s-->' % pad, 0, 0
    if kind == 'comments':
        return '<!--%s-->' % pad, 0, 0
    if kind == 'instructions':
        return '<?p%s?>' % pad, 0, 0
    if kind == 'cdata':
        return '<![CDATA[%s]]>' % pad, 0, 0
    raise SystemExit('unknown kind %s (one of %s)' % (kind, ', '.join(KINDS)))


def write(source, target, megabytes, padding=0, kind='loads'):
    """Writes target; answers its size in bytes and its number of units."""
    text = open(source, encoding='utf-8').read()
    where = None
    if kind == 'loads':
        solid = re.search(r'<kfx_Object k="(\d+)" P="\d+" C="vireo::Zone[^"]*"/>\s*<facets_container>\s*'
                          r'<kfx_Polygon[^>]*>\s*<kfx_Facet k="(\d+)"', text)
        if not solid:
            sys.exit('%s has no solid zone' % source)
        key = max(int(k) for k in re.findall(r' k="(\d+)"', text)) + 1
        where = (solid.group(1), solid.group(2), key)
        at = text.index('<Loads_container>', solid.end()) + len('<Loads_container>')
    else:
        at = text.index('<support>') + len('<support>')
    elements = text.count('<') - text.count('</') - text.count('<!') - text.count('<?')
    attributes = len(re.findall(r'="', text))
    wanted = min(int(megabytes * 1024 * 1024), MAX_BYTES) - len(text.encode('utf-8'))
    # The least padding that keeps the limits: the units' elements and attributes, at the number
    # of units that fill the file, stay within what is left of each limit.
    while True:
        sample, e, a = unit(kind, padding, 0, where)
        count = max(0, wanted // len(sample.encode('utf-8')))
        if count * e <= MAX_ELEMENTS - elements - 100 and count * a <= MAX_ATTRIBUTES - attributes - 100:
            break
        padding += max(1, padding // 8)
    if kind in ('loads', 'names'):
        parts, size = [], 0
        while True:
            part = unit(kind, padding, len(parts), where)[0]
            if size + len(part.encode('utf-8')) > wanted:
                break
            parts.append(part)
            size += len(part.encode('utf-8'))
        added = ''.join(parts)
        count = len(parts)
    else:
        added = sample * count
    with open(target, 'w', encoding='utf-8') as out:
        out.write(text[:at] + added + text[at:])
    return os.path.getsize(target), count


def open_once(program, project):
    """Opens the project; answers its peak resident memory (bytes), seconds and exit code."""
    start = time.monotonic()
    child = subprocess.Popen([program, '-x', '-ns', '-nr', '-nl', project], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    return usage.ru_maxrss * 1024, time.monotonic() - start, os.waitstatus_to_exitcode(status)


def peak(program, project):
    """open_once, from a fresh interpreter: a child counts the memory of the process it was
    started from until it runs the program, and this one has held whole files."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), '--open', program, project],
                         check=True, capture_output=True, text=True).stdout.split()
    return int(out[0]), float(out[1]), int(out[2])


def measure(program, source, folder, sizes, kinds):
    os.makedirs(folder, exist_ok=True)
    base_size = os.path.getsize(source)
    base_peak, _, code = peak(program, source)
    if code != 0:
        sys.exit('%s does not open %s (exit %d)' % (program, source, code))
    mb = 1024 * 1024
    rows = [['kind', 'MiB', 'units', 'peak MB', 'MB per MB', 'seconds', 'exit']]
    print('%s: peak %.0f MB' % (source, base_peak / mb))
    print('| kind | file (MiB) | units | peak (MB) | MB per MB | s | exit |\n|---|---|---|---|---|---|---|')
    for kind in kinds:
        for megabytes in sizes:
            target = os.path.join(folder, '%s_%g.vireo' % (kind, megabytes))
            size, units = write(source, target, megabytes, 0, kind)
            used, seconds, code = peak(program, target)
            per = (used - base_peak) / max(1, size - base_size)
            row = [kind, '%.1f' % (size / mb), units, '%.0f' % (used / mb), '%.1f' % per, '%.1f' % seconds, code]
            rows.append(row)
            print('| %s |' % ' | '.join(str(x) for x in row), flush=True)
            os.remove(target)
    with open(os.path.join(folder, 'memory.csv'), 'w', newline='') as out:
        csv.writer(out).writerows(rows)


def main(argv):
    if argv and argv[0] == '--open':
        print('%d %f %d' % open_once(argv[1], argv[2]))
        return
    if argv and argv[0] == '--measure':
        kinds = KINDS
        if '--kinds' in argv:
            at = argv.index('--kinds')
            kinds = argv[at + 1].split(',')
            del argv[at:at + 2]
        if len(argv) < 4:
            sys.exit(__doc__)
        sizes = [float(s) for s in argv[4:]] or [1, 8, 31.9]
        measure(argv[1], argv[2], argv[3], sizes, kinds)
        return
    kind = 'loads'
    if '--kind' in argv:
        at = argv.index('--kind')
        kind = argv[at + 1]
        del argv[at:at + 2]
    if len(argv) < 3:
        sys.exit(__doc__)
    padding = int(argv[3]) if len(argv) > 3 else 0
    size, units = write(argv[0], argv[1], float(argv[2]), padding, kind)
    print('%s: %d %s, %d bytes' % (argv[1], units, kind, size))


if __name__ == '__main__':
    main(sys.argv[1:])
