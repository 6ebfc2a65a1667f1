#!/usr/bin/python3
"""Makes the two small fonts the program installs for itself: "Symbol" and
"Wingdings". Test pages and captions write signs as codes of those faces
(an "a" in the Symbol face is an alpha, code 174 an arrow to the right);
no system font answers to those names with those signs, so these fonts
map the codes to glyphs taken from DejaVu Sans (whose licence allows a
modified copy under another name).

Each code c is reachable as the character U+00cc (ASCII, Latin-1 and named
entities), as the character a windows-1251 page decodes the byte c to, and
as U+F0cc, where such faces keep their codes.

Run once when the tables change (needs python3-fonttools); the made files
are kept in the source tree, so building needs no Python:
    /usr/bin/python3 scripts/fonts/make_symbol_fonts.py [DejaVuSans.ttf]
"""
import os
import sys

from fontTools.subset import Options, Subsetter
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "src", "platform", "fonts")
SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Code of the face -> the sign it shows (Unicode).
SYMBOL = {}
for c in range(0x20, 0x7F):
    SYMBOL[c] = chr(c)
SYMBOL.update({
    0x22: "\u2200", 0x24: "\u2203", 0x27: "\u220B", 0x2A: "\u2217", 0x2D: "\u2212",
    0x40: "\u2245", 0x5C: "\u2234", 0x5E: "\u22A5", 0x60: "\u203E", 0x7E: "\u223C",
})
GREEK_CAPITALS = "\u0391\u0392\u03A7\u0394\u0395\u03A6\u0393\u0397\u0399\u03D1\u039A\u039B\u039C\u039D" \
                 "\u039F\u03A0\u0398\u03A1\u03A3\u03A4\u03A5\u03C2\u03A9\u039E\u03A8\u0396"
GREEK_SMALL = "\u03B1\u03B2\u03C7\u03B4\u03B5\u03C6\u03B3\u03B7\u03B9\u03D5\u03BA\u03BB\u03BC\u03BD" \
              "\u03BF\u03C0\u03B8\u03C1\u03C3\u03C4\u03C5\u03D6\u03C9\u03BE\u03C8\u03B6"
for i in range(26):
    SYMBOL[0x41 + i] = GREEK_CAPITALS[i]
    SYMBOL[0x61 + i] = GREEK_SMALL[i]
SYMBOL.update({
    0xA0: " ", 0xA1: "\u03D2", 0xA2: "\u2032", 0xA3: "\u2264", 0xA4: "\u2044", 0xA5: "\u221E",
    0xA6: "\u0192", 0xA7: "\u2663", 0xA8: "\u2666", 0xA9: "\u2665", 0xAA: "\u2660", 0xAB: "\u2194",
    0xAC: "\u2190", 0xAD: "\u2191", 0xAE: "\u2192", 0xAF: "\u2193", 0xB0: "\u00B0", 0xB1: "\u00B1",
    0xB2: "\u2033", 0xB3: "\u2265", 0xB4: "\u00D7", 0xB5: "\u221D", 0xB6: "\u2202", 0xB7: "\u2022",
    0xB8: "\u00F7", 0xB9: "\u2260", 0xBA: "\u2261", 0xBB: "\u2248", 0xBC: "\u2026", 0xBD: "\u23D0",
    0xBE: "\u23AF", 0xBF: "\u21B5", 0xC0: "\u2135", 0xC1: "\u2111", 0xC2: "\u211C", 0xC3: "\u2118",
    0xC4: "\u2297", 0xC5: "\u2295", 0xC6: "\u2205", 0xC7: "\u2229", 0xC8: "\u222A", 0xC9: "\u2283",
    0xCA: "\u2287", 0xCB: "\u2284", 0xCC: "\u2282", 0xCD: "\u2286", 0xCE: "\u2208", 0xCF: "\u2209",
    0xD0: "\u2220", 0xD1: "\u2207", 0xD2: "\u00AE", 0xD3: "\u00A9", 0xD4: "\u2122", 0xD5: "\u220F",
    0xD6: "\u221A", 0xD7: "\u22C5", 0xD8: "\u00AC", 0xD9: "\u2227", 0xDA: "\u2228", 0xDB: "\u21D4",
    0xDC: "\u21D0", 0xDD: "\u21D1", 0xDE: "\u21D2", 0xDF: "\u21D3", 0xE0: "\u25CA", 0xE1: "\u27E8",
    0xE2: "\u00AE", 0xE3: "\u00A9", 0xE4: "\u2122", 0xE5: "\u2211", 0xE6: "\u239B", 0xE7: "\u239C",
    0xE8: "\u239D", 0xE9: "\u23A1", 0xEA: "\u23A2", 0xEB: "\u23A3", 0xEC: "\u23A7", 0xED: "\u23A8",
    0xEE: "\u23A9", 0xEF: "\u23AA", 0xF1: "\u27E9", 0xF2: "\u222B", 0xF3: "\u2320", 0xF4: "\u23AE",
    0xF5: "\u2321", 0xF6: "\u239E", 0xF7: "\u239F", 0xF8: "\u23A0", 0xF9: "\u23A4", 0xFA: "\u23A5",
    0xFB: "\u23A6", 0xFC: "\u23AB", 0xFD: "\u23AC", 0xFE: "\u23AD",
})

# The Wingdings codes the program draws: the marker of the answer zone and
# four arrows.
WINGDINGS = {0x20: " ", 0xA4: "\u25C9", 0xDF: "\u2190", 0xE0: "\u2192", 0xE1: "\u2191", 0xE2: "\u2193"}


def characters_of(code):
    """The characters under which a code of the face is reached."""
    out = [code]
    if code >= 0x80:
        decoded = ord(bytes([code]).decode("cp1251", errors="replace"))
        if decoded != 0xFFFD and decoded != code:
            out.append(decoded)
        out.append(0xF000 + code)
    return out


def make(source, family, table, file_name):
    font = TTFont(source)
    src_cmap = font.getBestCmap()
    wanted = {code: sign for code, sign in table.items() if ord(sign) in src_cmap}
    missing = sorted(set(table) - set(wanted))
    if missing:
        print(f"{family}: no glyph for codes {', '.join(hex(c) for c in missing)}", file=sys.stderr)

    options = Options()
    options.glyph_names = True
    options.layout_features = []
    options.name_IDs = [0, 7, 13, 14]  # copyright, trademark, licence and its address
    options.notdef_outline = True
    options.hinting = False
    subsetter = Subsetter(options)
    subsetter.populate(unicodes={ord(s) for s in wanted.values()})
    subsetter.subset(font)

    mapping = {}
    for code, sign in sorted(wanted.items()):
        glyph = src_cmap[ord(sign)]
        for ch in characters_of(code):
            mapping.setdefault(ch, glyph)
    tables = []
    for platform, encoding in ((0, 3), (3, 1)):
        t = cmap_format_4(4)
        t.platformID, t.platEncID, t.language = platform, encoding, 0
        t.cmap = dict(mapping)
        tables.append(t)
    font["cmap"].tables = tables

    names = font["name"]
    for name_id, text in ((1, family), (2, "Regular"), (3, family + " (Velmora)"), (4, family),
                          (5, "Version 1.0"), (6, family)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    os2 = font["OS/2"]
    os2.usFirstCharIndex = min(mapping)
    os2.usLastCharIndex = min(max(mapping), 0xFFFF)
    font.save(os.path.join(OUT, file_name))


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    make(source, "Symbol", SYMBOL, "symbol.ttf")
    make(source, "Wingdings", WINGDINGS, "wingdings.ttf")


if __name__ == "__main__":
    main()
