/*
 * The interval's MCU loop in plain C++ for CPUs without vector coders:
 * the transform in the context's slot, the coefficients' sizes and bits
 * formed one at a time, then the packer of bitpacker.h with the bit buffer kept in
 * registers from block to block.
 */
#include "fast_routines.h"
#include "slotstep.h"

namespace {

struct ScalarWords {
    static PACKER_INLINE uint64_t Analyse(const int16_t block[64], Coefficients *c)
    {
        uint64_t zeros = 0;
        for (int i = 0; i < 64; ++i) {
            int32_t v = block[i];
            /* -32768 has the size 0x8000 and the bits 0x7FFF, as in the
             * vector coders' 16-bit lanes. */
            c->size[i] = (uint16_t)(v < 0 ? -v : v);
            c->bits[i] = (uint16_t)(v + (v >> 31));
            zeros |= (uint64_t)(v == 0) << i;
        }
        return ToZigzag(~zeros);
    }
};

}  // namespace

int EncodeMcusPortable(EncoderContext *ctx, uint32_t end)
{
    return EncodeMcusThroughSlot<ScalarWords, false>(ctx, end);
}

int EncodeMcusPortableDense(EncoderContext *ctx, uint32_t end)
{
    return EncodeMcusThroughSlot<ScalarWords, true>(ctx, end);
}
