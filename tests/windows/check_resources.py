#!/usr/bin/env python3
"""Checks the Windows programs' resources, read with wrestool (icoutils):
  check_resources.py velkorin.exe velkorin-rows.exe
The manifest (common controls 6, asInvoker, Windows 10; the window
PerMonitorV2) and the version that Explorer's Details show. Says what is
wrong, exits 1 then."""
import re
import struct
import subprocess
import sys

VERSION_STRINGS = ("FileVersion", "ProductVersion", "ProductName", "FileDescription", "CompanyName",
                   "LegalCopyright")
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def resource(exe, kind):
    out = subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", exe], capture_output=True, check=True)
    return out.stdout


def version_info(data):
    """The fixed file version and the strings of a VS_VERSIONINFO."""
    def node(offset):
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        key_end = offset + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6:key_end].decode("utf-16le")
        value = (key_end + 2 + 3) & ~3
        children = value + (value_length * (2 if kind == 1 else 1))
        return length, key, value, value_length, kind, (children + 3) & ~3

    strings = {}

    def walk(offset, end):
        while offset < end:
            length, key, value, value_length, kind, children = node(offset)
            if length == 0:
                break
            if kind == 1 and value_length:
                strings[key] = data[value:value + 2 * value_length].decode("utf-16le").rstrip("\0")
            if key in ("StringFileInfo",) or re.fullmatch(r"[0-9a-fA-F]{8}", key):
                walk(children, offset + length)
            offset = (offset + length + 3) & ~3

    length, key, value, value_length, kind, children = node(0)
    if key != "VS_VERSION_INFO":
        raise ValueError(f"not a VS_VERSION_INFO but {key!r}")
    signature, _, ms, ls = struct.unpack_from("<IIII", data, value)
    if signature != 0xFEEF04BD:
        raise ValueError("no VS_FIXEDFILEINFO")
    fixed = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    walk(children, length)
    return fixed, strings


def check(exe, window):
    problems = []
    manifest, version = resource(exe, 24).decode("utf-8"), resource(exe, 16)
    if not manifest or not version:
        return [f"{exe}: no manifest" if not manifest else f"{exe}: no version resource"]
    wanted = ['name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', 'level="asInvoker"', WINDOWS_10]
    if window:
        wanted.append(">PerMonitorV2</dpiAwareness>")
    problems += [f"manifest without {w}" for w in wanted if w not in manifest]
    fixed, strings = version_info(version)
    problems += [f"no {name} in the version" for name in VERSION_STRINGS if not strings.get(name)]
    if strings.get("ProductName") != "Velkorin":
        problems.append(f"ProductName {strings.get('ProductName')!r}")
    # 1.0.20160119 is 1.0.2016.119 in 16-bit parts.
    parts = strings.get("FileVersion", "").split(".")
    if len(parts) == 3 and parts[2].isdigit() and int(parts[2]) > 65535:
        parts = parts[:2] + [str(int(parts[2]) // 10000), str(int(parts[2]) % 10000)]
    if fixed != ".".join((parts + ["0"] * 4)[:4]):
        problems.append(f"binary version {fixed} against FileVersion {strings.get('FileVersion')}")
    print(f"{exe}: {fixed}, " + ", ".join(f"{k}={strings.get(k)!r}" for k in VERSION_STRINGS))
    return [f"{exe}: {p}" for p in problems]


def main():
    window, rows = sys.argv[1], sys.argv[2]
    problems = check(window, True) + check(rows, False)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
