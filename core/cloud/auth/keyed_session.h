// The session of a write that puts this installation's user id into a database path: the id must
// stand as one database key, so a strange id from the sign-in service can never reach another
// path. Any thread; signs in or refreshes as get_id_token does.
#pragma once

#include "core/cloud/auth/auth_client.h"
#include "core/cloud/store/cloud_keys.h"

namespace tovrin::cloud {

inline Result<Session, CloudError> keyed_session(AuthClient& client) {
    auto session = get_id_token(client, false);
    if (!session) return Err{std::move(session).error()};
    if (!is_one_cloud_key(session->userId))
        return Err{CloudError::sign_in("the sign-in service gave a user id that can't be used")};
    return std::move(session).value();
}

}  // namespace tovrin::cloud
