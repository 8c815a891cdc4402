#pragma once
// Network reachability. On the desktop the network counts as reachable when any interface other
// than the loopback is up and running (which says nothing of the wider internet, as on phones).

#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    [[nodiscard]] static NetworkReachability reachability();
    /// A fixed answer (tests, simulations); none returns to the real one.
    static void setOverride(std::optional<NetworkReachability> reachability);
};

}  // namespace engine
