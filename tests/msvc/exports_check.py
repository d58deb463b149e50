#!/usr/bin/env python3
"""Checks the Visual C++ flavour's qvcore.dll and qvcore.pdb with LLVM's tools.

  exports_check.py image LLVM_BIN DLL PDB SOURCE_DIR [layer|microsoft]
      the export table (each decorated name, demangled, is the declaration in
      exports.txt beside this file; the plain names; nothing else), the imports (of the
      runtime layer, or of Microsoft's runtime when the DLL is built with it), the
      security marks, the debug directory, the version resource, and the PDB (the
      library's own sources and the exported functions).
  exports_check.py counterparts LLVM_BIN DLL MINGW_DLL
      every C++ name the MinGW flavour exports has its counterpart here, and the other
      way round, compiler-made members aside; both carry the same security marks.
      Exits 77 (skipped) when the MinGW DLL has not been built.
Prints each failure and a closing line; exits 1 on a failure.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The helper is imported from the source tree, which stays free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from file_checks import check, finish, tool  # noqa: E402

PLAIN = """NewList AddHead AddTail RemHead RemTail Insert Remove FindNode GetNodePtr NodeNumber
NumNodes AllocMemory FreeMemory ReallocMemory AllocString AllocTracker AllocTrackerA
AllocMemoryTracked FreeMemoryTracked FreeTracker strnzcpy strins substr remstring
OSEqualChicago2 OSEqualWin162 OSEqualNT2 OSSupportsAVI IsWin95Shell FileExists FindFileInfo
RealityCheckFileName LoadDLLFunctions CopyWindowToDIB SaveDIB DestroyDIB SimpleDialog""".split()

# Names of the runtime layer; none may be exported.
RUNTIME = ["atexit", "_purecall", "__chkstk", "_fltused", "_DllMainCRTStartup", "DllMain",
           "__mingw_vsnprintf", "_vsnprintf", "_vscprintf", "malloc", "free"]
RUNTIME_PREFIXES = ["??2@", "??3@", "??_U@", "??_V@", "??_7type_info@@", "??_Etype_info",
                    "??_Gtype_info"]

# Made by the compiler in one ABI only: Microsoft's default-constructor closure (for
# XPPeriodical's default argument) and the implicitly defined assignment of an exported
# class; GCC's type information objects.
MSVC_ONLY = {"??_FXPPeriodical@@QEAAXXZ", "??4XPPeriodicalInitializer@@QEAAAEAV0@AEBV0@@Z"}
# Inline members of an exported class, which Microsoft's ABI exports and GCC's never does:
# the nodes' operator new and delete.
MSVC_ONLY_PREFIXES = ("??2XPNode@@", "??3XPNode@@", "??_UXPNode@@", "??_VXPNode@@")
MARKS = ["IMAGE_DLL_CHARACTERISTICS_DYNAMIC_BASE", "IMAGE_DLL_CHARACTERISTICS_HIGH_ENTROPY_VA",
         "IMAGE_DLL_CHARACTERISTICS_NX_COMPAT"]


def exports(llvm_bin, dll):
    out = tool(llvm_bin, "llvm-readobj", "--coff-exports", dll)
    return [n for n in re.findall(r"^\s*Name: (.*)$", out, re.M) if n]


def demangle_msvc(llvm_bin, names):
    out = tool(llvm_bin, "llvm-undname", stdin="\n".join(names) + "\n")
    # llvm-undname echoes each name, then its declaration, then a blank line.
    lines = [line for line in out.splitlines() if line.strip()]
    result = {}
    for i in range(0, len(lines) - 1, 2):
        result[lines[i]] = lines[i + 1]
    return result


def marks(llvm_bin, dll):
    out = tool(llvm_bin, "llvm-readobj", "--file-headers", dll)
    return {m for m in MARKS if m in out}


def load_table():
    table = {}
    with open(os.path.join(HERE, "exports.txt")) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, declaration = line.split("\t")
            table[name] = declaration
    return table


def runtime_imports(imported, runtime):
    """Whether the DLLs imported besides KERNEL32, USER32 and GDI32 are the C runtime's:
    the runtime layer's ucrtbase.dll, or Microsoft's VCRUNTIME140 and the Universal C
    runtime's API sets (their Debug forms VCRUNTIME140D and ucrtbased.dll)."""
    system = {"GDI32.DLL", "KERNEL32.DLL", "USER32.DLL"}
    others = [n for n in imported if n not in system]
    if runtime == "layer":
        return others == ["UCRTBASE.DLL"]
    return any(n.startswith("VCRUNTIME140") for n in others) and all(
        re.match(r"(VCRUNTIME140D?|API-MS-WIN-CRT-[A-Z0-9-]+|UCRTBASED)\.DLL$", n)
        for n in others)


def image(llvm_bin, dll, pdb, source_dir, runtime="layer"):
    names = exports(llvm_bin, dll)
    decorated = [n for n in names if n.startswith("?")]
    plain = [n for n in names if not n.startswith("?")]
    check(sorted(plain) == sorted(PLAIN), "the plain names are exactly the interface's: %s" %
          sorted(set(plain) ^ set(PLAIN)))
    table = load_table()
    declarations = demangle_msvc(llvm_bin, decorated)
    for name in decorated:
        if name not in table:
            check(False, "exported but not declared: %s (%s)" % (name, declarations.get(name)))
        else:
            check(declarations.get(name) == table[name],
                  "%s demangles to '%s', the headers declare '%s'" %
                  (name, declarations.get(name), table[name]))
    for name in table:
        check(name in decorated, "declared but not exported: %s (%s)" % (name, table[name]))
    for name in names:
        check(name not in RUNTIME and not any(name.startswith(p) for p in RUNTIME_PREFIXES)
              and "@qv@@" not in name, "exported from the runtime layer or the internals: " + name)

    out = tool(llvm_bin, "llvm-readobj", "--coff-imports", dll)
    imported = sorted(n.upper() for n in re.findall(r"^\s*Name: (\S+\.dll)$", out, re.M | re.I))
    check({"GDI32.DLL", "KERNEL32.DLL", "USER32.DLL"} <= set(imported) and
          runtime_imports(imported, runtime),
          "imports only KERNEL32, USER32, GDI32 and the C runtime (%s): %s" %
          (runtime, imported))

    check(marks(llvm_bin, dll) == set(MARKS), "marked for ASLR (high entropy) and DEP")
    out = tool(llvm_bin, "llvm-readobj", "--sections", dll)
    sections = re.findall(r"^\s*Name: (\S+)", out, re.M)
    check(not any(s.startswith(".debug") or s.startswith("/") for s in sections),
          "no DWARF sections (MinGW's runtime wrappers stayed out): %s" % sections)

    out = tool(llvm_bin, "llvm-readobj", "--coff-debug-directory", dll)
    pdb_names = re.findall(r"PDBFileName: (.*)$", out, re.M)
    check(pdb_names == ["qvcore.pdb"], "the debug directory names qvcore.pdb alone: %s" %
          pdb_names)
    out = tool(llvm_bin, "llvm-readobj", "--coff-resources", dll)
    check("VERSIONINFO (ID 16)" in out, "the version resource")

    files = tool(llvm_bin, "llvm-pdbutil", "dump", "-files", pdb)
    sources = []
    for root, _, found in os.walk(os.path.join(source_dir, "src")):
        rel = os.path.relpath(root, source_dir)
        # Not part of this DLL: the native build's hooks, the MinGW flavour's runtime
        # pieces, and the runtime layer's form for programs (the whole layer when
        # Microsoft's runtime is linked instead).
        layer = os.path.join("src", "platform", "win32", "msvc")
        if rel.startswith(os.path.join("src", "platform", "win32", "mingw")) or \
                rel.startswith(os.path.join(layer, "program")) or \
                (runtime != "layer" and rel.startswith(layer)):
            continue
        # Not in this DLL: the native entry (so_entry.cpp). The load configuration is
        # data alone: no line records name its file.
        sources += [os.path.join(root, f) for f in found
                    if f.endswith(".cpp") and f not in ("so_entry.cpp", "load_config.cpp")]
    check(len(sources) > 30, "the library's sources were found")
    for source in sources:
        check(os.path.realpath(source) in files or source in files,
              "the PDB names the source " + os.path.relpath(source, source_dir))
    publics = tool(llvm_bin, "llvm-pdbutil", "dump", "-publics", pdb)
    public_names = set(re.findall(r"S_PUB32 \[[^\]]*\] `([^`]*)`", publics))
    for name in names:
        check(name in public_names, "the PDB's public symbols hold " + name)


def key_itanium(declaration):
    """'XPList::Find(long) const' for GCC's demangled name; None for type information."""
    if declaration.startswith("typeinfo"):
        return None
    match = re.match(r"vtable for (\w+)$", declaration)
    if match:
        return match.group(1) + "::vftable"
    return declaration.replace(" const*", " const *").replace("*", "*").strip()


def key_msvc(declaration):
    """The same form for llvm-undname's declaration."""
    match = re.match(r"const (\w+)::`vftable'$", declaration)
    if match:
        return match.group(1) + "::vftable"
    d = re.sub(r"\b(public|protected|private): ", "", declaration)
    d = re.sub(r"\b(static|virtual) ", "", d)
    d = re.sub(r"\b(class|struct|enum) ", "", d)
    d = d.replace("unsigned __int64", "unsigned long long").replace("__int64", "long long")
    d = d.replace("(__cdecl *)", "(*)")
    if "__cdecl " in d:
        d = d.split("__cdecl ", 1)[1]
    else:
        # Data: the type before the name.
        d = d.split()[-1].lstrip("*&")
    d = d.replace("(void)", "()")
    d = re.sub(r"\s*\*", "*", d)
    d = re.sub(r"\s*&", "&", d)
    return d.replace(" const*", " const *").strip()


def counterparts(llvm_bin, dll, mingw_dll):
    if not os.path.exists(mingw_dll):
        print("skipped: the MinGW flavour's DLL is not built (%s)" % mingw_dll)
        sys.exit(77)
    gcc = [n for n in exports(llvm_bin, mingw_dll) if n.startswith("_Z")]
    gcc_declarations = tool(llvm_bin, "llvm-cxxfilt", stdin="\n".join(gcc) + "\n").splitlines()
    gcc_keys = {}
    for name, declaration in zip(gcc, gcc_declarations):
        key = key_itanium(declaration)
        if key is not None:
            gcc_keys.setdefault(key.replace(" *", "*"), []).append(name)
    msvc = [n for n in exports(llvm_bin, dll) if n.startswith("?")]
    msvc_keys = {}
    for name, declaration in demangle_msvc(llvm_bin, msvc).items():
        if name not in MSVC_ONLY and not name.startswith(MSVC_ONLY_PREFIXES):
            msvc_keys[key_msvc(declaration).replace(" *", "*")] = name
    for key, names in sorted(gcc_keys.items()):
        check(key in msvc_keys, "no counterpart of %s (%s)" % (names[0], key))
    for key, name in sorted(msvc_keys.items()):
        check(key in gcc_keys, "%s (%s) has no counterpart in the MinGW flavour" % (name, key))
    check(marks(llvm_bin, mingw_dll) == marks(llvm_bin, dll),
          "the same ASLR and DEP marks as the MinGW flavour")
    print("counterparts: %d C++ names of the MinGW flavour (%d declarations), %d here" %
          (len(gcc), len(gcc_keys), len(msvc)))


def main():
    mode = sys.argv[1]
    if mode == "image":
        image(*sys.argv[2:8])
    elif mode == "counterparts":
        counterparts(*sys.argv[2:5])
    else:
        sys.exit("unknown mode " + mode)
    finish("exports " + mode)


if __name__ == "__main__":
    main()
