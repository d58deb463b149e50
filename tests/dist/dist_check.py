#!/usr/bin/env python3
"""Checks of the release archives (tests/dist/CMakeLists.txt runs each as a test).

  unpack ARCHIVE INTO SOURCE FLAVOUR
      unpacks the archive into the empty folder INTO and checks its exact file list, and
      that its LICENSE and CHANGELOG.md are the sources'
  debug-info TREE FLAVOUR LLVM_BIN SOURCE
      the DLL's debug information is found and names its exported functions: the PDB
      that the DLL's debug directory names (identifier and age), or the MinGW debug file
      that its .gnu_debuglink names (name and CRC) and whose DWARF describes the code; the
      version resource carries LICENSE's copyright line and its holder
  reproducible SOURCE WORK DIST
      `tools/dist` run again on a copy of the sources in another folder gives archives
      with the same checksums as those in DIST
  build-release-msvc SOURCE BUILD
      configures and builds the Visual C++ flavour's library as a Release build (no PDB)
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import uuid
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# The helper is imported from the source tree, which stays free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from file_checks import check, finish, tool  # noqa: E402

# What differs between the flavours' archives: the import library, the debug file, the
# configuration the package's targets file is named after.
FLAVOURS = {
    "mingw": ("libqvcore.dll.a", "qvcore.dll.debug", "release"),
    "msvc": ("qvcore.lib", "qvcore.pdb", "relwithdebinfo"),
}


def run(*command, cwd=None):
    """A build step: its output is shown when it fails."""
    done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    if done.returncode != 0:
        sys.exit("%s failed (%d):\n%s" % (" ".join(command), done.returncode, done.stdout))
    return done.stdout


# --- unpack ---------------------------------------------------------------------------

def unpack(archive, into, source, flavour):
    shutil.rmtree(into, ignore_errors=True)
    os.makedirs(into)
    top = os.path.basename(archive)[:-len(".zip")]
    implib, debug_file, config = FLAVOURS[flavour]
    headers = sorted(f for f in os.listdir(os.path.join(source, "include", "qvcore"))
                     if f.endswith(".h"))
    files = ["LICENSE", "CHANGELOG.md", "README.md", "bin/qvcore.dll", "bin/" + debug_file,
             "lib/" + implib, "lib/pkgconfig/qvcore.pc", "include/qvcore/qvcore_version.h"]
    files += ["include/qvcore/" + h for h in headers]
    files += ["lib/cmake/qvcore/" + f for f in
              ("qvcoreConfig.cmake", "qvcoreConfigVersion.cmake", "qvcoreTargets.cmake",
               "qvcoreTargets-%s.cmake" % config)]
    folders = {""}
    for f in files:
        parts = f.split("/")[:-1]
        folders |= {"/".join(parts[:i]) + "/" for i in range(1, len(parts) + 1)}
    expected = sorted({top + "/" + f for f in files} | {top + "/" + d for d in folders})

    with zipfile.ZipFile(archive) as z:
        names = z.namelist()
        check(names == expected,
              "the archive holds exactly, in name order, %s\nmissing: %s\nunexpected: %s" %
              (expected, sorted(set(expected) - set(names)), sorted(set(names) - set(expected))))
        check(all(n.startswith(top + "/") and ".." not in n.split("/") for n in names),
              "every entry lies in %s/" % top)
        z.extractall(into)
    for name in ("LICENSE", "CHANGELOG.md"):
        with open(os.path.join(into, top, name), "rb") as a, \
                open(os.path.join(source, name), "rb") as b:
            check(a.read() == b.read(), name + " is the sources'")
    finish("unpack " + os.path.basename(archive))


# --- debug-info -------------------------------------------------------------------------

def pe_sections(data):
    """{name: (virtual address, virtual size, raw offset, raw size)} of a PE image, long
    (string table) names resolved."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    _, count, _, symbols, symbol_count, optional_size = struct.unpack_from("<HHIIIH", data,
                                                                           pe + 4)
    strings = symbols + symbol_count * 18
    sections = {}
    at = pe + 24 + optional_size
    for i in range(count):
        raw_name, vsize, va, rsize, raw = struct.unpack_from("<8sIIII", data, at + 40 * i)
        name = raw_name.rstrip(b"\0").decode()
        if name.startswith("/"):
            offset = strings + int(name[1:])
            name = data[offset:data.index(b"\0", offset)].decode()
        sections[name] = (va, vsize, raw, rsize)
    return sections


def pe_image_base(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<Q", data, pe + 24 + 24)[0]


def version_strings(data):
    """The string values of the VS_VERSIONINFO block in `data`."""
    start = data.find("VS_VERSION_INFO".encode("utf-16-le"))
    if start < 0:
        return {}
    values = {}

    def node(at, depth):
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        key_end = at + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[at + 6:key_end].decode("utf-16-le")
        pos = (key_end + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length
        if kind == 1 and depth == 3:
            values[key] = data[pos:pos + size].decode("utf-16-le").rstrip("\0")
        pos = (pos + size + 3) & ~3
        while pos < at + length:
            pos = (node(pos, depth + 1) + 3) & ~3
        return at + length

    node(start - 6, 0)
    return values


def exports(llvm_bin, dll):
    out = tool(llvm_bin, "llvm-readobj", "--coff-exports", dll)
    return [(name, int(rva, 16)) for name, rva in
            re.findall(r"Name: (\S+)\s+RVA: (0x[0-9A-Fa-f]+)", out)]


def debug_info_mingw(tree, llvm_bin, data, functions):
    dll = os.path.join(tree, "bin", "qvcore.dll")
    debug_file = dll + ".debug"
    sections = pe_sections(data)
    check(not any(s.startswith(".debug") for s in sections),
          "the DLL is stripped of its debug information: %s" % sorted(sections))
    check(".gnu_debuglink" in sections, "the DLL has a .gnu_debuglink")
    if ".gnu_debuglink" in sections:
        _, vsize, raw, rsize = sections[".gnu_debuglink"]
        link = data[raw:raw + min(vsize, rsize)]
        name = link[:link.index(b"\0")].decode()
        crc_at = (len(name) + 1 + 3) & ~3
        crc = struct.unpack_from("<I", link, crc_at)[0]
        check(name == "qvcore.dll.debug", "the debug link names qvcore.dll.debug: " + name)
        with open(debug_file, "rb") as f:
            actual = zlib.crc32(f.read())
        check(crc == actual, "the debug link's CRC %08x is the file's, %08x" % (crc, actual))

    # The functions the DWARF declares, by every name they go by, and where the line
    # table places each exported function's code (the symbolizer reads both from the
    # DWARF alone). A function that GCC folded into an identical one keeps its
    # declaration and its lines, but no code range of its own.
    dump = tool(llvm_bin, "llvm-dwarfdump", "--debug-info", debug_file)
    declared = set(re.findall(r"DW_AT_(?:linkage_name|name)\s+\(\"([^\"]+)\"\)", dump))
    base = pe_image_base(data)
    addresses = sorted(functions)
    lines = tool(llvm_bin, "llvm-symbolizer", "--obj=" + debug_file,
                 "--output-style=JSON", "--no-inlines", *["0x%x" % (base + a) for a in addresses])
    for address, found in zip(addresses, json.loads(lines)):
        aliases = functions[address]
        check(aliases & declared, "the DWARF declares %s" % sorted(aliases))
        places = [s.get("FileName", "") for s in found.get("Symbol", [])]
        check(any(p.startswith("C:/qvcore/src/") for p in places),
              "the DWARF's lines place %s in the sources: %s" % (sorted(aliases), places))


def debug_info_msvc(tree, llvm_bin, data, functions, all_exports):
    dll = os.path.join(tree, "bin", "qvcore.dll")
    pdb = os.path.join(tree, "bin", "qvcore.pdb")
    out = tool(llvm_bin, "llvm-readobj", "--coff-debug-directory", dll)
    names = re.findall(r"PDBFileName: (.*)$", out, re.M)
    check(names == ["qvcore.pdb"], "the debug directory names qvcore.pdb alone: %s" % names)
    guid = re.search(r"PDBGUID: \(([0-9A-F ]+)\)", out)
    age = re.search(r"PDBAge: (\d+)", out)
    summary = tool(llvm_bin, "llvm-pdbutil", "dump", "-summary", pdb)
    pdb_guid = re.search(r"GUID: \{([0-9A-F-]+)\}", summary)
    pdb_age = re.search(r"Age: (\d+)", summary)
    if guid and pdb_guid and age and pdb_age:
        dll_guid = uuid.UUID(bytes_le=bytes.fromhex(guid.group(1).replace(" ", "")))
        check(str(dll_guid).upper() == pdb_guid.group(1) and age.group(1) == pdb_age.group(1),
              "the PDB is the one the DLL names: %s age %s, the PDB %s age %s" %
              (dll_guid, age.group(1), pdb_guid.group(1), pdb_age.group(1)))
    else:
        check(False, "identifiers in the debug directory and the PDB:\n%s\n%s" % (out, summary))

    # Section-relative addresses in the PDB, as image addresses.
    sections = sorted(pe_sections(data).values())

    def rva(segment, offset):
        return sections[int(segment) - 1][0] + int(offset)

    publics = tool(llvm_bin, "llvm-pdbutil", "dump", "-publics", pdb)
    public = {name: rva(seg, off) for name, seg, off in re.findall(
        r"S_PUB32 \[[^\]]*\] `([^`]*)`\s+flags = [^,]*, addr = (\d+):(\d+)", publics)}
    for name, address in all_exports:
        check(public.get(name) == address, "the PDB's public %s is at the export's address" % name)
    symbols = tool(llvm_bin, "llvm-pdbutil", "dump", "-symbols", pdb)
    procs = {rva(seg, off) for seg, off in re.findall(
        r"S_[GL]PROC32 \[[^\]]*\] `[^`]*`\s+parent = \d+, end = \d+, addr = (\d+):(\d+)", symbols)}
    for address, aliases in functions.items():
        check(address in procs, "the PDB describes the code of %s" % sorted(aliases))
    files = tool(llvm_bin, "llvm-pdbutil", "dump", "-files", pdb)
    check(re.search(r"C:\\qvcore\\src\\lists\\xplist\.cpp", files) is not None,
          "the PDB names the sources under C:\\qvcore")


def debug_info(tree, flavour, llvm_bin, source):
    dll = os.path.join(tree, "bin", "qvcore.dll")
    with open(dll, "rb") as f:
        data = f.read()
    text = pe_sections(data)[".text"]
    all_exports = exports(llvm_bin, dll)
    # The exported functions by address (a constructor's forms share one), without the
    # exported data (vtables, type information, static members).
    functions = {}
    for name, address in all_exports:
        if text[0] <= address < text[0] + text[1]:
            functions.setdefault(address, set()).add(name)
    check(len(functions) > 100, "the DLL exports its functions: %d" % len(functions))
    if flavour == "mingw":
        debug_info_mingw(tree, llvm_bin, data, functions)
    else:
        debug_info_msvc(tree, llvm_bin, data, functions, all_exports)

    with open(os.path.join(source, "LICENSE"), encoding="utf-8") as f:
        copyright_line = re.search(r"^Copyright .*$", f.read(), re.M).group(0)
    holder = re.sub(r"^Copyright \(c\) [-0-9, ]+ ", "", copyright_line)
    strings = version_strings(data)
    check(strings.get("LegalCopyright") == copyright_line,
          "LegalCopyright is LICENSE's line: %r" % strings.get("LegalCopyright"))
    check(strings.get("CompanyName") == holder,
          "CompanyName is the copyright holder: %r" % strings.get("CompanyName"))
    finish("debug information of the %s flavour" % flavour)


# --- reproducible -----------------------------------------------------------------------

def entries(archive):
    with zipfile.ZipFile(archive) as z:
        return {i.filename: (i.CRC, i.date_time, i.external_attr) for i in z.infolist()}


def reproducible(source, work, dist):
    copy = os.path.join(work, "qvcore")
    out = os.path.join(work, "out")
    shutil.rmtree(work, ignore_errors=True)
    # The sources alone, as a fresh clone has them.
    shutil.copytree(source, copy, symlinks=True,
                    ignore=lambda folder, names: [n for n in names if folder == source and
                                                  n in ("build", "out", ".git")])
    print(run(os.path.join(copy, "tools", "dist"), "--out", out, cwd=copy), end="")
    with open(os.path.join(dist, "SHA256SUMS")) as a, open(os.path.join(out, "SHA256SUMS")) as b:
        first, second = a.read(), b.read()
    listed = sorted(line.split("  ")[1] for line in first.splitlines())
    check(listed == sorted(f for f in os.listdir(dist) if f.endswith(".zip")) and
          len(listed) == 2, "SHA256SUMS lists the two archives: %s" % listed)
    check(first == second, "a second build in %s gives the same archives:\n%s\n%s" %
          (copy, first, second))
    if first != second:
        for name in listed:
            a, b = entries(os.path.join(dist, name)), entries(os.path.join(out, name))
            for entry in sorted(set(a) | set(b)):
                if a.get(entry) != b.get(entry):
                    print("differs: %s/%s: %s, %s" % (name, entry, a.get(entry), b.get(entry)))
    finish("reproducible archives")


# --- build-release-msvc -----------------------------------------------------------------

def build_release_msvc(source, build):
    shutil.rmtree(build, ignore_errors=True)
    run("cmake", "--preset", "windows-msvc", "-B", build, "-DCMAKE_BUILD_TYPE=Release",
        "-DQV_BUILD_TESTS=OFF", cwd=source)
    run("cmake", "--build", build, "-j8", "--target", "qvcore", "qvcore_msvc_program_runtime")
    made = os.listdir(os.path.join(build, "bin"))
    check("qvcore.dll" in made and "qvcore.pdb" not in made,
          "a Release build makes the DLL and no PDB: %s" % sorted(made))
    finish("Release build of the Visual C++ flavour")


COMMANDS = {
    "unpack": unpack,
    "debug-info": debug_info,
    "reproducible": reproducible,
    "build-release-msvc": build_release_msvc,
}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
        sys.exit(__doc__)
    COMMANDS[sys.argv[1]](*sys.argv[2:])
