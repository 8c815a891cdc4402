/*
 * Judges reachability from the flags of the system's network interfaces, unless a fixed answer is
 * set.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

namespace {
std::optional<NetworkReachability>& override() {
    static std::optional<NetworkReachability> value;
    return value;
}

bool anyInterfaceUp() {
    ifaddrs* list = nullptr;
    // A failed query counts as no network, and there is then no list to free.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* it = list; it && !up; it = it->ifa_next) {
        const unsigned flags = it->ifa_flags;
        // One interface must meet all three conditions; the first that does ends the loop.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}
}  // namespace

NetworkReachability Network::reachability() {
    if (override()) return *override();
    // The carrier value can come only from an override, since interfaces are not told apart here.
    return anyInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Network::setOverride(std::optional<NetworkReachability> reachability) { override() = reachability; }

}  // namespace engine
