#pragma once
// Whether the device can reach the internet. On the desktop this is a setting
// (--offline); tests flip it directly.

namespace zorvik {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Reachability {
public:
    static NetworkReachability internetReachability() {
        return offline_ ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    static bool isOnline() { return !offline_; }
    static void SetOffline(bool offline) { offline_ = offline; }

private:
    static inline bool offline_ = false;
};

}  // namespace zorvik
