/* Links both DLLs through their import libraries, as a host built with
 * them does, and calls each export once; then binds both at run time. */
#include <stdio.h>

#include "consumer.h"

int main(void)
{
    int encoder = CheckEncoder(), preview = CheckPreview(), binding = CheckBinding();
    printf("encoder %d, preview %d, binding %d (0 is right)\n", encoder, preview, binding);
    return encoder != 0 || preview != 0 || binding != 0;
}
