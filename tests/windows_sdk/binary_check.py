#!/usr/bin/env python3
"""Reads the shipped Windows binaries as a driver team's checker would.

  binary_check.py PDBUTIL [--dll FILE ...] [--exe FILE ...] [--arm64 FILE X64_FILE ...]

Every file: ASLR (high entropy on 64-bit), NX, CET shadow-stack compatible,
CFG instrumented with its function table, a security cookie in the load
configuration, NO_SEH or a SafeSEH table on x86, no section both writable
and executable, and a CodeView record naming, by file name only, the PDB
beside it whose GUID and age match. DLLs also: no C runtime (imports only
from the lists below, no constructor list, no TLS callbacks, no libgcc or
mingw strings). ARM64 DLLs, which nothing here can run, are checked as
DLLs and against their x64 builds: machine, the same imports and exports
and byte-identical resources. CET applies to x86 and x64 only.
"""
import re
import struct
import subprocess
import sys
from pathlib import Path

# What each DLL's own code calls, per DLL it imports from; None: any routine
# of that DLL (the preview's window, drawing and common-control calls).
ALLOWED_IMPORTS = {
    "VELMORAJ.dll": {
        "kernel32.dll": {"GetVersion"},  # the status word's pre-NT-6 fallback
        "msvcrt.dll": {"memcpy", "memset"},
    },
    "VELMORAZ.dll": {
        "kernel32.dll": {"CloseHandle", "CreateFileW", "GetFileSize", "GetLastError", "GetModuleFileNameW",
                         "GetProcAddress", "GetVersionExW", "GlobalAlloc", "GlobalFree", "LoadLibraryW", "MulDiv",
                         "ReadFile", "SetFilePointer", "SetLastError", "lstrlenW"},
        "msvcrt.dll": {"_snwprintf", "_wtoi", "memcpy", "memset", "wcscat", "wcslen", "wcsncpy"},
        "advapi32.dll": {"RegQueryValueW"},
        "user32.dll": None,
        "gdi32.dll": None,
        "comctl32.dll": None,
    },
}

DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT, NO_SEH, GUARD_CF = 0x40, 0x20, 0x100, 0x400, 0x4000
CF_INSTRUMENTED, CF_FUNCTION_TABLE_PRESENT = 0x100, 0x400
SCN_EXECUTE, SCN_WRITE = 0x20000000, 0x80000000
DEBUG_CODEVIEW, DEBUG_EX_DLLCHARACTERISTICS, CET_COMPAT = 2, 20, 0x1
MACHINE_ARM64 = 0xAA64


class Pe:
    def __init__(self, path):
        self.data = Path(path).read_bytes()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        self.machine, nsec, _, _, _, opt_size, _ = struct.unpack_from("<HHIIIHH", self.data, pe + 4)
        opt = pe + 24
        self.pe64 = struct.unpack_from("<H", self.data, opt)[0] == 0x20B
        self.ptr = 8 if self.pe64 else 4
        self.dll_chars = struct.unpack_from("<H", self.data, opt + 70)[0]
        dirs = opt + (112 if self.pe64 else 96)
        self.dirs = [struct.unpack_from("<II", self.data, dirs + 8 * i) for i in range(16)]
        self.sections = []
        for i in range(nsec):
            s = opt + opt_size + 40 * i
            name = self.data[s:s + 8].rstrip(b"\0").decode()
            vsize, va, rawsize, raw = struct.unpack_from("<IIII", self.data, s + 8)
            chars = struct.unpack_from("<I", self.data, s + 36)[0]
            self.sections.append((name, va, max(vsize, rawsize), raw, chars))
        self.base = struct.unpack_from("<Q" if self.pe64 else "<I", self.data, opt + 24 if self.pe64 else opt + 28)[0]

    def off(self, rva):
        for _, va, size, raw, _ in self.sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise ValueError(f"RVA {rva:#x} outside every section")

    def u(self, fmt, rva):
        return struct.unpack_from("<" + fmt, self.data, self.off(rva))

    def pointer(self, rva):
        return self.u("Q" if self.pe64 else "I", rva)[0]

    def cstr(self, rva):
        o = self.off(rva)
        return self.data[o:self.data.index(b"\0", o)].decode()

    def imports(self):
        rva, _ = self.dirs[1]
        found = {}
        while rva:
            lookup, _, _, name, iat = self.u("IIIII", rva)
            if not name:
                break
            names = found.setdefault(self.cstr(name).lower(), set())
            entry = lookup or iat
            while self.pointer(entry):
                thunk = self.pointer(entry)
                names.add(f"#{thunk & 0xFFFF}" if thunk >> (self.ptr * 8 - 1) else self.cstr((thunk & 0x7FFFFFFF) + 2))
                entry += self.ptr
            rva += 20
        return found

    def exports(self):
        rva, _ = self.dirs[0]
        if not rva:
            return None
        base, _, count, _, names, ordinals = self.u("IIIIII", rva + 16)
        return base, sorted((self.cstr(self.u("I", names + 4 * i)[0]), self.u("H", ordinals + 2 * i)[0])
                            for i in range(count))

    def resources(self):
        """Each resource's data by its (type, name, language) path."""
        root, found = self.dirs[2][0], {}

        def key(entry):
            if not entry >> 31:
                return entry
            o = self.off(root + (entry & 0x7FFFFFFF))
            length = struct.unpack_from("<H", self.data, o)[0]
            return self.data[o + 2:o + 2 + 2 * length].decode("utf-16-le")

        def walk(table, path):
            named, ids = self.u("HH", table + 12)
            for i in range(named + ids):
                entry, target = self.u("II", table + 16 + 8 * i)
                if target >> 31:
                    walk(root + (target & 0x7FFFFFFF), path + (key(entry),))
                else:
                    data, size = self.u("II", root + target)
                    found[path + (key(entry),)] = self.data[self.off(data):self.off(data) + size]

        if root:
            walk(root, ())
        return found

    def load_config(self):
        rva, _ = self.dirs[10]
        if not rva:
            return None
        p = self.ptr
        size = self.u("I", rva)[0]
        cookie = self.pointer(rva + (60 if p == 4 else 88))
        seh_table = self.pointer(rva + 64) if p == 4 else 0
        fids_table = self.pointer(rva + (80 if p == 4 else 128))
        fids_count = self.pointer(rva + (84 if p == 4 else 136))
        flags = self.u("I", rva + (88 if p == 4 else 144))[0]
        return size, cookie, seh_table, fids_table, fids_count, flags

    def debug_entries(self):
        rva, size = self.dirs[6]
        for i in range(size // 28):
            _, _, _, _, kind, length, data_rva, _ = self.u("IIHHIIII", rva + 28 * i)
            start = self.off(data_rva) if data_rva else 0
            yield kind, self.data[start:start + length] if data_rva else b""


def pdb_summary(pdbutil, pdb):
    out = subprocess.run([pdbutil, "dump", "--summary", str(pdb)], capture_output=True, text=True, check=True).stdout
    guid = re.search(r"GUID: \{([0-9A-F-]+)\}", out).group(1)
    age = int(re.search(r"Age: (\d+)", out).group(1))
    return guid, age


def guid_text(raw):
    a, b, c = struct.unpack_from("<IHH", raw)
    return f"{a:08X}-{b:04X}-{c:04X}-{raw[8:10].hex().upper()}-{raw[10:16].hex().upper()}"


def ctor_list_entries(pdbutil, pdb, pe):
    """Entries of the constructor list lld lays out at __CTOR_LIST__ (-1, entries..., 0)."""
    out = subprocess.run([pdbutil, "dump", "--publics", str(pdb)], capture_output=True, text=True, check=True).stdout
    m = re.search(r"`__CTOR_LIST__`\s*\n\s*flags = [^,]*, addr = (\d+):(\d+)", out)
    if not m:
        return 0
    rva = pe.sections[int(m.group(1)) - 1][1] + int(m.group(2)) + pe.ptr
    count = 0
    while pe.pointer(rva):
        count += 1
        rva += pe.ptr
    return count


def check(path, pdbutil, runtime_free):
    faults = []
    pe = Pe(path)
    want = DYNAMIC_BASE | NX_COMPAT | GUARD_CF | (HIGH_ENTROPY_VA if pe.pe64 else 0)
    if pe.dll_chars & want != want:
        faults.append(f"DllCharacteristics {pe.dll_chars:#x} lacks {want & ~pe.dll_chars:#x}")
    for name, _, _, _, chars in pe.sections:
        if chars & SCN_EXECUTE and chars & SCN_WRITE:
            faults.append(f"section {name} is writable and executable")
    lc = pe.load_config()
    if not lc:
        faults.append("no load configuration")
    else:
        _, cookie, seh_table, fids_table, fids_count, flags = lc
        if not cookie:
            faults.append("no security cookie in the load configuration")
        if not (flags & CF_INSTRUMENTED and flags & CF_FUNCTION_TABLE_PRESENT and fids_table and fids_count):
            faults.append(f"CFG not instrumented or no function table (GuardFlags {flags:#x})")
        if not pe.pe64 and not (pe.dll_chars & NO_SEH or seh_table):
            faults.append("x86 image with neither NO_SEH nor a SafeSEH table")
    debug = dict(pe.debug_entries())
    ex = debug.get(DEBUG_EX_DLLCHARACTERISTICS, b"\0\0\0\0")
    if pe.machine != MACHINE_ARM64 and not struct.unpack_from("<I", ex)[0] & CET_COMPAT:
        faults.append("not CET shadow-stack compatible")
    cv = debug.get(DEBUG_CODEVIEW)
    pdb = Path(path).with_suffix(".pdb")
    if not cv or cv[:4] != b"RSDS":
        faults.append("no CodeView record")
    else:
        name = cv[24:].rstrip(b"\0").decode()
        if name != pdb.name:
            faults.append(f"CodeView record names {name!r}, not {pdb.name!r}")
        if not pdb.is_file():
            faults.append(f"no {pdb.name} beside it")
        elif pdb_summary(pdbutil, pdb) != (guid_text(cv[4:20]), struct.unpack_from("<I", cv, 20)[0]):
            faults.append(f"{pdb.name}'s GUID or age differ from the CodeView record's")
    if runtime_free:
        allowed = ALLOWED_IMPORTS[Path(path).name]
        for dll, names in pe.imports().items():
            extra = names if dll not in allowed else (set() if allowed[dll] is None else names - allowed[dll])
            if extra:
                faults.append(f"imports {sorted(extra)} from {dll}")
        tls_rva, _ = pe.dirs[9]
        if tls_rva and pe.pointer(tls_rva + 3 * pe.ptr) and pe.pointer(pe.pointer(tls_rva + 3 * pe.ptr) - pe.base):
            faults.append("TLS callbacks")
        if pdb.is_file() and ctor_list_entries(pdbutil, pdb, pe):
            faults.append("static constructors")
        for word in (b"libgcc", b"mingw"):
            if word in pe.data.lower():
                faults.append(f"contains the string {word.decode()!r}")
    for fault in faults:
        print(f"{path}: {fault}")
    return not faults


def check_arm64(path, x64_path):
    faults = []
    pe, x64 = Pe(path), Pe(x64_path)
    if pe.machine != MACHINE_ARM64:
        faults.append(f"machine {pe.machine:#x}, not ARM64")
    for what in ("imports", "exports", "resources"):
        if getattr(pe, what)() != getattr(x64, what)():
            faults.append(f"{what} differ from {x64_path}'s")
    for fault in faults:
        print(f"{path}: {fault}")
    return not faults


def main(argv):
    pdbutil, files, pairs, mode = argv[0], [], [], "--dll"
    for arg in argv[1:]:
        if arg in ("--dll", "--exe", "--arm64"):
            mode = arg
        elif mode == "--arm64" and len(pairs) % 2 == 0:
            files.append((arg, True))
            pairs.append(arg)
        elif mode == "--arm64":
            pairs.append(arg)
        else:
            files.append((arg, mode == "--dll"))
    ok = all([check(f, pdbutil, rf) for f, rf in files] +
             [check_arm64(a, x) for a, x in zip(pairs[::2], pairs[1::2])])
    print(f"{len(files)} binaries checked: {'all hardened' if ok else 'faults above'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
