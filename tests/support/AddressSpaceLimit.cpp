#include "AddressSpaceLimit.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace
{
// The process's mapped address space in bytes: the first field of /proc/self/statm,
// in pages. Zero when it cannot be read.
std::size_t mappedBytes()
{
    std::ifstream statm ("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * (std::size_t) sysconf (_SC_PAGESIZE);
}
} // namespace

AddressSpaceLimit::AddressSpaceLimit (std::size_t headroomBytes)
{
    const auto mapped = mappedBytes();

    if (mapped == 0 || getrlimit (RLIMIT_AS, &previous) != 0)
        return;

    auto limited = previous;
    limited.rlim_cur = std::min<rlim_t> (previous.rlim_max, mapped + headroomBytes);
    set = setrlimit (RLIMIT_AS, &limited) == 0;
}

AddressSpaceLimit::~AddressSpaceLimit()
{
    if (set)
        setrlimit (RLIMIT_AS, &previous);
}
