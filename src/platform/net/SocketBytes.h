#pragma once
// What a TCP connection has brought in, as the kernel counts it: bytes received
// whether or not a reader has taken them yet. A watchdog uses it to bound what a
// connection may deliver when the reader itself sets no bound.

#include <cstdint>

namespace zorvik {

// Bytes received so far on `socket`; 0 when it is not a TCP socket or cannot say.
std::uint64_t SocketBytesReceived(int socket);

}  // namespace zorvik
