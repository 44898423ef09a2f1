#include "simd/naturalwords.h"
#include "transformonly.h"

int TransformOnlyAvx2(EncoderContext *ctx, uint32_t end)
{
    return EncodeMcusWith<Avx2Lanes, TransformOnly<NaturalWords<TableZigzag>>, false>(ctx, end);
}
