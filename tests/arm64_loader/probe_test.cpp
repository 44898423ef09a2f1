// The ARM64 DLL's stack probe on a stack that grows as a Windows thread's
// does: committed pages above, one guard page below them whose first touch
// commits it and makes the next page the guard, nothing usable below. A
// touch below the guard page means a page was skipped, which on Windows
// would end the process. The stack's top is not page-aligned, so frames
// straddle page boundaries as they do in a real thread.
#include <gtest/gtest.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "peloader.h"
#include "velmoraj.h"

namespace {

const size_t kPage = 4096, kPages = 32;
uint8_t *g_stack;       // the lowest page of the region
uint8_t *g_guard;       // the guard page: the lowest page the next touch may reach
uintptr_t g_skippedTo;  // where a touch below the guard page landed
sigjmp_buf g_skipped;

void OnFault(int, siginfo_t *info, void *)
{
    uint8_t *at = static_cast<uint8_t *>(info->si_addr);
    if (at >= g_guard && at < g_guard + kPage && g_guard > g_stack) {
        mprotect(g_guard, kPage, PROT_READ | PROT_WRITE);
        g_guard -= kPage;
        return;
    }
    g_skippedTo = reinterpret_cast<uintptr_t>(at);
    siglongjmp(g_skipped, 1);
}

struct Job {
    std::vector<uint8_t> pixels, out;
    JpegJob job{};
    Job(uint32_t w, uint32_t h) : pixels(((w * 3 + 3) & ~3u) * h), out(1 << 16)
    {
        for (size_t i = 0; i < pixels.size(); i++)
            pixels[i] = uint8_t(i * 7 + (i >> 5));
        job.input = pixels.data(), job.input_size = uint32_t(pixels.size());
        job.output = out.data(), job.output_size = uint32_t(out.size());
        job.width = w, job.height = h, job.bits_per_pixel = 24, job.quality = 75;
        job.channel_order = JPEG_ORDER_BLUE_LOW;
    }
};

}  // namespace

TEST(Arm64StackProbe, TouchesEveryPageInOrder)
{
    if (!std::ifstream(VELMORA_WINARM64_DLL))
        GTEST_SKIP() << "no " << VELMORA_WINARM64_DLL;
    PeImage dll;
    std::string error;
    ASSERT_TRUE(dll.Load(VELMORA_WINARM64_DLL, &error)) << error;
    const void *encode = dll.Export("Jpeg_EncodeStart");
    ASSERT_NE(encode, nullptr);

    Job plain(64, 48), probed(64, 48);
    ASSERT_EQ(CallWithTeb(encode, dll.ThreadTeb(), uint64_t(&plain.job), JPEG_MODE_ENCODE, 0), 0u);

    void *region = mmap(nullptr, kPages * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(region, MAP_FAILED);
    g_stack = static_cast<uint8_t *>(region);
    uint8_t *top_page = g_stack + (kPages - 1) * kPage;
    mprotect(top_page, kPage, PROT_READ | PROT_WRITE);
    g_guard = top_page - kPage;
    std::vector<uint8_t> alt(64 * 1024);
    stack_t alt_stack = {alt.data(), 0, alt.size()}, old_stack;
    sigaltstack(&alt_stack, &old_stack);
    struct sigaction on_fault = {}, old_action;
    on_fault.sa_sigaction = OnFault;
    on_fault.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigaction(SIGSEGV, &on_fault, &old_action);

    uint64_t status = ~0ull;
    g_skippedTo = 0;
    if (!sigsetjmp(g_skipped, 1))
        status = CallWithTebOnStack(encode, dll.ThreadTeb(), top_page + 0x9F0,
                                    uint64_t(&probed.job), JPEG_MODE_ENCODE);
    sigaction(SIGSEGV, &old_action, nullptr);
    sigaltstack(&old_stack, nullptr);
    const size_t committed = size_t(top_page - g_guard) / kPage;
    munmap(region, kPages * kPage);

    ASSERT_EQ(g_skippedTo, 0u) << "a touch skipped the guard page, " << committed
                               << " pages committed";
    EXPECT_GE(committed, 3u) << "the encoder's frames should span several pages";
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(probed.job.output_size, plain.job.output_size);
    EXPECT_EQ(memcmp(probed.out.data(), plain.out.data(), plain.job.output_size), 0);
}
