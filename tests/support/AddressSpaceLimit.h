#pragma once

#include <sys/resource.h>

#include <cstddef>

// Limits this process's address space to what it maps now and the given headroom,
// so that an allocation past the headroom fails whatever the machine's memory. The
// limit holds for every thread of the process: use it in a process of its own. It
// is lifted when this goes out of scope.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit (std::size_t headroomBytes);
    ~AddressSpaceLimit();

    AddressSpaceLimit (const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator= (const AddressSpaceLimit&) = delete;

    // False when the limit could not be set.
    bool isSet() const noexcept { return set; }

private:
    rlimit previous {};
    bool set = false;
};
