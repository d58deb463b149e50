#!/usr/bin/env python3
"""Reads a built qvcore.dll's hardening marks with LLVM's tools.

  image_check.py msvc|mingw LLVM_BIN DLL

Both flavours: exactly the DLL characteristics the flavour carries.
Visual C++ flavour: the CET compatibility bit among the extended DLL characteristics; a
load configuration whose security cookie lies in writable data and whose guard call
pointers lie in read-only data; the guard's flags, a function table that holds every
exported function; code that reads the cookie and calls through the dispatch pointer.
MinGW flavour: the library's own guard (writable data) and failure function, called by
the library's code.
Prints each failure and a closing line; exits 1 on a failure.
"""
import os
import re
import sys

# The helper is imported from the source tree, which stays free of compiled files.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from file_checks import check, finish, tool  # noqa: E402

MARKS = {
    "msvc": {"DYNAMIC_BASE", "GUARD_CF", "HIGH_ENTROPY_VA", "NX_COMPAT"},
    "mingw": {"DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"},
}
GUARD_CF_INSTRUMENTED = 0x100
GUARD_CF_FUNCTION_TABLE_PRESENT = 0x400


def field(text, name):
    match = re.search(r"^\s*%s: (0x[0-9A-Fa-f]+|\d+)" % name, text, re.M)
    return int(match.group(1), 0) if match else None


class Image:
    def __init__(self, llvm_bin, dll):
        self.llvm_bin = llvm_bin
        self.dll = dll
        self.headers = tool(llvm_bin, "llvm-readobj", "--file-headers", dll)
        self.base = field(self.headers, "ImageBase")
        self.sections = []
        out = tool(llvm_bin, "llvm-readobj", "--sections", dll)
        for block in out.split("Section {")[1:]:
            self.sections.append({
                "name": re.search(r"Name: (\S+)", block).group(1),
                "start": self.base + field(block, "VirtualAddress"),
                "size": field(block, "VirtualSize"),
                "write": "IMAGE_SCN_MEM_WRITE" in block,
                "execute": "IMAGE_SCN_MEM_EXECUTE" in block,
            })

    def section_of(self, address):
        for s in self.sections:
            if s["start"] <= address < s["start"] + s["size"]:
                return s
        return None

    def in_data(self, address, writable):
        s = self.section_of(address)
        return s is not None and not s["execute"] and s["write"] == writable

    def code(self):
        return tool(self.llvm_bin, "llvm-objdump", "-d", "--no-show-raw-insn", self.dll)


def marks(image):
    return set(re.findall(r"IMAGE_DLL_CHARACTERISTICS_(\w+) \(", image.headers))


def check_msvc(image):
    out = tool(image.llvm_bin, "llvm-readobj", "--coff-debug-directory", image.dll)
    check("IMAGE_DLL_CHARACTERISTICS_EX_CET_COMPAT" in out,
          "the CET shadow-stack compatibility bit (extended DLL characteristics)")

    config = tool(image.llvm_bin, "llvm-readobj", "--coff-load-config", image.dll)
    check("LoadConfig [" in config, "a load configuration")
    cookie = field(config, "SecurityCookie") or 0
    check(cookie != 0 and image.in_data(cookie, writable=True),
          "the security cookie (0x%x) in the image's writable data" % cookie)
    check_pointer = field(config, "GuardCFCheckFunction") or 0
    dispatch = field(config, "GuardCFCheckDispatch") or 0
    for name, address in (("check", check_pointer), ("dispatch", dispatch)):
        check(address != 0 and image.in_data(address, writable=False),
              "the guard's %s pointer (0x%x) in read-only data" % (name, address))
    flags = field(config, "GuardFlags") or 0
    check(flags & GUARD_CF_INSTRUMENTED and flags & GUARD_CF_FUNCTION_TABLE_PRESENT,
          "guard flags 0x%x: instrumented, with a function table" % flags)
    table = re.search(r"GuardFidTable \[(.*?)\]", config, re.S)
    targets = set()
    if table:
        targets = {int(t, 16) for t in re.findall(r"0x[0-9A-Fa-f]+", table.group(1))}
    count = field(config, "GuardCFFunctionCount") or 0
    check(count > 0 and len(targets) == count,
          "the guard's function table: %d entries, %d listed" % (count, len(targets)))
    # A host that calls an export through a pointer (GetProcAddress) under the guard
    # needs it in the table.
    out = tool(image.llvm_bin, "llvm-readobj", "--coff-exports", image.dll)
    exported = [image.base + int(rva, 16) for rva in re.findall(r"RVA: (0x[0-9A-Fa-f]+)", out)]
    functions = [a for a in exported if (image.section_of(a) or {}).get("execute")]
    check(len(functions) > 100, "exported functions found: %d" % len(functions))
    missing = [hex(a) for a in functions if a not in targets]
    check(not missing, "exported functions outside the guard's table: %s" % missing[:5])

    code = image.code()
    calls = len(re.findall(r"callq\s+\*.*# 0x%x\b" % dispatch, code))
    check(calls > 0, "indirect calls through the guard's dispatch pointer: %d" % calls)
    reads = len(re.findall(r"# 0x%x\b" % cookie, code))
    check(reads > 0, "frames that read the cookie: %d" % reads)
    print("cookie at 0x%x, %d guarded functions, %d guarded calls, %d cookie reads" %
          (cookie, count, calls, reads))


def check_mingw(image):
    symbols = tool(image.llvm_bin, "llvm-nm", "--defined-only", image.dll)
    guard = re.search(r"^([0-9a-f]+) [BbDd] __stack_chk_guard$", symbols, re.M)
    check(guard is not None and image.in_data(int(guard.group(1), 16), writable=True),
          "the library's own __stack_chk_guard, in writable data")
    check(re.search(r"^[0-9a-f]+ T __stack_chk_fail$", symbols, re.M) is not None,
          "the library's own __stack_chk_fail")
    calls = len(re.findall(r"callq\s+0x[0-9a-f]+ <__stack_chk_fail>", image.code()))
    check(calls > 0, "protected frames calling __stack_chk_fail: %d" % calls)
    print("%d protected frames" % calls)


def main():
    flavour, llvm_bin, dll = sys.argv[1:4]
    image = Image(llvm_bin, dll)
    found = marks(image)
    check(found == MARKS[flavour], "DLL characteristics %s, expected %s" %
          (sorted(found), sorted(MARKS[flavour])))
    if flavour == "msvc":
        check_msvc(image)
    else:
        check_mingw(image)
    finish("hardening image " + flavour)


if __name__ == "__main__":
    main()
