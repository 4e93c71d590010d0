#!/usr/bin/env python3
"""Builds data/BH-ext.dat, the second stroke table: rows for the characters of
the 通用规范汉字表 (Unihan's kTGH, 8,105 characters) that the GBK table
BH.dat cannot hold, from the inputs that tools/make_bh.py reads.

The program loads BH-ext.dat after BH.dat with the same loader and takes from
it only the characters that BH.dat lacks, so that a user's own BH.dat wins
for every character it has.

Inputs (pinned as in make_bh.py, plus two files of the same unicode-data
package): the standard's npm data, cnchar-order and rime's stroke dictionary
for codes; Unihan's kTGH (Unihan_OtherMappings.txt.bz2) for the list,
kTraditionalVariant (Unihan_Variants.txt.bz2) for the derivation below and
kTotalStrokes (Unihan_IRGSources.txt.bz2) to check every code's length.

A character takes, in this order of preference, the first code whose length
is its mainland stroke count:
1. the standard's code (chinese-character-strokes), then cnchar's;
2. rime's mainland block;
3. the code of its traditional form in BH.dat with the traditional radical
   replaced by the simplified one (訏 4111251 112 -> 𬣙 45 112): the mainland
   form of a character that the 2013 list simplifies by its radical alone;
4. rime's Taiwan block.
A character that none codes is listed in the report with the reason.

The mainland stroke count: the 通用规范汉字表 orders each of its three levels
by stroke count, so a character's count lies between those of its nearest
neighbours in its level that BH.dat codes (the standard's counts); where the
two agree, that is the count. Elsewhere Unihan's kTotalStrokes stands, if it
lies between them. Unihan's single value is often the Taiwan count (阝 as
three strokes, 艹 as four): 䢺 is 出 + 阝, 7 strokes between two 7s, not
Unihan's 8.

Output: UTF-8 with a byte-order mark (the loader reads a file without one as
GBK), CR LF between lines and none after the last, five sections by first
stroke as in BH.dat, ordered by stroke count, code, code point.

Usage: python3 tools/make_bh_ext.py [--output FILE] [--table FILE]
Prints the report (markdown) on standard output.
"""

import argparse
import bz2
import collections
import hashlib
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_bh  # noqa: E402
from data_inputs import InputError, read_tables  # noqa: E402

ROOT = make_bh.ROOT
DEFAULT_OUTPUT = ROOT / "data/BH-ext.dat"
DEFAULT_TABLE = ROOT / "data/BH.dat"

# Traditional radicals and their simplified forms, as the standard codes
# them: (radical, its number, traditional code, simplified code, where: "left"
# the code's start, "right" its end). Taken from the standard's own characters: 訂/订, 釘/钉,
# 紅/红, 飯/饭, 駛/驶, 鯉/鲤, 軌/轨, 財/财, 閃/闪, 韌/韧, 麩/麸, 齔/龀, 規/规,
# 頂/顶, 鴨/鸭, 颯/飒.
COMPONENTS = [
    ("言", 149, "4111251", "45", "left"),
    ("金", 167, "34112431", "31115", "left"),
    ("糹", 120, "554444", "551", "left"),
    ("飠", 184, "34451154", "355", "left"),
    ("馬", 187, "1211254444", "551", "left"),
    ("魚", 195, "35251214444", "35251211", "left"),
    ("車", 159, "1251112", "1521", "left"),
    ("貝", 154, "2511134", "2534", "left"),
    ("門", 169, "25112511", "425", "left"),
    ("韋", 178, "521251152", "1152", "left"),
    ("麥", 199, "12343434354", "1121354", "left"),
    ("齒", 211, "212134341343452", "21213452", "left"),
    ("見", 147, "2511135", "2535", "right"),
    ("頁", 181, "132511134", "132534", "right"),
    ("鳥", 196, "32511154444", "35451", "right"),
    ("風", 182, "353251214", "3534", "right"),
]

# Components that the Taiwan block writes otherwise than the mainland
# standard, rewritten where a code from it has not the mainland count: the
# four-stroke 艹 (十 十 or 丨 一 一 丨) at a code's start is the standard's 122.
TAIWAN_FORMS = [("艹", ("1212", "2112", "1221"), "122")]


def read_traditional(text):
    """Character -> its traditional forms (kTraditionalVariant)."""
    forms = {}
    for line in text.splitlines():
        if line.startswith("U+") and "\tkTraditionalVariant\t" in line:
            code_point, _, value = line.split("\t")
            forms[chr(int(code_point[2:], 16))] = [chr(int(v[2:], 16)) for v in value.split()]
    return forms


def read_radicals(text):
    """Character -> (radical number, simplified form?, residual strokes) of
    its first kRSUnicode value: "149'.3" is (149, True, 3)."""
    radicals = {}
    for line in text.splitlines():
        if line.startswith("U+") and "\tkRSUnicode\t" in line:
            code_point, _, value = line.split("\t")
            radical, _, residual = value.split()[0].partition(".")
            radicals[chr(int(code_point[2:], 16))] = (int(radical.rstrip("'")), radical.endswith("'"), int(residual))
    return radicals


def derived(char, traditional, table, radicals):
    """[(code, how)] from the traditional forms of char that differ from it by
    their radical alone: Unihan files char under the simplified radical and
    the form under the traditional one, with the same residual strokes, and
    the form's code in the table begins (or ends) with the radical's code."""
    found = []
    for form in traditional.get(char, []):
        code = table.get(form)
        if not code or form == char or char not in radicals or form not in radicals:
            continue
        number, simplified, residual = radicals[char]
        if not simplified or radicals[form] != (number, False, residual):
            continue
        for name, radical, old, new, where in COMPONENTS:
            if radical != number:
                continue
            if where == "left" and code.startswith(old) and len(code) > len(old):
                found.append((new + code[len(old):], f"{form} {code} with {name} as its simplified form"))
            elif where == "right" and code.endswith(old) and len(code) > len(old):
                found.append((code[:-len(old)] + new, f"{form} {code} with {name} as its simplified form"))
    return found


# Codes written by hand: character -> (code, reason).
HAND_CODES = {
    "𫚖": ("21213535251211", "此 212135 over 鱼 35251211, as BH.dat writes 此 on top in 紫 觜 鮆 些; the Taiwan "
                           "block writes its 匕 as 横 乛 (212115), the form of 此 squeezed on the left (雌)"),
    "𪤗": ("12154154134333", "土 121 beside 翏 54154134333, as BH.dat writes 翏 in 谬 廖 戮 寥; the Taiwan block "
                           "writes 羽's two 习 as 横折 点 点 (544544), the Taiwan form of 羽"),
    "𡎚": ("121451325122", "土 121 beside 扁 451325122, as BH.dat writes 扁 in 偏 遍 篇; the Taiwan block starts "
                         "its 户 with 撇 (3513), the Taiwan form of 戶"),
}


def level(number):
    return 1 if number <= 3500 else 2 if number <= 6500 else 3


def neighbour_counts(tgh, table):
    """Character of the list -> (fewest, most) strokes it may have: the counts
    of its nearest neighbours in its level of the list that the table codes
    (None where a level ends first)."""
    by_number = {number: char for char, number in tgh.items()}
    bounds = {}
    for char, number in tgh.items():
        found = []
        for step in (-1, 1):
            k = number + step
            while k in by_number and level(k) == level(number) and by_number[k] not in table:
                k += step
            found.append(len(table[by_number[k]]) if k in by_number and level(k) == level(number) else None)
        # The list's order and the standard's counts disagree in a few places;
        # the bounds then hold the two counts whichever way round they stand.
        if None not in found:
            found.sort()
        bounds[char] = tuple(found)
    return bounds


def mainland_count(char, unihan, bounds):
    """(count, how) of char, or (None, reason)."""
    fewest, most = bounds
    if fewest is not None and fewest == most:
        return fewest, "neighbours"
    count = unihan.get(char)
    if count is None:
        return None, "Unihan gives no stroke count"
    if (fewest is not None and count < fewest) or (most is not None and count > most):
        return None, f"Unihan's count {count} lies outside its neighbours' {fewest}-{most}"
    return count, "Unihan"


def taiwan_rewritten(code):
    """The code with the Taiwan block's forms of TAIWAN_FORMS written as the
    standard writes them, or None where it holds none."""
    for _, forms, mainland in TAIWAN_FORMS:
        for form in forms:
            if code.startswith(form):
                return mainland + code[len(form):]
    return None


def choose(char, inputs, traditional, table, radicals, bounds=(None, None)):
    """(code, source, note) for char, or (None, None, reason)."""
    count, how = mainland_count(char, inputs.unihan, bounds)
    if char in HAND_CODES:
        code, reason = HAND_CODES[char]
        if count is not None and len(code) != count:
            raise InputError(f"{char}: the hand-written code {code} has not its {count} strokes ({how})")
        return code, "hand decision", reason
    candidates = []
    if char in inputs.standard:
        candidates.append((inputs.standard[char], "standard", ""))
    if char in inputs.cnchar:
        candidates.append((inputs.cnchar[char], "cnchar", ""))
    candidates += [(code, "rime mainland", "") for code in inputs.mainland.get(char, [])]
    candidates += [(code, "traditional form", how) for code, how in derived(char, traditional, table, radicals)]
    candidates += [(code, "rime Taiwan", "") for code in inputs.taiwan.get(char, [])]
    candidates += [(taiwan_rewritten(code), source, f"{code} with {name} as the standard writes it")
                   for code, source, _ in list(candidates) for name, _, _ in TAIWAN_FORMS
                   if source.startswith("rime") and taiwan_rewritten(code)]
    if count is None:
        return None, None, how
    for code, source, note in candidates:
        if len(code) == count:
            return code, source, note
    if not candidates:
        return None, None, "no input codes it, nor its traditional form by a radical alone"
    return None, None, (f"no code of its length {count} ({how}): "
                        + ", ".join(f"{code} ({source})" for code, source, _ in candidates))


def table_lines(entries):
    """The file's bytes for [(code, char)]."""
    lines = []
    for section in "12345":
        lines.append(f"<--{section}-->")
        chosen = sorted((e for e in entries if e[0][0] == section),
                        key=lambda e: (len(e[0]), e[0], ord(e[1])))
        lines += [f"{code} {char}" for code, char in chosen]
        lines.append(f"<--/{section}-->")
    return b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8")


def report(rows, missing, data, sha, wanted, unihan=None, bounds=None):
    lines = []
    add = lines.append
    add("Inputs: those of BH.dat (above), with the SHA-256 of the two further files of unicode-data:")
    add("")
    for key in ("mappings", "variants"):
        add(f"- {make_bh.INPUT_NAMES[key]}, SHA-256 `{sha[key]}`")
    add("")
    add(f"Table: {len(rows)} entries, {len(data)} bytes, SHA-256 `{hashlib.sha256(data).hexdigest()}`")
    add("")
    add(f"Characters of the 通用规范汉字表 (kTGH) that BH.dat, read as the program reads it, lacks: {wanted}; "
        f"{len(rows)} get a row, {len(missing)} do not.")
    add("")
    by_source = collections.Counter(source for _, _, source, _ in rows)
    add("| source | entries |")
    add("|---|---:|")
    for source in ("standard", "cnchar", "rime mainland", "traditional form", "rime Taiwan", "hand decision"):
        add(f"| {source} | {by_source[source]} |")
    add("")
    unihan, bounds = unihan or {}, bounds or {}
    fixed = [(char, code) for char, code, _, _ in rows if bounds.get(char, (None, None))[0] == len(code)
             and bounds[char][1] == len(code)]
    add(f"Every code has the mainland stroke count: {len(fixed)} rows lie between two neighbours of the same "
        "count in their level of the list (that count), the others have Unihan's kTotalStrokes (the first "
        "value), within their neighbours' counts. Rows whose count differs from Unihan's (character, code, "
        "strokes, Unihan's count):")
    add("")
    for char, code, _, _ in rows:
        if unihan.get(char) != len(code):
            add(f"- {char} U+{ord(char):04X} {code}: {len(code)}, Unihan {unihan.get(char)}")
    add("")
    sections = [
        ("Codes of the Taiwan block with a component written as the standard writes it (character, code, how):",
         lambda source, note: source.startswith("rime") and note),
        ("Codes written by hand (character, code, reason):", lambda source, note: source == "hand decision"),
        ("Codes from the traditional form (character, code, how):",
         lambda source, note: source == "traditional form"),
    ]
    for title, chosen in sections:
        add(title)
        add("")
        for char, code, source, note in rows:
            if chosen(source, note):
                add(f"- {char} U+{ord(char):04X} {code}: {note}")
        add("")
    add("Characters left without a row (character, kTGH number, reason):")
    add("")
    for char, number, reason in missing:
        add(f"- {char} U+{ord(char):04X} {number}: {reason}")
    return "\n".join(lines) + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description="Build the second stroke table BH-ext.dat.")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT)
    parser.add_argument("--table", type=Path, default=DEFAULT_TABLE)
    args = parser.parse_args(argv)
    try:
        entries = read_tables(args.table)
        sha = {}
        raw, sha["standard"] = make_bh.read_input("standard", make_bh.DEFAULT_STANDARD)
        standard = make_bh.read_standard(raw.decode("utf-8"))
        raw, sha["rime"] = make_bh.read_input("rime", make_bh.DEFAULT_RIME)
        mainland, taiwan, _ = make_bh.read_rime(raw.decode("utf-8"))
        raw, sha["cnchar"] = make_bh.read_input("cnchar", make_bh.DEFAULT_CNCHAR)
        cnchar = make_bh.read_cnchar(raw.decode("utf-8"))
        raw, sha["unihan"] = make_bh.read_input("unihan", make_bh.DEFAULT_UNIHAN)
        text = bz2.decompress(raw).decode("utf-8")
        unihan, radicals = make_bh.read_unihan(text), read_radicals(text)
        raw, sha["mappings"] = make_bh.read_input("mappings", make_bh.DEFAULT_MAPPINGS)
        tgh = make_bh.read_tgh(bz2.decompress(raw).decode("utf-8"))
        raw, sha["variants"] = make_bh.read_input("variants", make_bh.DEFAULT_VARIANTS)
        traditional = read_traditional(bz2.decompress(raw).decode("utf-8"))
        inputs = make_bh.Inputs(standard, cnchar, mainland, taiwan, unihan)
        table = {char: code for char, code, _ in entries}
        wanted = sorted((c for c in tgh if c not in table), key=lambda c: tgh[c])
        rows, missing = [], []
        bounds = neighbour_counts(tgh, table)
        for char in wanted:
            code, source, note = choose(char, inputs, traditional, table, radicals, bounds[char])
            if code:
                rows.append((char, code, source, note))
            else:
                missing.append((char, tgh[char], note))
        data = table_lines([(code, char) for char, code, _, _ in rows])
    except InputError as error:
        print(f"make_bh_ext: {error}", file=sys.stderr)
        return 1
    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(data)
    sys.stdout.write(report(rows, missing, data, sha, len(wanted), inputs.unihan, bounds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
