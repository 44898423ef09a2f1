// A loader for Windows ARM64 DLLs on aarch64 Linux, enough to run the
// runtime-free VELMORAJ.dll as Windows would: it maps the image, applies
// its base relocations, binds its imports to the routines of
// winimports.c, gives each calling thread a TEB whose TLS block is made
// from the image's TLS template, and calls the entry point for process
// attach. It runs no TLS callbacks (it refuses an image that has some),
// binds no import by ordinal, and never unloads.
#ifndef TESTS_ARM64_LOADER_PELOADER_H
#define TESTS_ARM64_LOADER_PELOADER_H

#include <cstddef>
#include <cstdint>
#include <string>

// Calls fn with x18 holding teb, as Windows code expects (tebcall.S).
extern "C" uint64_t CallWithTeb(const void *fn, void *teb, uint64_t a0, uint64_t a1, uint64_t a2);
// The same with sp starting at stack_top.
extern "C" uint64_t CallWithTebOnStack(const void *fn, void *teb, void *stack_top, uint64_t a0,
                                       uint64_t a1);

class PeImage {
public:
    PeImage() = default;
    PeImage(const PeImage &) = delete;
    PeImage &operator=(const PeImage &) = delete;

    // Loads the file and calls its entry point; false with the reason if
    // either fails.
    bool Load(const std::string &path, std::string *error);
    const void *Export(const char *name) const;
    // The calling thread's TEB, made on its first call.
    void *ThreadTeb() const;

private:
    bool Map(const std::string &path, std::string *error);
    bool Relocate(std::string *error);
    bool BindImports(std::string *error);
    bool SetUpTls(std::string *error);
    uint32_t Dir(int index) const;
    template <class T>
    T &At(uint64_t rva) const
    {
        return *reinterpret_cast<T *>(m_base + rva);
    }

    uint8_t *m_base = nullptr;
    size_t m_size = 0;
    uint32_t m_header = 0;  // the PE signature's offset
    uint64_t m_preferredBase = 0;
    const uint8_t *m_tlsTemplate = nullptr;
    size_t m_tlsTemplateSize = 0, m_tlsZeroFill = 0;
};

#endif
