#include "peloader.h"

#include <strings.h>
#include <sys/mman.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" uint32_t WinGetVersion(void);
extern "C" void *WinMemcpy(void *dst, const void *src, size_t n);
extern "C" void *WinMemset(void *dst, int value, size_t n);

namespace {

enum : uint16_t { kMachineArm64 = 0xAA64, kPe32Plus = 0x20B };
enum { kDirExport = 0, kDirImport = 1, kDirReloc = 5, kDirTls = 9 };
enum { kRelAbsolute = 0, kRelDir64 = 10 };
enum { kTebTlsPointer = 0x58, kTebSize = 0x1000, kDllProcessAttach = 1 };

struct Binding {
    const char *dll, *name;
    const void *routine;
};
const Binding kBindings[] = {{"kernel32.dll", "GetVersion", (const void *)WinGetVersion},
                             {"msvcrt.dll", "memcpy", (const void *)WinMemcpy},
                             {"msvcrt.dll", "memset", (const void *)WinMemset}};

// A thread's TEB and the TLS block its slot array points at.
struct ThreadBlock {
    alignas(16) uint8_t teb[kTebSize] = {};
    void *slots[1] = {};
    std::vector<uint8_t> tls;
};

}  // namespace

uint32_t PeImage::Dir(int index) const
{
    return At<uint32_t>(m_header + 24 + 112 + 8 * index);
}

bool PeImage::Map(const std::string &path, std::string *error)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    uint32_t pe = file.size() > 0x40 ? *reinterpret_cast<uint32_t *>(&file[0x3C]) : 0;
    if (!pe || pe + 24 + 240 > file.size() || memcmp(&file[pe], "PE\0\0", 4) != 0) {
        *error = path + ": not a PE file";
        return false;
    }
    uint16_t machine, sections, optional_size, magic;
    memcpy(&machine, &file[pe + 4], 2);
    memcpy(&sections, &file[pe + 6], 2);
    memcpy(&optional_size, &file[pe + 20], 2);
    memcpy(&magic, &file[pe + 24], 2);
    if (machine != kMachineArm64 || magic != kPe32Plus) {
        *error = path + ": not an ARM64 image";
        return false;
    }
    uint32_t image_size, headers_size;
    memcpy(&m_preferredBase, &file[pe + 24 + 24], 8);
    memcpy(&image_size, &file[pe + 24 + 56], 4);
    memcpy(&headers_size, &file[pe + 24 + 60], 4);
    void *base = mmap(nullptr, image_size, PROT_READ | PROT_WRITE | PROT_EXEC,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        *error = "no memory for the image";
        return false;
    }
    m_base = static_cast<uint8_t *>(base), m_size = image_size, m_header = pe;
    memcpy(m_base, file.data(), std::min<size_t>(headers_size, file.size()));
    for (uint32_t i = 0; i < sections; i++) {
        const uint8_t *s = &file[pe + 24 + optional_size + 40 * i];
        uint32_t va, raw_size, raw;
        memcpy(&va, s + 12, 4), memcpy(&raw_size, s + 16, 4), memcpy(&raw, s + 20, 4);
        if (raw + uint64_t(raw_size) > file.size() || va + uint64_t(raw_size) > m_size) {
            *error = path + ": a section lies outside the file or the image";
            return false;
        }
        memcpy(m_base + va, &file[raw], raw_size);
    }
    return true;
}

bool PeImage::Relocate(std::string *error)
{
    const uint64_t delta = reinterpret_cast<uint64_t>(m_base) - m_preferredBase;
    const uint32_t start = Dir(kDirReloc),
                   end = start + At<uint32_t>(m_header + 24 + 112 + 8 * kDirReloc + 4);
    for (uint32_t block = start; block < end;) {
        const uint32_t page = At<uint32_t>(block), size = At<uint32_t>(block + 4);
        for (uint32_t e = block + 8; e < block + size; e += 2) {
            const uint16_t entry = At<uint16_t>(e);
            if (entry >> 12 == kRelDir64)
                At<uint64_t>(page + (entry & 0xFFF)) += delta;
            else if (entry >> 12 != kRelAbsolute) {
                *error = "relocation type " + std::to_string(entry >> 12) + " not handled";
                return false;
            }
        }
        block += size;
    }
    return true;
}

bool PeImage::BindImports(std::string *error)
{
    for (uint32_t d = Dir(kDirImport); d && At<uint32_t>(d + 12); d += 20) {
        const char *dll = &At<char>(At<uint32_t>(d + 12));
        uint32_t lookup = At<uint32_t>(d) ? At<uint32_t>(d) : At<uint32_t>(d + 16);
        for (uint32_t slot = At<uint32_t>(d + 16); At<uint64_t>(lookup); lookup += 8, slot += 8) {
            const uint64_t thunk = At<uint64_t>(lookup);
            const char *name = thunk >> 63 ? "(by ordinal)" : &At<char>((thunk & 0x7FFFFFFF) + 2);
            const Binding *b = nullptr;
            for (const Binding &c : kBindings)
                if (!strcasecmp(c.dll, dll) && !strcmp(c.name, name))
                    b = &c;
            if (!b) {
                *error = std::string("no binding for ") + dll + "!" + name;
                return false;
            }
            At<const void *>(slot) = b->routine;
        }
    }
    return true;
}

// As Windows does for an image loaded with the process: the image gets TLS
// slot 0, and every thread a block copied from the template.
bool PeImage::SetUpTls(std::string *error)
{
    const uint32_t dir = Dir(kDirTls);
    if (!dir)
        return true;
    const uint64_t start = At<uint64_t>(dir), end = At<uint64_t>(dir + 8);
    const uint64_t *callbacks = reinterpret_cast<const uint64_t *>(At<uint64_t>(dir + 24));
    if (callbacks && *callbacks) {
        *error = "the image has TLS callbacks, which this loader does not run";
        return false;
    }
    *reinterpret_cast<uint32_t *>(At<uint64_t>(dir + 16)) = 0;
    m_tlsTemplate = reinterpret_cast<const uint8_t *>(start);
    m_tlsTemplateSize = end - start;
    m_tlsZeroFill = At<uint32_t>(dir + 32);
    return true;
}

void *PeImage::ThreadTeb() const
{
    thread_local std::unique_ptr<ThreadBlock> block;
    if (!block) {
        block.reset(new ThreadBlock);
        block->tls.assign(m_tlsTemplate, m_tlsTemplate + m_tlsTemplateSize);
        block->tls.resize(m_tlsTemplateSize + m_tlsZeroFill);
        block->slots[0] = block->tls.data();
        void *slots = block->slots;
        memcpy(block->teb + kTebTlsPointer, &slots, sizeof slots);
    }
    return block->teb;
}

bool PeImage::Load(const std::string &path, std::string *error)
{
    if (!Map(path, error) || !Relocate(error) || !BindImports(error) || !SetUpTls(error))
        return false;
    const uint32_t entry = At<uint32_t>(m_header + 24 + 16);
    if (!CallWithTeb(m_base + entry, ThreadTeb(), reinterpret_cast<uint64_t>(m_base),
                     kDllProcessAttach, 0)) {
        *error = "the entry point failed process attach";
        return false;
    }
    return true;
}

const void *PeImage::Export(const char *name) const
{
    const uint32_t dir = Dir(kDirExport);
    for (uint32_t i = 0; dir && i < At<uint32_t>(dir + 24); i++) {
        if (strcmp(&At<char>(At<uint32_t>(At<uint32_t>(dir + 32) + 4 * i)), name) == 0) {
            const uint16_t index = At<uint16_t>(At<uint32_t>(dir + 36) + 2 * i);
            return m_base + At<uint32_t>(At<uint32_t>(dir + 28) + 4 * index);
        }
    }
    return nullptr;
}
