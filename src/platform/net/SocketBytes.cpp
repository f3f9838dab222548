#include "platform/net/SocketBytes.h"

// The kernel's own header: the C library's copy of tcp_info stops short of the byte
// counts (so this file includes no header that pulls in the C library's).
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>

namespace zorvik {

std::uint64_t SocketBytesReceived(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return 0;
    return info.tcpi_bytes_received;
}

}  // namespace zorvik
