/* A host that packs its own records to 1 byte (as /Zp1 or -fpack-struct=1
 * do): the job record keeps the library's layout, or the header's check
 * stops the build, and the host's own packing holds after the header. */
#pragma pack(1)
#include <velmoraj.h>

struct HostRecord {
    char c;
    int i;
};
typedef char HostPackingKept[sizeof(struct HostRecord) == 5 ? 1 : -1];

int JobSize(void)
{
    return (int)sizeof(JpegJob);
}
