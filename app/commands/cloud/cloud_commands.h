// The commands of the module `cloud_commands`: the community store's status, publishing, editing
// and unpublishing, and the identity move.
#pragma once

#include "app/commands/cloud/cloud_status_command.h"
#include "app/commands/cloud/move_identity_command.h"
#include "app/commands/cloud/publish_commands.h"
#include "app/commands/cloud/play_session_commands.h"
#include "app/commands/cloud/report_commands.h"
#include "app/commands/cloud/listing_commands.h"
#include "app/commands/cloud/follow_commands.h"
#include "app/commands/cloud/slot_commands.h"
