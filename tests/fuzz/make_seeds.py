#!/usr/bin/env python3
"""Seed inputs for the fuzz targets.

  make_seeds.py                      rewrite corpus/table, corpus/rows and (from
                                     data/strokes.dat) corpus/pictures here, and
                                     the kept picture regressions
  make_seeds.py TABLE TABLEDIR ROWSDIR  add seeds cut from a table file (such
                                     as data/BH.dat) to the two folders
  make_seeds.py --pictures FILE DIR  add seeds cut from a picture file (such
                                     as data/strokes.dat) to DIR
  make_seeds.py --recogniser DIR     rewrite the recogniser index seeds in DIR
                                     (also written with no arguments)
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

SMALL = ["<--1-->", "1 一", "1324 不", "<--/1-->", "<--2-->", "2512 中", "25112141 国", "<--/2-->",
         "<--5-->", "5341 丒", "52 丩", "5 〇", "<--/5-->"]


def gbk(lines, brk="\r\n", final=False):
    return (brk.join(lines) + (brk if final else "")).encode("gbk")


def table_seeds():
    text = "\r\n".join(SMALL)
    seeds = {
        "gbk-crlf": gbk(SMALL),
        "gbk-crlf-final": gbk(SMALL, final=True),
        "gbk-lf": gbk(SMALL, "\n"),
        "gbk-cr": gbk(SMALL, "\r"),
        "utf8-bom": b"\xef\xbb\xbf" + text.encode("utf-8"),
        "utf16le-bom": b"\xff\xfe" + text.encode("utf-16-le"),
        "utf16be-bom": b"\xfe\xff" + text.encode("utf-16-be"),
        "empty": b"",
        "bom-only": b"\xef\xbb\xbf",
        "cr-cr-lf": b"a\r\r\nb\n\r",
        "fe50-fea0": b"".join(b"\xfe" + bytes([t]) + b"\r\n" for t in range(0x50, 0xa1) if t != 0x7f),
        "gbk-bad": b"1 \x81\r\n\x81\x20x\r\na\xffb\r\n\x80\xa0\xfe",
        "utf8-bad": b"\xef\xbb\xbfa\xe4\xb8\r\n\x80z\r\n\xed\xa0\x80\r\n\xf4\x90\x80\x80\xc0\xaf",
        "utf16-odd": b"\xff\xfea\x00\r\x00b",
        "utf16-lone-surrogates": b"\xff\xfe" + struct.pack("<6H", 0xD840, 0x20, 0xDC00, 0x0A, 0xD840, 0xDC00),
        "astral": b"\xef\xbb\xbf" + "35 𠂉\r\n1 𠀀\r\n2 𠂉𠂉".encode("utf-8"),
        "nul": b"1\x00 \xd2\xbb\r\n\x00\x00\r\n",
        # Many lines with the same characters beyond the BMP: the last one must win.
        "astral-many": b"\xef\xbb\xbf" + "\n".join(f"{i} 𠂉𠀀" if i % 3 else f"{i} 𠀀" for i in range(60)).encode("utf-8"),
    }
    return seeds


def rows_seed(table_bytes, query, table_alphabet=False, query_alphabet=False, raw_query=None, utf8=False):
    mode = (1 if table_alphabet else 0) | (2 if query_alphabet else 0) | (4 if utf8 else 0)
    q = raw_query if raw_query is not None else query.encode("utf-16-le")
    return bytes([mode]) + struct.pack("<H", len(table_bytes)) + table_bytes + q


def rows_seeds():
    small = gbk(SMALL)
    return {
        "small-chinese": rows_seed(small, "中国不〇"),
        "small-digits-markers": rows_seed(small, "12345<->/"),
        "small-spaces-quotes": rows_seed(small, " “中” a"),
        "small-missing": rows_seed(small, "x龘é"),
        "astral": rows_seed(b"\xef\xbb\xbf" + "35 𠂉\r\n2 𠂉𠂉".encode("utf-8"), "𠂉𠀀中"),
        "lone-surrogates": rows_seed(small, "", raw_query=struct.pack("<4H", 0xD840, 0x4E2D, 0xDC00, 0xD840)),
        "alphabet": rows_seed(bytes(range(32)), "", True, True, raw_query=bytes(range(31, -1, -1))),
        "empty-table": rows_seed(b"", "中"),
        # UTF-8 as on velkorin-rows's command line, with bad bytes among good ones.
        "utf8-query": rows_seed(small, "", utf8=True,
                                raw_query="中𠂉 x".encode("utf-8") + b"\xed\xa0\x80\xe4\xb8\x80\xc0\xaf\xff" + "国".encode("utf-8")),
        # Halves of a pair on different lines, lone halves, and whole pairs.
        "alphabet-split-pairs": rows_seed(bytes([21, 7, 22, 0, 21, 22, 6, 23, 7, 24, 22, 21]), "", True, True,
                                          raw_query=bytes([21, 22, 23, 24, 22, 21, 0])),
    }


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def from_table(path, table_dir, rows_dir):
    data = open(path, "rb").read()
    lines = data.split(b"\r\n")
    cut = {}
    # The start, the end, each section start, and the lines of FE50-FEA0 characters.
    cut["start"] = b"\r\n".join(lines[:200])
    cut["end"] = b"\r\n".join(lines[-200:])
    for i, line in enumerate(lines):
        if line.startswith(b"<--") and not line.startswith(b"<--/"):
            cut["section-" + line.decode("ascii", "replace").strip("<->")] = b"\r\n".join(lines[i:i + 100])
    fe = [line for line in lines if len(line) >= 2 and line[-2] == 0xFE and 0x50 <= line[-1] <= 0xA0]
    cut["fe50-fea0"] = b"\r\n".join(fe)
    write(table_dir, {"table-" + k: v for k, v in cut.items()})
    queries = "中国不一〇龘丒丩1235<->/ “”a"
    write(rows_dir, {"table-" + k: rows_seed(v, queries) for k, v in cut.items()})


def read_varint(data, pos):
    value, shift = 0, 0
    while True:
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, pos


def picture_records(data, medians=True):
    """The records of a picture file: {code point: bytes}; without the
    strokes' medians and the radical's strokes (as version 1 has them) unless
    medians is set."""
    version, count = struct.unpack_from("<II", data, 8)
    if version == 4:
        # Each record as the earlier versions have it: its code point first.
        entries = [struct.unpack_from("<IIIIHHH", data, 20 + 22 * i) for i in range(count)]
        data = data[:8] + struct.pack("<III", 3, count, 0) + b"".join(
            struct.pack("<I", code) + data[offset:offset + length] for code, offset, length, *_ in entries)
        version = 3
    pos, records = 20, {}
    for _ in range(count):
        start = pos
        code = struct.unpack_from("<I", data, pos)[0]
        pos += 5
        record = bytearray(data[start:pos])
        for _ in range(data[pos - 1]):
            stroke_start = pos
            elements, pos = read_varint(data, pos)
            for _ in range(elements):
                kind = data[pos]
                pos += 1
                for _ in range((1, 1, 2, 3, 0)[kind] * 2):
                    _, pos = read_varint(data, pos)
            record += data[stroke_start:pos]
            if version >= 2:
                median_start = pos
                points, pos = read_varint(data, pos)
                for _ in range(points * 2):
                    _, pos = read_varint(data, pos)
                if medians:
                    record += data[median_start:pos]
        if version >= 3:
            radical_start = pos
            pos += 1 + data[pos]
            if medians:
                record += data[radical_start:pos]
        records[code] = bytes(record)
    return records


def picture_file(body, count, version=3):
    return b"VKSTROKE" + struct.pack("<III", version, count, zlib.adler32(body)) + body


def indexed_picture_file(records):
    """A picture file of version 4, with its index, of records as
    picture_records gives them (code point first; medians and radicals)."""
    index, body, offset = bytearray(), bytearray(), 20 + 22 * len(records)
    for record in records:
        code, rest = struct.unpack_from("<I", record)[0], record[4:]
        strokes, elements, points, pos = rest[0], 0, 0, 1
        for _ in range(strokes):
            count, pos = read_varint(rest, pos)
            elements += count
            for _ in range(count):
                kind = rest[pos]
                pos += 1
                for _ in range((1, 1, 2, 3, 0)[kind] * 2):
                    _, pos = read_varint(rest, pos)
            count, pos = read_varint(rest, pos)
            points += count
            for _ in range(count * 2):
                _, pos = read_varint(rest, pos)
        index += struct.pack("<IIIIHHH", code, offset, len(rest), zlib.adler32(rest), strokes, elements, points)
        body += rest
        offset += len(rest)
    return b"VKSTROKE" + struct.pack("<III", 4, len(records), zlib.adler32(bytes(index))) + bytes(index) + bytes(body)


def picture_seeds(path, many):
    """Small picture files made of records of a real one: the first and last,
    common characters and the record with the most strokes (each under 4 KB)."""
    records = picture_records(open(path, "rb").read())
    codes = sorted(records)
    picks = {"first": codes[:3], "last": codes[-2:], "one": [ord("一")], "common": [ord(c) for c in "十中国永"]}
    small = [c for c in codes if len(records[c]) < 3000]
    picks["most-strokes"] = [max(small, key=lambda c: records[c][4])]
    if many:
        picks["largest"] = [max(small, key=lambda c: len(records[c]))]
        picks["astral"] = [c for c in codes if c > 0xFFFF][:2]
        for k in range(0, len(codes), len(codes) // 12):
            picks[f"run-{k}"] = codes[k:k + 4]
    seeds = {"empty-set": picture_file(b"", 0)}
    for name, chosen in picks.items():
        chosen = [c for c in chosen if c in records]
        body = b"".join(records[c] for c in chosen)
        if chosen and len(body) + 20 <= 4096:
            seeds[name] = picture_file(body, len(chosen))
            seeds["indexed-" + name] = indexed_picture_file([records[c] for c in chosen])
    seeds["indexed-empty-set"] = indexed_picture_file([])
    return seeds


def picture_regressions(path):
    one = picture_records(open(path, "rb").read(), medians=False)[ord("一")]
    # A count of 1,342,177,280 characters over 46 bytes, checksum right: 66
    # bytes (version 1) that once asked for 10 GB before reading a record.
    return {"huge-count-66-bytes": picture_file(one[:46], 0x50000000, version=1)}


def recogniser_index(characters, points=10, features=256):
    """A recogniser index (the form of data/README.md) of [(code point,
    strokes)]: made-up numbers within the reader's bounds."""
    strokes = sum(n for _, n in characters)
    sections = [b"".join(struct.pack("<I", c) for c, _ in characters), bytes(n for _, n in characters),
                struct.pack(f"<{strokes * 2 * points}f", *((i % 19 - 9) / 20 for i in range(strokes * 2 * points))),
                struct.pack(f"<{strokes}f", *(0.25 + i / 8 for i in range(strokes))),
                struct.pack(f"<{len(characters) * features}f", *((i % 7) / 3 for i in range(len(characters) * features)))]
    header_size = 8 + 6 * 4 + 5 * 8
    body, table, at = b"", b"", header_size
    for section in sections:
        pad = -at % 4
        body += b"\0" * pad
        at += pad
        table += struct.pack("<II", at, len(section))
        body += section
        at += len(section)
    tail = table + body
    rest = tail[len(table):]
    header = b"VKRECOGN" + struct.pack("<IIIIII", 1, zlib.adler32(rest), len(characters), strokes, points, features)
    return header + tail


def recogniser_seeds():
    two = recogniser_index([(0x5341, 2), (0x4E00, 1)])
    nan = bytearray(two)
    nan[len(two) - 4:] = struct.pack("<f", float("nan"))
    return {"two": two, "three-odd": recogniser_index([(0x20000, 3), (0x4E00, 1), (0x53E3, 64)]),
            "cut": two[:-5], "nan": bytes(nan)}


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--pictures":
        write(sys.argv[3], {"pictures-" + k: v for k, v in picture_seeds(sys.argv[2], True).items()})
    elif len(sys.argv) == 3 and sys.argv[1] == "--recogniser":
        write(sys.argv[2], recogniser_seeds())
    elif len(sys.argv) == 4:
        from_table(*sys.argv[1:])
    elif len(sys.argv) == 1:
        write(os.path.join(HERE, "corpus", "table"), table_seeds())
        write(os.path.join(HERE, "corpus", "rows"), rows_seeds())
        strokes = os.path.join(HERE, "..", "..", "data", "strokes.dat")
        write(os.path.join(HERE, "corpus", "pictures"), picture_seeds(strokes, False))
        write(os.path.join(HERE, "regressions", "pictures"), picture_regressions(strokes))
        write(os.path.join(HERE, "corpus", "recogniser"), recogniser_seeds())
    else:
        sys.exit(__doc__)
