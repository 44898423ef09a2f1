/*
 * The MCU step of the coders that transform through the context's slot:
 * each block is quantised by the slot's routine, then Words::Analyse
 * fills its coefficients' sizes and bits in natural order and returns the
 * zigzag-order mask of the non-zero ones, and bitpacker.h packs it.
 */
#ifndef DRIVER_LJPEG_UM_SIMD_SLOTSTEP_H
#define DRIVER_LJPEG_UM_SIMD_SLOTSTEP_H

#include "mculoop.h"

template <class Words, int kPut>
static PACKER_INLINE void PackQuantised(BitBuffer *b, ComponentSpec *comp, const int16_t block[64])
{
    Coefficients c;
    uint64_t nonzero = Words::Analyse(block, &c);
    PackBlock<kPut>(b, comp, block[0], nonzero, &c);
}

template <class Words>
struct SlotStep {
    enum { kTwoMcus = 0 };

    struct Analysed {
        int16_t quantised[6][64];
    };

    struct Plan {
        ComponentSpec *const *block_comp;
        uint32_t blocks;
    };

    static void MakePlan(ComponentSpec *const *block_comp, uint32_t blocks, Plan *p)
    {
        *p = {block_comp, blocks};
    }

    static PACKER_INLINE void Analyse(EncoderContext *ctx, const uint8_t *mcu, const Plan &p,
                                      Analysed *a)
    {
        for (uint32_t i = 0; i < p.blocks; ++i)
            ctx->block_transform(mcu + 64 * i, p.block_comp[i]->quant_table, a->quantised[i]);
    }

    template <int kPut>
    static PACKER_INLINE void Pack(BitBuffer *b, ComponentSpec *const *block_comp, uint32_t blocks,
                                   const Analysed *a)
    {
        for (uint32_t i = 0; i < blocks; ++i)
            PackQuantised<Words, kPut>(b, block_comp[i], a->quantised[i]);
    }
};

/* The interval's MCU loop with the slot step, dense or not (PackMcus). */
template <class Words, bool kDense>
static PACKER_INLINE int EncodeMcusThroughSlot(EncoderContext *ctx, uint32_t end)
{
    return StreamIsCounting(ctx->output) ? PackMcus<false, kDense, SlotStep<Words>>(ctx, end)
                                         : PackMcus<true, kDense, SlotStep<Words>>(ctx, end);
}

#endif
