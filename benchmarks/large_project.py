#!/usr/bin/env python3
"""Writes a large project of real objects, to measure what opening a project costs in memory.

usage: large_project.py PROJECT.vireo OUT.vireo MEGABYTES [NAME_PADDING]

PROJECT is a plain (uncompressed) project with a solid zone, e.g. examples/anchor.vireo. OUT is
that project with loads of no force added to its first solid zone until the file is MEGABYTES
large; each load is four elements. NAME_PADDING lengthens each load's name by that many
characters, which keeps a large file within the element limit (31.9 MB with 205 stays under
250,000 elements). The file solves as PROJECT does. Measure with

    /usr/bin/time -f '%M kB' build/release/app/vireo/vireo -x -ns -nr -nl OUT.vireo
"""
import re
import sys

source, target, megabytes = sys.argv[1], sys.argv[2], float(sys.argv[3])
padding = int(sys.argv[4]) if len(sys.argv) > 4 else 0
text = open(source, encoding='utf-8').read()
# The attributes of an element may stand in any order.
solid = re.search(r'<kfx_Object(?=[^>]*\sC="vireo::Zone)[^>]*\sk="(\d+)"[^>]*/>\s*<facets_container>\s*'
                  r'<kfx_Polygon[^>]*>\s*<kfx_Facet[^>]*\sk="(\d+)"', text)
if not solid:
    sys.exit('%s has no solid zone' % source)
zone, facet = solid.group(1), solid.group(2)
at = text.index('<Loads_container>', solid.end()) + len('<Loads_container>')
key = max(int(k) for k in re.findall(r' k="(\d+)"', text)) + 1
wanted = int(megabytes * 1024 * 1024) - len(text)
loads, size = [], 0
while size < wanted:
    i = len(loads)
    load = ('\n<eng_AttachedLoad affectedZone="%s"><eng_Load loadCategory="Permanent Load">'
            '<kfx_BaseLoad type="1" useLocalCoordSys="true" MX="0" adequacy="false" MY="0" MZ="0" '
            'FX="0" FY="0" FZ="0" direction="2" loadedObject="%s">'
            '<kfx_Object k="%d" P="%s" C="Generated load %d%s"/></kfx_BaseLoad></eng_Load>'
            '</eng_AttachedLoad>' % (zone, facet, key + i, zone, i, ' ' + 'x' * padding if padding else ''))
    loads.append(load)
    size += len(load)
with open(target, 'w', encoding='utf-8') as out:
    out.write(text[:at] + ''.join(loads) + text[at:])
print('%s: %d loads, %d bytes' % (target, len(loads), len(text) + size))
