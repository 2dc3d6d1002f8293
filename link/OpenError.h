#pragma once
// Why a port could not be opened. Every reason is reported as TR_PORT_ERROR; the reason is
// kept so that a message can tell a missing device from one that another program holds.
namespace hl {

enum class OpenError {
    None,
    Missing,  // no such device, or it cannot be opened
    InUse,    // another process holds it
    Refused,  // a later configuration step was refused
};

} // namespace hl
