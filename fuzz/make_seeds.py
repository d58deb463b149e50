#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Each seed is a case the target's input format spells out (see the comment at the top of
each fuzz/<target>.cpp): the cases of the unit tests and the edges around them, so that
a short run starts from every path that matters rather than from nothing.
Run it again after changing an input format; it rewrites the seeds it makes.
"""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def header(bit_count, width, height, compression=0, clr_used=0, size_image=0, bi_size=40):
    return struct.pack("<IiiHHIIiiII", bi_size, width, height, 1, bit_count, compression,
                       size_image, 0, 0, clr_used, 0)


# ---- strings: size, insertion point, A NUL B NUL ------------------------------------
def strings(name, size, point, a, b):
    write("strings", name, struct.pack("<HH", size, point) + a + b"\0" + b + b"\0")


strings("copy-fits", 8, 0, b"hello", b"world")
strings("copy-exact", 6, 5, b"hello", b"")
strings("copy-cut", 3, 1, b"abcdef", b"de")
strings("size-one", 1, 3, b"abc", b"de")
strings("size-zero", 0, 0, b"", b"")
strings("rejoined", 64, 2, b"aabb", b"ab")
strings("case", 64, 9, b"FooBARfoo", b"foo")
strings("search", 12, 0, b"Hello World", b"WORLD")
strings("longer-find", 12, 11, b"Hello World", b"worlds")
strings("scattered", 16, 4, b"aXbxc", b"x")
strings("high-bytes", 16, 1, b"\xc4\xe4Zz", b"\xe4z")

# ---- code_page_text: code page, size, A NUL B NUL ------------------------------------
CODE_PAGES = {932: 0, 936: 1, 949: 2, 950: 3, 65001: 4, 1252: 5}


def text(name, code_page, size, a, b):
    write("code_page_text", name,
          struct.pack("<BH", CODE_PAGES[code_page], size) + a + b"\0" + b + b"\0")


text("932-backslash-trail", 932, 4, b"D:\\dir\\\x95\x5c.TXT", b"\\")
text("932-letter-trails", 932, 5, b"\x83\x41\x83\x43\x83\x45 data", b"a")
text("932-cut-pair", 932, 4, b"\x95\x5c\x8e\xa6", b"\x8e")
text("932-drive-relative", 932, 12, b"\x95\x5c\\x", b"HOST")
text("932-lead-at-end", 932, 3, b"a\x95", b"\x95")
text("936-pipe-at", 936, 3, b"\x81\x7c\x81\x40", b"|")
text("949-letters", 949, 4, b"\x81\x41\x81\x61", b"\x81\x61")
text("950-backslash", 950, 5, b"\xb3\x5c\xa5\x5c", b"\\")
text("utf8-3-and-4", 65001, 6, b"\xe8\xa1\xa8\xf0\x9f\x98\x80", b"\xa8")
text("utf8-broken", 65001, 4, b"\xe8\xa1\xc0\xaf\xed\xa0\x80", b"\xa1")
text("1252-high", 1252, 3, b"\xc4\xe4Zz", b"\xe4z")

# ---- dib_rules: 40 header bytes, block size, capture numbers -------------------------
def capture(rect=(100, 50, 400, 250), display=(1920, 1080), planes=1, bits=32,
            bit_count=24, size=(300, 200)):
    return (struct.pack("<6i", *rect, *display) + struct.pack("<HHH", planes, bits, bit_count)
            + struct.pack("<ii", *size))


def rules(name, hdr, block, **kw):
    write("dib_rules", name, hdr + struct.pack("<I", block) + capture(**kw))


rules("24bit-3x2", header(24, 3, 2), 64)
rules("8bit-all-colours", header(8, 4, 2), 1086, bits=8, bit_count=8)
rules("8bit-3-colours", header(8, 4, 2, clr_used=3), 74)
rules("1bit-one-wide", header(1, 1, 5), 62, rect=(-50, -20, 150, 80))
rules("rle8-500", header(8, 100, 100, 1, size_image=500), 1578)
rules("bitfields", header(16, 2, 2, 3), 66)
rules("top-down", header(24, 3, -2), 64, rect=(2000, 10, 2100, 20))
rules("colours-16384", header(24, 1, 1, clr_used=16384), 1 << 20)
rules("wide-rows", header(32, 1 << 27, 1), 0xFFFFFFFF, planes=0x8000, bits=2)
rules("other-header", header(24, 3, 2, bi_size=12), 12, size=(-1, -1))
rules("size-image-set", header(24, 3, 2, size_image=999), 64, bit_count=8)

# ---- dib_save: flags, fault, block size, block's first bytes -------------------------
def save(name, hdr, block, flags=0, fault=0, rest=b""):
    write("dib_save", name, struct.pack("<BBI", flags, fault, block) + hdr + rest)


save("24bit-3x2", header(24, 3, 2), 64)
save("8bit-clr16", header(8, 300, 300, clr_used=16), 40 + 64 + 300 * 300, flags=2)
for fault in (1, 2, 3, 4, 6):
    save("8bit-clr16-fault%d" % fault, header(8, 300, 300, clr_used=16), 40 + 64 + 300 * 300,
         flags=2, fault=fault)
for packed in (32767, 32768, 65534, 65535):
    save("rle8-%d" % packed, header(8, 1, 1, 1, clr_used=1, size_image=packed - 44), packed)
save("other-header", header(24, 3, 2, bi_size=12), 64, flags=2)
save("block-short", header(24, 3, 3), 64)
save("top-down", header(24, 3, -2), 64)
save("bitfields", header(32, 2, 2, 3), 40 + 12 + 16, rest=b"\0\0\xff\0\0\xff\0\0\xff\0\0\0")
save("null-handle", b"", 0, flags=3)
save("tiny-block", b"\x28\0", 2)

# ---- reality_check: flags, size, entries, each entry NUL, path NUL -------------------
def check(name, size, entries, path, flags=0):
    data = struct.pack("<BQB", flags, size, len(entries))
    for e in entries:
        data += e + b"\0"
    write("reality_check", name, data + path + b"\0")


report = [b"C:\\Data\\Report.TXT"]
check("case", 260, report, b"c:\\data\\report.txt")
check("fits-exactly", 19, report, b"c:\\data\\report.txt")
check("one-short", 18, report, b"c:\\data\\report.txt")
check("size-zero", 0, report, b"c:\\data\\report.txt")
check("search-fails", 260, report, b"C:\\Data\\Report.TXT", flags=1)
check("no-separator", 64, [b"README.TXT"], b"readme.txt")
check("wildcard", 64, [b"C:\\dir\\b.log", b"C:\\dir\\a.txt", b"C:\\dir\\c.txt"], b"C:\\dir\\*.txt")
check("short-name", 64, [b"C:\\Program Files|PROGRA~1"], b"C:\\PROGRA~1")
check("drive-only", 64, [b"Data"], b"C:data")
check("trailing-separator", 64, [b"C:\\dir\\"], b"C:\\dir\\")
check("missing", 64, report, b"C:\\Data\\Other.txt")
check("huge-size", 1 << 63, [b"C:\\x\\" + b"L" * 255], b"c:\\x\\" + b"l" * 255)

# ---- unique_name: flags, size, names, series, base -----------------------------------
def unique(name, size, names, base, flags=0, series=None):
    data = struct.pack("<B", flags)
    data += struct.pack("<Q" if flags & 2 else "<H", size)
    data += struct.pack("<B", len(names)) + b"".join(n + b"\0" for n in names)
    count, start, pattern = series if series else (0, 0, b"")
    data += struct.pack("<BH", count, start) + (pattern + b"\0" if count else b"")
    write("unique_name", name, data + base + b"\0")


# The worked examples of the rules, then the edges around them.
unique("free", 64, [], b"Clip")
unique("taken-then-2", 64, [b"Clip", b"Clip2"], b"Clip")
unique("one-taken", 64, [b"Clip1"], b"Clip")
unique("case-counts", 64, [b"clip1"], b"Clip")
unique("empty-base", 64, [], b"")
unique("empty-name-taken", 64, [b""], b"")
unique("run-free", 64, [], b"Take 07")
unique("run-taken", 64, [b"Take 07", b"Take 08"], b"Take 07")
unique("outgrows-width", 64, [b"a9b"], b"a9b")
unique("first-run-only", 64, [b"Rev1.2"], b"Rev1.2")
unique("no-leading-zero", 64, [b"x099"], b"x099")
unique("suffix-follows", 64, [b"Layer 2 copy"], b"Layer 2 copy")
unique("prefix-shortens", 8, [], b"Background")
unique("suffix-shortens", 10, [], b"Shot10_final")
unique("carry-then-shorten", 6, [], b"Clip", series=(9, 1, b"Clip#"))
unique("percent", 64, [], b"Clip%")
unique("percent-suffix", 64, [], b"50%")
unique("in-place", 8, [b"Clip1"], b"Clip", flags=1)
unique("size-zero", 0, [b"Clip1"], b"Clip")
unique("size-one", 1, [], b"Clip")
unique("size-two", 2, [], b"x", series=(9, 1, b"#"))
unique("number-alone", 3, [], b"Take 007")
unique("suffix-used-up", 6, [], b"ab12cdef")
unique("huge-size", 1 << 63, [b"Clip1"], b"Clip", flags=3)
unique("long-base", 4096, [], b"%" * 500 + b"x" * 10)
unique("template-stop", 2000, [b"a" * 996 + b"1"], b"a" * 996 + b"12" + b"b" * 20)
unique("long-run", 2000, [], b"n" + b"0" * 1100 + b"1")
unique("beyond-32-bits", 64, [b"v4294967295"], b"v4294967295")
unique("padded-series", 64, [b"Take 07"], b"Take 07", series=(200, 8, b"Take ##"))
# In a code page of their own (flags bits 5 to 7: 932, 936, 949, 950, 65001 from 1 on).
unique("932-cut-pair", 5, [], b"\x95\x5c\x8e\xa6", flags=1 << 5)
unique("932-run-first", 5, [], b"1\x95\x5c\x8e\xa6", flags=1 << 5)
unique("936-taken", 5, [b"\x81\x5c1"], b"\x81\x5c\x81\x40", flags=2 << 5)
unique("utf8-shortens", 6, [], b"\xe8\xa1\xa8\xf0\x9f\x98\x80", flags=5 << 5)

# ---- dialog_text: style, command, flags, text -----------------------------------------
def dialog(name, text, style=0, command=13, flags=1):
    write("dialog_text", name, struct.pack("<BHB", style, command, flags) + text + b"\0")


example = b"Save\bSave changes to notes.txt?\b*Yes\bNo\b~Cancel"
dialog("example-yes", example, style=0x20, command=1)
dialog("example-no", example, style=0x20, command=14)
dialog("example-cancel", example, style=0x30, command=2)
dialog("no-such-button", example, command=99)
dialog("no-default-idok", b"T\bM\bA\bB", command=1)
dialog("two-defaults", b"T\bM\bA\b*B\b*C", command=1)
dialog("trailing-separator", b"T\bM\b")
dialog("two-fields", b"Title\bMessage", style=0x10)
dialog("no-separator", b"just a title")
dialog("empty", b"")
dialog("marked-message", b"T\b*~M\b~*A\b~B", style=0x40, command=2)
dialog("line-breaks", b"T\bone\ntwo\n\n\b*OK", command=1)
dialog("icon-bits-outside", b"T\bM\bA", style=0x31)
dialog("no-icon-0x50", b"T\bM\bA", style=0x50)
for buttons, style in ((32, 0), (30, 0x10), (31, 0x10), (33, 0), (200, 0x20)):
    dialog("buttons-%d-style-%x" % (buttons, style), b"T\bM" + b"\bB" * buttons, style=style,
           command=11 + buttons + 1)
dialog("many-defaults", b"T\bM" + b"\b*D" * 40 + b"\b~C", command=1)
dialog("parse-only-many", b"T\bM" + b"\b" * 2000, flags=0)
