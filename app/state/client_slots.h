// The slots in which the application state keeps its long-lived online clients: the Mod DB
// client and the cloud sign-in client, each with the manager folder it was built for. A slot is
// empty until the first command needs its client; its users share the client, and a client that
// a newer one replaced lives on until its last user lets go of it.
//
// The clients themselves are declared by their own modules; here they are only named.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace tovrin::moddb {
class ModDbClient;
}

namespace tovrin::cloud {
class AuthClient;
}

namespace tovrin::app {

template <class Client>
struct ClientSlotEntry {
    std::filesystem::path manager_dir;  // the manager folder the client was built for
    std::shared_ptr<Client> client;
};

template <class Client>
using ClientSlot = std::optional<ClientSlotEntry<Client>>;

using ModDbSlot = ClientSlot<moddb::ModDbClient>;
using CloudSlot = ClientSlot<cloud::AuthClient>;

}  // namespace tovrin::app
