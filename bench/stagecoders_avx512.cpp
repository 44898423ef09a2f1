#include "simd/dct_vnni.h"
#include "simd/zigzagbytes.h"
#include "transformonly.h"

int TransformOnlyAvx512(EncoderContext *ctx, uint32_t end)
{
    return EncodeMcusWith<VnniLanes, TransformOnly<NaturalWords<PermutedZigzag>>, false>(ctx, end);
}
